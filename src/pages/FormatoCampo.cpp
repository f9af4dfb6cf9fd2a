/*
 * Formats field values for printed pages: numbers through a digit-pattern mask, dates through a
 * Brazilian Portuguese locale, and any QVariant by its type. analisa splits a mask into prefix,
 * pattern and suffix and counts its places. FormataNumero asks FormataDecimais for every decimal
 * place at once, then trims optional zeros, pads the integer part and groups thousands.
 */
#include "pages/FormatoCampo.h"

#include "movement/Conversoes.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace rzt {

namespace {

// The pattern is the first run of these characters. A literal that contains one of them ends the
// prefix there, and everything after the run goes to the suffix.
bool ehPadrao(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// The parts of a number format.
struct Mascara
{
    QStringView prefixo, sufixo;
    int minimoInteiros = 0; // "0"s before the decimal point
    int casasFixas = 0;     // "0"s after it
    int casasOpcionais = 0; // "#"s after it
    bool milhares = false;
};

// Example: "R$ ###,###,###,###0.0000" gives prefix "R$ ", an empty suffix, minimoInteiros 1 (a '#'
// before the point counts nothing), milhares true and casasFixas 4.
Mascara analisa(QStringView m)
{
    Mascara r;
    qsizetype inicio = 0;
    while (inicio < m.size() && !ehPadrao(m[inicio]))
        ++inicio;
    qsizetype fim = inicio;
    while (fim < m.size() && ehPadrao(m[fim]))
        ++fim;
    r.prefixo = m.left(inicio);
    r.sufixo = m.mid(fim);
    bool decimais = false;
    for (QChar c : m.mid(inicio, fim - inicio)) {
        if (c == QLatin1Char('.')) {
            decimais = true;
        } else if (c == QLatin1Char(',')) {
            r.milhares = true;
        } else if (decimais) {
            ++(c == QLatin1Char('0') ? r.casasFixas : r.casasOpcionais);
        } else if (c == QLatin1Char('0')) {
            ++r.minimoInteiros;
        }
    }
    return r;
}

} // namespace

QString FormataNumero(double valor, QStringView mascara)
{
    if (!std::isfinite(valor)) return FormataDecimais(valor, 0);
    const Mascara m = analisa(mascara);
    // Rounds once to the full number of places, so that trimming the optional ones afterwards
    // never changes a rounding. The splitting below expects a decimal comma and a leading '-'.
    QString numero = FormataDecimais(valor, m.casasFixas + m.casasOpcionais);
    const bool negativo = numero.startsWith(QLatin1Char('-'));
    if (negativo) numero.remove(0, 1);
    const qsizetype virgula = numero.indexOf(QLatin1Char(','));
    QString inteiro = virgula < 0 ? numero : numero.left(virgula);
    QString fracao = virgula < 0 ? QString() : numero.mid(virgula + 1);
    // Trims only trailing zeros, and only down to the fixed places. With one fixed and two
    // optional places, a fraction "500" becomes "5".
    while (fracao.size() > m.casasFixas && fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    // A pattern with no '0' before the point drops a lone zero: ".00" turns 0.5 into ",50".
    if (inteiro == QLatin1String("0") && m.minimoInteiros == 0) inteiro.clear();
    if (inteiro.size() < m.minimoInteiros)
        inteiro = inteiro.rightJustified(m.minimoInteiros, QLatin1Char('0'));
    QString r = m.milhares ? AgrupaMilhares(inteiro) : inteiro;
    if (!fracao.isEmpty()) r += QLatin1Char(',') + fracao;
    r = m.prefixo.toString() + r + m.sufixo.toString();
    return negativo ? QLatin1Char('-') + r : r;
}

QString FormataData(const QDate& data, const QString& mascara)
{
    if (!data.isValid()) return QString();
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(data, mascara);
}

QString FormataCampo(std::optional<double> valor, const FormatoCampo& f)
{
    // -0.0 also compares equal to zero here, so it is blanked as well.
    if (!valor || (f.brancoSeZero && *valor == 0)) return QString();
    return f.mascara.isEmpty() ? TextoGeral(*valor) : FormataNumero(*valor, f.mascara);
}

QString FormataCampo(const QVariant& valor, const FormatoCampo& f)
{
    if (valor.isNull()) return QString();
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // A date-time loses its time of day.
        return FormataData(valor.toDate(), f.mascara.isEmpty() ? formato::kData : f.mascara);
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Routed through the optional overload so that blank when zero and the general text apply
        // to integers too.
        return FormataCampo(std::optional<double>(valor.toDouble()), f);
    default:
        break;
    }
    // Any type not listed above, such as bool or short, is shown as its toString() text.
    const QString texto = valor.toString();
    if (f.brancoSeZero && LeNumero(texto) == 0.0) return QString();
    return texto;
}

} // namespace rzt
