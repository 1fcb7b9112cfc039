#pragma once

#include "store/engine_context.h"
#include "store/store_table.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvala {

// One node of the course index: a page (Type 0), a button (1) or a clip (2). Siblings are
// chained through Next in position order; FirstChild starts the chain of the node's children.
// Both pointers only refer: every node belongs to the TMoviePageControl that holds the tree.
struct TMoviePageLinkList {
    TMoviePageLinkList* Next = nullptr;
    TMoviePageLinkList* FirstChild = nullptr;
    int Type = 0;
    int Id = 0;
    int Index = 0;  // position among the siblings, from 1
    // Texts as UTF-8, trailing blanks removed; the clip texts are empty for pages and buttons.
    std::string Title;
    std::string FileName;
    std::string TimeIn;
    std::string TimeOut;
    std::string WordsIn;
    std::string WordsOut;
    int Reel = 0;
    int ClipType = 0;
};

// The tree of a course index: owns every node (kept in the order they were added) and knows
// the chain of pages.
class TMoviePageControl {
public:
    TMoviePageControl() = default;
    TMoviePageControl(const TMoviePageControl&) = delete;
    TMoviePageControl& operator=(const TMoviePageControl&) = delete;

    TMoviePageLinkList* FirstPage() const { return firstPage_; }
    int PageCount() const { return pageCount_; }

    // The node with that ID; nullptr when there is none.
    TMoviePageLinkList* FindById(int id) const;
    // Takes the node into the tree: a page into the page chain, a button or clip into the
    // children of the parent, each by its position. The node's ID must not be in the tree yet.
    TMoviePageLinkList& AddPage(std::unique_ptr<TMoviePageLinkList> node);
    TMoviePageLinkList& AddChild(TMoviePageLinkList& parent, std::unique_ptr<TMoviePageLinkList> node);
    // The head of the chain a node with that parent ID belongs to (0: the pages).
    TMoviePageLinkList*& ChainOf(TMoviePageLinkList* parent) { return parent ? parent->FirstChild : firstPage_; }
    // Frees a node already unlinked from its chain, with every node below it.
    void Free(TMoviePageLinkList* node);
    // Frees an unlinked page and counts it off.
    void FreePage(TMoviePageLinkList* page);

private:
    TMoviePageLinkList& adopt(std::unique_ptr<TMoviePageLinkList> node);

    std::vector<std::unique_ptr<TMoviePageLinkList>> nodes_;
    std::unordered_map<int, TMoviePageLinkList*> byId_;
    TMoviePageLinkList* firstPage_ = nullptr;
    int pageCount_ = 0;
};

// The course index of one course: the table "index.dbf" in the course folder and the tree of
// pages, buttons and clips read from it. Positions count from 1 along the tree. The reading
// operations tolerate positions that do not exist (empty text, 0, nullptr); the editing
// operations refuse them, and values a field cannot hold, naming what is wrong and changing
// nothing. Every edit changes tree and table alike.
class TIndex {
public:
    // Opens the course folder's index (the folder ends in a separator), or creates it empty.
    TIndex(EngineContext& context, const std::string& courseDirectory);
    TIndex(const TIndex&) = delete;
    TIndex& operator=(const TIndex&) = delete;

    // Why the table cannot be used (the course then has no pages); success when it can.
    const xbase::Status& failure() const { return table_.failure(); }
    // IDs of the records the tree could not place (parent missing or of the wrong kind, unknown
    // TYPE, an ID given twice), in reading order.
    const std::vector<int>& UnplacedIds() const { return unplaced_; }
    // What the course's author is told of them, naming the index's folder; empty when every
    // record has its place. The course plays without them.
    std::string UnplacedReport() const;

    int PageCount() const { return tree_.PageCount(); }
    int ButtonCount(int page) const;
    int ClipCount(int page, int button) const;
    // Children of the node with that ID; the page count for ID 0; 0 for an unknown ID.
    int ChildCountById(int id) const;

    // Titles; empty when a position does not exist.
    std::string GetPage(int page) const;
    std::string GetButton(int page, int button) const;
    // The nodes; nullptr when a position does not exist.
    const TMoviePageLinkList* GetPageMPLL(int page) const;
    const TMoviePageLinkList* GetButtonMPLL(int page, int button) const;
    const TMoviePageLinkList* GetClip(int page, int button, int clip) const;

