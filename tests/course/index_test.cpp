/*
 * Tests TIndex, the page, button and clip tree kept in a course folder's index.dbf table. Most
 * tests build or edit a tree, render it with outline, and then open a new TIndex on the same
 * folder to check that the table holds the same tree. writeRows writes raw records straight into
 * the table, so other tests can open records in any order, parent or type and see which of them
 * the tree takes in. The tests also check that edits which are refused leave both the tree and the
 * file as they were.
 */
#include "course/index_schema.h"
#include "course/t_index.h"
#include "status_checks.h"
#include "store_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;

// A course folder and the engine context as start-up sets it up.
struct CourseFolder : corvala::testing::StoreFolder {
    // Each call reads the folder afresh, so an outline taken after it shows what was written to
    // the table, not what was held in memory.
    std::unique_ptr<TIndex> open() { return std::make_unique<TIndex>(context, dir()); }
};

// A record of index.dbf as another authoring program may have written it.
struct Row {
    int id;
    int parentId;
    int index;
    // In these tests type 0 is a page, 1 a button and 2 a clip; parent 0 puts a record at the top
    // level, and index is its 1-based position among its siblings.
    int type;
    std::string title;
};

void writeRows(CourseFolder& course, const std::vector<Row>& rows)
{
    // Creates the table with the same fields and tags the index uses. Records are appended in
    // vector order and unlocked one at a time, so a test controls the order in which they are
    // stored.
    auto table = ObjectOf(
        xbase::Data4::create(course.context.code, course.dir() + "index", IndexSchema().fields, IndexSchema().tags));
    ASSERT_TRUE(table);
    for (const Row& row : rows) {
        ASSERT_TRUE(Ok(table->appendBlank()));
        ASSERT_TRUE(Ok(table->field("ID")->assignLong(row.id)));
        ASSERT_TRUE(Ok(table->field("PARENTID")->assignLong(row.parentId)));
        ASSERT_TRUE(Ok(table->field("INDEX")->assignLong(row.index)));
        ASSERT_TRUE(Ok(table->field("TYPE")->assignLong(row.type)));
        ASSERT_TRUE(Ok(table->field("TITLE")->assign(row.title)));
        ASSERT_TRUE(Ok(table->unlock()));
    }
}

// The tree as text, walked by position: "1:A(1:X(1:c)) 2:B". Each node is looked up through
// the position getters, so chain order, positions and getters are checked together.
std::string outline(const TIndex& index)
{
    // Brackets are written only when a node has children. A lookup that returns null shows as "?",
    // so a count that disagrees with the getters shows up in the text instead of crashing.
    std::string text;
    for (int page = 1; page <= index.PageCount(); ++page) {
        const TMoviePageLinkList* node = index.GetPageMPLL(page);
        text += (page > 1 ? " " : "") + std::to_string(page) + ":" + (node ? node->Title : "?");
        if (index.ButtonCount(page) > 0)
            text += "(";
        for (int button = 1; button <= index.ButtonCount(page); ++button) {
            text += (button > 1 ? " " : "") + std::to_string(button) + ":" + index.GetButton(page, button);
            if (index.ClipCount(page, button) > 0)
                text += "(";
            for (int clip = 1; clip <= index.ClipCount(page, button); ++clip) {
                const TMoviePageLinkList* leaf = index.GetClip(page, button, clip);
                text += (clip > 1 ? " " : "") + std::to_string(clip) + ":" + (leaf ? leaf->Title : "?");
            }
            if (index.ClipCount(page, button) > 0)
                text += ")";
        }
        if (index.ButtonCount(page) > 0)
            text += ")";
    }
    return text;
}

// Pages A, B, C; page A has buttons X, Y, Z; button X has clips c1, c2.
void buildSample(TIndex& index)
{
    // The records get IDs in the order they are added: A 1, B 2, C 3, X 4, Y 5, Z 6, c1 7, c2 8.
    // Later tests rely on these IDs.
    for (const char* title : {"A", "B", "C"})
        ASSERT_TRUE(Ok(index.AddPage(title)));
    for (const char* title : {"X", "Y", "Z"})
        ASSERT_TRUE(Ok(index.AddButtonByIndex(title, 1)));
    for (const char* title : {"c1", "c2"})
        ASSERT_TRUE(Ok(index.AddClipByIndex(title, "00:00:01:00", "00:00:09:12", "Welcome", "goodbye", "intro", 1, 1,
                                            3, 257)));
}
constexpr const char* SampleOutline = "1:A(1:X(1:c1 2:c2) 2:Y 3:Z) 2:B 3:C";

