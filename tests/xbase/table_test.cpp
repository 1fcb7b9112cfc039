/*
 * Tests Data4 tables end to end through the fixture's sample table: what is stored reads back
 * after reopening, how the files are laid out, which values are refused, and how seeks and tags
 * order keys. Most tests build rows with createWith, then close and reopen the table to see what
 * reached the files, and walk an order with top and skip. Further tests cover deletion, pack, zap
 * and memo compaction, error reporting, a full disk, read-only files, names in any case, a foreign
 * index and a torn last record.
 */
#include "file_size_limit.h"
#include "xbase_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace corvala::xbase {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::TempFolder;
using corvala::testing::Text;
using namespace corvala::xbase::testing;
namespace fs = std::filesystem;

const std::string Binary("\x03\x00\x01\x00\xff\x1a", 6);

class TableTest : public ::testing::Test {
protected:
    std::unique_ptr<Data4> create()
    {
        return ObjectOf(Data4::create(context.code, (folder / "Sample").string(), SampleFields, SampleTags));
    }
    std::unique_ptr<Data4> reopen(const std::vector<Tag4Info>& tags = SampleTags)
    {
        // Opens by a lowercase name while create uses "Sample", so every reopen also relies on
        // names being matched without regard to case.
        return ObjectOf(Data4::open(context.code, (folder / "sample").string(), tags));
    }
    std::unique_ptr<Data4> createWith(const std::vector<SampleRow>& rows)
    {
        auto table = create();
        for (const SampleRow& row : rows)
            appendRow(*table, row);
        return table;
    }
    // The values of one field along the selected order.
    static std::vector<std::string> walk(Data4& table, const char* field)
    {
        std::vector<std::string> values;
        // Stops at the first result other than r4success, so an empty order gives an empty vector.
        for (int result = table.top(); result == r4success; result = table.skip(1))
            values.push_back(table.field(field)->str());
        return values;
    }

    TempFolder folder;
    QuietContext context;
};

TEST_F(TableTest, StoredValuesReadBackAfterReopeningWithTheirExactBytes)
{
    // Rows give ID, NAME, SCORE, DAY, NOTE, DATA and PART in that order; the second row leaves the
    // date and both memos empty.
    createWith({{7, "Ada", 12.5, "19991231", "note text", Binary, 2}, {8, "Bob", -3, "", "", "", 0}});
    const auto table = reopen();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->recCount(), 2u);
    ASSERT_EQ(table->top(), r4success);
    EXPECT_EQ(table->field("id")->getLong(), 7);
    // Character fields read back padded with blanks to their width of 10.
    EXPECT_EQ(table->field("NAME")->str(), "Ada       ");
    EXPECT_DOUBLE_EQ(table->field("SCORE")->getDouble(), 12.5);
    // SCORE is 8 wide with two decimals, so 12.5 reads as "   12.50".
    EXPECT_EQ(table->field("SCORE")->str(), "   12.50");
    EXPECT_EQ(table->field("DAY")->str(), "19991231");
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "note text");
    EXPECT_EQ(Text(table->field("DATA")->memoBytes()), Binary);
    EXPECT_EQ(table->field("DATA")->memoLen().valueOr(0), Binary.size());
    ASSERT_EQ(table->skip(1), r4success);
    EXPECT_EQ(table->field("ID")->getInt(), 8);
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "");
    EXPECT_EQ(table->field("NOTE")->memoLen().valueOr(1), 0u);
    EXPECT_EQ(table->field("PART")->getLong(), 0);
    EXPECT_NE(table->skip(1), r4success);
    EXPECT_TRUE(table->eof());
}

