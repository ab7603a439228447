#pragma once

#include <sys/types.h>
#include <unistd.h>

// The user that root gives its rights up to: nobody.
constexpr uid_t OrdinaryUserId = 65534;
constexpr gid_t OrdinaryGroupId = 65534;

// Permissions bind an ordinary user only: root gives its rights up while the
// check runs (its effective capabilities go with its user id), and takes
// them back after it to tidy up. Answers the check's answer, 255 when the
// rights could not be given up or taken back.
template <typename Check> int asOrdinaryUser(Check check)
{
    if (::geteuid() != 0)
        return check();
    if (::setresgid(OrdinaryGroupId, OrdinaryGroupId, 0) != 0 || ::setresuid(OrdinaryUserId, OrdinaryUserId, 0) != 0)
        return 255;
    const int answer = check();
    return ::setresuid(0, 0, 0) == 0 && ::setresgid(0, 0, 0) == 0 ? answer : 255;
}