    // Add a node as the last child of its parent, given by ID; the result is the new ID.
    xbase::Result<int> AddPage(const std::string& title);
    xbase::Result<int> AddButton(const std::string& title, int pageId);
    xbase::Result<int> AddClip(const std::string& title, const std::string& timeIn, const std::string& timeOut,
                               const std::string& wordsIn, const std::string& wordsOut, const std::string& fileName,
                               int buttonId, int reel, int clipType);
    // The same with the parent given by position; the result is the new node's position.
    xbase::Result<int> AddPageByIndex(const std::string& title);
    xbase::Result<int> AddButtonByIndex(const std::string& title, int page);
    xbase::Result<int> AddClipByIndex(const std::string& title, const std::string& timeIn, const std::string& timeOut,
                                      const std::string& wordsIn, const std::string& wordsOut,
                                      const std::string& fileName, int page, int button, int reel, int clipType);

    // Move the sibling at position `from` to position `to`; the siblings between close up.
    xbase::Status ChangePageIndex(int to, int from);
    xbase::Status ChangeButtonIndex(int page, int to, int from);
    xbase::Status ChangeClipIndex(int page, int button, int to, int from);

    xbase::Status ChangePageTitle(int page, const std::string& title);
    xbase::Status ChangeButtonTitle(int page, int button, const std::string& title);
    xbase::Status ChangeClipInfo(int page, int button, int clip, const std::string& title, const std::string& timeIn,
                                 const std::string& timeOut, const std::string& wordsIn, const std::string& wordsOut,
                                 const std::string& fileName, int reel, int clipType);

    // Delete the node's own record (its children's records stay), take it and everything
    // below it out of the tree, and close the gap among its siblings.
    xbase::Status DeleteClip(int page, int button, int clip);
    xbase::Status DeleteButton(int page, int button);
    xbase::Status DeletePage(int page);

private:
    struct Located {
        TMoviePageLinkList* parent = nullptr;  // nullptr for a page
        TMoviePageLinkList* node = nullptr;
    };

    void buildTree();
    void placeRecord();
    std::unique_ptr<TMoviePageLinkList> readNode() const;

    // The node at the positions (page, then button, then clip), or the refusal naming them.
    xbase::Result<Located> locate(std::initializer_list<int> positions) const;
    xbase::Status checkFits(const TMoviePageLinkList& node) const;
    xbase::Result<int> append(std::unique_ptr<TMoviePageLinkList> node, TMoviePageLinkList* parent);
    // Writes the node's position and texts to its record.
    xbase::Status writeNode(const TMoviePageLinkList& node);
    // Assigns the node's position, title and clip values to the current record, unstored.
    xbase::Status assignValues(const TMoviePageLinkList& node);
    // Checks the node's values against the fields, then writes them.
    xbase::Status store(const TMoviePageLinkList& node);
    xbase::Status changeTitle(const xbase::Result<Located>& at, const std::string& title);
    xbase::Status writeIndexes(const TMoviePageLinkList* chain);
    xbase::Status move(TMoviePageLinkList*& chain, int to, int from);
    xbase::Status remove(std::initializer_list<int> positions);

    StoreTable table_;
    xbase::Field4* id_ = nullptr;
    xbase::Field4* parentId_ = nullptr;
    xbase::Field4* index_ = nullptr;
    xbase::Field4* type_ = nullptr;
    xbase::Field4* clipType_ = nullptr;
    xbase::Field4* reel_ = nullptr;
    xbase::Field4* title_ = nullptr;
    xbase::Field4* timeIn_ = nullptr;
    xbase::Field4* timeOut_ = nullptr;
    xbase::Field4* wordsIn_ = nullptr;
    xbase::Field4* wordsOut_ = nullptr;
    xbase::Field4* fileName_ = nullptr;
    xbase::Tag4* idTag_ = nullptr;
    xbase::Tag4* parentIdTag_ = nullptr;
    TMoviePageControl tree_;
    std::vector<int> unplaced_;
    std::string courseDirectory_;
};

}  // namespace corvala
