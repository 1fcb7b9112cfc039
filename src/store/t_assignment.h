#pragma once

#include "xbase/status.h"

#include <cstdint>
#include <functional>
#include <string>

namespace corvala {

// Kinds of product a user is assigned to.
enum ProductType : std::int32_t { ProductTest = 257, ProductCourse = 258 };

// Which products each user is assigned to, with the latest session, the post-test scores and
// the movie progress marks. The field getters and setters work on the current assignment: the
// one the last GoToAssignment, GoToRecord or listing made current. Kept in the Assign table of
// the data folder (AssignmentsTable) or, for many seats at once, on a database server.
class TAssignment {
public:
    virtual ~TAssignment() = default;

    // Why the store cannot be used (damaged, unreachable, or not to be created); success when it can.
    virtual const xbase::Status& failure() const = 0;

    // Makes current the user's first assignment whose product ID matches (trailing blanks aside).
    virtual bool GoToAssignment(std::int32_t UserID, const std::string& ProdID) = 0;
    virtual bool GoToRecord(std::int32_t AssignmentID) = 0;
    // True when the user has any assignment.
    virtual bool Exists(std::int32_t UserID) = 0;
    // Adds an assignment with no post-test yet (scores -1) and today's date; its ID, or why
    // nothing was stored.
    virtual xbase::Result<std::int32_t> AddAssignment(std::int32_t UserID, std::int32_t ProdType,
                                                      std::int32_t LastActive, const std::string& ProdID) = 0;
    // One more than the highest assignment ID; 1 when there is none.
    virtual std::int32_t GetNextId() = 0;

    virtual std::int32_t GetAssignmentId() = 0;
    virtual std::int32_t GetUserId() = 0;
    virtual std::int32_t GetProdType() = 0;
    virtual std::int32_t GetLastActive() = 0;
    virtual std::int32_t GetLastPost() = 0;
    virtual std::int32_t GetBestPost() = 0;
    // The product ID padded with blanks to the width of its field.
    virtual std::string GetProdId() = 0;
    // The date in the user's short date format; a blank date counts as 1 January 1990.
    virtual std::string GetDate() = 0;
    // Each stores the value in the current assignment; a failure when none is current or the
    // value does not fit the field.
    virtual xbase::Status SetLastActive(std::int32_t Value) = 0;
    virtual xbase::Status SetLastPost(std::int32_t Value) = 0;
    virtual xbase::Status SetBestPost(std::int32_t Value) = 0;
    // Stores a finished post-test's percentage as the latest and, when higher, as the best, in
    // one change: two seats of one student finishing at once never lower the best.
    virtual xbase::Status RecordPostTest(std::int32_t Percentage) = 0;

    // The movie progress marks: bytes of any value, at most 255 (more are refused).
    virtual xbase::Result<std::string> GetBookmarks() = 0;
    virtual xbase::Status SetBookmarks(const std::string& Marks) = 0;

    // OnAssignmentListStart, OnAssignment for each of the user's assignments of the type, OnAssignmentListEnd.
    virtual void ListAssignmentsByTypes(std::int32_t UserID, std::int32_t ProdType) = 0;
    // OnProductListStart, OnProductAssignment for each assignment of the product, OnProductListEnd.
    virtual void ListAssignmentsByProduct(const std::string& ProdID) = 0;
    // Removes the user's first assignment of the product.
    virtual xbase::Status DeleteAssignment(std::int32_t UserID, const std::string& ProdID) = 0;

    std::function<void()> OnAssignmentListStart;
    std::function<void(const std::string& AssignmentID, const std::string& ProdID)> OnAssignment;
    std::function<void()> OnAssignmentListEnd;
    std::function<void()> OnProductListStart;
    std::function<void(std::int32_t AssignmentID)> OnProductAssignment;
    std::function<void()> OnProductListEnd;
};

// The progress marks as stored: a length byte, then the marks; refused beyond 255 marks.
xbase::Result<std::string> EncodeProgressMarks(const std::string& Marks);
// The marks of the stored bytes; empty for none.
std::string DecodeProgressMarks(const std::string& stored);
// The date a blank DATE counts as.
inline constexpr const char* DateOfBlank = "19900101";

// The date of YYYYMMDD text in the user's short date format ("%x" of the environment's locale).
std::string FormatShortDate(const std::string& yyyymmdd);

}  // namespace corvala
