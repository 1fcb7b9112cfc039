#pragma once

namespace corvala {

// May this user add users and set up the installation: the effective user is root, or belongs
// to one of the groups that administer the machine (sudo, wheel, admin).
bool IsAdministrator();

}  // namespace corvala