TEST(CourseIndex, MissingOrEmptyTableGivesACourseWithoutPages)
{
    CourseFolder course;
    for (int opening = 0; opening < 2; ++opening) {  // created, then opened empty
        auto index = course.open();
        EXPECT_TRUE(Ok(index->failure()));
        EXPECT_EQ(index->PageCount(), 0);
        EXPECT_EQ(index->ChildCountById(0), 0);
        // Asking for a position that does not exist gives an empty title, a null node or a zero
        // count, not a failure.
        EXPECT_EQ(index->GetPage(1), "");
        EXPECT_EQ(index->GetButton(1, 1), "");
        EXPECT_EQ(index->GetPageMPLL(1), nullptr);
        EXPECT_EQ(index->GetClip(1, 1, 1), nullptr);
        EXPECT_EQ(index->ButtonCount(1), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(course.folder / "index.dbf"));
    EXPECT_TRUE(course.messages.empty());
}

TEST(CourseIndex, AddedNodesReadBackAfterReopening)
{
    CourseFolder course;
    {
        auto index = course.open();
        buildSample(*index);
        EXPECT_EQ(outline(*index), SampleOutline);
        // AddButton takes a page ID and returns the new record's ID, which is 9 because the sample
        // used 1 to 8.
        EXPECT_EQ(index->AddButton("W", 3).valueOr(-1), 9);  // page C has ID 3
        // The ByIndex adders return the new node's position: c3 is the first clip under W.
        EXPECT_EQ(index->AddClipByIndex("c3", "", "", "", "", "sim", 3, 1, 0, 261).valueOr(-1), 1);
    }
    auto index = course.open();
    EXPECT_EQ(outline(*index), "1:A(1:X(1:c1 2:c2) 2:Y 3:Z) 2:B 3:C(1:W(1:c3))");
    // ID 0 counts the top-level pages, ID 1 is page A with X, Y and Z, ID 4 is button X with two
    // clips, and an unknown ID counts 0.
    EXPECT_EQ(index->ChildCountById(0), 3);
    EXPECT_EQ(index->ChildCountById(1), 3);
    EXPECT_EQ(index->ChildCountById(4), 2);
    EXPECT_EQ(index->ChildCountById(99), 0);
    const TMoviePageLinkList* clip = index->GetClip(1, 1, 2);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Type, 2);
    EXPECT_EQ(clip->Id, 8);
    EXPECT_EQ(clip->TimeIn, "00:00:01:00");
    EXPECT_EQ(clip->TimeOut, "00:00:09:12");
    EXPECT_EQ(clip->WordsIn, "Welcome");
    EXPECT_EQ(clip->WordsOut, "goodbye");
    EXPECT_EQ(clip->FileName, "intro");
    EXPECT_EQ(clip->Reel, 3);
    EXPECT_EQ(clip->ClipType, 257);
    // Trailing spaces are not kept: "other " reads back as "other" and "Y'  " as "Y'", both before
    // and after reopening.
    ASSERT_TRUE(Ok(index->ChangeClipInfo(1, 1, 2, "c2'", "1", "2", "in", "out", "other ", 4, 258)));
    ASSERT_TRUE(Ok(index->ChangeButtonTitle(1, 2, "Y'  ")));
    ASSERT_TRUE(Ok(index->ChangePageTitle(2, "B'")));
    const std::string edited = outline(*index);
    EXPECT_EQ(edited, "1:A(1:X(1:c1 2:c2') 2:Y' 3:Z) 2:B' 3:C(1:W(1:c3))");
    index.reset();
    index = course.open();
    EXPECT_EQ(outline(*index), edited);
    clip = index->GetClip(1, 1, 2);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->FileName, "other");
    EXPECT_EQ(clip->Reel, 4);
    EXPECT_EQ(clip->ClipType, 258);
    EXPECT_TRUE(course.messages.empty());
}

TEST(CourseIndex, MovingASiblingRenumbersTreeAndTable)
{
    struct Case {
        int to;
        int from;
        const char* pages;
    };
    // ChangePageIndex(to, from) moves the page at from to position to and shifts the others. For
    // example (1, 3) moves C to the front, which gives C A B; (2, 2) changes nothing.
    for (const Case& move : {Case{1, 3, "1:C 2:A 3:B"}, Case{3, 1, "1:B 2:C 3:A"}, Case{2, 3, "1:A 2:C 3:B"},
                             Case{2, 2, "1:A 2:B 3:C"}}) {
        SCOPED_TRACE(std::to_string(move.to) + " from " + std::to_string(move.from));
        CourseFolder course;
        auto index = course.open();
        for (const char* title : {"A", "B", "C"})
            ASSERT_TRUE(Ok(index->AddPage(title)));
        EXPECT_TRUE(Ok(index->ChangePageIndex(move.to, move.from)));
        EXPECT_EQ(outline(*index), move.pages);
        index.reset();
        EXPECT_EQ(outline(*course.open()), move.pages);
    }

    CourseFolder course;
    auto index = course.open();
    buildSample(*index);
    // Page 1, X moved from position 1 to 3, which gives Y Z X. Then, under the button now at
    // position 3 (X), c2 moves from 2 to 1.
    ASSERT_TRUE(Ok(index->ChangeButtonIndex(1, 3, 1)));
    ASSERT_TRUE(Ok(index->ChangeClipIndex(1, 3, 1, 2)));
    const char* moved = "1:A(1:Y 2:Z 3:X(1:c2 2:c1)) 2:B 3:C";
    EXPECT_EQ(outline(*index), moved);
    index.reset();
    EXPECT_EQ(outline(*course.open()), moved);
}

