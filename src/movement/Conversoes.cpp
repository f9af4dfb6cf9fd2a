/*
 * Formats doubles and Currency values as pt_BR texts. A double is turned into a Decimal first:
 * decimalDe takes the shortest scientific text from std::to_chars, arredonda cuts it to a digit
 * count with halves rounded away from zero, and escreveFixo or TextoGeral writes it with a decimal
 * comma. Currency texts are built from the raw integer instead, with no floating-point step.
 * Non-finite doubles come out as NAN, INF or -INF.
 */
#include "movement/Conversoes.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rzt {

namespace {

// A decimal number 0.d1d2d3... x 10^ponto; `digitos` has no leading or
// trailing zeros and is empty for zero.
struct Decimal
{
    bool negativo = false;
    std::string digitos;
    int ponto = 0;

    bool zero() const { return digitos.empty(); }
};

void tiraZerosAFinal(Decimal& d)
{
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
}

// The shortest decimal text that reads back as the same double.
Decimal decimalDe(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string s(buf, r.ptr);
    Decimal d;
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negativo = true;
        ++i;
    }
    const std::size_t e = s.find('e');
    for (; i < e; ++i)
        if (s[i] != '.') d.digitos += s[i];
    // to_chars writes one digit before the point, so the exponent plus one is the point position:
    // 1264.77 gives "1.26477e+03", digits 126477 and ponto 4.
    d.ponto = std::atoi(s.c_str() + e + 1) + 1;
    tiraZerosAFinal(d); // zero itself comes out as "0" and ends empty
    return d;
}

// Keeps the first `manter` digits, rounding half away from zero.
void arredonda(Decimal& d, int manter)
{
    if (manter >= int(d.digitos.size())) return;
    // manter counts digits from the first significant one. A negative count means the value lies
    // below half of the last kept place, so it becomes zero.
    if (manter < 0) {
        d.digitos.clear();
        return;
    }
    const bool sobe = d.digitos[std::size_t(manter)] >= '5';
    d.digitos.resize(std::size_t(manter));
    if (sobe) {
        int i = manter - 1;
        while (i >= 0 && d.digitos[std::size_t(i)] == '9')
            d.digitos[std::size_t(i--)] = '0';
        // A carry through all nines adds a leading 1: 9.995 kept to 3 digits becomes 1000 with
        // ponto 2, trimmed to 1, which is 10.
        if (i < 0) {
            d.digitos = '1' + d.digitos;
            ++d.ponto;
        } else {
            ++d.digitos[std::size_t(i)];
        }
    }
    tiraZerosAFinal(d);
}

char digito(const Decimal& d, int posicao)
{
    // Positions before the first digit or past the last read as '0'. This supplies the zeros of
    // 0,01 (digits 1, ponto -1) and pads fixed decimals.
    return posicao >= 0 && posicao < int(d.digitos.size()) ? d.digitos[std::size_t(posicao)] : '0';
}

// Fixed notation with exactly `casas` decimals of an already rounded value.
QString escreveFixo(const Decimal& d, int casas)
{
    std::string s;
    // The sign is dropped when rounding left no digits, so -0.001 with two decimals is "0,00".
    if (d.negativo && !d.zero()) s += '-';
    if (d.ponto <= 0) s += '0';
    for (int i = 0; i < d.ponto; ++i)
        s += digito(d, i);
    if (casas > 0) {
        s += ',';
        for (int i = 0; i < casas; ++i)
            s += digito(d, d.ponto + i);
    }
    return QString::fromLatin1(s);
}

QString naoFinito(double v)
{
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// |raw| for every raw, the smallest included.
std::uint64_t magnitude(std::int64_t raw)
{
    // Negating in unsigned arithmetic keeps the most negative int64 from overflowing.
    return raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
}

} // namespace

QString AgrupaMilhares(const QString& inteiro)
{
    QString r;
    const qsizetype n = inteiro.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A point goes before each digit that starts a group of three counted from the right. The
        // text must be bare digits with no sign.
        if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char('.');
        r += inteiro[i];
    }
    return r;
}

QString FormataDecimais(double valor, int casas)
{
    if (!std::isfinite(valor)) return naoFinito(valor);
    Decimal d = decimalDe(valor);
    // Keeping ponto + casas digits leaves exactly casas decimals. 2.675 has digits 2675 and ponto
    // 1, so three digits are kept and the 5 rounds up to "2,68".
    arredonda(d, d.ponto + casas);
    return escreveFixo(d, casas);
}

QString FormataInteiro(double valor)
{
    return FormataDecimais(valor, 0);
}

QString FormataDuasCasas(double valor)
{
    return FormataDecimais(valor, 2);
}

QString FormataDuasCasas(Currency valor)
{
    const std::int64_t bruto = valor.raw();
    // Adding 50 before dividing by 100 rounds the magnitude to cents, halves away from zero, with
    // raw in ten-thousandths as FormataPreco's split shows: raw 126475 gives 1265 cents, which is
    // "12,65".
    const std::uint64_t centavos = (magnitude(bruto) + 50) / 100;
    QString s = QString::number(centavos / 100) + QLatin1Char(',') +
                QString::number(centavos % 100).rightJustified(2, QLatin1Char('0'));
    // A value that rounds to zero cents gets no minus sign.
    return bruto < 0 && centavos != 0 ? QLatin1Char('-') + s : s;
}

QString TextoMoeda(Currency valor)
{
    return valor.toPlainString().replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TextoGeral(double valor)
{
    if (!std::isfinite(valor)) return naoFinito(valor);
    Decimal d = decimalDe(valor);
    // Rounds to 15 significant digits. 0.1 + 0.2 has the shortest text 0.30000000000000004, which
    // keeps 300000000000000 and trims to 3, giving "0,3".
    arredonda(d, 15);
    if (d.zero()) return QStringLiteral("0");
    // A ponto above 15 means 1E15 or more. A ponto below -3 means less than 0,0001, whose ponto is
    // -3. So 1.5e-5 has ponto -4 and is written "1,5E-5".
    if (d.ponto > 15 || d.ponto < -3) {
        QString s = d.negativo ? QStringLiteral("-") : QString();
        s += QLatin1Char(d.digitos[0]);
        if (d.digitos.size() > 1) s += QLatin1Char(',') + QString::fromLatin1(d.digitos.substr(1));
        return s + QLatin1Char('E') + QString::number(d.ponto - 1);
    }
    // The decimals are the digits past the point, and whole numbers have none.
    return escreveFixo(d, std::max(0, int(d.digitos.size()) - d.ponto));
}

QString FormataPreco(Currency valor)
{
    const std::int64_t bruto = valor.raw();
    const std::uint64_t absoluto = magnitude(bruto);
    QString s = AgrupaMilhares(QString::number(absoluto / 10000)) + QLatin1Char(',') +
                QString::number(absoluto % 10000).rightJustified(4, QLatin1Char('0'));
    return bruto < 0 ? QLatin1Char('-') + s : s;
}

} // namespace rzt