TEST_F(TableTest, FilesHaveTheFoxProLayout)
{
    create();
    std::ifstream dbf(folder / "Sample.dbf", std::ios::binary);
    std::string header(32, '\0');
    dbf.read(header.data(), 32);
    // The first header byte differs between a table with memo fields and the plain one below,
    // which gets 0x03.
    EXPECT_EQ(static_cast<unsigned char>(header[0]), 0xF5);
    EXPECT_EQ(header[4], 0);  // no records
    const auto size = fs::file_size(folder / "Sample.dbf");
    // A 32-byte header, one 32-byte descriptor per field, the terminator byte and the end mark,
    // with no records yet.
    EXPECT_EQ(size, 32u + 32 * SampleFields.size() + 1 + 1);  // terminator, end mark
    // A new memo file holds only its 512-byte header.
    EXPECT_EQ(fs::file_size(folder / "Sample.fpt"), 512u);

    const std::vector<Field4Info> plain{{"NAME", 'C', 5, 0}};
    EXPECT_TRUE(Ok(Data4::create(context.code, (folder / "Plain").string(), plain, {})));
    std::ifstream plainFile(folder / "Plain.dbf", std::ios::binary);
    EXPECT_EQ(plainFile.get(), 0x03);
    EXPECT_FALSE(fs::exists(folder / "Plain.fpt"));
}

TEST_F(TableTest, ValuesThatDoNotFitAreRefusedAndTheRecordKeepsItsValue)
{
    auto table = createWith({{1, "Ann", 0, "", "", "", 0}});
    ASSERT_EQ(table->top(), r4success);
    struct Case {
        const char* field;
        std::string value;
        const char* reason;
    } cases[] = {
        {"NAME", "much longer than ten", "holds at most 10 characters; the text has 20"},
        {"NAME", "\xe4\xb8\xad", "cannot hold the character U+4E2D (\xe4\xb8\xad) in the table's code page (Windows-1252)"},
        {"NAME", "\xff", "was given text that is not valid UTF-8"},
        {"ID", "1234567890", "holds numbers of at most 9 characters; 1234567890 does not fit"},
        {"NOTE", "\xe2\x82\xac and \xe2\x98\x83", "cannot hold the character U+2603 (\xe2\x98\x83) in the table's code page (Windows-1252)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A single leading byte already fits each field; the sign test excuses the cases whose
        // first byte is above 0x7f, which alone is not whole text.
        EXPECT_TRUE(Ok(table->field(c.field)->check(c.value.substr(0, 1))) || c.value[0] < 0);
        const Status refused = table->field(c.field)->assign(c.value);
        // A refusal carries the e4value code, the field's name and a reason in words, and check()
        // gives the same reason without assigning.
        EXPECT_EQ(refused.code(), e4value);
        EXPECT_EQ(refused.field(), c.field);
        EXPECT_EQ(refused.reason(), c.reason);
        EXPECT_EQ(table->field(c.field)->check(c.value).reason(), c.reason);
    }
    // PART is 4 wide, and 12345 needs five characters.
    const Status tooWide = table->field("PART")->assignLong(12345);
    EXPECT_EQ(tooWide.reason(), "holds numbers of at most 4 characters; 12345 does not fit");
    EXPECT_TRUE(Ok(table->unlock()));

    // The reopened record still holds the values it had before the refusals, so no refused value
    // reached the file.
    table = reopen();
    ASSERT_EQ(table->top(), r4success);
    EXPECT_EQ(table->field("NAME")->str(), "Ann       ");
    EXPECT_EQ(table->field("ID")->getLong(), 1);
    EXPECT_EQ(table->field("PART")->getLong(), 0);
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "");

    // What fits is stored: the full width, right-aligned numbers, the code page's own characters.
    EXPECT_TRUE(Ok(table->field("NAME")->assign("\xc3\xa9t\xc3\xa9 \xe2\x82\xac 1234")));
    EXPECT_TRUE(Ok(table->field("ID")->assignLong(123456789)));
    EXPECT_TRUE(Ok(table->field("PART")->assign(" 12 ")));
    EXPECT_TRUE(Ok(table->unlock()));
    // The name is ten characters in the code page though longer in UTF-8, so width is counted in
    // the code page's characters and str() gives UTF-8 back.
    EXPECT_EQ(table->field("NAME")->str(), "\xc3\xa9t\xc3\xa9 \xe2\x82\xac 1234");
    EXPECT_EQ(table->field("ID")->str(), "123456789");
    // " 12 " is stored right-aligned in the 4-wide field as "  12".
    EXPECT_EQ(table->field("PART")->str(), "  12");
}

