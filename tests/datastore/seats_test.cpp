// Many seats on one database server: what each sees of the others, and what a lost server does.
#include "datastore/data_store.h"
#include "datastore/pg_database.h"
#include "scratch_database.h"
#include "status_checks.h"
#include "store_folder.h"
#include "xbase/xbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::Ok;
using corvala::testing::ScratchDatabase;
using corvala::testing::StoreFolder;

// One seat: its own engine context, folder and connection to the shared database.
struct Seat {
    // A failed Open is recorded as a test failure but leaves store empty, so a test can check
    // store before using it.
    explicit Seat(const std::string& connection)
    {
        auto opened = DataStore::Open(folder.context, {connection, folder.dir(), folder.folder.path() / "NSTInf.ini"});
        EXPECT_TRUE(Ok(opened));
        if (opened)
            store.emplace(std::move(*opened));
    }
    // Declared before store, so the store is closed before its folder goes away.
    StoreFolder folder;
    std::optional<DataStore> store;
};

// Every student shares the password "pw", which Authenticate checks below.
UserInfoStruct Student(const std::string& name)
{
    UserInfoStruct user;
    user.USERNAME = name;
    user.PASSWORD = "pw";
    user.LASTNAME = "Seat";
    return user;
}

class SeatsOnOneServer : public ::testing::Test {
protected:
    // An empty connection means the scratch database could not be made; the fatal assert keeps the
    // test body from running.
    void SetUp() override { ASSERT_FALSE(database_.connection().empty()) << database_.error(); }

    // How many rows the query counts.
    long count(const std::string& sql)
    {
        // The count comes through a seat of its own, apart from those the test made; -1 marks a
        // failed query or no rows, which no count can equal.
        Seat seat(database_.connection());
        auto rows = seat.store->server()->run(sql);
        return rows && !rows->empty() ? static_cast<long>(rows->integer(0, 0)) : -1;
    }

    ScratchDatabase database_;
};

TEST_F(SeatsOnOneServer, ASeatSeesAtOnceWhatAnotherStoredAndANameIsTakenOnlyOnce)
{
    Seat first(database_.connection());
    Seat second(database_.connection());
    ASSERT_TRUE(first.store && second.store);
    UserInfoStruct ann = Student("ann");
    const std::int32_t id = first.store->users().AddUser(ann).valueOr(-1);
    ASSERT_GT(id, 0);
    // A second seat on the same server finds at once the user and the bookmarks the first stored,
    // without reopening.
    EXPECT_EQ(second.store->users().Authenticate("ann", "pw"), id);
    ASSERT_TRUE(Ok(second.store->bookmarks().Write(id, "1", {true, false})));
    std::string problem;
    EXPECT_EQ(first.store->bookmarks().Read(id, "1", &problem), (BookmarkInfo{true, false}));

    // Eight seats register the same name at once and eight others a name each: one of the first
    // gets it, the others are told it is taken; every other seat gets an ID of its own.
    constexpr int SeatCount = 8;
    // Atomic counters, because eight threads add to them at the same time.
    std::atomic<int> registered{0};
    std::atomic<int> refused{0};
    // Each thread writes only its own element, so the vector needs no lock.
    std::vector<std::int32_t> ownIds(SeatCount, 0);
    std::vector<std::thread> seats;
    for (int i = 0; i < SeatCount; ++i) {
        seats.emplace_back([&, i] {
            // Each thread opens its own seat, so the race for the same name is between separate
            // connections.
            Seat seat(database_.connection());
            UserInfoStruct same = Student("bea");
            const auto added = seat.store->users().AddUser(same);
            if (added)
                ++registered;
            else if (added.status().code() == xbase::e4duplicate)
                ++refused;
            UserInfoStruct own = Student("seat" + std::to_string(i));
            ownIds[static_cast<std::size_t>(i)] = seat.store->users().AddUser(own).valueOr(-1);
        });
    }
    for (std::thread& seat : seats)
        seat.join();
    // Exactly one add of the shared name succeeds, and each of the other seven fails with
    // e4duplicate.
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(refused, SeatCount - 1);
    // The eight names of their own get eight distinct positive IDs.
    EXPECT_EQ(std::set<std::int32_t>(ownIds.begin(), ownIds.end()).size(), static_cast<std::size_t>(SeatCount));
    EXPECT_GT(*std::min_element(ownIds.begin(), ownIds.end()), 0);
    // One row for the first user, one for the shared name and one for each seat's own name: 10
    // rows.
    EXPECT_EQ(count("SELECT count(*) FROM corvala.users"), 2 + SeatCount);
}

