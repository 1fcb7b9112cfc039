// Memo blocks: replaced memos give their blocks to new ones, memos of deleted records stay until
// the records are packed away, and damaged memo headers are checked against the file before use.
#include "xbase/memo_file.h"
#include "xbase/memo_space.h"
#include "xbase_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace corvala::xbase {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::readFile;
using corvala::testing::Text;
using corvala::testing::TempFolder;
using namespace corvala::xbase::testing;
namespace fs = std::filesystem;

constexpr std::uint64_t HeaderLength = 32 + 32 * 7 + 1;
constexpr std::uint64_t RecordLength = 1 + 9 + 10 + 8 + 8 + 10 + 10 + 4;
constexpr std::uint64_t NoteOffset = 1 + 9 + 10 + 8 + 8;

void patch(const fs::path& file, std::uint64_t at, const std::string& bytes)
{
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    stream.seekp(static_cast<std::streamoff>(at));
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string bigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The block arithmetic alone: no block is ever handed out twice, however memos are given back.
TEST(MemoSpaceBlocks, FreeRunsAreTakenBestFirstAndGivenBackOnlyOnce)
{
    MemoSpace space(8, 22);
    space.release({8, 3});
    EXPECT_EQ(space.freeBlocks(), 0u) << "nothing is given back before the space is mapped";
    space.map({{20, 1}, {8, 3}, {13, 2}});  // free: 11-12, 15-19, 21
    EXPECT_EQ(space.freeBlocks(), 8u);
    EXPECT_EQ(space.take(2), 11u);  // the smallest run that holds them
    EXPECT_EQ(space.take(3), 15u);
    EXPECT_EQ(space.take(3), 21u);  // 18-19 is too short; 21 reaches the end and grows with it
    EXPECT_EQ(space.end(), 24u);

    space.release({8, 3});
    space.release({8, 3});
    space.release({9, 1});
    space.release({11, 2});  // joins 8-10
    space.release({23, 2});  // past the end
    space.release({0, 2});   // the header
    EXPECT_EQ(space.freeBlocks(), 5u + 2);
    EXPECT_EQ(space.take(5), 8u);

    space.release({21, 3});
    EXPECT_EQ(space.take(4), 21u);
    EXPECT_EQ(space.end(), 25u);
    EXPECT_EQ(space.take(1), 18u);
    EXPECT_EQ(space.take(UINT32_MAX - 10), std::nullopt);

    MemoSpace shared(8, 20);
    shared.map({{8, 4}, {10, 1}, {12, 2}, {12, 2}});
    shared.release({8, 4});
    shared.release({10, 1});
    shared.release({12, 2});
    EXPECT_EQ(shared.freeBlocks(), 6u) << "memos that overlap are never given back";
}

// A memo file of several megabytes, so that mapping it takes many reads, damaged in one way per
// case. Its free space must be what reading each named memo's header on its own finds: the same
// free runs handed out in the same order, and the same memos never given back.
struct MappingCase {
    const char* name;
    // Damages the file or changes the blocks the records name.
    std::function<void(const fs::path& file, const std::vector<std::uint32_t>& memos, std::vector<std::uint32_t>& named)>
        damage;
};

std::uint64_t offsetOf(std::uint32_t block) { return std::uint64_t{block} * MemoFile::NewBlockSize; }

const MappingCase MappingCases[] = {
    {"gaps, named out of order and twice",
     [](const fs::path&, const std::vector<std::uint32_t>&, std::vector<std::uint32_t>& named) {
         std::vector<std::uint32_t> kept;
         for (std::size_t i = 0; i < named.size(); ++i)
             if (i % 7 != 3 && i % 1000 >= 20)
                 kept.push_back(named[i]);
         std::reverse(kept.begin(), kept.end());
         kept.push_back(kept[500]);
         named = kept;
     }},
    {"lengths past the end and over the next memos",
     [](const fs::path& file, const std::vector<std::uint32_t>& memos, std::vector<std::uint32_t>&) {
         patch(file, offsetOf(memos[100]) + 4, bigEndian(0x7FFFFF00));
         patch(file, offsetOf(memos[9000]) + 4, bigEndian(0xFFFFFFFF));
         patch(file, offsetOf(memos[200]) + 4, bigEndian(static_cast<std::uint32_t>(offsetOf(memos[203]) - offsetOf(memos[200]))));
     }},
    {"blocks inside the file's header and past its end",
     [](const fs::path&, const std::vector<std::uint32_t>&, std::vector<std::uint32_t>& named) {
         named.insert(named.begin() + 50, {0, 3, 7, UINT32_MAX, 0x7FFFFFFF});
     }},
    {"file cut inside a memo's header",
     [](const fs::path& file, const std::vector<std::uint32_t>& memos, std::vector<std::uint32_t>&) {
         fs::resize_file(file, offsetOf(memos[15000]) + 5);
     }},
    {"file cut inside a memo's bytes",
     [](const fs::path& file, const std::vector<std::uint32_t>& memos, std::vector<std::uint32_t>&) {
         fs::resize_file(file, offsetOf(memos[15000]) + 40);
     }},
};

TEST(MemoFileMapping, FindsTheFreeSpaceThatReadingEachHeaderAloneFinds)
{
    for (const MappingCase& mapping : MappingCases) {
        SCOPED_TRACE(mapping.name);
        TempFolder folder;
        const fs::path path = folder / "M.fpt";
        std::vector<std::uint32_t> memos;
        {
            auto created = MemoFile::create(path);
            ASSERT_TRUE(created);
            for (std::size_t i = 0; i < 20000; ++i) {
                const auto block = created->append(std::string(1 + i * 37 % 600, 'm'), MemoKind::Text);
                ASSERT_TRUE(block);
                memos.push_back(*block);
            }
        }
        std::vector<std::uint32_t> named = memos;
        mapping.damage(path, memos, named);
        auto memo = MemoFile::open(path);
        ASSERT_TRUE(memo);
        ASSERT_GT(fs::file_size(path), 4u << 20);

        // One read for each named memo, as a table mapped before.
        const std::uint64_t fileSize = fs::file_size(path);
        const auto blocksOf = [](std::uint64_t bytes) { return static_cast<std::uint32_t>((bytes + 63) / 64); };
        MemoSpace expected(MemoFile::HeaderSize / 64, blocksOf(fileSize));
        std::vector<MemoExtent> used;
        for (const std::uint32_t block : named) {
            const auto length = memo->length(block);
            used.push_back({block, length ? blocksOf(MemoFile::BlockHeaderSize + *length) : 1});
            if (!length)
                expected.keep(block);
        }
        expected.map(used);

        memo->mapSpace(named);
        EXPECT_EQ(memo->freeBlocks(), expected.freeBlocks());
        for (const std::size_t replaced : {100, 200, 201, 203, 9000, 14999, 15000, 15001}) {
            const auto length = memo->length(memos[replaced]);
            expected.release({memos[replaced], length ? blocksOf(MemoFile::BlockHeaderSize + *length) : 1});
            memo->release(memos[replaced]);
        }
        EXPECT_EQ(memo->freeBlocks(), expected.freeBlocks());
        for (const std::size_t bytes : {1, 600, 120, 3000, 56, 57, 250, 100000}) {
            SCOPED_TRACE(bytes);
            EXPECT_EQ(memo->append(std::string(bytes, 'n'), MemoKind::Text),
                      expected.take(blocksOf(MemoFile::BlockHeaderSize + bytes)));
        }
    }
}

class MemoSpaceTest : public ::testing::Test {
protected:
    std::unique_ptr<Data4> create(const std::vector<SampleRow>& rows)
    {
        auto table = ObjectOf(Data4::create(context.code, (folder / "T").string(), SampleFields, SampleTags));
        for (const SampleRow& row : rows)
            appendRow(*table, row);
        return table;
    }
    std::unique_ptr<Data4> reopen() { return ObjectOf(Data4::open(context.code, (folder / "T").string(), SampleTags)); }
    void setMemos(Data4& table, std::uint32_t record, const std::string& note, const std::string& data)
    {
        ASSERT_EQ(table.go(record), r4success);
        EXPECT_TRUE(Ok(table.field("NOTE")->memoAssign(note)));
        EXPECT_TRUE(Ok(table.field("DATA")->memoAssignN(data.data(), data.size())));
        ASSERT_TRUE(Ok(table.unlock()));
    }
    std::uintmax_t memoFileSize() const { return fs::file_size(folder / "T.fpt"); }

    TempFolder folder;
    QuietContext context;
};

// A user's record rewritten again and again, the table reopened now and then as the player does:
// the memo file stays the size that its largest memos need.
TEST_F(MemoSpaceTest, RepeatedUpdatesOfARecordKeepTheMemoFileBounded)
{
    auto table = create({{1, "first", 0, "", "note one", "data one", 0},
                         {2, "second", 0, "", "note two", "data two", 0},
                         {3, "third", 0, "", "note three", "data three", 0}});
    const std::uintmax_t initial = memoFileSize();
    const std::size_t noteSizes[] = {120, 120, 40, 250, 120, 0, 64, 56};
    const std::size_t dataSizes[] = {8, 300, 300, 20, 0, 100};
    std::string note;
    std::string data;
    for (int update = 0; update < 1000; ++update) {
        if (update % 100 == 99) {
            table.reset();
            table = reopen();
            ASSERT_TRUE(table);
        }
        note = std::string(noteSizes[update % std::size(noteSizes)], static_cast<char>('a' + update % 26));
        data = std::string(dataSizes[update % std::size(dataSizes)], static_cast<char>(update % 7));
        setMemos(*table, 2, note, data);
    }
    // The largest note and data (5 blocks each), the same again while they are replaced, and a
    // little room for the order the sizes come in.
    EXPECT_LE(memoFileSize(), initial + 24 * 64) << "grew from " << initial;
    table.reset();
    table = reopen();
    EXPECT_EQ(recordLines(*table), (std::vector<std::string>{
                                       " |        1|first     |    0.00|        |note one|data one|   0",
                                       " |        2|second    |    0.00|        |" + note + "|" + data + "|   0",
                                       " |        3|third     |    0.00|        |note three|data three|   0"}));
}

TEST_F(MemoSpaceTest, DeletedRecordsKeepTheirMemosUntilPackedThenTheSpaceIsReused)
{
    const std::string long1(300, '1');
    const std::string long2(300, '2');
    auto table = create({{1, "a", 0, "", long1, "", 0}, {2, "b", 0, "", long2, "", 0}, {3, "c", 0, "", long1, "", 0}});
    table->go(2);
    EXPECT_TRUE(Ok(table->deleteRecord()));
    EXPECT_TRUE(Ok(table->unlock()));
    table.reset();

    // The deleted record can be recalled: its memo is not space for new ones.
    table = reopen();
    const std::uintmax_t withDeleted = memoFileSize();
    appendRow(*table, {4, "d", 0, "", std::string(300, '4'), "", 0});
    EXPECT_GT(memoFileSize(), withDeleted);
    table->go(2);
    EXPECT_TRUE(Ok(table->recall()));
    EXPECT_TRUE(Ok(table->unlock()));
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), long2);

    EXPECT_TRUE(Ok(table->deleteRecord()));
    EXPECT_TRUE(Ok(table->unlock()));
    ASSERT_TRUE(Ok(table->pack()));
    table.reset();
    table = reopen();
    const std::uintmax_t packed = memoFileSize();
    appendRow(*table, {5, "e", 0, "", std::string(300, '5'), "", 0});
    EXPECT_EQ(memoFileSize(), packed);
    table.reset();
    table = reopen();
    std::vector<std::string> notes;
    for (int result = table->top(); result == r4success; result = table->skip(1))
        notes.push_back(Text(table->field("NOTE")->memoStr()));
    EXPECT_EQ(notes, (std::vector<std::string>{long1, long1, std::string(300, '4'), std::string(300, '5')}));
}