TEST_F(TableTest, SeekComparesTheWholeBlankPaddedKey)
{
    // Records 1, 2 and 3 hold the names "10", "1" and "1".
    auto table = createWith({{1, "10", 0, "", "", "", 0}, {2, "1", 0, "", "", "", 0}, {3, "1", 0, "", "", "", 0}});
    table->tagSelect(table->tag("NAME"));
    struct Case {
        const char* key;
        int result;
        long id;
    } cases[] = {
        {"1", r4success, 2},          // the first of equal keys, not "10"
        {"1   ", r4success, 2},       // trailing blanks do not count
        {"10", r4success, 1},
        {"0", r4after, 2},
        {"2", r4eof, 0},
        {"10        X", r4eof, 0},    // longer than the key: never equal
        {"1         X", r4after, 1},
        {"1034567890", r4eof, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table->seek(c.key), c.result);
        // Position is checked only where a record is expected; the eof cases have id 0.
        if (c.result == r4success || c.id != 0) {
            EXPECT_EQ(table->field("ID")->getLong(), c.id);
        }
    }
}

TEST_F(TableTest, NumericAndSumKeysOrderByValue)
{
    auto table = createWith({{10, "a", 0, "", "", "", 5}, {9, "b", 0, "", "", "", 7}, {100, "c", 0, "", "", "", -90}});
    table->tagSelect(table->tag("ID"));
    // The ID tag orders by value, 9, 10, 100, so the names come as b, a, c.
    EXPECT_EQ(walk(*table, "NAME"), (std::vector<std::string>{"b         ", "a         ", "c         "}));
    EXPECT_EQ(table->seekDouble(10), r4success);
    EXPECT_EQ(table->field("NAME")->str(), "a         ");
    EXPECT_EQ(table->seek("100"), r4success);
    // No key is 11, so the seek lands on the next value, 100.
    EXPECT_EQ(table->seekDouble(11), r4after);
    EXPECT_EQ(table->field("ID")->getLong(), 100);

    // The IDPART key is ID + PART: 10 + 5 = 15, 9 + 7 = 16 and 100 - 90 = 10, which gives the
    // order c, a, b.
    table->tagSelect(table->tag("IDPART"));  // 15, 16, 10
    EXPECT_EQ(walk(*table, "NAME"), (std::vector<std::string>{"c         ", "a         ", "b         "}));
    EXPECT_EQ(table->seekDouble(16), r4success);
    EXPECT_EQ(table->field("NAME")->str(), "b         ");
}

TEST_F(TableTest, EmptyOrdersAndTheEnds)
{
    auto table = create();
    // An empty table reaches the end both ways, with no tag and with the ID tag.
    EXPECT_EQ(table->top(), r4eof);
    EXPECT_EQ(table->bottom(), r4eof);
    table->tagSelect(table->tag("ID"));
    EXPECT_EQ(table->top(), 3);
    EXPECT_NE(table->skip(1), r4success);
    EXPECT_NE(table->seek("1"), r4success);

    appendRow(*table, {1, "x", 0, "", "", "", 0});
    appendRow(*table, {2, "y", 0, "", "", "", 0});
    EXPECT_EQ(table->bottom(), r4success);
    EXPECT_EQ(table->field("ID")->getLong(), 2);
    EXPECT_EQ(table->skip(-1), r4success);
    EXPECT_EQ(table->field("ID")->getLong(), 1);
    // Skipping back from the first record gives r4bof and leaves that record current.
    EXPECT_EQ(table->skip(-1), r4bof);
    EXPECT_EQ(table->field("ID")->getLong(), 1);  // the first record stays current
    table->bottom();
    EXPECT_EQ(table->skip(1), r4eof);
    // Past the end the record reads as blanks, nine for ID.
    EXPECT_EQ(table->field("ID")->str(), "         ");
}

