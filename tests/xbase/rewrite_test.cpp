// Pack, zap and memo compaction stopped between any two steps of their switch, as a killed
// process stops: the next open finds the old pair of files or the new pair, whole.
#include "xbase/table_rewrite.h"
#include "xbase_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

namespace corvala::xbase {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::readFile;
using corvala::testing::TempFolder;
using namespace corvala::xbase::testing;
namespace fs = std::filesystem;
using Step = TableRewrite::Step;

const std::string Binary("\x03\x00\x01\x00\xff\x1a", 6);

// Stops every switch before its step number `stopAt` (counted from 0) and records the steps taken.
class StopAtStep {
public:
    explicit StopAtStep(std::size_t stopAt)
    {
        TableRewrite::setStepGate([this, stopAt](Step step) {
            if (taken.size() == stopAt)
                return false;
            taken.push_back(step);
            return true;
        });
    }
    ~StopAtStep() { TableRewrite::setStepGate({}); }
    StopAtStep(const StopAtStep&) = delete;
    StopAtStep& operator=(const StopAtStep&) = delete;

    bool took(Step step) const { return std::find(taken.begin(), taken.end(), step) != taken.end(); }

    std::vector<Step> taken;
};

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class RewriteTest : public ::testing::Test {
protected:
    // A table whose memo file has a gap (a note replaced by a longer one) and a deleted record,
    // so that packing and compacting both change what the files hold and where.
    std::unique_ptr<Data4> fragmented(const TempFolder& folder)
    {
        auto table = ObjectOf(Data4::create(context.code, (folder / "T").string(), SampleFields, SampleTags));
        appendRow(*table, {1, "one", 1.5, "20240229", "first note", Binary, 1});
        appendRow(*table, {2, "two", 2, "", std::string(200, 'b'), "", 2});
        appendRow(*table, {3, "three", 3, "19991231", "third", std::string(90, '\0'), 3});
        table->go(1);
        EXPECT_TRUE(Ok(table->field("NOTE")->memoAssign(std::string(300, 'a'))));
        EXPECT_TRUE(Ok(table->unlock()));
        table->go(2);
        EXPECT_TRUE(Ok(table->deleteRecord()));
        EXPECT_TRUE(Ok(table->unlock()));
        return table;
    }

    std::vector<std::string> linesAfterReopening(const TempFolder& folder)
    {
        auto table = Data4::open(context.code, (folder / "T").string(), SampleTags);
        if (!table)
            return {"cannot be opened: " + table.status().message()};
        return recordLines(**table);
    }

    QuietContext context;
};

struct Operation {
    const char* name;
    std::function<Status(Data4&)> run;
    std::function<void(std::vector<std::string>&)> effect;
};

const Operation Operations[] = {
    {"pack", [](Data4& table) { return table.pack(); },
     [](std::vector<std::string>& lines) { std::erase_if(lines, [](const std::string& line) { return line[0] == '*'; }); }},
    {"zap", [](Data4& table) { return table.zap(1, 1); },
     [](std::vector<std::string>& lines) { lines.erase(lines.begin()); }},
    {"memoCompress", [](Data4& table) { return table.memoCompress(); }, [](std::vector<std::string>&) {}},
};

TEST_F(RewriteTest, EveryStopOfTheSwitchLeavesTheOldOrTheNewPairWhole)
{
    for (const Operation& operation : Operations) {
        bool finished = false;
        for (std::size_t stopAt = 0; !finished; ++stopAt) {
            SCOPED_TRACE(std::string(operation.name) + " stopped before step " + std::to_string(stopAt));
            TempFolder folder;
            auto table = fragmented(folder);
            std::vector<std::string> before = recordLines(*table);
            std::vector<std::string> after = before;
            operation.effect(after);
            ASSERT_EQ(before.size(), 3u);

            bool switched = false;
            {
                const StopAtStep stop(stopAt);
                finished = operation.run(*table).ok();
                switched = stop.took(Step::WriteMarker);
            }
            if (finished) {
                EXPECT_EQ(recordLines(*table), after);
            } else {
                EXPECT_EQ(table->pack().code(), e4write) << "a table whose switch is unsettled writes nothing more";
            }
            table.reset();
            if (!finished && switched) {
                EXPECT_EQ(RecoverInterruptedRewrite(folder / "T.dbf"), RewriteRecovery::Finished);
            }
            EXPECT_EQ(linesAfterReopening(folder), switched ? after : before);
            EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"T.dbf", "T.fpt"}));
        }
    }
}

// The records of the old table naming blocks in the compacted memo file show other memos or none:
// the mix that the switch must never leave.
TEST_F(RewriteTest, OldRecordsWithTheCompactedMemoFileWouldShowOtherMemos)
{
    TempFolder folder;
    auto table = fragmented(folder);
    const std::vector<std::string> before = recordLines(*table);
    const std::string oldTable = readFile(folder / "T.dbf");
    ASSERT_TRUE(Ok(table->memoCompress()));
    table.reset();
    folder.write("T.dbf", oldTable);
    EXPECT_NE(linesAfterReopening(folder), before);
}

