#pragma once

#include "engine_context.h"
#include "store_table.h"
#include "t_user.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace corvala {

// The users in the Users table of the data folder.
class UsersTable final : public TUser {
public:
    explicit UsersTable(EngineContext& context, const std::string& databaseDir);

    // Why the table cannot be used (damaged, or not to be created); success when it can.
    const xbase::Status& failure() const override { return table_.failure(); }
    bool Empty() override;
    std::int32_t Authenticate(const std::string& UserName, const std::string& Password) override;
    xbase::Status CheckUser(const UserInfoStruct& Info) override;
    // The next ID is the highest plus 1, so the ID of the last user deleted is given again.
    xbase::Result<std::int32_t> AddUser(UserInfoStruct& Info) override;
    // An absent ID gives the seek result as the failure's code.
    xbase::Status UpdateUser(const UserInfoStruct& Info) override;
    xbase::Status GetUser(UserInfoStruct& Info) override;
    std::int32_t GetNextId() override;
    int UserNameWidth() const override;
    bool UserExists(const std::string& UserName) override;
    bool UserExistsByID(std::int32_t UserID) override;
    std::int32_t UserbyName(const std::string& UserName) override;
    xbase::Status SetStatus(std::int32_t UserID, std::int32_t Status, std::int32_t SessionID) override;
    xbase::Status SetLastIp(std::int32_t UserID, const std::string& Address) override;
    void GetLastIp(std::int32_t UserID, std::string& Address) override;
    void ListUsers(int Order) override;
    void ListUsersFiltered(int Order, char Letter) override;
    xbase::Status DeleteUser(std::int32_t UserID) override;

private:
    bool seekId(std::int32_t UserID);
    // The user with the ID made current; the failure carries the seek result otherwise.
    xbase::Status findId(std::int32_t UserID);
    // Each field of the user's personal data with the text Info gives it (memo fields included).
    std::vector<std::pair<xbase::Field4*, std::string>> personalData(const UserInfoStruct& Info) const;
    xbase::Status writePersonalData(const UserInfoStruct& Info);
    void listUsers(int Order, const std::function<bool()>& include);

    StoreTable table_;
    xbase::Field4* id_ = nullptr;
    xbase::Field4* userName_ = nullptr;
    xbase::Field4* firstName_ = nullptr;
    xbase::Field4* lastName_ = nullptr;
    xbase::Field4* password_ = nullptr;
    xbase::Field4* ssn_ = nullptr;
    xbase::Field4* company_ = nullptr;
    xbase::Field4* date_ = nullptr;
    std::array<xbase::Field4*, 9> contact_{};  // EMAIL to COUNTRY
    xbase::Field4* rights_ = nullptr;
    xbase::Field4* empId_ = nullptr;
    xbase::Field4* status_ = nullptr;
    xbase::Field4* cursesId_ = nullptr;
    xbase::Field4* lastIp_ = nullptr;
    xbase::Tag4* idTag_ = nullptr;
    xbase::Tag4* empIdTag_ = nullptr;
    xbase::Tag4* userNameTag_ = nullptr;
    xbase::Tag4* statusTag_ = nullptr;
};

}  // namespace corvala
