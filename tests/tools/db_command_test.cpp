// corvala-tool db dump run as an administrator runs it, on tables written by the engine.
#include "status_checks.h"
#include "temp_folder.h"
#include "xbase/xbase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <sys/wait.h>

namespace corvala {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::TempFolder;
using corvala::testing::readFile;
namespace fs = std::filesystem;

const std::string Tool = CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool";

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class DbDump : public ::testing::Test {
protected:
    // The tool with these arguments after "db dump TABLE".
    ToolRun dump(const std::string& table, const std::string& options = "") const
    {
        // popen captures only stdout, so stderr is sent to a file in the test folder. That file is
        // read only after pclose has waited for the tool, so it holds everything the tool wrote.
        const fs::path errors = folder / "stderr.txt";
        // The table path and the error file are single-quoted for the shell. The options are
        // pasted in unquoted, so "--format json" reaches the tool as two separate arguments.
        const std::string command =
            Tool + " db dump '" + (folder / table).string() + "' " + options + " 2>'" + errors.string() + "'";
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        // If popen fails, the result keeps exitCode -1 and empty output, so any check for 0, 1 or
        // 2 fails instead of passing.
        if (!pipe)
            return run;
        std::array<char, 4096> buffer{};
        // fread returns 0 at end of stream, which ends the loop. Each chunk is appended with its
        // exact count, so NUL bytes, CR LF pairs and control bytes in the output are kept.
        while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe))
            run.out.append(buffer.data(), count);
        // pclose returns the wait status. A tool killed by a signal has no exit code and is
        // reported as -1.
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = readFile(errors);
        return run;
    }

    // The table is created in the test's own folder. When creation fails, the failure is recorded
    // without stopping the test and the returned pointer is empty, so callers check it before use.
    std::unique_ptr<xbase::Data4> create(const std::string& name, const std::vector<xbase::Field4Info>& fields) const
    {
        auto table = ObjectOf(xbase::Data4::create(code, (folder / name).string(), fields, {}));
        EXPECT_TRUE(table);
        return table;
    }

    // A table with every kind of field: text that needs quoting and escaping or lies beyond
    // ASCII, a binary memo, blank values and a deleted record.
    void writeSample() const
    {
        // The fourth number in each field entry is the decimal count. SCORE is 7 wide with 2
        // decimals, which is why 12.5 is dumped as 12.50.
        auto table = create("sample", {{"ID", 'N', 5, 0},
                                       {"NAME", 'C', 12, 0},
                                       {"SCORE", 'F', 7, 2},
                                       {"DAY", 'D', 8, 0},
                                       {"OK", 'L', 1, 0},
                                       {"NOTE", 'M', 10, 0},
                                       {"DATA", 'M', 10, 0}});
        ASSERT_TRUE(table);
        // Each call appends one record and fills every field. The memos are assigned only when
        // non-empty, so a blank memo stays absent rather than empty. unlock ends the record's edit
        // before the next append.
        const auto row = [&](long id, const char* name, double score, const char* day, const char* ok,
                             const std::string& note, const std::string& data) {
            EXPECT_TRUE(Ok(table->appendBlank()));
            EXPECT_TRUE(Ok(table->field("ID")->assignLong(id)));
            EXPECT_TRUE(Ok(table->field("NAME")->assign(name)));
            EXPECT_TRUE(Ok(table->field("SCORE")->assignDouble(score)));
            EXPECT_TRUE(Ok(table->field("DAY")->assign(day)));
            EXPECT_TRUE(Ok(table->field("OK")->assign(ok)));
            if (!note.empty()) {
                EXPECT_TRUE(Ok(table->field("NOTE")->memoAssign(note)));
            }
            if (!data.empty()) {
                EXPECT_TRUE(Ok(table->field("DATA")->memoAssignN(data.data(), data.size())));
            }
            EXPECT_TRUE(Ok(table->unlock()));
        };
        // Record 1 covers the CSV quoting cases. NAME has leading spaces, a comma and quotes. NOTE
        // has CR LF, a tab, a backslash and byte 0x01. DATA holds three bytes starting with NUL,
        // which is why the std::string is built with length 3 and stored through memoAssignN with
        // an explicit size.
        row(1, "  lead, \"x\"", 12.5, "20240229", "T", std::string("a, \"quoted\"\r\nline\ttab\\ \x01 end"),
            std::string("\0\x01\xff", 3));
        // Record 2 has a blank date and no DATA memo. It is deleted below, so it appears only in
        // dumps run with --deleted.
        row(2, "gone", 0, "", "F", "deleted memo", "");
        // Record 3 has a non-ASCII name and '?' in the logical field, which the JSON dump turns
        // into null.
        row(3, "Zo\u00eb", -7.5, "", "?", "", "");
        // ID 12345 fills all five digits of the ID field.
        row(12345, "wide", 0.25, "19991231", "y", "caf\u00e9", "");
        // Record numbers start at 1, so this positions on the "gone" record. deleteRecord marks
        // it, and unlock writes the mark.
        table->go(2);
        EXPECT_TRUE(Ok(table->deleteRecord()));
        EXPECT_TRUE(Ok(table->unlock()));
    }

    TempFolder folder;
    mutable xbase::Code4 code;
};

