#pragma once

// Today's date and the time of day come from here, so that tests can fix them.

#include <QDate>
#include <QDateTime>

namespace rzt {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

const Clock& clock();
// Installs a clock (not owned); nullptr restores the system clock.
void setClock(const Clock* clock);

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    explicit FixedClock(QDate day) : m_at(day, QTime(12, 0)) {}
    QDateTime now() const override { return m_at; }
    void set(QDateTime at) { m_at = std::move(at); }

private:
    QDateTime m_at;
};

class ScopedClock
{
public:
    explicit ScopedClock(const Clock* c) : m_previous(&clock()) { setClock(c); }
    ~ScopedClock() { setClock(m_previous); }

private:
    const Clock* m_previous;
};

} // namespace rzt
