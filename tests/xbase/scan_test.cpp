// The whole-table scan and the tag build that large tables rely on: the scan reads what the open
// table reads, and a character tag orders its records as a byte-by-byte comparison does.
#include "xbase_fixture.h"
#include "xbase/field_text.h"
#include "xbase/table_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace corvala::xbase {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::TempFolder;
using corvala::testing::Text;
using namespace corvala::xbase::testing;

// Compares TableScan with the open Data4 record by record: record number, deleted flag, each
// non-memo field's text after the scan's code page decodes it, and each memo's bytes and kind,
// where an absent memo must match an empty string and no kind.
TEST(DbfScanTest, ReadsEveryRecordAndMemoAsTheOpenTableDoes)
{
    TempFolder folder;
    QuietContext context;
    // Long records so that the scan reads them in several pieces; memos longer than the scan
    // reads at once, and memos rewritten later so that the file no longer holds them in record order.
    const std::vector<Field4Info> fields{
        {"ID", 'N', 6, 0}, {"NAME", 'C', 254, 0}, {"MORE", 'C', 254, 0}, {"BODY", 'M', 10, 0}, {"DATA", 'M', 10, 0}};
    // With six padding fields of 254 bytes, a record is 1 + 6 + 254 + 254 + 10 + 10 + 6 × 254 =
    // 2059 bytes, the 1 being the deletion flag.
    std::vector<Field4Info> wide = fields;
    for (int i = 0; i < 6; ++i)
        wide.push_back({"PAD" + std::to_string(i), 'C', 254, 0});
    {
        auto table = ObjectOf(Data4::create(context.code, (folder / "scan").string(), wide, {}));
        ASSERT_TRUE(table);
        // A fixed seed gives the same names on every run, so a failure can be repeated.
        std::mt19937 random(5);
        for (long id = 1; id <= 300; ++id) {
            ASSERT_TRUE(Ok(table->appendBlank()));
            ASSERT_TRUE(Ok(table->field("ID")->assignLong(id)));
            // Every fifth name ends in a non-ASCII character, so the comparison covers code-page
            // decoding and not only ASCII.
            ASSERT_TRUE(Ok(table->field("NAME")->assign("name " + std::to_string(random()) + (id % 5 == 0 ? " caf\u00e9" : ""))));
            if (id % 3 != 0) {
                // Ids that are multiples of 3 get no BODY memo at all; ids 50, 100, 200 and 250
                // get 300000 bytes, and the rest id × 7 mod 1200 bytes, so id 4 gets 28.
                const std::string body(id % 50 == 0 ? 300000 : id * 7 % 1200, char('a' + id % 26));
                ASSERT_TRUE(Ok(table->field("BODY")->memoAssign(body)));
            }
            if (id % 7 == 0) {
                // Every seventh record gets 1500 copies of its id's low byte, stored with an
                // explicit length so the bytes are taken as they are.
                const std::string bytes(1500, static_cast<char>(id));
                ASSERT_TRUE(Ok(table->field("DATA")->memoAssignN(bytes.data(), bytes.size())));
            }
            ASSERT_TRUE(Ok(table->unlock()));
        }
        // Rewriting records 5, 120 and 2 in that order puts their new memos after all the others
        // in the memo file, and deleting them gives the deleted flag both values to compare.
        for (const std::uint32_t record : {5u, 120u, 2u}) {
            table->go(record);
            ASSERT_TRUE(Ok(table->field("BODY")->memoAssign("rewritten " + std::to_string(record))));
            ASSERT_TRUE(Ok(table->deleteRecord()));
            ASSERT_TRUE(Ok(table->unlock()));
        }
    }
    auto table = ObjectOf(Data4::open(context.code, (folder / "scan").string()));
    auto scan = TableScan::open(context.code, (folder / "SCAN.DBF").string());
    ASSERT_TRUE(table);
    ASSERT_TRUE(Ok(scan));
    // Deleted records still count, so all 300 are expected.
    EXPECT_EQ(scan->recCount(), 300u);
    std::uint32_t records = 0;
    // No tag is selected, so the table walks in physical order and the scan must keep pace with
    // one next() per record.
    for (int result = table->top(); result == r4success; result = table->skip(1)) {
        const auto next = scan->next();
        ASSERT_TRUE(Ok(next) && *next);
        ++records;
        EXPECT_EQ(scan->recNo(), table->recNo());
        EXPECT_EQ(scan->deleted(), table->deleted());
        for (const FieldLayout& field : scan->fields()) {
            Field4& expected = *table->field(field.name);
            if (field.type != 'M') {
                EXPECT_EQ(scan->codePage().decode(scan->text(field)), expected.str());
                continue;
            }
            const auto memo = scan->memo(field);
            ASSERT_TRUE(Ok(memo));
            // An absent memo on the scan side is compared as the empty string the field gives.
            EXPECT_EQ(*memo ? std::string((*memo)->bytes) : std::string(), Text(expected.memoBytes())) << field.name;
            EXPECT_EQ(*memo ? std::optional((*memo)->kind) : std::nullopt, expected.memoKind()) << field.name;
        }
    }
    EXPECT_EQ(records, 300u);
    // Past the last record next() still succeeds but holds no record.
    const auto end = scan->next();
    EXPECT_TRUE(Ok(end) && !*end);
}

