#pragma once

#include <QMetaType>
#include <QString>
#include <cmath>
#include <compare>
#include <cstdint>

namespace rzt {

// Fixed-point money: a 64-bit count of ten-thousandths, as the Currency
// columns hold it. Conversions from floating point round to the nearest
// ten-thousandth with ties to even, computed in extended precision so that
// a double such as 2770.5 or 0.00005 lands where the decimal text says.
class Currency
{
public:
    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static Currency fromDouble(double value)
    {
        long double scaled = static_cast<long double>(value) * 10000.0L;
        return fromRaw(static_cast<std::int64_t>(std::nearbyintl(scaled)));
    }
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(units * 10000); }

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(static_cast<long double>(m_raw) / 10000.0L); }
    long double toLongDouble() const { return static_cast<long double>(m_raw) / 10000.0L; }

    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    // Product with a volume, rounded back to a ten-thousandth (ties to even).
    Currency operator*(double factor) const
    {
        long double scaled = static_cast<long double>(m_raw) * static_cast<long double>(factor);
        return fromRaw(static_cast<std::int64_t>(std::nearbyintl(scaled)));
    }

    constexpr auto operator<=>(const Currency&) const = default;

    // "1234.5" style text with a point and no superfluous zeros.
    QString toPlainString() const;

private:
    std::int64_t m_raw = 0;
};

inline QString Currency::toPlainString() const
{
    std::int64_t a = m_raw < 0 ? -m_raw : m_raw;
    QString s = QString::number(a / 10000);
    std::int64_t frac = a % 10000;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return m_raw < 0 ? QLatin1Char('-') + s : s;
}

} // namespace rzt

Q_DECLARE_METATYPE(rzt::Currency)