// A record whose memo field was damaged to name another record's memo: replacing either memo
// never gives the shared blocks to a third.
TEST_F(MemoSpaceTest, BlocksTwoRecordsNameAreNeverGivenBack)
{
    create({{1, "a", 0, "", "the first record's note", "", 0}, {2, "b", 0, "", "the second record's note", "", 0}});
    const std::string dbf = readFile(folder / "T.dbf");
    patch(folder / "T.dbf", HeaderLength + RecordLength + NoteOffset, dbf.substr(HeaderLength + NoteOffset, 10));
    auto table = reopen();
    setMemos(*table, 2, "replaced one", "");
    setMemos(*table, 2, "replaced twice", "");
    appendRow(*table, {3, "c", 0, "", "a third note, just as long", "", 0});
    table->go(1);
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "the first record's note");
}

// What the memo file's header says about where free space begins is checked against the file:
// a damaged value never sends a memo far past the data, nor onto memos already there.
TEST_F(MemoSpaceTest, TheHeadersNextFreeBlockIsCheckedAgainstTheFile)
{
    for (const std::uint32_t nextFree : {0u, 1u, 8u, 9u, 1000u, 0x7FFFFFF0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE("next free block " + std::to_string(nextFree));
        create({{1, "a", 0, "", "x", "", 0}}).reset();
        ASSERT_EQ(memoFileSize(), 576u);
        patch(folder / "T.fpt", 0, bigEndian(nextFree));
        auto table = reopen();
        ASSERT_TRUE(table);
        appendRow(*table, {2, "b", 0, "", "y", "", 0});
        table.reset();
        EXPECT_EQ(memoFileSize(), 640u);
        EXPECT_EQ(readFile(folder / "T.fpt").substr(0, 4), bigEndian(10));
        table = reopen();
        EXPECT_EQ(recordLines(*table), (std::vector<std::string>{" |        1|a         |    0.00|        |x||   0",
                                                                 " |        2|b         |    0.00|        |y||   0"}));
    }
}

// A memo whose header gives a length past the end of the file is unreadable, and stays so while
// memos are written after it; the rest of the table reads and writes on.
TEST_F(MemoSpaceTest, ADamagedMemoLengthMakesOnlyThatMemoUnreadable)
{
    create({{1, "a", 0, "", "first", "", 0}, {2, "b", 0, "", "second", "", 0}}).reset();
    patch(folder / "T.fpt", 0, bigEndian(0x7FFFFFF0));  // and a header that lies, as the damage found did
    patch(folder / "T.fpt", 8 * 64 + 4, bigEndian(0x7FFFFF00));
    auto table = reopen();
    ASSERT_TRUE(table);
    for (int row = 3; row < 40; ++row)
        appendRow(*table, {row, "more", 0, "", std::string(100, 'm'), std::string(200, 'd'), 0});
    EXPECT_LT(memoFileSize(), 40u * 6 * 64);
    table->go(1);
    EXPECT_EQ(table->field("NOTE")->memoStr().status().code(), e4memo);
    table->go(2);
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "second");
    EXPECT_EQ(table->field("NAME")->str(), "b         ");

    // The unreadable memo can be replaced; its block is not handed to another memo.
    setMemos(*table, 1, "first again", "");
    appendRow(*table, {40, "last", 0, "", "z", "", 0});
    table.reset();
    table = reopen();
    table->go(1);
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "first again");
    EXPECT_EQ(readFile(folder / "T.fpt").substr(8 * 64 + 4, 4), bigEndian(0x7FFFFF00));
}

}  // namespace
}  // namespace corvala::xbase
