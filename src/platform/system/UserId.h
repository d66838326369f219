#pragma once
// The user the program runs as, as the folder rules ask about it. On POSIX systems the user's number, which the
// owner of every folder on the way is compared with. Windows keeps no user numbers: its files carry access lists
// instead, so there the rules ask only whether the running user may write a folder, by trying, and the value
// stands for "the running user" alone.
#include <cstdint>
#ifndef _WIN32
#include <sys/types.h>
#endif

namespace platform {

#ifdef _WIN32
using UserId = uint32_t;
#else
using UserId = uid_t;
#endif

// The user the program runs as (its real user on POSIX systems).
UserId ThisUser();

}  // namespace platform