TEST_F(TableTest, DeletedRecordsLeaveFilteredTagsButStayInPhysicalOrder)
{
    auto table = createWith({{1, "a", 0, "", "", "", 0}, {2, "b", 0, "", "", "", 0}, {3, "c", 0, "", "", "", 0}});
    table->tagSelect(table->tag("ID"));
    ASSERT_EQ(table->seekDouble(2), r4success);
    EXPECT_TRUE(Ok(table->deleteRecord()));
    EXPECT_TRUE(Ok(table->unlock()));
    // The deleted record leaves the ID tag at once, so the seek no longer finds 2.
    EXPECT_NE(table->seekDouble(2), r4success);
    EXPECT_EQ(walk(*table, "ID"), (std::vector<std::string>{"        1", "        3"}));

    // The IDPART tag and the physical order still show all three records, and recCount counts the
    // deleted one.
    table->tagSelect(table->tag("IDPART"));  // no filter
    EXPECT_EQ(walk(*table, "ID").size(), 3u);
    table->tagSelect(nullptr);
    EXPECT_EQ(walk(*table, "ID").size(), 3u);
    EXPECT_EQ(table->recCount(), 3u);

    // Deleted state survives reopening, and the tags are rebuilt from the file.
    table.reset();
    table = reopen();
    table->tagSelect(table->tag("NAME"));
    // The NAME tag, rebuilt from the file on reopening, also leaves out the deleted record.
    EXPECT_EQ(walk(*table, "NAME"), (std::vector<std::string>{"a         ", "c         "}));
}

TEST_F(TableTest, ChangedKeysMoveInTheirTag)
{
    auto table = createWith({{1, "b", 0, "", "", "", 0}, {2, "c", 0, "", "", "", 0}});
    table->tagSelect(table->tag("NAME"));
    ASSERT_EQ(table->seek("c"), r4success);
    // Renaming "c" to "a" moves record 2 ahead of record 1 in the NAME order, and "c" is no longer
    // found.
    EXPECT_TRUE(Ok(table->field("NAME")->assign("a")));
    EXPECT_TRUE(Ok(table->unlock()));
    EXPECT_EQ(walk(*table, "ID"), (std::vector<std::string>{"        2", "        1"}));
    EXPECT_NE(table->seek("c"), r4success);
}

TEST_F(TableTest, PackAndMemoCompressKeepTheLiveRecordsAndTheirMemos)
{
    auto table = createWith({{1, "a", 0, "", "first", Binary, 0},
                             {2, "b", 0, "", "second", "", 0},
                             {3, "c", 0, "", "third", Binary + Binary, 0}});
    // Rewriting memos leaves their old blocks behind until the file is compacted.
    table->go(3);
    // The 500-byte note replaces "third", leaving the old blocks in the memo file until
    // memoCompress.
    EXPECT_TRUE(Ok(table->field("NOTE")->memoAssign(std::string(500, 'x'))));
    EXPECT_TRUE(Ok(table->unlock()));
    table->go(2);
    EXPECT_TRUE(Ok(table->deleteRecord()));
    EXPECT_TRUE(Ok(table->unlock()));
    const auto before = fs::file_size(folder / "Sample.fpt");
    ASSERT_TRUE(Ok(table->pack()));
    ASSERT_TRUE(Ok(table->memoCompress()));
    // Packing drops record 2 and compaction leaves only the live memos, so the memo file shrinks.
    EXPECT_LT(fs::file_size(folder / "Sample.fpt"), before);
    EXPECT_EQ(table->recCount(), 2u);

    table.reset();
    table = reopen();
    ASSERT_TRUE(table);
    table->tagSelect(table->tag("ID"));
    ASSERT_EQ(table->seekDouble(3), r4success);
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), std::string(500, 'x'));
    EXPECT_EQ(Text(table->field("DATA")->memoBytes()), Binary + Binary);
    ASSERT_EQ(table->seekDouble(1), r4success);
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "first");
    // Record 2 is gone after packing, while records 1 and 3 keep their memos.
    EXPECT_NE(table->seekDouble(2), r4success);
}

