#pragma once

#include "course/course_installation.h"

#include "datastore/data_store.h"
#include "platform/installation_lock.h"
#include "platform/table_locks.h"
#include "store/engine_context.h"
#include "store/t_courses.h"

#include <memory>
#include <optional>
#include <string>

namespace corvala::tool {

// The users and assignments of an installation, opened to enrol students: from the tables of
// its data folder or from its data server, with its course catalogue. It writes as one more
// writer of the installation: over the tables only while no player runs on them (it holds the
// installation lock for its life), beside the running seats when the server keeps the data.
class EnrolmentStore {
public:
    // The store, or why it cannot be used: the installation is in use, its server cannot be
    // reached, or a table it needs is damaged.
    static xbase::Result<std::unique_ptr<EnrolmentStore>> open(const course::CourseInstallation& installation);

    EnrolmentStore(const EnrolmentStore&) = delete;
    EnrolmentStore& operator=(const EnrolmentStore&) = delete;

    TUser& users() { return store_->users(); }
    TAssignment& assignments() { return store_->assignments(); }
    TCourses& courses() { return *courses_; }

private:
    EnrolmentStore(const course::CourseInstallation& installation);

    InstallationLock lock_;
    // Each batch of writes holds the folder's tables.lock, so that readers see whole writes.
    TableWriteLocks writeLocks_;
    EngineContext engine_;
    std::optional<DataStore> store_;
    std::optional<TCourses> courses_;
};

}  // namespace corvala::tool