TEST_F(DbDump, CsvQuotesWhatNeedsItAndShowsBinaryMemosAsHex)
{
    writeSample();
    // The header lists the field names in table order.
    const std::string header = "ID,NAME,SCORE,DAY,OK,NOTE,DATA";
    // Cells holding a comma, a quote or a line break are wrapped in double quotes, with inner
    // quotes doubled. Tab, backslash and 0x01 are left raw. The DATA bytes 00 01 ff become
    // "0001ff", two lowercase hex digits per byte.
    const std::string first = "1,\"  lead, \"\"x\"\"\",12.50,20240229,T,\"a, \"\"quoted\"\"\r\nline\ttab\\ \x01 end\",0001ff";
    // A blank date and blank memos give empty cells. OK's '?' is passed through as stored.
    const std::string third = "3,Zo\u00eb,-7.50,,?,,";
    const std::string fourth = "12345,wide,0.25,19991231,y,caf\u00e9,";
    // With no options the dump is CSV, skips the deleted record and ends every line with a bare
    // \n.
    const ToolRun live = dump("sample");
    EXPECT_EQ(live.exitCode, 0) << live.err;
    EXPECT_EQ(live.out, header + "\n" + first + "\n" + third + "\n" + fourth + "\n");

    // The name is given in upper case with its extension and still finds the table created as
    // "sample". --deleted adds a _DELETED column of 0 or 1 and includes record 2.
    const ToolRun all = dump("SAMPLE.DBF", "--deleted --format csv");
    EXPECT_EQ(all.exitCode, 0) << all.err;
    // The deleted record keeps its memo text, "deleted memo", in the dump.
    EXPECT_EQ(all.out, header + ",_DELETED\n" + first + ",0\n2,gone,0.00,,F,deleted memo,,1\n" + third + ",0\n" +
                           fourth + ",0\n");
}

TEST_F(DbDump, JsonGivesTypedValuesAndEscapedText)
{
    writeSample();
    const std::string first = "  {\"ID\": 1, \"NAME\": \"  lead, \\\"x\\\"\", \"SCORE\": 12.50, \"DAY\": \"20240229\", "
                              "\"OK\": true, \"NOTE\": \"a, \\\"quoted\\\"\\r\\nline\\ttab\\\\ \\u0001 end\", "
                              "\"DATA\": \"0001ff\"}";
    const std::string second = "  {\"ID\": 2, \"NAME\": \"gone\", \"SCORE\": 0.00, \"DAY\": \"\", \"OK\": false, "
                               "\"NOTE\": \"deleted memo\", \"DATA\": \"\"}";
    // '?' becomes null, F becomes false (second record) and y becomes true (fourth record).
    const std::string third = "  {\"ID\": 3, \"NAME\": \"Zo\u00eb\", \"SCORE\": -7.50, \"DAY\": \"\", \"OK\": null, "
                              "\"NOTE\": \"\", \"DATA\": \"\"}";
    const std::string fourth = "  {\"ID\": 12345, \"NAME\": \"wide\", \"SCORE\": 0.25, \"DAY\": \"19991231\", "
                               "\"OK\": true, \"NOTE\": \"caf\u00e9\", \"DATA\": \"\"}";
    const ToolRun live = dump("sample", "--format json");
    EXPECT_EQ(live.exitCode, 0) << live.err;
    // The array is laid out as "[\n", then records indented two spaces and separated by ",\n",
    // then "\n]\n".
    EXPECT_EQ(live.out, "[\n" + first + ",\n" + third + ",\n" + fourth + "\n]\n");

    // The options are given in the opposite order to the CSV case and still apply.
    const ToolRun all = dump("sample", "--format json --deleted");
    EXPECT_EQ(all.exitCode, 0) << all.err;
    // Drops the closing brace of an expected record and appends the flag. For example, a record
    // ending "\"DATA\": \"\"}" becomes "\"DATA\": \"\", \"_DELETED\": true}".
    const auto deleted = [](const std::string& record, bool flag) {
        return record.substr(0, record.size() - 1) + ", \"_DELETED\": " + (flag ? "true}" : "false}");
    };
    EXPECT_EQ(all.out, "[\n" + deleted(first, false) + ",\n" + deleted(second, true) + ",\n" + deleted(third, false) +
                           ",\n" + deleted(fourth, false) + "\n]\n");
}

