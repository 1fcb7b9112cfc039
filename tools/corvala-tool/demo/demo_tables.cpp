#include "demo_tables.h"

#include "platform/ini_file.h"
#include "platform/table_locks.h"
#include "store/t_assignment.h"
#include "store/t_courses.h"
#include "store/t_glossary.h"
#include "store/t_user.h"

#include <string>
#include <utility>
#include <vector>

namespace corvala::demo {

namespace fs = std::filesystem;

namespace {

struct DemoCourse {
    const char* id;
    const char* title;
    const char* testId;
    const char* folder;
    const char* genFile;
    std::vector<std::pair<const char*, const char*>> glossary;
};

const std::vector<DemoCourse>& demoCourses()
{
    static const std::vector<DemoCourse> courses{
        {"1",
         "Working with Spreadsheets",
         "WS100",
         "course1",
         "wsintro",
         {{"Cell", "The box where a row and a column meet; it holds one value or formula."},
          {"Formula", "An expression beginning with an equals sign that computes a cell's value."},
          {"Absolute reference", "A cell reference that stays fixed when the formula is copied, such as $A$1."},
          {"Workbook", "A spreadsheet file holding one or more worksheets."},
          {"Currency format",
           "Shows a number with its currency sign and two decimals, such as \u20ac1,250.00 or \u00a399.50."}}},
        {"2",
         "Networking Essentials",
         "NE200",
         "course2",
         "neintro",
         {{"Router", "A device that forwards packets between networks by their addresses."},
          {"Subnet mask", "The bits of an address that name its network, such as 255.255.255.0."},
          {"Switch", "A device that joins the computers of one network and forwards frames by hardware address."},
          {"DHCP", "The protocol by which computers obtain their network addresses automatically."},
          {"Latency", "The delay a packet meets on its way \u2014 about 20 ms across a country, 150 ms across the "
                      "ocean."}}},
    };
    return courses;
}

}  // namespace

DemoResult WriteDemoTables(const fs::path& root)
{
    const fs::path data = root / "data";
    std::error_code error;
    fs::create_directories(data, error);
    TableWriteLocks writeLocks;
    EngineContext context;
    // Readers of the tables (corvala-tool db) wait for each batch of writes.
    context.code.writeGuard = [&writeLocks](const fs::path& table) { return writeLocks.holdFor(table); };
    context.code.errOpen(false);
    context.code.safety(false);
    std::string failure;
    context.code.OnError = [&](int, const std::string& description) { failure = description; };
    const std::string dataDir = data.string() + "/";

    // The player registers the first user itself; these tables start empty.
    TUser users(context, dataDir);
    TAssignment assignments(context, dataDir);
    TCourses courses(context, dataDir);
    IniFile registry((root / "registry.ini").string());
    for (const DemoCourse& course : demoCourses()) {
        if (!courses.Exists(course.id) &&
            courses.AddCourse(course.id, course.title, course.testId, "0", std::string(course.folder) + "\\",
                              course.genFile, 1, 0, 0) == "0")
            return DemoResult::failure("cannot add the demo course " + std::string(course.id) + ": " + courses.ErrorText);

        const fs::path courseDir = data / course.folder;
        fs::create_directories(courseDir, error);
        TGlossary glossary(context, courseDir.string() + "/");
        for (const auto& [term, definition] : course.glossary) {
            const auto existing = glossary.GetTerm(term);
            const xbase::Status added = !existing ? existing.status()
                                        : existing->empty() ? glossary.AddTerm(term, definition)
                                                            : xbase::Status();
            if (!added)
                return DemoResult::failure("cannot write the glossary of demo course " + std::string(course.id) +
                                           ": " + added.message());
        }

        const fs::path media = root / "media" / course.folder;
        const std::string key = "Software\\Tavrex\\Corvala\\Lumora\\" + std::string(course.id);
        if (!WriteTextFile(media / "Course.ini", "[Main]\r\nCourseId=" + std::string(course.id) + "\r\n") ||
            !registry.writeString(key, "StreamDir", media.string() + "/"))
            return DemoResult::failure("cannot write the media folder of demo course " + std::string(course.id));
    }
    if (!failure.empty())
        return DemoResult::failure("cannot write the demo tables: " + failure);
    return {};
}

}  // namespace corvala::demo
