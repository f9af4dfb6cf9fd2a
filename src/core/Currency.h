#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cmath>
#include <compare>
#include <cstdint>
#include <exception>

namespace rzt {

// A number that cannot be used: a text that is not one, or a value beyond
// what it has to fit in. The message is shown to the user as it is; `campo`
// names the column whose value failed, when the caller knows it.
class ErroNumero : public std::exception
{
public:
    explicit ErroNumero(QString mensagem) : m_mensagem(std::move(mensagem)), m_what(m_mensagem.toUtf8()) {}
    const QString& mensagem() const noexcept { return m_mensagem; }
    const char* what() const noexcept override { return m_what.constData(); }
    const QString& campo() const noexcept { return m_campo; }
    void setCampo(const QString& campo) { m_campo = campo; }

private:
    QString m_mensagem;
    QByteArray m_what;
    QString m_campo;
};

// A value a Currency cannot hold (also NaN and the infinities).
class ErroFaixaMoeda : public ErroNumero
{
public:
    ErroFaixaMoeda()
        : ErroNumero(QStringLiteral("Valor fora da faixa aceita (de -922.337.203.685.477,5808 a "
                                    "922.337.203.685.477,5807)."))
    {
    }
};

// Fixed-point money: a 64-bit count of ten-thousandths, as the Currency
// columns hold it. Conversions from floating point round to the nearest
// ten-thousandth with ties to even, computed in extended precision so that
// a double such as 2770.5 or 0.00005 lands where the decimal text says.
// Every operation checks its range: a result beyond it, or a NaN, throws
// ErroFaixaMoeda instead of wrapping round.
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
        return fromScaled(static_cast<long double>(value) * 10000.0L);
    }
    static constexpr Currency fromUnits(std::int64_t units)
    {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(units, std::int64_t{10000}, &raw)) throw ErroFaixaMoeda();
        return fromRaw(raw);
    }
    // Whether a double converts (fromDouble does not throw).
    static bool cabe(double value)
    {
        const long double scaled = std::nearbyintl(static_cast<long double>(value) * 10000.0L);
        return std::isfinite(value) && scaled >= kMenor && scaled <= kMaior;
    }

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(static_cast<long double>(m_raw) / 10000.0L); }
    long double toLongDouble() const { return static_cast<long double>(m_raw) / 10000.0L; }

    constexpr Currency operator+(Currency o) const
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r)) throw ErroFaixaMoeda();
        return fromRaw(r);
    }
    constexpr Currency operator-(Currency o) const
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r)) throw ErroFaixaMoeda();
        return fromRaw(r);
    }
    constexpr Currency operator-() const { return Currency() - *this; }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Product with a volume, rounded back to a ten-thousandth (ties to even).
    Currency operator*(double factor) const
    {
        if (!std::isfinite(factor)) throw ErroFaixaMoeda();
        return fromScaled(static_cast<long double>(m_raw) * static_cast<long double>(factor));
    }

    constexpr auto operator<=>(const Currency&) const = default;

    // "1234.5" style text with a point and no superfluous zeros.
    QString toPlainString() const;

private:
    // The int64 limits, exact in the 64-bit mantissa of long double.
    static constexpr long double kMenor = -9223372036854775808.0L;
    static constexpr long double kMaior = 9223372036854775807.0L;

    static Currency fromScaled(long double scaled)
    {
        const long double r = std::nearbyintl(scaled);
        if (!(r >= kMenor && r <= kMaior)) throw ErroFaixaMoeda(); // NaN fails both
        return fromRaw(static_cast<std::int64_t>(r));
    }

    std::int64_t m_raw = 0;
};

inline QString Currency::toPlainString() const
{
    // The magnitude as unsigned, so that the smallest value has one too.
    const std::uint64_t a =
        m_raw < 0 ? 0 - static_cast<std::uint64_t>(m_raw) : static_cast<std::uint64_t>(m_raw);
    QString s = QString::number(a / 10000);
    const std::uint64_t frac = a % 10000;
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
