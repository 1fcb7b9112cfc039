#pragma once

#include "pg_database.h"
#include "store/t_assignment.h"

#include <memory>
#include <optional>
#include <string>

namespace corvala {

// The assignments on the database server, shared by every seat. The current assignment is the
// row last read, kept here; its setters store one column each.
class PgAssignments final : public TAssignment {
public:
    explicit PgAssignments(std::shared_ptr<PgDatabase> database) : database_(std::move(database)) {}

    const xbase::Status& failure() const override { return failure_; }
    bool GoToAssignment(std::int32_t UserID, const std::string& ProdID) override;
    bool GoToRecord(std::int32_t AssignmentID) override;
    bool Exists(std::int32_t UserID) override;
    xbase::Result<std::int32_t> AddAssignment(std::int32_t UserID, std::int32_t ProdType, std::int32_t LastActive,
                                              const std::string& ProdID) override;
    std::int32_t GetNextId() override;
    std::int32_t GetAssignmentId() override;
    std::int32_t GetUserId() override;
    std::int32_t GetProdType() override;
    std::int32_t GetLastActive() override;
    std::int32_t GetLastPost() override;
    std::int32_t GetBestPost() override;
    std::string GetProdId() override;
    std::string GetDate() override;
    xbase::Status SetLastActive(std::int32_t Value) override;
    xbase::Status SetLastPost(std::int32_t Value) override;
    xbase::Status SetBestPost(std::int32_t Value) override;
    xbase::Status RecordPostTest(std::int32_t Percentage) override;
    xbase::Result<std::string> GetBookmarks() override;
    xbase::Status SetBookmarks(const std::string& Marks) override;
    void ListAssignmentsByTypes(std::int32_t UserID, std::int32_t ProdType) override;
    void ListAssignmentsByProduct(const std::string& ProdID) override;
    xbase::Status DeleteAssignment(std::int32_t UserID, const std::string& ProdID) override;

private:
    struct Row {
        std::int32_t id = 0;
        std::int32_t userId = 0;
        std::string prodId;
        std::int32_t prodType = 0;
        std::int32_t lastActive = 0;
        std::int32_t lastPost = 0;
        std::int32_t bestPost = 0;
        std::string exceptions;
        std::string date;  // YYYYMMDD, empty when blank
    };

    // Makes the first row the statement gives current; false, and none current, when it gives none.
    bool goTo(std::string_view sql, std::initializer_list<PgParam> params);
    // Stores the value in the column of the current assignment and reads the row back.
    xbase::Status setColumn(std::string_view column, const PgParam& value, std::string_view field,
                            const std::string& fieldText);
    // Runs the update of the current assignment, which names its ID as $1 and the value as $2,
    // and reads the row back; r4eof when the row is gone.
    xbase::Status updateCurrent(std::string_view sql, const PgParam& value);
    std::int32_t current(std::int32_t Row::*member) const { return current_ ? (*current_).*member : 0; }

    std::shared_ptr<PgDatabase> database_;
    xbase::Status failure_;
    std::optional<Row> current_;
};

}  // namespace corvala
