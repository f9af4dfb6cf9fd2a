#pragma once

namespace rzt {

// Thrown when the program must end at once without a further message
// (no database after the location window, a failed halting upgrade step).
// Not a std::exception on purpose: handlers of ordinary errors let it pass.
struct ProgramExit
{
    int code = 1;
};

} // namespace rzt