// Tables of other programs: text in another code page, numbers written in other forms. Text
// comes out in UTF-8 from the code page the table names, binary memos untouched; JSON numbers
// stay JSON numbers.
TEST_F(DbDump, TextComesFromTheTablesCodePageAndNumbersStayJsonNumbers)
{
    // Each text holds the raw code-page bytes as they lie in the file, plus the expected JSON and
    // CSV forms after conversion to UTF-8.
    struct Text {
        std::string stored;
        const char* json;
        const char* csv;
    };
    // DOS 850: 0x89 is ë, 0x82 é, 0x9B ø, 0xE1 ß.
    const Text texts[] = {
        {"Zo\x89 caf\x82", "Zo\u00eb caf\u00e9", "Zo\u00eb caf\u00e9"},
        {"\x9b, \"\xe1\"", "\u00f8, \\\"\u00df\\\"", "\"\u00f8, \"\"\u00df\"\"\""},
    };
    struct Number {
        const char* stored;
        const char* json;
    };
    // In JSON, numbers are normalised: the plus sign is dropped, a bare leading or trailing dot
    // gets or loses its zero, and leading zeros go. -0.0 and 12.50 keep their digits. Letters, a
    // lone sign, an exponent and stars give null. CSV prints each stored text unchanged.
    const Number numbers[] = {{"+5", "5"},      {".5", "0.5"},    {"-.25", "-0.25"}, {"5.", "5"},      {"007", "7"},
                            {"-0.0", "-0.0"}, {"abc", "null"},  {"-", "null"},     {"1e5", "null"},  {"*****", "null"},
                            {"12.50", "12.50"}};
    {
        // AMOUNT is assigned text directly, so each odd number form reaches the file as written
        // rather than being formatted by the engine.
        auto table = create("foreign", {{"NAME", 'C', 12, 0}, {"AMOUNT", 'N', 8, 2}, {"NOTE", 'M', 10, 0},
                                        {"DATA", 'M', 10, 0}});
        ASSERT_TRUE(table);
        for (std::size_t i = 0; i < std::size(numbers); ++i) {
            ASSERT_TRUE(Ok(table->appendBlank()));
            ASSERT_TRUE(Ok(table->field("AMOUNT")->assign(numbers[i].stored)));
            // Only the first two records get texts. The rest keep a blank NAME and no memos, which
            // the expected output mirrors with empty strings.
            if (i < std::size(texts)) {
                // Placeholders of the stored length, replaced in the files below by the bytes.
                ASSERT_TRUE(Ok(table->field("NAME")->assign(std::string(texts[i].stored.size(), char('A' + i)))));
                // NOTE uses lower-case placeholders and NAME upper-case ones, so the search in
                // each file can only hit its own field. DATA gets the real bytes at once, since a
                // binary memo is passed through unconverted.
                ASSERT_TRUE(Ok(table->field("NOTE")->memoAssign(std::string(texts[i].stored.size(), char('a' + i)))));
                ASSERT_TRUE(Ok(table->field("DATA")->memoAssignN(texts[i].stored.data(), texts[i].stored.size())));
            }
            ASSERT_TRUE(Ok(table->unlock()));
        }
    }
    // The block above has ended the table object's life, so the files are complete on disk. Each
    // file is patched in place: a placeholder run is swapped for the raw bytes of the same length,
    // so no offset in the file shifts.
    for (const auto& [file, first] : {std::pair{"foreign.dbf", 'A'}, std::pair{"foreign.fpt", 'a'}}) {
        std::string bytes = readFile(folder / file);
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            const std::string placeholder(texts[i].stored.size(), char(first + i));
            // The placeholders are 8 'A's for the first text and 6 'B's for the second, matching
            // the stored lengths. Each run is unique per record, so the first match found is the
            // right one.
            const auto at = bytes.find(placeholder);
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at, placeholder.size(), texts[i].stored);
        }
        if (std::string_view(file).ends_with(".dbf"))
            bytes[29] = '\x02';  // the language byte: DOS 850
        folder.write(file, bytes);
    }

    std::string json = "[";
    std::string csv = "NAME,AMOUNT,NOTE,DATA\n";
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        const bool text = i < std::size(texts);
        const std::string inJson = text ? texts[i].json : "";
        const std::string inCsv = text ? texts[i].csv : "";
        std::string hex;
        // Each byte becomes two lowercase hex digits, high nibble first, so 0x89 gives "89".
        // Records with no text give an empty hex string.
        for (const unsigned char byte : text ? texts[i].stored : std::string()) {
            static constexpr char digits[] = "0123456789abcdef";
            hex += digits[byte >> 4];
            hex += digits[byte & 0x0F];
        }
        // NOTE is expected to equal NAME because both were patched with the same code-page bytes
        // and are decoded the same way.
        json += std::string(i == 0 ? "\n" : ",\n") + "  {\"NAME\": \"" + inJson + "\", \"AMOUNT\": " + numbers[i].json +
                ", \"NOTE\": \"" + inJson + "\", \"DATA\": \"" + hex + "\"}";
        // In CSV, AMOUNT is expected exactly as the stored text, for example "+5" or "*****".
        csv += inCsv + "," + numbers[i].stored + "," + inCsv + "," + hex + "\n";
    }
    EXPECT_EQ(dump("foreign", "--format json").out, json + "\n]\n");
    EXPECT_EQ(dump("foreign").out, csv);
}

