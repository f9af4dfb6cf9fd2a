#pragma once

// Faults for the maintenance tests: a kill at a named point of the code, and
// a count of the points passed.

#include "maintenance/archive/FaultPoints.h"

#include <functional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace rzt::test {

// Runs `work` in a child process that ends itself the way kill -9 ends a
// program (no destructors, no clean-up, files as far as written) when it
// reaches the nth pass of `point`. True when the child ended there.
inline bool killedAt(std::string_view point, int nth, const std::function<void()>& work)
{
    constexpr int killed = 77;
    const std::string at(point);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int seen = 0;
        faults::setHook([&](std::string_view p) {
            if (p == at && ++seen == nth) ::_exit(killed);
            return false;
        });
        try {
            work();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == killed;
}

// A hook that fails the nth pass of `point` (and every later one).
inline faults::Hook failAt(std::string_view point, int nth)
{
    return [at = std::string(point), nth, seen = 0](std::string_view p) mutable {
        return p == at && ++seen >= nth;
    };
}

} // namespace rzt::test
