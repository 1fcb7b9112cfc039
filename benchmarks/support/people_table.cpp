/*
 * Builds, at most once per process, a people table of PeopleRecords rows with random usernames,
 * dates, names and binary marks in a temporary folder, and reuses it in later runs when its memo
 * file is already there. The table is written into a folder named after the process id and only
 * then renamed to the shared name.
 */
#include "people_table.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace corvala::benchmarks {

namespace fs = std::filesystem;
using namespace xbase;

const std::vector<Field4Info> PeopleFields{{"USERNAME", 'C', 10, 0}, {"ID", 'N', 7, 0}, {"STATUS", 'N', 2, 0},
                                           {"JOINED", 'D', 8, 0},    {"NAME", 'M', 10, 0}, {"MARKS", 'M', 10, 0}};
const std::vector<Tag4Info> PeopleTags{{"USERNAME", "USERNAME", NotDeletedFilter}};

std::string RandomPeopleName(std::mt19937& random)
{
    // The length is 5 plus 0 to 5, so 5 to 10 lowercase letters.
    std::string name(5 + random() % 6, ' ');
    for (char& c : name)
        c = static_cast<char>('a' + random() % 26);
    return name;
}

void RequireOk(const Status& status)
{
    if (!status.ok()) {
        std::fprintf(stderr, "benchmark failed: %s\n", status.message().c_str());
        std::abort();
    }
}

namespace {

void writePeople(const fs::path& path)
{
    static constexpr std::array<const char*, 6> First{"Anna", "Zo\u00eb", "Jean-Luc", "Mar\u00eda", "Tom", "Li"};
    static constexpr std::array<const char*, 6> Last{"Smith", "O'Brien", "M\u00fcller, Jr.", "Novak", "\"Ace\" Lee", "Wu"};
    Code4 code;
    auto created = Data4::create(code, path.string(), PeopleFields, {});
    RequireOk(created.status());
    Data4& table = **created;
    // The fixed seed makes every build produce the same rows.
    std::mt19937 random(7);
    for (long id = 1; id <= PeopleRecords; ++id) {
        // Gathers the statuses of this record's steps, checked once by RequireOk after the unlock.
        FirstFailure failure;
        failure += table.appendBlank();
        failure += table.field("USERNAME")->assign(RandomPeopleName(random));
        failure += table.field("ID")->assignLong(id);
        failure += table.field("STATUS")->assignLong(id % 4);
        const long day = static_cast<long>(random() % 28) + 1;
        // The month is id % 12 + 1, padded below 10: id 8 gives 09, id 9 gives 10.
        failure += table.field("JOINED")->assign("2023" + std::string(id % 12 < 9 ? "0" : "") + std::to_string(id % 12 + 1) +
                                                 (day < 10 ? "0" : "") + std::to_string(day));
        failure += table.field("NAME")->memoAssign(std::string(First[random() % First.size()]) + " " +
                                                   Last[random() % Last.size()]);
        // 24 arbitrary bytes that may include zeros, hence memoAssignN with an explicit length.
        std::string marks(24, '\0');
        for (char& mark : marks)
            mark = static_cast<char>(random());
        failure += table.field("MARKS")->memoAssignN(marks.data(), marks.size());
        failure += table.unlock();
        RequireOk(failure.status());
    }
}

}  // namespace

fs::path PeopleTable()
{
    static const fs::path table = [] {
        const fs::path folder = fs::temp_directory_path() / "corvala-bench-people-2";
        if (!fs::exists(folder / "People.fpt")) {
            const fs::path partial = folder.string() + ".partial-" + std::to_string(::getpid());
            fs::create_directories(partial);
            writePeople(partial / "People");
            std::error_code error;
            // Clears any leftover folder that has no People.fpt, ignoring errors, so the rename
            // can take its name.
            fs::remove_all(folder, error);
            fs::rename(partial, folder);
        }
        return folder / "People";
    }();
    return table;
}

}  // namespace corvala::benchmarks
