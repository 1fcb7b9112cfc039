// A writer process killed with SIGKILL at random moments while it appends, updates, deletes,
// recalls, packs, zaps and compacts: every change it reported done is in the table when the table
// is opened again, and the change it was making is there whole or not at all.
//
// CORVALA_KILL_TRIALS sets the number of kills (default 300), CORVALA_KILL_SEED the seed of the
// changes and delays (default: a new one each run, shown when a trial fails).
#include "xbase_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

namespace corvala::xbase {
namespace {

using corvala::testing::TempFolder;
using namespace corvala::xbase::testing;
namespace fs = std::filesystem;

struct Row {
    bool deleted = false;
    long id = 0;
    std::string name;
    std::string note;
    std::string data;
    bool operator==(const Row&) const = default;
};

// The table as the writer has changed it: its records in physical order.
using Model = std::vector<Row>;

struct Change {
    enum Kind { Append, Update, Delete, Recall, Zap, Pack, Compact } kind;
    std::uint32_t record = 0;  // from 1
    Row row;
};

// The changes of one writer, drawn from a seed so that the test can replay what the writer did.
// Rewrites (zap, pack, compaction) force files to the disk and take far longer than the other
// changes, so a writer without them lets kills land among record and memo writes.
class Workload {
public:
    static constexpr std::size_t MostRecords = 30;

    Workload(unsigned seed, long nextId, bool rewrites) : random_(seed), nextId_(nextId), rewrites_(rewrites) {}

    long nextId() const { return nextId_; }

