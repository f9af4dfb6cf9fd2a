/*
 * Holds the one hook in a function-local static; fails() asks it, and injected failures report
 * ENOSPC.
 */
#include "maintenance/archive/FaultPoints.h"

#include <cerrno>

namespace rzt::faults {

namespace {
Hook& hook()
{
    static Hook h;
    return h;
}
} // namespace

void setHook(Hook h)
{
    hook() = std::move(h);
}

bool active()
{
    return bool(hook());
}

bool fails(std::string_view point)
{
    const Hook& h = hook();
    return h && h(point);
}

int injectedErrno()
{
    return ENOSPC;
}

} // namespace rzt::faults
