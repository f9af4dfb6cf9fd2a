#pragma once

// Named points on the way of the code that writes and replaces files
// (archives, restored files, databases). A test hangs a hook on them to make
// that step fail as if the system had refused it (a full disk, an
// unreadable page), to damage a file at that moment, or to end the process
// right there, as a kill or a power cut would. Without a hook the points
// cost one test of an empty function.

#include <functional>
#include <string_view>

namespace rzt::faults {

// Gives true when the step at `point` is to fail.
using Hook = std::function<bool(std::string_view point)>;

void setHook(Hook hook);
bool active();
// True when the step at `point` must fail; the code then fails it as it
// fails a refused write or read.
bool fails(std::string_view point);

// The error number an injected failure stands for (ENOSPC).
int injectedErrno();

// Installs a hook for the lifetime of the object.
class ScopedHook
{
public:
    explicit ScopedHook(Hook hook) { setHook(std::move(hook)); }
    ~ScopedHook() { setHook({}); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;
};

} // namespace rzt::faults
