/*
 * Loads the course index table into an in-memory tree of pages, buttons and clips, and keeps table
 * and tree in step while they are edited. TMoviePageControl owns every node, finds nodes by ID,
 * and holds the page chain and the page count. TIndex reads records in PARENTID tag order and
 * places each one under its parent or lists it as unplaced. It then answers position-based lookups
 * through locate. Adds, title and clip changes write the table before the tree changes, while
 * moves change the tree first and undo that when writing fails.
 */
#include "t_index.h"

#include "index_schema.h"
#include "sibling_chain.h"
#include "platform/paths.h"
#include "store/utilities.h"

#include <algorithm>
#include <array>

namespace corvala {

namespace {

// Values of the TYPE field. placeRecord accepts a child only when its type is its parent's plus
// one.
constexpr int PageType = 0;
constexpr int ButtonType = 1;
constexpr int ClipType = 2;

xbase::Status missing(const std::string& what)
{
    // Every "not found" outcome uses the r4eof code, with a message naming what was looked for.
    return xbase::Status(xbase::r4eof, "the course index has no " + what);
}


// "clip 3 on page 1, button 2": the position that was not found, after the ones that were.
std::string missingPositionText(std::initializer_list<int> positions, std::size_t missingLevel)
{
    // kinds.at throws for a fourth level; every caller here passes at most three positions.
    static constexpr std::array<const char*, 3> kinds{"page ", "button ", "clip "};
    const auto name = [&](std::size_t level) { return kinds.at(level) + std::to_string(positions.begin()[level]); };
    std::string text = name(missingLevel);
    for (std::size_t level = 0; level < missingLevel; ++level)
        text += (level == 0 ? " on " : ", ") + name(level);
    return text;
}

}  // namespace

TMoviePageLinkList* TMoviePageControl::FindById(int id) const
{
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

TMoviePageLinkList& TMoviePageControl::adopt(std::unique_ptr<TMoviePageLinkList> node)
{
    // nodes_ holds ownership, and byId_ points at the same node by its ID. placeRecord turns away
    // duplicate IDs before they get here.
    TMoviePageLinkList& adopted = *nodes_.emplace_back(std::move(node));
    byId_.emplace(adopted.Id, &adopted);
    return adopted;
}

TMoviePageLinkList& TMoviePageControl::AddPage(std::unique_ptr<TMoviePageLinkList> node)
{
    TMoviePageLinkList& page = adopt(std::move(node));
    // pageCount_ changes only here and in FreePage, so it counts pages alone.
    sibling_chain::Insert(firstPage_, page);
    ++pageCount_;
    return page;
}

TMoviePageLinkList& TMoviePageControl::AddChild(TMoviePageLinkList& parent, std::unique_ptr<TMoviePageLinkList> node)
{
    TMoviePageLinkList& child = adopt(std::move(node));
    sibling_chain::Insert(parent.FirstChild, child);
    return child;
}

void TMoviePageControl::Free(TMoviePageLinkList* node)
{
    // Children are freed depth first, before the node itself. next is read before the call because
    // Free destroys the child.
    for (TMoviePageLinkList* child = node->FirstChild; child;) {
        TMoviePageLinkList* next = child->Next;
        Free(child);
        child = next;
    }
    byId_.erase(node->Id);
    // This destroys the node, so the caller must already have unlinked it from its chain. The
    // search is linear over every owned node.
    std::erase_if(nodes_, [node](const std::unique_ptr<TMoviePageLinkList>& owned) { return owned.get() == node; });
}

void TMoviePageControl::FreePage(TMoviePageLinkList* page)
{
    // Only pages change the page count; buttons and clips go through Free directly.
    Free(page);
    --pageCount_;
}

TIndex::TIndex(EngineContext& context, const std::string& courseDirectory)
    : table_(context, courseDirectory, IndexSchema(), StoreTable::FailureNotice::Silent),
      courseDirectory_(courseDirectory)
{
    // A table that cannot be opened leaves the field and tag pointers unset and the tree empty.
    // Lookups then find nothing, and the adders return the table's unusable status before touching
    // the pointers.
    if (!table_.usable())
        return;
    id_ = &table_.field("ID");
    parentId_ = &table_.field("PARENTID");
    index_ = &table_.field("INDEX");
    type_ = &table_.field("TYPE");
    clipType_ = &table_.field("CLIPTYPE");
    reel_ = &table_.field("REEL");
    title_ = &table_.field("TITLE");
    timeIn_ = &table_.field("TIMEIN");
    timeOut_ = &table_.field("TIMEOUT");
    wordsIn_ = &table_.field("WORDSIN");
    wordsOut_ = &table_.field("WORDSOUT");
    fileName_ = &table_.field("FILENAME");
    idTag_ = &table_.tag("ID");
    parentIdTag_ = &table_.tag("PARENTID");
    buildTree();
    // Deselects the tag buildTree chose, leaving the data with no tag selected.
    table_.data().tagSelect(nullptr);
}

std::string TIndex::UnplacedReport() const
{
    // Empty text when every record was placed.
    if (unplaced_.empty())
        return {};
    std::string list;
    for (const int id : unplaced_)
        list += (list.empty() ? "" : ", ") + std::to_string(id);
    // Example: unplaced IDs 7 and 12 end the message with "IDs 7, 12.".
    return "The course index " + paths::resolve(courseDirectory_ + "index.dbf").string() +
           " has entries that belong to no page or button and are left out: " +
           (unplaced_.size() == 1 ? "ID " : "IDs ") + list + ".";
}

// PARENTID order reads the pages first and, as a node's ID exceeds its parent's, every parent
// before its children.
void TIndex::buildTree()
{
    xbase::Data4& data = table_.data();
    data.tagSelect(parentIdTag_);
    // Each record is placed as the cursor reaches it, so a child whose parent has not been placed
    // yet ends up unplaced.
    for (int result = data.top(); result == xbase::r4success; result = data.skip(1))
        placeRecord();
}

void TIndex::placeRecord()
{
    std::unique_ptr<TMoviePageLinkList> node = readNode();
    const int parentId = parentId_->getInt();
    // For a repeated ID, the first record read stays and each later one is reported.
    if (tree_.FindById(node->Id)) {
        unplaced_.push_back(node->Id);
        return;
    }
    // A page with a nonzero PARENTID falls through and is reported, since type 0 never fits under
    // a parent.
    if (node->Type == PageType && parentId == 0) {
        tree_.AddPage(std::move(node));
        return;
    }
    TMoviePageLinkList* parent = parentId == 0 ? nullptr : tree_.FindById(parentId);
    // Example: a clip (type 2) fits only under a button (type 1). A clip whose PARENTID names a
    // page, a parent that is missing, or any other type goes to unplaced_.
    const bool fits = (node->Type == ButtonType || node->Type == ClipType) && parent && parent->Type == node->Type - 1;
    if (fits)
        tree_.AddChild(*parent, std::move(node));
    else
        unplaced_.push_back(node->Id);
}

std::unique_ptr<TMoviePageLinkList> TIndex::readNode() const
{
    auto node = std::make_unique<TMoviePageLinkList>();
    node->Id = id_->getInt();
    node->Index = index_->getInt();
    node->Type = type_->getInt();
    node->Title = TrimTrailingBlanks(title_->str());
    // Clip-only fields are read just for clips; pages and buttons keep the values a new node
    // starts with.
    if (node->Type == ClipType) {
        node->FileName = TrimTrailingBlanks(fileName_->str());
        node->TimeIn = TrimTrailingBlanks(timeIn_->str());
        node->TimeOut = TrimTrailingBlanks(timeOut_->str());
        node->WordsIn = TrimTrailingBlanks(wordsIn_->str());
        node->WordsOut = TrimTrailingBlanks(wordsOut_->str());
        node->Reel = reel_->getInt();
        node->ClipType = clipType_->getInt();
    }
    return node;
}

xbase::Result<TIndex::Located> TIndex::locate(std::initializer_list<int> positions) const
{
    // Descends one level per position: the first is searched among the pages, and each next one
    // among the children of the node just found. parent ends as the node one level up, null for a
    // page. Example: {2,3} with no button 3 on page 2 fails with "button 3 on page 2".
    Located found;
    TMoviePageLinkList* chain = tree_.FirstPage();
    std::size_t level = 0;
    for (int position : positions) {
        found.parent = found.node;
        found.node = sibling_chain::Find(chain, position);
        if (!found.node)
            return missing(missingPositionText(positions, level));
        chain = found.node->FirstChild;
        ++level;
    }
    return found;
}

int TIndex::ButtonCount(int page) const
{
    const auto at = locate({page});
    // A missing page counts as zero buttons, not as an error.
    return at ? sibling_chain::Count(at->node->FirstChild) : 0;
}

int TIndex::ClipCount(int page, int button) const
{
    const auto at = locate({page, button});
    return at ? sibling_chain::Count(at->node->FirstChild) : 0;
}

int TIndex::ChildCountById(int id) const
{
    // ID 0 stands for the root, matching the PARENTID 0 that pages carry.
    if (id == 0)
        return PageCount();
    const TMoviePageLinkList* node = tree_.FindById(id);
    return node ? sibling_chain::Count(node->FirstChild) : 0;
}

std::string TIndex::GetPage(int page) const
{
    const TMoviePageLinkList* node = GetPageMPLL(page);
    return node ? node->Title : std::string();
}

std::string TIndex::GetButton(int page, int button) const
{
    const TMoviePageLinkList* node = GetButtonMPLL(page, button);
    return node ? node->Title : std::string();
}

const TMoviePageLinkList* TIndex::GetPageMPLL(int page) const
{
    const auto at = locate({page});
    return at ? at->node : nullptr;
}

const TMoviePageLinkList* TIndex::GetButtonMPLL(int page, int button) const
{
    const auto at = locate({page, button});
    return at ? at->node : nullptr;
}

const TMoviePageLinkList* TIndex::GetClip(int page, int button, int clip) const
{
    const auto at = locate({page, button, clip});
    return at ? at->node : nullptr;
}

xbase::Status TIndex::checkFits(const TMoviePageLinkList& node) const
{
    // Each value is checked against its field before anything is written. An append or change that
    // would not fit therefore leaves the table as it was.
    xbase::FirstFailure fits;
    fits += id_->check(std::to_string(node.Id));
    fits += index_->check(std::to_string(node.Index));
    fits += title_->check(node.Title);
    if (node.Type == ClipType) {
        fits += timeIn_->check(node.TimeIn);
        fits += timeOut_->check(node.TimeOut);
        fits += wordsIn_->check(node.WordsIn);
        fits += wordsOut_->check(node.WordsOut);
        fits += fileName_->check(node.FileName);
        fits += reel_->check(std::to_string(node.Reel));
        fits += clipType_->check(std::to_string(node.ClipType));
    }
    return fits.status();
}

xbase::Result<int> TIndex::append(std::unique_ptr<TMoviePageLinkList> node, TMoviePageLinkList* parent)
{
    node->Id = static_cast<int>(table_.nextId(*idTag_, *id_));
    // The new node goes last among its siblings: a page with 3 buttons gets button 4.
    node->Index = sibling_chain::Count(tree_.ChainOf(parent)) + 1;
    if (xbase::Status fits = checkFits(*node); !fits)
        return fits;
    // The blank record is appended only after every value has been checked.
    if (xbase::Status appended = table_.data().appendBlank(); !appended)
        return appended;
    const TMoviePageLinkList& values = *node;
    // PARENTID and TYPE are written only here; later writes through assignValues leave them as
    // they are.
    xbase::Status stored = table_.change({
        [&] { return id_->assignLong(values.Id); },
        [&] { return parentId_->assignLong(parent ? parent->Id : 0); },
        [&] { return type_->assignLong(values.Type); },
        [&] { return assignValues(values); },
    });
    if (!stored)
        return stored;
    // The tree takes the node only after its record was stored, so a failed write leaves the tree
    // without it.
    const TMoviePageLinkList& added =
        parent ? tree_.AddChild(*parent, std::move(node)) : tree_.AddPage(std::move(node));
    return added.Id;
}

xbase::Status TIndex::writeNode(const TMoviePageLinkList& node)
{
    if (!table_.seekNumber(*idTag_, node.Id))
        return missing("record with ID " + std::to_string(node.Id));
    // Leaves no tag selected after the seek, as the constructor does.
    table_.data().tagSelect(nullptr);
    return table_.change({[&] { return assignValues(node); }});
}

// Writes only the values that may change after creation; ID, PARENTID and TYPE stay as stored.
xbase::Status TIndex::assignValues(const TMoviePageLinkList& node)
{
    xbase::FirstFailure failure;
    failure += index_->assignLong(node.Index);
    failure += title_->assign(node.Title);
    if (node.Type == ClipType) {
        failure += clipType_->assignLong(node.ClipType);
        failure += reel_->assignLong(node.Reel);
        failure += timeIn_->assign(node.TimeIn);
        failure += timeOut_->assign(node.TimeOut);
        failure += wordsIn_->assign(node.WordsIn);
        failure += wordsOut_->assign(node.WordsOut);
        failure += fileName_->assign(node.FileName);
    }
    return failure.status();
}

xbase::Status TIndex::store(const TMoviePageLinkList& node)
{
    xbase::Status fits = checkFits(node);
    // Unlike writeNode alone, this refuses values that do not fit before seeking the record.
    return fits ? writeNode(node) : fits;
}

xbase::Status TIndex::writeIndexes(const TMoviePageLinkList* chain)
{
    // Stops at the first failed write, so later siblings keep their old positions in the table.
    for (const TMoviePageLinkList* node = chain; node; node = node->Next)
        if (xbase::Status written = writeNode(*node); !written)
            return written;
    return xbase::Status();
}

namespace {

std::unique_ptr<TMoviePageLinkList> newNode(int type, const std::string& title)
{
    auto node = std::make_unique<TMoviePageLinkList>();
    node->Type = type;
    node->Title = TrimTrailingBlanks(title);
    return node;
}

std::unique_ptr<TMoviePageLinkList> newClip(const std::string& title, const std::string& timeIn,
                                            const std::string& timeOut, const std::string& wordsIn,
                                            const std::string& wordsOut, const std::string& fileName, int reel,
                                            int clipType)
{
    auto node = newNode(ClipType, title);
    node->TimeIn = TrimTrailingBlanks(timeIn);
    node->TimeOut = TrimTrailingBlanks(timeOut);
    node->WordsIn = TrimTrailingBlanks(wordsIn);
    node->WordsOut = TrimTrailingBlanks(wordsOut);
    node->FileName = TrimTrailingBlanks(fileName);
    node->Reel = reel;
    node->ClipType = clipType;
    return node;
}

}  // namespace

xbase::Result<int> TIndex::AddPage(const std::string& title)
{
    if (!table_.usable())
        return table_.unusable();
    return append(newNode(PageType, title), nullptr);
}

xbase::Result<int> TIndex::AddButton(const std::string& title, int pageId)
{
    if (!table_.usable())
        return table_.unusable();
    TMoviePageLinkList* page = tree_.FindById(pageId);
    // The ID must name a page; the ID of a button or clip is refused as a missing page.
    if (!page || page->Type != PageType)
        return missing("page with ID " + std::to_string(pageId));
    return append(newNode(ButtonType, title), page);
}

xbase::Result<int> TIndex::AddClip(const std::string& title, const std::string& timeIn, const std::string& timeOut,
                                   const std::string& wordsIn, const std::string& wordsOut,
                                   const std::string& fileName, int buttonId, int reel, int clipType)
{
    if (!table_.usable())
        return table_.unusable();
    TMoviePageLinkList* button = tree_.FindById(buttonId);
    // The ID must name a button; adding a clip under a page or another clip is refused.
    if (!button || button->Type != ButtonType)
        return missing("button with ID " + std::to_string(buttonId));
    return append(newClip(title, timeIn, timeOut, wordsIn, wordsOut, fileName, reel, clipType), button);
}

namespace {

// The position of the node a successful add gave the ID of.
xbase::Result<int> positionOf(const xbase::Result<int>& added, const TMoviePageControl& tree)
{
    if (!added)
        return added.status();
    // Unchecked lookup: a successful add has just put the node with this ID in the tree.
    return tree.FindById(*added)->Index;
}

}  // namespace

xbase::Result<int> TIndex::AddPageByIndex(const std::string& title)
{
    // Gives the new page's position rather than its ID.
    return positionOf(AddPage(title), tree_);
}

xbase::Result<int> TIndex::AddButtonByIndex(const std::string& title, int page)
{
    const auto at = locate({page});
    if (!at)
        return at.status();
    return positionOf(AddButton(title, at->node->Id), tree_);
}

xbase::Result<int> TIndex::AddClipByIndex(const std::string& title, const std::string& timeIn,
                                          const std::string& timeOut, const std::string& wordsIn,
                                          const std::string& wordsOut, const std::string& fileName, int page,
                                          int button, int reel, int clipType)
{
    const auto at = locate({page, button});
    if (!at)
        return at.status();
    return positionOf(AddClip(title, timeIn, timeOut, wordsIn, wordsOut, fileName, at->node->Id, reel, clipType),
                      tree_);
}

xbase::Status TIndex::move(TMoviePageLinkList*& chain, int to, int from)
{
    // The result of Move is not checked, because each caller has already confirmed that both
    // positions exist.
    sibling_chain::Move(chain, to, from);
    xbase::Status written = writeIndexes(chain);
    if (!written) {
        // Put the tree back as it was and try to give the table its old positions again.
        sibling_chain::Move(chain, from, to);
        (void)writeIndexes(chain);
    }
    // The first write failure is returned even when the rollback succeeded.
    return written;
}

xbase::Status TIndex::ChangePageIndex(int to, int from)
{
    // Both positions must exist, so moving past the last sibling is refused.
    if (const auto at = locate({to}); !at)
        return at.status();
    if (const auto at = locate({from}); !at)
        return at.status();
    return move(tree_.ChainOf(nullptr), to, from);
}

xbase::Status TIndex::ChangeButtonIndex(int page, int to, int from)
{
    if (const auto at = locate({page, to}); !at)
        return at.status();
    const auto at = locate({page, from});
    if (!at)
        return at.status();
    // at->parent is the page, so the chain moved is that page's buttons.
    return move(tree_.ChainOf(at->parent), to, from);
}

xbase::Status TIndex::ChangeClipIndex(int page, int button, int to, int from)
{
    if (const auto at = locate({page, button, to}); !at)
        return at.status();
    const auto at = locate({page, button, from});
    if (!at)
        return at.status();
    // at->parent is the button, so the chain moved is that button's clips.
    return move(tree_.ChainOf(at->parent), to, from);
}

namespace {

// Applies the change to a copy of the node, and to the node once `store` accepted the copy.
template <typename Change, typename Store>
xbase::Status changeNode(TMoviePageLinkList& node, Change change, Store store)
{
    // The copy is checked and written first. On failure the tree node keeps its old values and
    // still matches the table.
    TMoviePageLinkList changed = node;
    change(changed);
    if (xbase::Status stored = store(changed); !stored)
        return stored;
    node = changed;
    return xbase::Status();
}

}  // namespace

xbase::Status TIndex::changeTitle(const xbase::Result<Located>& at, const std::string& title)
{
    if (!at)
        return at.status();
    // The title loses its trailing blanks, as titles read from the table do.
    return changeNode(
        *at->node, [&](TMoviePageLinkList& node) { node.Title = TrimTrailingBlanks(title); },
        [&](const TMoviePageLinkList& node) { return store(node); });
}

xbase::Status TIndex::ChangePageTitle(int page, const std::string& title)
{
    return changeTitle(locate({page}), title);
}

xbase::Status TIndex::ChangeButtonTitle(int page, int button, const std::string& title)
{
    return changeTitle(locate({page, button}), title);
}

xbase::Status TIndex::ChangeClipInfo(int page, int button, int clip, const std::string& title,
                                     const std::string& timeIn, const std::string& timeOut,
                                     const std::string& wordsIn, const std::string& wordsOut,
                                     const std::string& fileName, int reel, int clipType)
{
    const auto at = locate({page, button, clip});
    if (!at)
        return at.status();
    // newClip trims the values once, then they are copied field by field, so Id, Index and Type
    // stay those of the existing node.
    const auto values = newClip(title, timeIn, timeOut, wordsIn, wordsOut, fileName, reel, clipType);
    return changeNode(
        *at->node,
        [&](TMoviePageLinkList& node) {
            node.Title = values->Title;
            node.TimeIn = values->TimeIn;
            node.TimeOut = values->TimeOut;
            node.WordsIn = values->WordsIn;
            node.WordsOut = values->WordsOut;
            node.FileName = values->FileName;
            node.Reel = values->Reel;
            node.ClipType = values->ClipType;
        },
        [&](const TMoviePageLinkList& node) { return store(node); });
}

xbase::Status TIndex::remove(std::initializer_list<int> positions)
{
    const auto at = locate(positions);
    if (!at)
        return at.status();
    // The record is deleted in the table first; when that fails, the tree still holds the node.
    if (!table_.seekNumber(*idTag_, at->node->Id))
        return missing("record with ID " + std::to_string(at->node->Id));
    if (xbase::Status deleted = table_.deleteCurrent(); !deleted)
        return deleted;
    TMoviePageLinkList*& chain = tree_.ChainOf(at->parent);
    // Unlink renumbers the later siblings, and writeIndexes writes the whole chain's positions
    // back to the table.
    TMoviePageLinkList* node = sibling_chain::Unlink(chain, at->node->Index);
    xbase::Status written = writeIndexes(chain);
    // A page goes through FreePage so that the page count drops; buttons and clips go through
    // Free.
    if (at->parent)
        tree_.Free(node);
    else
        tree_.FreePage(node);
    // The node leaves the tree even when writing the positions failed; the returned status reports
    // that failure.
    return written;
}

xbase::Status TIndex::DeleteClip(int page, int button, int clip)
{
    return remove({page, button, clip});
}

xbase::Status TIndex::DeleteButton(int page, int button)
{
    return remove({page, button});
}

xbase::Status TIndex::DeletePage(int page)
{
    return remove({page});
}

}  // namespace corvala