TEST_F(SeatsOnOneServer, ALostConnectionIsMadeAgainAndTheChangeIsStoredOnce)
{
    Seat seat(database_.connection());
    ASSERT_TRUE(seat.store);
    UserInfoStruct ann = Student("ann");
    ASSERT_TRUE(Ok(seat.store->users().AddUser(ann)));
    // Ends every other connection to this database, the seat's own among them, while the seat
    // still thinks it is connected.
    ASSERT_EQ(database_.run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                            "WHERE datname = current_database() AND pid <> pg_backend_pid()"),
              "");
    TAssignment& assignments = seat.store->assignments();
    // This add has to connect again first; a count of one shows the row was stored once and not
    // twice.
    const auto added = assignments.AddAssignment(ann.ID, 258, 0, "1");
    ASSERT_TRUE(Ok(added));
    EXPECT_EQ(count("SELECT count(*) FROM corvala.assignments"), 1);
    EXPECT_EQ(seat.store->users().Authenticate("ann", "pw"), ann.ID);
}

TEST_F(SeatsOnOneServer, AServerLostForLongerThanTheWaitIsToldOnceAndTheNextChangeGoesThrough)
{
    Seat seat(database_.connection());
    ASSERT_TRUE(seat.store);
    PgDatabase& server = *seat.store->server();
    // A short wait keeps the test quick while still letting the server stay lost for longer than
    // the wait.
    server.setReconnectWait(std::chrono::milliseconds(300));
    std::vector<std::string> told;
    server.OnServerLost = [&](const std::string& message) { told.push_back(message); };
    std::vector<bool> waits;
    server.OnWaitingForServer = [&](bool waiting) { waits.push_back(waiting); };

    // The database refuses new connections and every open one is ended: the server is lost.
    ASSERT_EQ(database_.runOnServer("ALTER DATABASE " + database_.name() + " ALLOW_CONNECTIONS false"), "");
    ASSERT_EQ(database_.runOnServer("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                                    database_.name() + "'"),
              "");
    UserInfoStruct ann = Student("ann");
    const auto lost = seat.store->users().AddUser(ann);
    // The add fails with e4server, a message naming the server, and a waiting signal that went on
    // and then off.
    EXPECT_EQ(lost.status().code(), e4server);
    EXPECT_NE(lost.status().message().find(server.serverName()), std::string::npos);
    EXPECT_EQ(waits, (std::vector{true, false}));
    // The next change fails as well, yet OnServerLost is called only once.
    EXPECT_FALSE(seat.store->users().SetStatus(1, StatusSignedIn, 0).ok());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("cannot be reached"), std::string::npos);

    ASSERT_EQ(database_.runOnServer("ALTER DATABASE " + database_.name() + " ALLOW_CONNECTIONS true"), "");
    // With connections allowed again, the next add goes through, and the count shows it was stored
    // once.
    EXPECT_TRUE(Ok(seat.store->users().AddUser(ann)));
    EXPECT_EQ(count("SELECT count(*) FROM corvala.users"), 1);
}

// Each setting makes Open fail with e4server and a message telling what to change.
TEST(DataServerSetting, AServerThatCannotBeUsedIsRefusedWithWhatToDo)
{
    StoreFolder folder;
    const struct {
        const char* setting;
        const char* told;
    } cases[] = {
        {"host=/nonexistent/socket port=5999 dbname=corvala", "/nonexistent/socket:5999, database corvala"},
        {"host=/nonexistent/socket dbname=corvala password=secret", "never in the installation's settings"},
        {"postgresql://[broken", "cannot be read"},
    };
    for (const auto& c : cases) {
        // One folder serves all cases, since no Open succeeds and leaves a store behind.
        const auto opened = DataStore::Open(folder.context, {c.setting, folder.dir(), folder.folder.path() / "b.ini"});
        ASSERT_FALSE(opened.ok()) << c.setting;
        EXPECT_EQ(opened.status().code(), e4server);
        EXPECT_NE(opened.status().message().find(c.told), std::string::npos) << opened.status().message();
    }
}

}  // namespace
}  // namespace corvala