TEST(CourseIndex, DeletingANodeClosesTheGapAndKeepsItsChildrensRecords)
{
    CourseFolder course;
    auto index = course.open();
    buildSample(*index);
    ASSERT_TRUE(Ok(index->DeleteButton(1, 1)));
    EXPECT_EQ(outline(*index), "1:A(1:Y 2:Z) 2:B 3:C");
    // The remaining buttons Y and Z close the gap. Because X is gone, ID 4 no longer counts any
    // children.
    EXPECT_EQ(index->ChildCountById(4), 0);  // button X is gone from the tree with its clips
    ASSERT_TRUE(Ok(index->DeletePage(2)));
    EXPECT_EQ(outline(*index), "1:A(1:Y 2:Z) 2:C");
    // D comes third after B was removed. The returned value is its position, not its ID.
    EXPECT_EQ(index->AddPageByIndex("D").valueOr(-1), 3);
    index.reset();

    index = course.open();
    EXPECT_EQ(outline(*index), "1:A(1:Y 2:Z) 2:C 3:D");
    // Only the button's own record was deleted: its clips are still in the table, and no page
    // or button holds them any more.
    EXPECT_EQ(index->UnplacedIds(), (std::vector<int>{7, 8}));
    // Told to the author, never put to the student in a message box.
    EXPECT_TRUE(course.messages.empty());
    EXPECT_FALSE(index->DeleteClip(1, 1, 1).ok());  // button Y has no clips
    ASSERT_TRUE(Ok(index->DeletePage(1)));
    // Three deletions at position 1 remove A (with Y and Z), then C, then D, which leaves no
    // pages.
    ASSERT_TRUE(Ok(index->DeletePage(1)));
    ASSERT_TRUE(Ok(index->DeletePage(1)));
    EXPECT_EQ(index->PageCount(), 0);
}

TEST(CourseIndex, RecordsStoredOutOfPositionOrderComeOutInPositionOrder)
{
    CourseFolder course;
    // Records are stored out of position order; the tree orders siblings by their INDEX value, not
    // by the order in which they were stored.
    writeRows(course, {{2, 0, 2, 0, "second page"},
                       {1, 0, 1, 0, "first page"},
                       {5, 1, 3, 1, "button 3"},
                       {3, 1, 1, 1, "button 1"},
                       {4, 1, 2, 1, "button 2"}});
    auto index = course.open();
    EXPECT_EQ(outline(*index), "1:first page(1:button 1 2:button 2 3:button 3) 2:second page");
    EXPECT_TRUE(index->UnplacedIds().empty());
    EXPECT_EQ(index->UnplacedReport(), "");
}

TEST(CourseIndex, RecordsTheTreeCannotPlaceAreLeftOutAndReportedToTheAuthor)
{
    CourseFolder course;
    // Left out here are: a second record with ID 1 (the first one is kept), a button at the top
    // level, a clip under a page, a button whose parent 17 does not exist, an unknown type 7, a
    // page under a button, and clip 10, even though its parent button 4 is placed.
    writeRows(course, {{1, 0, 1, 0, "page"},
                       {2, 1, 1, 1, "button"},
                       {3, 1, 2, 2, "clip under a page"},
                       {5, 17, 1, 1, "button of no page"},
                       {6, 2, 1, 7, "unknown type"},
                       {1, 0, 2, 0, "page given ID 1 twice"},
                       {8, 0, 3, 1, "button at the top"},
                       {12, 2, 1, 0, "page under a button"},
                       {9, 0, 2, 0, "later page"},
                       {4, 9, 1, 1, "button of a later page"},
                       {10, 4, 1, 2, "clip of a button read after it"},
                       {11, 2, 1, 2, "clip"}});
    auto index = course.open();
    EXPECT_EQ(outline(*index), "1:page(1:button(1:clip)) 2:later page(1:button of a later page)");
    // The expected order follows the parent IDs 0, 0, 1, 2, 2, 4, 17, not the order in which the
    // records are stored.
    EXPECT_EQ(index->UnplacedIds(), (std::vector<int>{1, 8, 3, 6, 12, 10, 5}));
    EXPECT_TRUE(course.messages.empty());
    EXPECT_EQ(index->UnplacedReport(), "The course index " + course.dir() +
                                           "index.dbf has entries that belong to no page or button and are left out: "
                                           "IDs 1, 8, 3, 6, 12, 10, 5.");
    // The tree left out cannot be edited, and what is in it can.
    EXPECT_FALSE(index->AddClip("c", "", "", "", "", "f", 10, 0, 257).ok());
    EXPECT_TRUE(Ok(index->AddClip("c", "", "", "", "", "f", 4, 0, 257)));
    EXPECT_EQ(index->ClipCount(2, 1), 1);
}

