/*
 * Checks that the record orders read through the sample tags match orders worked out by sorting
 * the records themselves. It covers sessions that change the table, a tag file written after the
 * table's last change being used as it stands, and stale or damaged tag files being passed over.
 * The fixture fills a table from a fixed-seed generator, so every run sees the same rows and
 * changes. orders() walks each tag from top to end, while ordersFromRecords() opens the table with
 * no tags and sorts keys itself. pause() keeps the times of successive writes apart.
 */
#include "xbase_fixture.h"
#include "xbase/tag_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <tuple>

namespace corvala::xbase {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::TempFolder;
using namespace corvala::xbase::testing;
namespace fs = std::filesystem;

// Enough records for the tags' entries to fill several chunks of their files.
constexpr long Rows = 3000;

class TagFileTest : public ::testing::Test {
public:
    fs::path table() const { return folder / "sample.dbf"; }
    fs::path tagFile(const char* tag) const { return TagFile::pathFor(table(), tag); }

protected:
    std::unique_ptr<Data4> open(const std::vector<Tag4Info>& tags = SampleTags)
    {
        // An empty tag list opens the table with no tags at all, which ordersFromRecords relies on
        // to read records without touching any tag file.
        return ObjectOf(Data4::open(context.code, table().string(), tags));
    }

    void writeRows()
    {
        // IDs run row % 700, so each ID from 0 to 699 appears four or five times (3000 = 4 × 700 +
        // 200), and PART cycles 0, 1, 2.
        auto created = ObjectOf(Data4::create(context.code, table().string(), SampleFields, SampleTags));
        ASSERT_TRUE(created);
        for (long row = 1; row <= Rows; ++row)
            appendRow(*created, {row % 700, name(), 0, "", "", "", row % 3});
    }

    // Short names, many of them alike, so that equal keys are ordered by record.
    std::string name()
    {
        // One to three letters from a to d give only 4 + 16 + 64 = 84 distinct names, so 3000 rows
        // share names heavily and ties fall back to record order.
        std::string name(1 + random() % 3, ' ');
        for (char& c : name)
            c = static_cast<char>('a' + random() % 4);
        return name;
    }

    // Names changed, records deleted and records appended, as a session of the player would.
    void change(Data4& changed)
    {
        for (int step = 0; step < 60; ++step) {
            // Every third step deletes and the others recall, so a record can be deleted and later
            // brought back; this moves records in and out of the ID and NAME tags, whose filter
            // drops deleted records.
            ASSERT_EQ(changed.go(1 + random() % changed.recCount()), r4success);
            ASSERT_TRUE(Ok(changed.field("NAME")->assign(name())));
            ASSERT_TRUE(Ok(step % 3 == 0 ? changed.deleteRecord() : changed.recall()));
            ASSERT_TRUE(Ok(changed.unlock()));
        }
        // Appended IDs range over 0 to 899, past the original 0 to 699, so new keys land both
        // among and after existing ones.
        for (int step = 0; step < 150; ++step)
            appendRow(changed, {static_cast<long>(random() % 900), name(), 0, "", "", "", step % 3});
    }

    // The record numbers along each sample tag, read through the tags.
    std::vector<std::vector<std::uint32_t>> orders(Data4& opened)
    {
        std::vector<std::vector<std::uint32_t>> orders;
        for (const Tag4Info& info : SampleTags) {
            opened.tagSelect(opened.tag(info.name));
            auto& order = orders.emplace_back();
            // The walk ends at the first top or skip that does not give r4success; an empty tag
            // gives an empty order.
            for (int result = opened.top(); result == r4success; result = opened.skip(1))
                order.push_back(opened.recNo());
        }
        return orders;
    }

    // The same orders worked out from the records alone.
    std::vector<std::vector<std::uint32_t>> ordersFromRecords()
    {
        auto plain = open({});
        using Key = std::tuple<double, std::string, std::uint32_t>;
        std::vector<std::vector<Key>> keys(SampleTags.size());
        // Stops at the first record number go() cannot reach, that is one past the last record.
        for (std::uint32_t record = 1; plain->go(record) == r4success; ++record) {
            const double id = static_cast<double>(plain->field("ID")->getLong());
            const double part = static_cast<double>(plain->field("PART")->getLong());
            if (!plain->deleted()) {
                // Only records not deleted get ID and NAME keys, matching those tags'
                // NotDeletedFilter; a tuple sorts by number, then text, then record, so equal keys
                // come out in record order.
                keys[0].push_back({id, "", record});
                keys[1].push_back({0, plain->field("NAME")->str(), record});
            }
            // IDPART has no filter, so deleted records stay in it; its key is the sum, e.g. ID 5
            // with PART 2 and ID 6 with PART 1 both give 7 and are ordered by record.
            keys[2].push_back({id + part, "", record});
        }
        std::vector<std::vector<std::uint32_t>> orders;
        for (auto& tagKeys : keys) {
            std::sort(tagKeys.begin(), tagKeys.end());
            auto& order = orders.emplace_back();
            for (const Key& key : tagKeys)
                order.push_back(std::get<2>(key));
        }
        return orders;
    }

    // A tag file is believed only when written after the table's last change: this lets the
    // clock move on, as it does between a session that changes a table and the next one.
    static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

