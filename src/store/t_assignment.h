#pragma once

#include "engine_context.h"
#include "store_table.h"

#include <cstdint>
#include <functional>
#include <string>

namespace corvala {

// Kinds of product a user is assigned to.
enum ProductType : std::int32_t { ProductTest = 257, ProductCourse = 258 };

// Which products each user is assigned to, with the latest session, the post-test scores and
// the movie progress marks. The field getters and setters work on the current assignment.
class TAssignment {
public:
    // Why the table cannot be used (damaged, or not to be created); success when it can.
    const xbase::Status& failure() const { return table_.failure(); }
    TAssignment(EngineContext& context, const std::string& databaseDir);

    // Makes current the user's first assignment whose product ID matches (trailing blanks aside).
    bool GoToAssignment(std::int32_t UserID, const std::string& ProdID);
    bool GoToRecord(std::int32_t AssignmentID);
    // True when the user has any assignment.
    bool Exists(std::int32_t UserID);
    // Adds an assignment with no post-test yet (scores -1) and today's date; its ID, or why
    // nothing was stored.
    xbase::Result<std::int32_t> AddAssignment(std::int32_t UserID, std::int32_t ProdType, std::int32_t LastActive,
                                              const std::string& ProdID);
    std::int32_t GetNextId();

    std::int32_t GetAssignmentId();
    std::int32_t GetUserId();
    std::int32_t GetProdType();
    std::int32_t GetLastActive();
    std::int32_t GetLastPost();
    std::int32_t GetBestPost();
    // The product ID with the field's trailing blanks.
    std::string GetProdId();
    // The date in the user's short date format; a blank date counts as 1 January 1990.
    std::string GetDate();
    // Each stores the value in the current assignment; a failure when none is current or the
    // value does not fit the field.
    xbase::Status SetLastActive(std::int32_t Value);
    xbase::Status SetLastPost(std::int32_t Value);
    xbase::Status SetBestPost(std::int32_t Value);

    // The movie progress marks: bytes of any value, at most 255 (more are refused).
    xbase::Result<std::string> GetBookmarks();
    xbase::Status SetBookmarks(const std::string& Marks);

    // OnAssignmentListStart, OnAssignment for each of the user's assignments of the type, OnAssignmentListEnd.
    void ListAssignmentsByTypes(std::int32_t UserID, std::int32_t ProdType);
    // OnProductListStart, OnProductAssignment for each assignment of the product, OnProductListEnd.
    void ListAssignmentsByProduct(const std::string& ProdID);
    // Marks deleted the user's first assignment of the product.
    xbase::Status DeleteAssignment(std::int32_t UserID, const std::string& ProdID);

    std::function<void()> OnAssignmentListStart;
    std::function<void(const std::string& AssignmentID, const std::string& ProdID)> OnAssignment;
    std::function<void()> OnAssignmentListEnd;
    std::function<void()> OnProductListStart;
    std::function<void(std::int32_t AssignmentID)> OnProductAssignment;
    std::function<void()> OnProductListEnd;

private:
    std::int32_t intField(xbase::Field4* field);
    xbase::Status currentRecord();
    xbase::Status setIntField(xbase::Field4* field, std::int32_t value);
    // Walks the user's records on the USERID tag.
    void walkUser(std::int32_t UserID, const std::function<bool()>& visit);

    StoreTable table_;
    xbase::Field4* id_ = nullptr;
    xbase::Field4* userId_ = nullptr;
    xbase::Field4* prodId_ = nullptr;
    xbase::Field4* prodType_ = nullptr;
    xbase::Field4* lastActive_ = nullptr;
    xbase::Field4* lastPost_ = nullptr;
    xbase::Field4* bestPost_ = nullptr;
    xbase::Field4* rights_ = nullptr;
    xbase::Field4* exceptions_ = nullptr;
    xbase::Field4* date_ = nullptr;
    xbase::Tag4* idTag_ = nullptr;
    xbase::Tag4* userIdTag_ = nullptr;
    xbase::Tag4* prodIdTag_ = nullptr;
};

// The date of YYYYMMDD text in the user's short date format ("%x" of the environment's locale).
std::string FormatShortDate(const std::string& yyyymmdd);

}  // namespace corvala
