/*
 * Formats numbers and dates for printing. comMilhares inserts thousands points into a
 * decimal-comma string, and comSimbolo prefixes the currency symbol with any minus sign kept
 * first. The public functions chain these over the formatting helpers from Conversoes.
 */
#include "printing/Formatos.h"

#include "movement/Conversoes.h"

#include <QLocale>

namespace rzt {

namespace {

// "-1234567,89" -> "-1.234.567,89"
QString comMilhares(const QString& numero)
{
    const bool negativo = numero.startsWith(QLatin1Char('-'));
    const QString semSinal = negativo ? numero.mid(1) : numero;
    const qsizetype virgula = semSinal.indexOf(QLatin1Char(','));
    const QString inteiro = virgula < 0 ? semSinal : semSinal.left(virgula);
    QString r;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        // A point goes before each digit whose remaining digit count is a multiple of three.
        // Example: in "1234567" a point goes before the 2 (6 digits left) and before the 5 (3
        // left), giving "1.234.567".
        if (i > 0 && (inteiro.size() - i) % 3 == 0) r += QLatin1Char('.');
        r += inteiro[i];
    }
    // The decimal part, comma included, is appended unchanged.
    if (virgula >= 0) r += semSinal.mid(virgula);
    return negativo ? QLatin1Char('-') + r : r;
}

// The sign goes before the currency symbol, as the format's single section puts it.
QString comSimbolo(const QString& numero)
{
    if (numero.startsWith(QLatin1Char('-'))) return QStringLiteral("-R$ ") + numero.mid(1);
    return QStringLiteral("R$ ") + numero;
}

} // namespace

QString ZeroEmBranco(const QString& texto)
{
    if (texto.isEmpty()) return QString();
    // Zero is decided by comparing with a default-constructed Currency. Conversion errors from
    // ConverteMoeda propagate to the caller.
    return ConverteMoeda(texto) == Currency() ? QString() : texto;
}

QString TextoCampo(std::optional<double> valor)
{
    return valor ? TextoGeral(*valor) : QString();
}

QString BrancoSeZero(std::optional<double> valor)
{
    return ZeroEmBranco(TextoCampo(valor));
}

QString TextoPreco(Currency valor)
{
    return comSimbolo(FormataPreco(valor));
}

QString TextoValorVendas(double valor)
{
    return comSimbolo(comMilhares(FormataDuasCasas(valor)));
}

QString DataPorExtenso(const QDate& data)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(data, QStringLiteral("dd 'de' MMMM 'de' yyyy"));
}

} // namespace rzt
