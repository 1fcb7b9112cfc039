#pragma once

#include "pg_database.h"
#include "store/t_user.h"

#include <memory>
#include <string>

namespace corvala {

// The users on the database server, shared by every seat: user names are unique by the
// server's own rule, new IDs come from its sequence.
class PgUsers final : public TUser {
public:
    explicit PgUsers(std::shared_ptr<PgDatabase> database) : database_(std::move(database)) {}

    const xbase::Status& failure() const override { return failure_; }
    bool Empty() override;
    std::int32_t Authenticate(const std::string& UserName, const std::string& Password) override;
    xbase::Status CheckUser(const UserInfoStruct& Info) override;
    xbase::Result<std::int32_t> AddUser(UserInfoStruct& Info) override;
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
    // The ID of the user with the name; 0 when there is none, or nothing when the server failed.
    std::optional<std::int32_t> idOf(const std::string& UserName);
    // An update of one user that names the ID as $1; r4eof when there is no such user.
    xbase::Status updateUser(std::int32_t UserID, std::string_view sql, std::initializer_list<PgParam> params);
    void listUsers(int Order, const std::function<bool(const std::string& lastName)>& include);

    std::shared_ptr<PgDatabase> database_;
    xbase::Status failure_;
};

}  // namespace corvala