// Files as a switch stopped at a step left them, restored at will.
class StoppedSwitch {
public:
    StoppedSwitch(const std::function<std::unique_ptr<Data4>(const TempFolder&)>& make, Step stopBefore)
    {
        auto table = make(source);
        before = recordLines(*table);
        {
            TableRewrite::setStepGate([stopBefore](Step step) { return step != stopBefore; });
            EXPECT_FALSE(table->memoCompress().ok());
            TableRewrite::setStepGate({});
        }
        table.reset();
        for (const std::string& name : filesIn(source.path()))
            files.emplace_back(name, readFile(source / name));
    }

    void restoreInto(const TempFolder& folder) const
    {
        for (const auto& [name, bytes] : files)
            folder.write(name, bytes);
    }

    TempFolder source;
    std::vector<std::string> before;
    std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(RewriteTest, ATornMarkerUndoesTheSwitch)
{
    const StoppedSwitch stopped([this](const TempFolder& folder) { return fragmented(folder); }, Step::SyncMarker);
    const std::string marker = readFile(stopped.source / "T.dbf.switch");
    ASSERT_FALSE(marker.empty());
    for (std::size_t size = 0; size < marker.size(); ++size) {
        SCOPED_TRACE("marker cut to " + std::to_string(size) + " bytes");
        TempFolder folder;
        stopped.restoreInto(folder);
        folder.write("T.dbf.switch", marker.substr(0, size));
        EXPECT_EQ(RecoverInterruptedRewrite(folder / "T.dbf"), RewriteRecovery::Undone);
        EXPECT_EQ(linesAfterReopening(folder), stopped.before);
        EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"T.dbf", "T.fpt"}));
    }
}

TEST_F(RewriteTest, NewFilesThatDoNotMatchTheMarkerAreUndoneOrRefused)
{
    const auto make = [this](const TempFolder& folder) { return fragmented(folder); };
    const StoppedSwitch beforeRenames(make, Step::RenameMemo);
    const StoppedSwitch memoRenamed(make, Step::RenameTable);

    // Nothing renamed yet: the old pair still stands, so a short new file undoes the switch.
    {
        TempFolder folder;
        beforeRenames.restoreInto(folder);
        fs::resize_file(folder / "T.dbf.new", fs::file_size(folder / "T.dbf.new") - 1);
        EXPECT_EQ(RecoverInterruptedRewrite(folder / "T.dbf"), RewriteRecovery::Undone);
        EXPECT_EQ(linesAfterReopening(folder), beforeRenames.before);
    }
    // The memo file is switched already and the new table file is short: neither pair is whole,
    // and the table is refused rather than read mixed.
    {
        TempFolder folder;
        memoRenamed.restoreInto(folder);
        fs::resize_file(folder / "T.dbf.new", fs::file_size(folder / "T.dbf.new") - 1);
        EXPECT_EQ(RecoverInterruptedRewrite(folder / "T.dbf"), RewriteRecovery::Failed);
        EXPECT_EQ(Data4::open(context.code, (folder / "T").string()).status().code(), e4open);
        EXPECT_TRUE(fs::exists(folder / "T.dbf.switch")) << "the files are left for a person to look at";
    }
    // New files without a marker are what a rewrite killed before its switch left.
    {
        TempFolder folder;
        beforeRenames.restoreInto(folder);
        fs::remove(folder / "T.dbf.switch");
        folder.write("T.fpt.new", "torn");
        EXPECT_EQ(RecoverInterruptedRewrite(folder / "T.dbf"), RewriteRecovery::Undone);
        EXPECT_EQ(linesAfterReopening(folder), beforeRenames.before);
        EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"T.dbf", "T.fpt"}));
        EXPECT_EQ(RecoverInterruptedRewrite(folder / "T.dbf"), RewriteRecovery::Nothing);
    }
}

// A table created over one whose switch was left under way is not replaced by that switch later.
TEST_F(RewriteTest, CreatingATableSettlesASwitchLeftUnderWay)
{
    const StoppedSwitch stopped([this](const TempFolder& folder) { return fragmented(folder); }, Step::RenameMemo);
    TempFolder folder;
    stopped.restoreInto(folder);
    {
        auto table = ObjectOf(Data4::create(context.code, (folder / "T").string(), SampleFields, SampleTags));
        ASSERT_TRUE(table);
        appendRow(*table, {9, "fresh", 0, "", "new table", "", 0});
    }
    const auto lines = linesAfterReopening(folder);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("new table"), std::string::npos);
}

}  // namespace
}  // namespace corvala::xbase
