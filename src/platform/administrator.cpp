/*
 * Decides administrator rights from the process's effective user and groups, matched against
 * whichever of the sudo, wheel and admin groups exist.
 */
#include "administrator.h"

#include <array>
#include <grp.h>
#include <unistd.h>
#include <vector>

namespace corvala {

bool IsAdministrator()
{
    if (::geteuid() == 0)
        return true;
    // With size 0, getgroups only returns the count.
    const int count = ::getgroups(0, nullptr);
    if (count < 0)
        return false;
    // The supplementary list may leave out the effective group, so that group goes in slot 0 and
    // the list is read in after it.
    std::vector<gid_t> groups(static_cast<std::size_t>(count) + 1);
    groups[0] = ::getegid();
    if (::getgroups(count, groups.data() + 1) < 0)
        return false;
    for (const char* name : std::array{"sudo", "wheel", "admin"}) {
        const group* entry = ::getgrnam(name);
        if (!entry)
            continue;
        for (const gid_t id : groups)
            if (id == entry->gr_gid)
                return true;
    }
    return false;
}

}  // namespace corvala