TEST_F(TableTest, ZapRemovesARangeOfRecords)
{
    auto table = createWith({{1, "a", 0, "", "", "", 0}, {2, "b", 0, "", "", "", 0}, {3, "c", 0, "", "", "", 0}});
    // zap(1, 2) removes records 1 and 2, leaving only record 3.
    ASSERT_TRUE(Ok(table->zap(1, 2)));
    EXPECT_EQ(table->recCount(), 1u);
    table->tagSelect(table->tag("ID"));
    EXPECT_EQ(walk(*table, "ID"), std::vector<std::string>{"        3"});
    // A range reaching past the last record is accepted and empties the table.
    ASSERT_TRUE(Ok(table->zap(1, 1000000000)));
    EXPECT_EQ(table->top(), r4eof);
}

TEST_F(TableTest, MissingTableIsShownOnlyWhenErrOpenIsOn)
{
    std::string shown;
    const auto show = [&](int, const std::string& text) { shown = text; };
    context.code.errOff(false);
    context.code.OnError = show;
    // With the fixture's context the missing table gives e4missing without calling OnError.
    const auto quiet = Data4::open(context.code, (folder / "absent").string());
    EXPECT_EQ(quiet.status().code(), e4missing);
    EXPECT_EQ(shown, "");

    Code4 strict;
    strict.OnError = show;
    // A default Code4 calls OnError with text that names the missing table.
    const auto missing = Data4::open(strict, (folder / "absent").string());
    EXPECT_EQ(missing.status().code(), e4missing);
    EXPECT_NE(shown.find("absent"), std::string::npos);
}

// Each call gives its own result: an earlier failure does not colour a later call.
TEST_F(TableTest, AFailureBelongsToItsCallAlone)
{
    createWith({{1, "a", 0, "", "x", "", 0}});
    const auto table = reopen();
    ASSERT_EQ(table->top(), r4success);
    EXPECT_FALSE(table->field("NAME")->assign("much longer than ten").ok());
    EXPECT_EQ(Data4::open(context.code, (folder / "absent").string()).status().code(), e4missing);
    EXPECT_TRUE(Ok(Data4::create(context.code, (folder / "Other").string(), SampleFields, SampleTags)));
    // An earlier refusal, failed open and create on the same context leave this memo read
    // successful.
    EXPECT_TRUE(Ok(table->field("NOTE")->memoStr()));
}

// A full disk: the change is refused, and the table in memory stays the one in the files.
TEST_F(TableTest, AChangeThatCannotBeWrittenIsForgotten)
{
    auto table = createWith({{1, "a", 0, "", "x", "", 0}});
    {
        // The limit is the file's current size, so the new record cannot be written.
        const corvala::testing::FileSizeLimit full(fs::file_size(folder / "Sample.dbf"));
        // appendBlank and the assignments succeed because nothing is written yet; the write
        // happens at unlock, which fails with e4write.
        EXPECT_TRUE(Ok(table->appendBlank()));
        EXPECT_TRUE(Ok(table->field("ID")->assignLong(2)));
        EXPECT_TRUE(Ok(table->field("NAME")->assign("b")));
        EXPECT_EQ(table->unlock().code(), e4write);
    }
    // The failed record is dropped from the count and from the NAME tag, and the reopened files
    // agree.
    EXPECT_EQ(table->recCount(), 1u);
    table->tagSelect(table->tag("NAME"));
    EXPECT_EQ(table->seek("b"), r4eof);
    EXPECT_EQ(table->seek("a"), r4success);
    table = reopen();
    EXPECT_EQ(table->recCount(), 1u);
}