    Change next(const Model& model)
    {
        const int roll = pick(rewrites_ ? 100 : 87);
        if (model.empty() || (roll < 25 && model.size() < MostRecords))
            return {Change::Append, 0, {false, nextId_++, text(10, 'a'), memo('n'), memo('\0')}};
        const auto record = static_cast<std::uint32_t>(1 + pick(static_cast<int>(model.size())));
        const Row& row = model[record - 1];
        if (roll < 75)
            return {Change::Update, record, {row.deleted, row.id, text(10, 'A'), memo('u'), pick(2) ? memo('\1') : row.data}};
        if (roll < 87)
            return {row.deleted ? Change::Recall : Change::Delete, record, {}};
        if (roll < 90)
            return {Change::Zap, record, {}};
        return {roll < 95 ? Change::Pack : Change::Compact, 0, {}};
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    std::string text(int most, char first)
    {
        std::string text(static_cast<std::size_t>(pick(most) + 1), first);
        for (char& c : text)
            c = static_cast<char>(first + pick(26));
        return text;
    }
    // Sizes that make replaced memos same-size, smaller and larger, and none at all.
    std::string memo(char fill)
    {
        static constexpr std::size_t Sizes[] = {0, 1, 20, 56, 57, 120, 250, 700};
        std::string memo(Sizes[pick(static_cast<int>(std::size(Sizes)))], fill);
        if (!memo.empty())
            memo[0] = static_cast<char>(fill + pick(5));
        return memo;
    }

    std::mt19937 random_;
    long nextId_;
    bool rewrites_;
};

void applyChange(const Change& change, Model& model)
{
    switch (change.kind) {
    case Change::Append: model.push_back(change.row); break;
    case Change::Update: model[change.record - 1] = change.row; break;
    case Change::Delete: model[change.record - 1].deleted = true; break;
    case Change::Recall: model[change.record - 1].deleted = false; break;
    case Change::Zap: model.erase(model.begin() + change.record - 1); break;
    case Change::Pack: std::erase_if(model, [](const Row& row) { return row.deleted; }); break;
    case Change::Compact: break;
    }
}

Status perform(const Change& change, Data4& table)
{
    const auto setRow = [&table](const Row& row) {
        FirstFailure failure;
        failure += table.field("ID")->assignLong(row.id);
        failure += table.field("NAME")->assign(row.name);
        failure += table.field("NOTE")->memoAssign(row.note);
        failure += table.field("DATA")->memoAssignN(row.data.data(), row.data.size());
        failure += table.unlock();
        return failure.status();
    };
    const Status missing(e4data, "no such record");
    switch (change.kind) {
    case Change::Append: {
        Status appended = table.appendBlank();
        return appended ? setRow(change.row) : appended;
    }
    case Change::Update: return table.go(change.record) != r4success ? missing : setRow(change.row);
    case Change::Delete:
    case Change::Recall: {
        if (table.go(change.record) != r4success)
            return missing;
        FirstFailure failure;
        failure += change.kind == Change::Delete ? table.deleteRecord() : table.recall();
        failure += table.unlock();
        return failure.status();
    }
    case Change::Zap: return table.zap(change.record, change.record);
    case Change::Pack: return table.pack();
    case Change::Compact: return table.memoCompress();
    }
    return missing;
}

std::string withoutTrailingBlanks(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The table's records as a model; nothing when it cannot be opened or a value cannot be read.
std::optional<Model> readModel(const fs::path& table)
{
    QuietContext context;
    const auto opened = Data4::open(context.code, table.string(), SampleTags);
    if (!opened)
        return std::nullopt;
    Data4& data = **opened;
    Model model;
    for (std::uint32_t record = 1; data.go(record) == r4success; ++record) {
        const auto note = data.field("NOTE")->memoStr();
        const auto bytes = data.field("DATA")->memoBytes();
        if (!note || !bytes)
            return std::nullopt;
        model.push_back({data.deleted(), data.field("ID")->getLong(), withoutTrailingBlanks(data.field("NAME")->str()),
                         *note, *bytes});
    }
    return model;
}

// The child's work: the changes of the workload, one acknowledgement byte through the pipe after
// each is done. It never returns.
[[noreturn]] void runWriter(const fs::path& table, unsigned seed, bool rewrites, Model model, long nextId,
                           int acknowledgements)
{
    QuietContext context;
    auto data = corvala::testing::ObjectOf(Data4::open(context.code, table.string(), SampleTags));
    if (!data)
        _exit(3);
    Workload workload(seed, nextId, rewrites);
    for (int count = 0; count < 5000; ++count) {
        const Change change = workload.next(model);
        if (!perform(change, *data).ok())
            _exit(4);
        applyChange(change, model);
        const char done = 1;
        if (::write(acknowledgements, &done, 1) != 1)
            _exit(5);
    }
    data.reset();
    _exit(0);
}

struct Trial {
    bool forked = false;
    std::size_t acknowledged = 0;
    int status = 0;
};

// Forks a writer, kills it after the delay and counts the changes it reported done.
Trial killWriterAfter(std::chrono::microseconds delay, const fs::path& table, unsigned seed, bool rewrites,
                      const Model& model, long nextId)
{
    Trial trial;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return trial;
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        runWriter(table, seed, rewrites, model, nextId, pipe[1]);
    }
    ::close(pipe[1]);
    if (child > 0) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        trial.forked = ::waitpid(child, &trial.status, 0) == child;
    }
    char buffer[4096];
    for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        trial.acknowledged += static_cast<std::size_t>(count);
    ::close(pipe[0]);
    return trial;
}

std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string describe(const Model& model)
{
    std::string text;
    for (const Row& row : model)
        text += (row.deleted ? "*" : " ") + std::to_string(row.id) + " " + row.name + " note " +
                std::to_string(row.note.size()) + " data " + std::to_string(row.data.size()) + "\n";
    return text;
}

unsigned environmentNumber(const char* name, unsigned otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : otherwise;
}

// dbfread's view of the table: deleted flag, ID, NAME and NOTE of each record, live ones first.
constexpr const char* DbfreadScript = R"(
import sys
from dbfread import DBF
table = DBF(sys.argv[1], load=True, encoding='cp1252')
for deleted, records in ((0, table.records), (1, table.deleted)):
    for record in records:
        print(deleted, record['ID'], record['NAME'], record['NOTE'] or '')
)";

std::string asDbfreadShowsIt(const Model& model)
{
    std::string text;
    for (const bool deleted : {false, true})
        for (const Row& row : model)
            if (row.deleted == deleted)
                text += std::to_string(deleted) + " " + std::to_string(row.id) + " " + row.name + " " + row.note + "\n";
    return text;
}

TEST(DurabilityTest, EveryAcknowledgedChangeSurvivesAKillAtARandomMoment)
{
    TempFolder folder;
    const fs::path table = folder / "T.dbf";
    {
        QuietContext context;
        ASSERT_TRUE(Data4::create(context.code, table.string(), SampleFields, SampleTags));
    }
    const unsigned trials = environmentNumber("CORVALA_KILL_TRIALS", 300);
    const unsigned seed = environmentNumber("CORVALA_KILL_SEED", std::random_device{}());
    const bool withDbfread = fs::exists(Python);
    folder.write("read.py", DbfreadScript);
    std::mt19937 delays(seed);
    Model model;
    long nextId = 1;
    std::size_t changes = 0;
    std::size_t completedRuns = 0;
    std::size_t killsInRewrites = 0;
    std::size_t killsInMemoWrites = 0;
    std::size_t landedInFlight = 0;

    for (unsigned trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial));
        const unsigned trialSeed = seed + trial;
        const bool rewrites = trial % 2 == 0;
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, rewrites ? 25000 : 3000)(delays));
        const Trial result = killWriterAfter(delay, table, trialSeed, rewrites, model, nextId);
        ASSERT_TRUE(result.forked);
        ASSERT_TRUE(WIFSIGNALED(result.status) || (WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0))
            << "the writer failed: exit status " << (WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1);
        completedRuns += WIFEXITED(result.status) ? 1 : 0;

        // The table holds the acknowledged changes, and perhaps the one under way.
        Workload replay(trialSeed, nextId, rewrites);
        Model acknowledged = model;
        for (std::size_t change = 0; change < result.acknowledged; ++change)
            applyChange(replay.next(acknowledged), acknowledged);
        Model underWay = acknowledged;
        const Change inFlight = replay.next(underWay);
        applyChange(inFlight, underWay);
        killsInRewrites += inFlight.kind >= Change::Zap ? 1 : 0;
        killsInMemoWrites += inFlight.kind == Change::Update || inFlight.kind == Change::Append ? 1 : 0;
        const std::optional<Model> found = readModel(table);
        ASSERT_TRUE(found) << "the table cannot be opened or read after " << result.acknowledged << " changes";
        ASSERT_TRUE(*found == acknowledged || *found == underWay)
            << result.acknowledged << " changes acknowledged; the table holds\n"
            << describe(*found) << "expected\n"
            << describe(acknowledged) << "or\n"
            << describe(underWay);
        EXPECT_EQ(filesIn(folder.path()), (std::set<std::string>{"T.dbf", "T.fpt", "read.py"}))
            << "opening the table settles every file a killed switch left";

        // The next writer goes on from the table as found.
        changes += result.acknowledged + (*found == acknowledged ? 0 : 1);
        landedInFlight += *found == acknowledged ? 0 : 1;
        model = *found;
        nextId = replay.nextId();

        if (withDbfread && (trial % 100 == 0 || trial + 1 == trials)) {
            const std::string read =
                runCommand(std::string(Python) + " " + (folder / "read.py").string() + " " + table.string() + " 2>&1");
            EXPECT_EQ(read, asDbfreadShowsIt(model));
        }
    }
    // The kills must land while the writer works, in rewrites and in record and memo writes alike,
    // or the trials test little.
    EXPECT_LE(completedRuns, trials / 10);
    EXPECT_GE(killsInRewrites, trials / 10);
    EXPECT_GE(killsInMemoWrites, trials / 10);
    RecordProperty("changes", static_cast<int>(changes));
    RecordProperty("killsInRewrites", static_cast<int>(killsInRewrites));
    RecordProperty("killsInMemoWrites", static_cast<int>(killsInMemoWrites));
    RecordProperty("changesUnderWayFound", static_cast<int>(landedInFlight));
}

}  // namespace
}  // namespace corvala::xbase