TEST_F(DbDump, EmptyTableGivesTheHeaderOrAnEmptyArray)
{
    // The returned table is discarded, so it is destroyed at once and the empty table is left on
    // disk for the tool.
    create("empty", {{"ID", 'N', 4, 0}, {"NAME", 'C', 8, 0}});
    EXPECT_EQ(dump("empty").out, "ID,NAME\n");
    EXPECT_EQ(dump("empty", "--deleted").out, "ID,NAME,_DELETED\n");
    // An empty table gives "[]" on a single line, not "[\n]".
    EXPECT_EQ(dump("empty", "--format json").out, "[]\n");
}

TEST_F(DbDump, DamagedOrMissingTablesAndBadOptionsFail)
{
    {
        auto table = create("broken", {{"ID", 'N', 4, 0}, {"NOTE", 'M', 10, 0}});
        ASSERT_TRUE(table);
        ASSERT_TRUE(Ok(table->appendBlank()));
        ASSERT_TRUE(Ok(table->field("NOTE")->memoAssign("fine")));
        ASSERT_TRUE(Ok(table->unlock()));
    }
    // The record now names a memo block far past the end of the memo file.
    std::string bytes = readFile(folder / "broken.dbf");
    // The memo reference is the last field, 10 bytes wide, and the file ends with one byte after
    // the only record. Its offset is therefore size - 1 - 10.
    const std::size_t memoField = bytes.size() - 1 - 10;
    // The block number is right-aligned in the 10 bytes, as the engine stores numbers.
    bytes.replace(memoField, 10, "     99999");
    folder.write("broken.dbf", bytes);
    const ToolRun damaged = dump("broken", "--format json");
    // Damage inside a record gives exit code 1 and a message naming the record, the block, the
    // field and the file.
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.err.find("record 1: memo block 99999 of NOTE in record 1 of broken.dbf is damaged"),
              std::string::npos)
        << damaged.err;

    const ToolRun missing = dump("nothing");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;

    create("plain", {{"ID", 'N', 4, 0}});
    // Option errors give exit code 2, apart from the 1 used for table errors: first an unknown
    // format, then --format with no value.
    EXPECT_EQ(dump("plain", "--format xml").exitCode, 2);
    EXPECT_EQ(dump("plain", "--format").exitCode, 2);
}

}  // namespace
}  // namespace corvala