// A disk that fills up while a table is made: nothing of it is left behind, not even an empty
// memo file, and the table can be made once there is room.
TEST_F(TableTest, ACreateThatCannotBeWrittenLeavesNoFiles)
{
    {
        // A limit of 0 lets no byte be written, so create fails and neither file is left.
        const corvala::testing::FileSizeLimit full(0);
        EXPECT_EQ(Data4::create(context.code, (folder / "Sample").string(), SampleFields, SampleTags).status().code(),
                  e4create);
    }
    EXPECT_FALSE(fs::exists(folder / "Sample.fpt"));
    EXPECT_FALSE(fs::exists(folder / "Sample.dbf"));

    // The memo file is written, then the table cannot be: the memo file goes again, and what
    // stood in the table's place stays.
    fs::create_directory(folder / "Sample.dbf");
    // With safety off, create may replace an existing table, so it goes on to write the memo file
    // before failing on the directory.
    context.code.safety(false);
    EXPECT_EQ(Data4::create(context.code, (folder / "Sample").string(), SampleFields, SampleTags).status().code(),
              e4create);
    EXPECT_FALSE(fs::exists(folder / "Sample.fpt"));
    EXPECT_TRUE(fs::is_directory(folder / "Sample.dbf"));
    // Once the directory is gone the same create succeeds.
    fs::remove(folder / "Sample.dbf");
    EXPECT_TRUE(create());
}