// A record store over a file holding the keys one after the other, each record a deletion flag
// and the key.
RecordStore storeOf(const std::vector<std::string>& keys, std::size_t width)
{
    // Each record is the live flag followed by the key cut to width, which is why the store's
    // record length is width + 1.
    std::string records;
    for (const std::string& key : keys)
        records += RecordStore::Live + key.substr(0, width);
    const TempFolder folder;
    const File file = File::open(folder.write("keys", records), File::Mode::ReadOnly);
    RecordStore store(static_cast<std::uint16_t>(width + 1));
    // Reads keys.size() records starting at offset 0 of the file.
    EXPECT_TRUE(store.readFrom(file, 0, static_cast<std::uint32_t>(keys.size())));
    return store;
}

// Builds a character tag over each set of generated keys and checks its walk against the record
// numbers stable-sorted by memcmp of the key bytes, so equal keys must come out in record order.
TEST(DbfTagOrderTest, CharacterKeysOrderByTheirBytesThenByRecord)
{
    struct Case {
        const char* what;
        std::size_t width;
        std::size_t count;
        std::string alphabet;
        std::size_t sharedPrefix;
    } cases[] = {
        {"one-byte keys with many equal", 1, 3000, "abc", 0},
        {"keys shorter than eight bytes", 7, 5000, "0123456789", 0},
        {"keys of exactly eight bytes", 8, 5000, "xy", 0},
        {"keys a byte past eight", 9, 5000, "abcdefghijklmnop", 0},
        {"keys sharing their first eight bytes", 12, 5000, "AZ", 8},
        {"long keys sharing most bytes", 40, 3000, "ab", 36},
        {"bytes above 0x7f sort after ASCII", 10, 4000, std::string("a \x7f\x80\xe9\xff\x00", 7), 0},
        {"fewer keys than a radix pass needs", 10, 40, "abcdefghijklmnopqrstuvwxyz", 0},
        {"a single key", 10, 1, "a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(11);
        std::vector<std::string> keys;
        // Every key starts with sharedPrefix bytes of 'p', so keys can differ only after it; width
        // 12 with prefix 8 leaves four random bytes.
        const std::string prefix(c.sharedPrefix, 'p');
        for (std::size_t i = 0; i < c.count; ++i) {
            std::string key = prefix;
            while (key.size() < c.width)
                key += c.alphabet[random() % c.alphabet.size()];
            keys.push_back(key);
        }
        const RecordStore store = storeOf(keys, c.width);
        const auto tag = Tag4::make({"KEY", "KEY", ""}, {{"KEY", 'C', 1, static_cast<std::uint8_t>(c.width), 0}}, store);
        ASSERT_TRUE(tag);

        std::vector<std::uint32_t> expected(c.count);
        // Record numbers start at 1, matching what the tag returns.
        for (std::uint32_t i = 0; i < c.count; ++i)
            expected[i] = i + 1;
        std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
            // The + 1 skips the deletion flag; memcmp compares bytes as unsigned, which is the
            // order the case for bytes above 0x7f checks.
            return std::memcmp(store.record(a) + 1, store.record(b) + 1, c.width) < 0;
        });
        std::vector<std::uint32_t> order;
        // first() and after() yield record numbers until an empty result ends the walk.
        for (auto record = tag->first(); record; record = tag->after(*record))
            order.push_back(*record);
        EXPECT_EQ(order, expected);
    }
}

}  // namespace
}  // namespace corvala::xbase
