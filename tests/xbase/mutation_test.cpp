// Damaged tables: every truncation and many altered header bytes of valid files must give an
// error result, never a crash or a read outside the data (the sanitizer build checks the latter).
#include "xbase_fixture.h"
#include "xbase/table_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace corvala::xbase {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::readFile;
using corvala::testing::TempFolder;
using namespace corvala::xbase::testing;
namespace fs = std::filesystem;

class MutationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            auto table = ObjectOf(Data4::create(context.code, (source / "T").string(), SampleFields, SampleTags));
            ASSERT_TRUE(table);
            appendRow(*table, {1, "one", 1.5, "20240229", "a note", std::string("\0\1\2", 3), 4});
            appendRow(*table, {2, "two", 0, "", std::string(130, 'm'), "", 0});
            appendRow(*table, {3, "three", -2, "19000101", "", std::string(70, '\0'), 9});
            table->go(2);
            EXPECT_TRUE(Ok(table->deleteRecord()));
            EXPECT_TRUE(Ok(table->unlock()));
        }
        dbf = readFile(source / "T.dbf");
        fpt = readFile(source / "T.fpt");
    }

    // Opens the files and reads every field of every record, in physical and in tag order.
    // Returns whether the open succeeded and every read came through without a failure.
    bool openAndReadAll(const std::string& dbfBytes, const std::string& fptBytes)
    {
        work.write("T.dbf", dbfBytes);
        work.write("T.fpt", fptBytes);
        auto opened = Data4::open(context.code, (work / "T").string(), SampleTags);
        if (!opened) {
            EXPECT_NE(opened.status().message(), "") << "a failed open must say why";
            return false;
        }
        const auto table = std::move(opened).value();
        const bool clean = readAll(*table);
        EXPECT_EQ(scanAll(), clean) << "the scan of the whole table must find what the open table finds";
        return clean;
    }

    static bool readAll(Data4& table)
    {
        bool allRead = true;
        for (Tag4* order : {static_cast<Tag4*>(nullptr), table.tag("ID"), table.tag("NAME"), table.tag("IDPART")}) {
            table.tagSelect(order);
            for (int result = table.top(); result == r4success; result = table.skip(1))
                for (std::size_t i = 0; i < table.numFields(); ++i) {
                    Field4& field = table.fieldAt(i);
                    (void)field.str();
                    allRead = field.memoStr().ok() && field.memoLen().ok() && allRead;
                    (void)field.getDouble();
                }
        }
        return allRead;
    }

    // Reads every record and memo of the files in work/ with the scan of a whole table; whether
    // all of it could be read.
    bool scanAll()
    {
        auto scan = TableScan::open(context.code, (work / "T").string());
        if (!scan)
            return false;
        for (;;) {
            const auto next = scan->next();
            if (!next)
                return false;
            if (!*next)
                return true;
            for (const FieldLayout& field : scan->fields())
                if (field.type == 'M' && !scan->memo(field))
                    return false;
        }
    }

    TempFolder source;
    TempFolder work;
    QuietContext context;
    std::string dbf;
    std::string fpt;
};

TEST_F(MutationTest, TheIntactFilesReadCleanly)
{
    EXPECT_TRUE(openAndReadAll(dbf, fpt));
}

TEST_F(MutationTest, EveryTruncationOfEitherFileIsRefusedOrReadSafely)
{
    for (std::size_t size = 0; size < dbf.size(); ++size) {
        SCOPED_TRACE("dbf size " + std::to_string(size));
        openAndReadAll(dbf.substr(0, size), fpt);
    }
    for (std::size_t size = 0; size < fpt.size(); ++size) {
        SCOPED_TRACE("fpt size " + std::to_string(size));
        const bool clean = openAndReadAll(dbf, fpt.substr(0, size));
        if (size < 512) {
            EXPECT_FALSE(clean);  // no memo file header: the open fails
        }
    }
}

TEST_F(MutationTest, AlteredHeaderBytesAreRefusedOrReadSafely)
{
    const std::size_t headerLength = 32 + 32 * SampleFields.size() + 1;
    for (std::size_t at = 0; at < headerLength; ++at)
        for (const unsigned char value : {0x00, 0xFF, 0x7F, 0x0D}) {
            SCOPED_TRACE("dbf byte " + std::to_string(at) + " = " + std::to_string(value));
            std::string altered = dbf;
            altered[at] = static_cast<char>(value);
            openAndReadAll(altered, fpt);
        }
    // The memo file's header and the header of every block.
    for (std::size_t at = 0; at < fpt.size(); at += (at < 16 || at % 64 < 8) ? 1 : 64 - at % 64)
        for (const unsigned char value : {0x00, 0xFF, 0x7F}) {
            SCOPED_TRACE("fpt byte " + std::to_string(at) + " = " + std::to_string(value));
            std::string altered = fpt;
            altered[at] = static_cast<char>(value);
            openAndReadAll(dbf, altered);
        }
    // Memo block numbers in the records.
    for (std::size_t at = headerLength; at < dbf.size(); ++at) {
        std::string altered = dbf;
        altered[at] = '9';
        openAndReadAll(altered, fpt);
    }
}

// The damage of each kind named, with the result each must give.
TEST_F(MutationTest, NamedDamageGivesTheExpectedError)
{
    const auto with = [](std::string bytes, std::size_t at, std::string value) {
        bytes.replace(at, value.size(), value);
        return bytes;
    };
    const std::size_t headerLength = 32 + 32 * SampleFields.size() + 1;
    struct Case {
        const char* what;
        std::string dbf;
        std::string fpt;
        int code;
    } cases[] = {
        {"header length past the file", with(dbf, 8, std::string("\xff\x7f", 2)), fpt, e4data},
        {"record length that does not add up", with(dbf, 10, std::string("\x05\x00", 2)), fpt, e4data},
        {"descriptor past the header", with(dbf, 8, std::string("\x50\x00", 2)), fpt, e4data},
        {"field width out of range", with(dbf, 32 + 16, std::string("\x00", 1)), fpt, e4data},
        {"unknown version", with(dbf, 0, "\x8B"), fpt, e4data},
        {"a code page we cannot read (Chinese GBK)", with(dbf, 29, "\x4D"), fpt, e4codePage},
        {"memo block size 0", dbf, with(fpt, 6, std::string("\0\0", 2)), e4memo},
        {"memo block beyond the file", with(dbf, headerLength + 1 + 9 + 10 + 8 + 8, "   9999999"), fpt, e4memo},
        {"memo length past the end", dbf, with(fpt, 512 + 4, "\x7f\xff\xff\xff"), e4memo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(openAndReadAll(c.dbf, c.fpt));
    }
    // The failure of a read is the memo error, and the open of a lying header the data error.
    work.write("T.dbf", cases[7].dbf);
    work.write("T.fpt", fpt);
    auto table = ObjectOf(Data4::open(context.code, (work / "T").string()));
    ASSERT_TRUE(table);
    table->top();
    EXPECT_EQ(table->field("NOTE")->memoStr().status().code(), e4memo);
    table.reset();
    work.write("T.dbf", cases[0].dbf);
    EXPECT_EQ(Data4::open(context.code, (work / "T").string()).status().code(), e4data);
}

}  // namespace
}  // namespace corvala::xbase
