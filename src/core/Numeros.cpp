/*
 * Parses and checks Brazilian-format numbers by rewriting the text into the C form that
 * std::from_chars reads, dropping the group stops and "+" and turning the comma into a point.
 * LeNumero reads finished text and the converters wrap it in exceptions. ValidaDigitacao judges
 * partial text as it is typed, including whether its value fits a Currency.
 */
#include "core/Numeros.h"

#include <charconv>
#include <string>

namespace rzt {

namespace {

bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::optional<double> paraDouble(const std::string& c)
{
    double v = 0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
    // Text left over after the number, or a value out of range, gives nullopt.
    if (r.ec != std::errc() || r.ptr != c.data() + c.size()) return std::nullopt;
    return v;
}

} // namespace

bool TextoVazio(QStringView texto)
{
    return texto.trimmed().isEmpty();
}

std::optional<double> LeNumero(QStringView texto)
{
    const QStringView t = texto.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    std::string c;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-')) c += '-';
        ++i;
    }
    // Integer part, with thousands points only where they belong.
    int digitosInteiros = 0;
    int noGrupo = 0;
    bool agrupado = false;
    for (; i < n; ++i) {
        if (ehDigito(t[i])) {
            c += char(t[i].unicode());
            ++digitosInteiros;
            ++noGrupo;
        } else if (t[i] == QLatin1Char('.')) {
            // The first group takes one to three digits and every later group exactly three.
            // "1234.5" and "1.23.456" fail here, and "1.23" fails at the check after the loop.
            if (noGrupo == 0 || noGrupo > 3 || (agrupado && noGrupo != 3)) return std::nullopt;
            agrupado = true;
            noGrupo = 0;
        } else {
            break;
        }
    }
    if (agrupado && noGrupo != 3) return std::nullopt;
    int digitosFracao = 0;
    if (i < n && t[i] == QLatin1Char(',')) {
        // ",5" becomes "0.5".
        if (digitosInteiros == 0) c += '0';
        c += '.';
        for (++i; i < n && ehDigito(t[i]); ++i, ++digitosFracao)
            c += char(t[i].unicode());
    }
    // A sign or a comma alone holds no digits and is not a number.
    if (digitosInteiros + digitosFracao == 0) return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        c += 'e';
        ++i;
        if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) c += char(t[i++].unicode());
        int digitosExpoente = 0;
        for (; i < n && ehDigito(t[i]); ++i, ++digitosExpoente)
            c += char(t[i].unicode());
        if (digitosExpoente == 0) return std::nullopt;
    }
    // Anything after the number, such as "12a" or a second comma, rejects the text; e.g.
    // "1.234.567,5" reaches this point as "1234567.5".
    if (i != n) return std::nullopt;
    return paraDouble(c);
}

std::optional<Currency> LeMoeda(QStringView texto)
{
    const auto v = LeNumero(texto);
    // The range is checked on the double before the conversion.
    if (!v || !Currency::cabe(*v)) return std::nullopt;
    return Currency::fromDouble(*v);
}

ErroConversao::ErroConversao(QString texto)
    : ErroNumero(QStringLiteral("'%1' não é um valor numérico válido").arg(texto)), m_texto(std::move(texto))
{
}

double ConverteNumero(QStringView texto)
{
    const auto v = LeNumero(texto);
    if (!v) throw ErroConversao(texto.toString());
    return *v;
}

Currency ConverteMoeda(QStringView texto)
{
    return Currency::fromDouble(ConverteNumero(texto));
}

EstadoDigitacao ValidaDigitacao(QStringView t, const RegraNumero& regra)
{
    const qsizetype n = t.size();
    if (n == 0) return EstadoDigitacao::Valido;
    qsizetype i = 0;
    // The digits of the number once its last group is complete, C style.
    std::string c;
    if (t[0] == QLatin1Char('-')) {
        c += '-';
        ++i;
    }
    int digitosInteiros = 0;
    int noGrupo = 0;
    bool agrupado = false;
    for (; i < n && t[i] != QLatin1Char(','); ++i) {
        if (ehDigito(t[i])) {
            // After a stop a fourth digit in the group can never be right, so "1.2345" is invalid.
            if (agrupado && noGrupo == 3) return EstadoDigitacao::Invalido;
            c += char(t[i].unicode());
            ++digitosInteiros;
            ++noGrupo;
        } else if (t[i] == QLatin1Char('.')) {
            // A stop closes a group of one to three digits (exactly three
            // after the first stop).
            if (noGrupo == 0 || noGrupo > 3 || (agrupado && noGrupo != 3)) return EstadoDigitacao::Invalido;
            agrupado = true;
            noGrupo = 0;
        } else {
            return EstadoDigitacao::Invalido;
        }
    }
    bool incompleto = digitosInteiros == 0;
    if (agrupado && noGrupo != 3) {
        if (i < n) return EstadoDigitacao::Invalido; // "1.23,5"
        incompleto = true;
        // An unfinished last group is padded with zeros so the range check sees the value it will
        // have: "1.23" is checked as 1230.
        c.append(std::size_t(3 - noGrupo), '0');
    }
    if (i < n) {
        if (regra.inteiro) return EstadoDigitacao::Invalido;
        if (digitosInteiros == 0) c += '0';
        c += '.';
        int casas = 0;
        for (++i; i < n; ++i, ++casas) {
            if (!ehDigito(t[i])) return EstadoDigitacao::Invalido;
            c += char(t[i].unicode());
        }
        if (regra.casas >= 0 && casas > regra.casas) return EstadoDigitacao::Invalido;
        // From here only the digit counts decide, so "1," is valid and "-," incomplete.
        incompleto = digitosInteiros + casas == 0;
    }
    // A lone "-" holds no digit yet and stays incomplete.
    if (c.find_first_of("0123456789") == std::string::npos) return EstadoDigitacao::Incompleto;
    // "1," arrives as "1."; the added zero makes the text end in a digit before parsing.
    if (c.back() == '.') c += '0';
    const auto v = paraDouble(c);
    // A value too large for a Currency counts as invalid, not incomplete.
    if (!v || !Currency::cabe(*v)) return EstadoDigitacao::Invalido;
    return incompleto ? EstadoDigitacao::Incompleto : EstadoDigitacao::Valido;
}

} // namespace rzt
