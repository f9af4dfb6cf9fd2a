/*
 * Supplies the clock in use: the system clock, or a clock installed with setClock until nullptr
 * restores the system one.
 */
#include "core/Clock.h"

namespace rzt {

namespace {
class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
SystemClock g_system;
const Clock* g_clock = nullptr;
} // namespace

const Clock& clock() { return g_clock ? *g_clock : g_system; }

void setClock(const Clock* c) { g_clock = c; }

} // namespace rzt