// A table on a read-only medium, or one this account may only read: every read works and
// every change says why it cannot be made. Root may write anything, so the check runs in a
// child that gives up root first.
TEST_F(TableTest, AReadOnlyTableOpensForReadingAndRefusesChanges)
{
    createWith({{1, "a", 0, "", "memo text", "", 0}, {2, "b", 0, "", "", "", 0}});
    // The folder stays writable by its owner but only readable by others, and the two files become
    // read-only for everyone.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    for (const char* file : {"Sample.dbf", "Sample.fpt"})
        fs::permissions(folder / file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root can write anyway, so the child drops to another group and user; setgid must come first,
    // because once root is given up the group cannot change. Exit codes 2, 3 and 4 tell a failed
    // switch, a failed open and a failed check apart.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                std::_Exit(2);
            auto opened = Data4::open(context.code, (folder / "sample").string(), SampleTags);
            if (!opened)
                std::_Exit(3);
            Data4& table = **opened;
            table.tagSelect(table.tag("NAME"));
            const bool reads = table.readOnly() && table.seek("a") == r4success &&
                               table.field("NOTE")->memoStr().valueOr({}) == "memo text";
            const bool refuses = table.field("NAME")->assign("c").code() == e4readOnly &&
                                 table.appendBlank().code() == e4readOnly &&
                                 table.deleteRecord().code() == e4readOnly && table.pack().code() == e4readOnly &&
                                 table.memoCompress().code() == e4readOnly && table.unlock().ok();
            std::_Exit(reads && refuses ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TableTest, SafetyKeepsAnExistingTable)
{
    createWith({{1, "a", 0, "", "", "", 0}});
    // With safety on, create refuses to write over the existing table, which keeps its record.
    context.code.safety(true);
    EXPECT_EQ(Data4::create(context.code, (folder / "Sample").string(), SampleFields, SampleTags).status().code(),
              e4create);
    EXPECT_EQ(reopen()->recCount(), 1u);
}

TEST_F(TableTest, TagsThatDoNotFitTheTableFailTheOpen)
{
    createWith({});
    // Each of these four tag descriptions fails the open with e4tagInfo.
    for (const Tag4Info& tag : {Tag4Info{"X", "NOSUCH", ""}, Tag4Info{"X", "NAME+ID", ""},
                                Tag4Info{"X", "ID", "DELETED()"}, Tag4Info{"X", "NOTE", ""}}) {
        SCOPED_TRACE(tag.expression + " " + tag.filter);
        EXPECT_EQ(Data4::open(context.code, (folder / "sample").string(), {tag}).status().code(), e4tagInfo);
    }
}

TEST_F(TableTest, NamesAreMatchedWithoutRegardToCase)
{
    createWith({{1, "a", 0, "", "", "", 0}});
    // The files get names in different cases from those create gave, and the lowercase reopen must
    // still find both.
    fs::rename(folder / "Sample.dbf", folder / "SAMPLE.DBF");
    fs::rename(folder / "Sample.fpt", folder / "sample.FPT");
    const auto table = reopen();
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->field("name"));
    EXPECT_TRUE(table->tag("idpart"));
    EXPECT_FALSE(table->field("nosuch"));
}

// A structural index from another program is removed, and the header's flag cleared, as soon as
// the table changes; merely reading leaves both alone.
TEST_F(TableTest, ForeignStructuralIndexGoesWithTheFirstChange)
{
    createWith({{1, "a", 0, "", "", "", 0}});
    {
        // Sets the header's flag at offset 28 as the other program would.
        std::fstream dbf(folder / "Sample.dbf", std::ios::binary | std::ios::in | std::ios::out);
        dbf.seekp(28);
        dbf.put(0x01);
    }
    folder.write("SAMPLE.CDX", "index of another program");
    auto table = reopen();
    table->top();
    // Opening and reading leave the foreign index and the flag in place; the first written change
    // removes the index and clears the byte.
    EXPECT_TRUE(fs::exists(folder / "SAMPLE.CDX"));
    EXPECT_TRUE(Ok(table->field("NAME")->assign("b")));
    EXPECT_TRUE(Ok(table->unlock()));
    EXPECT_FALSE(fs::exists(folder / "SAMPLE.CDX"));
    std::ifstream dbf(folder / "Sample.dbf", std::ios::binary);
    dbf.seekg(28);
    EXPECT_EQ(dbf.get(), 0);
}

// A process killed while storing a record leaves the .dbf shorter or longer than its header says.
TEST_F(TableTest, TornLastRecordKeepsEveryCompleteRecord)
{
    createWith({{1, "a", 0, "", "x", "", 0}, {2, "b", 0, "", "", "", 0}});
    const fs::path dbf = folder / "Sample.dbf";
    const auto full = fs::file_size(dbf);
    // The deletion flag plus the seven field widths: 60 bytes.
    const std::size_t recordLength = 1 + 9 + 10 + 8 + 8 + 10 + 10 + 4;

    // Removing the end mark and 30 bytes leaves record 1 whole and half of record 2.
    fs::resize_file(dbf, full - 1 - recordLength / 2);  // half of record 2 written
    auto table = reopen();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->recCount(), 1u);
    // Before top() there is no current record, so the memo reads as empty.
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "");  // no current record yet
    table->top();
    EXPECT_EQ(Text(table->field("NOTE")->memoStr()), "x");
    // The new record takes the place of the torn one, so the file is back to the size it had with
    // two records.
    appendRow(*table, {3, "c", 0, "", "", "", 0});
    table.reset();
    EXPECT_EQ(fs::file_size(dbf), full);

    // Record written, header count not yet: the record is kept.
    {
        std::fstream file(dbf, std::ios::binary | std::ios::in | std::ios::out);
        // Offset 4 holds the header's record count; setting it to 1 while two records are written
        // is the case of a record written before its count.
        file.seekp(4);
        file.put(1);
    }
    table = reopen();
    // The complete record past the header's count is kept, so the table has 2 records and record 3
    // is found.
    EXPECT_EQ(table->recCount(), 2u);
    table->tagSelect(table->tag("ID"));
    EXPECT_EQ(table->seekDouble(3), r4success);
}

}  // namespace
}  // namespace corvala::xbase
