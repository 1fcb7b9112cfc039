/*
 * Opens the tables an enrolment writes to. The constructor takes the installation lock, shared
 * beside the running seats when a data server is named and as the one writer otherwise, and sets
 * up the engine. open then checks that lock, opens the data store and the course catalogue, and
 * checks the users, assignments and courses tables in that order, giving back the first failure.
 */
#include "enrolment_store.h"

#include "course/course_builder.h"

#include <initializer_list>

namespace corvala::tool {

EnrolmentStore::EnrolmentStore(const course::CourseInstallation& installation)
    : lock_(installation.dataDir.string(), installation.dataServer.empty() ? InstallationLock::Holder::OneWriter
                                                                           : InstallationLock::Holder::SharingSeat)
{
    // Every table write of the engine holds the table lock through writeLocks_; the guard keeps
    // this pointer, which is why the store is handed out in a unique_ptr and cannot be copied.
    engine_.code.writeGuard = [this](const std::filesystem::path& table) { return writeLocks_.holdFor(table); };
    engine_.code.errOff(true);
    engine_.code.errOpen(false);
    engine_.code.safety(false);
}

xbase::Result<std::unique_ptr<EnrolmentStore>> EnrolmentStore::open(const course::CourseInstallation& installation)
{
    // Built with new because the constructor is private and std::make_unique cannot call it.
    std::unique_ptr<EnrolmentStore> opened(new EnrolmentStore(installation));
    if (const std::string problem = course::InstallationLockProblem(opened->lock_, installation.root);
        !problem.empty())
        return xbase::Status(xbase::e4open, problem);
    const std::string folder = course::FolderText(installation.dataDir);
    auto store = DataStore::Open(opened->engine_, {installation.dataServer, folder, installation.root / "NSTInf.ini"});
    if (!store)
        return store.status();
    opened->store_.emplace(std::move(*store));
    opened->courses_.emplace(opened->engine_, folder);
    // The first failing table's status is returned; the partly opened store, and with it its lock,
    // is destroyed when opened goes out of scope.
    for (const xbase::Status* failure :
         {&opened->users().failure(), &opened->assignments().failure(), &opened->courses().failure()})
        if (!failure->ok())
            return *failure;
    return opened;
}

}  // namespace corvala::tool
