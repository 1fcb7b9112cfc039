#pragma once

#include "engine_context.h"
#include "store_table.h"
#include "t_assignment.h"

#include <functional>
#include <string>

namespace corvala {

// The assignments in the Assign table of the data folder; its current record is the current
// assignment.
class AssignmentsTable final : public TAssignment {
public:
    AssignmentsTable(EngineContext& context, const std::string& databaseDir);

    // Why the table cannot be used (damaged, or not to be created); success when it can.
    const xbase::Status& failure() const override { return table_.failure(); }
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
    // Goes along the PRODID tag and leaves no tag selected.
    void ListAssignmentsByProduct(const std::string& ProdID) override;
    // Marks the record deleted.
    xbase::Status DeleteAssignment(std::int32_t UserID, const std::string& ProdID) override;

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

}  // namespace corvala