TEST(CourseIndex, EditsThatCannotBeCarriedOutChangeNothing)
{
    // 41 characters is more than the TITLE and FILENAME fields accept.
    const std::string tooLong(41, 'x');
    struct Case {
        const char* what;
        std::function<xbase::Status(TIndex&)> edit;
        const char* named;  // the field or position the refusal names
    };
    // In the last two cases the IDs name the wrong kind of node: ID 4 is button X, not a page, and
    // ID 1 is page A, not a button.
    const std::vector<Case> cases{
        {"title too long", [&](TIndex& i) { return i.AddPage(tooLong).status(); }, "TITLE"},
        {"title with a character of no code page byte", [](TIndex& i) { return i.AddPage("\xe6\x97\xa5").status(); },
         "TITLE"},
        {"changed title too long", [&](TIndex& i) { return i.ChangeButtonTitle(1, 2, tooLong); }, "TITLE"},
        {"clip file name too long",
         [&](TIndex& i) { return i.AddClipByIndex("c", "", "", "", "", tooLong, 1, 1, 0, 257).status(); }, "FILENAME"},
        {"reel too wide", [](TIndex& i) { return i.ChangeClipInfo(1, 1, 1, "c", "", "", "", "", "f", 100, 257); },
         "REEL"},
        {"time code too long",
         [](TIndex& i) { return i.ChangeClipInfo(1, 1, 1, "c", "00:00:00:000", "", "", "", "f", 1, 257); },
         "TIMEIN"},
        {"page to move from", [](TIndex& i) { return i.ChangePageIndex(1, 4); }, "page 4"},
        {"page to move to", [](TIndex& i) { return i.ChangePageIndex(0, 1); }, "page 0"},
        {"button to move", [](TIndex& i) { return i.ChangeButtonIndex(1, 1, 4); }, "button 4 on page 1"},
        {"clip to move", [](TIndex& i) { return i.ChangeClipIndex(1, 1, 3, 1); }, "clip 3 on page 1, button 1"},
        {"button to delete", [](TIndex& i) { return i.DeleteButton(2, 1); }, "button 1 on page 2"},
        {"page to delete", [](TIndex& i) { return i.DeletePage(9); }, "page 9"},
        {"clip to delete", [](TIndex& i) { return i.DeleteClip(1, 2, 1); }, "clip 1 on page 1, button 2"},
        {"page to add to", [](TIndex& i) { return i.AddButtonByIndex("b", 4).status(); }, "page 4"},
        {"page ID to add to", [](TIndex& i) { return i.AddButton("b", 4).status(); }, "page with ID 4"},
        {"button ID to add to", [](TIndex& i) { return i.AddClip("c", "", "", "", "", "f", 1, 0, 0).status(); },
         "button with ID 1"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        CourseFolder course;
        auto index = course.open();
        buildSample(*index);
        const xbase::Status status = refused.edit(*index);
        EXPECT_FALSE(status.ok());
        // The refusal message must name the field or position that made the edit impossible.
        EXPECT_NE(status.message().find(refused.named), std::string::npos) << status.message();
        EXPECT_EQ(outline(*index), SampleOutline);
        index.reset();
        index = course.open();
        EXPECT_EQ(outline(*index), SampleOutline);
        // Several cases aim at clip 1 of button 1, so after reopening its reel and time in must
        // still hold the sample's values.
        const TMoviePageLinkList* clip = index->GetClip(1, 1, 1);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Reel, 3);
        EXPECT_EQ(clip->TimeIn, "00:00:01:00");
    }
}

TEST(CourseIndex, UnreadableTableGivesNoPagesAndRefusesEdits)
{
    CourseFolder course;
    // The file exists but is not a table, so opening it must fail without creating a fresh table
    // over it.
    course.folder.write("index.dbf", "not a table");
    auto index = course.open();
    EXPECT_FALSE(index->failure().ok());
    EXPECT_EQ(index->PageCount(), 0);
    EXPECT_FALSE(index->AddPage("A").ok());
    EXPECT_EQ(index->GetPage(1), "");
    EXPECT_TRUE(course.messages.empty());
    // The refused AddPage leaves the file's bytes exactly as they were written.
    EXPECT_EQ(testing::readFile(course.folder / "index.dbf"), "not a table");
}

}  // namespace
}  // namespace corvala