    TempFolder folder;
    QuietContext context;
    // A fixed seed makes every run produce the same names, positions and deletions.
    std::mt19937 random{29};
};

TEST_F(TagFileTest, OrdersStayRightAcrossSessionsThatReadTheirTagsFromTheFilesAndChangeTheTable)
{
    writeRows();
    for (int session = 0; session < 3; ++session) {
        pause();
        {
            auto opened = open();
            // Compared before changing; the changed table is closed at the end of the block and
            // reopened below, so both the first read and the one after changes are checked.
            EXPECT_EQ(orders(*opened), ordersFromRecords()) << "session " << session;
            change(*opened);
        }
        EXPECT_EQ(orders(*open()), ordersFromRecords()) << "after session " << session;
        for (const Tag4Info& info : SampleTags)
            EXPECT_TRUE(fs::exists(tagFile(info.name.c_str()))) << info.name;
    }
}

TEST_F(TagFileTest, AFileWrittenAfterTheTableLastChangedIsBelievedWithoutSortingAgain)
{
    writeRows();
    std::string description;
    FileStamp stamp;
    {
        auto opened = open();
        description = opened->tag("ID")->description();
        stamp = *File::open(table(), File::Mode::ReadOnly).stamp();
    }
    // An order no sort of the records gives: every record, last first. Believed, it shows.
    std::vector<std::vector<TagEntry>> chunks(1);
    // Every key is 0 and records run from 3000 down to 1, in six chunks of 500.
    for (std::uint32_t record = Rows; record >= 1; --record) {
        if (chunks.back().size() == 500)
            chunks.emplace_back();
        chunks.back().push_back({0, record});
    }
    std::vector<const std::vector<TagEntry>*> written;
    for (const auto& chunk : chunks)
        written.push_back(&chunk);
    // Pausing first makes the forged file newer than the table's last change.
    pause();
    ASSERT_TRUE(TagFile::write(tagFile("ID"), description, true, stamp, Rows, written));

    auto opened = open();
    opened->tagSelect(opened->tag("ID"));
    ASSERT_EQ(opened->top(), r4success);
    // A real sort by ID would start at an ID-0 record such as 700, never at 3000 (ID 200), so
    // record 3000 at the top shows the written file was used.
    EXPECT_EQ(opened->recNo(), static_cast<std::uint32_t>(Rows));
    ASSERT_EQ(opened->bottom(), r4success);
    EXPECT_EQ(opened->recNo(), 1u);
}

// A change to the bytes of a file, made behind the engine's back.
void overwrite(const fs::path& file, std::int64_t offset, const std::string& bytes)
{
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    // A negative offset counts back from the end: -2000 on an N-byte file writes at N - 2000.
    // Opening with in and out keeps the rest of the file from being truncated.
    stream.seekp(offset < 0 ? static_cast<std::int64_t>(fs::file_size(file)) + offset : offset);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(TagFileTest, AFileThatNoLongerMatchesItsTableOrIsDamagedIsNeverBelieved)
{
    struct Case {
        const char* what;
        std::function<void(const TagFileTest&)> spoil;
    };
    // The first record's ID and name: the tags' orders change.
    const auto writeFirstRecord = [](const TagFileTest& test) {
        std::ifstream stream(test.table(), std::ios::binary);
        std::array<unsigned char, 10> header{};
        stream.read(reinterpret_cast<char*>(header.data()), header.size());
        // Bytes 8 and 9 of the table's header hold the header length, little-endian, which is
        // where the first record starts; the + 1 steps over its deletion-flag byte.
        const std::int64_t first = header[8] | header[9] << 8;
        overwrite(test.table(), first + 1, "      9999zzzzzzzzzz");
    };
    const std::vector<Case> cases{
        {"the table written in place by another program", writeFirstRecord},
        {"the table written in place, and the tag files touched after",
         [&](const TagFileTest& test) {
             writeFirstRecord(test);
             pause();
             for (const Tag4Info& info : SampleTags)
                 fs::permissions(test.tagFile(info.name.c_str()), fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"an entry of the name tag's file damaged", [](const TagFileTest& test) { overwrite(test.tagFile("NAME"), -2000, "\x07"); }},
        {"an entry of the ID tag's file damaged", [](const TagFileTest& test) { overwrite(test.tagFile("ID"), -7000, "\x7f"); }},
        {"the name tag's file cut short", [](const TagFileTest& test) { fs::resize_file(test.tagFile("NAME"), fs::file_size(test.tagFile("NAME")) - 4); }},
        {"the directory of the ID tag's file damaged", [](const TagFileTest& test) { overwrite(test.tagFile("ID"), 200, "\x01"); }},
        {"the ID tag's file put in the place of the name tag's",
         [](const TagFileTest& test) { fs::copy_file(test.tagFile("ID"), test.tagFile("NAME"), fs::copy_options::overwrite_existing); }},
    };
    for (const Case& spoiled : cases) {
        SCOPED_TRACE(spoiled.what);
        // Each case starts from an empty folder, so no file from an earlier case carries over.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        writeRows();
        pause();
        // Reading every tag once leaves the tag files on disk, as the next check demands, before
        // they are spoiled.
        orders(*open());
        for (const Tag4Info& info : SampleTags)
            ASSERT_TRUE(fs::exists(tagFile(info.name.c_str()))) << info.name;
        pause();
        spoiled.spoil(*this);
        // Whatever the spoiling, the orders must equal those sorted from the records, so the
        // spoiled file cannot have been used.
        EXPECT_EQ(orders(*open()), ordersFromRecords());
    }
}

}  // namespace
}  // namespace corvala::xbase
