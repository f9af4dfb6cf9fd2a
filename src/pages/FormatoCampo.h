#pragma once

// How a field of a page shows its value: a display format and whether a
// zero prints nothing.
//
// Number formats are written as the layouts give them: a literal prefix,
// the digit pattern and a literal suffix. In the pattern "0" is a digit
// always written, "#" one written only when needed, a "," anywhere asks for
// thousands separators and "." marks the decimals. The text follows the
// Brazilian convention (points between thousands, decimal comma), halves
// round away from zero, and a negative value carries its sign before the
// prefix:
//
//   "0"                          1234.5  -> "1235"
//   "0.0"                        1234.56 -> "1234,6"
//   "$ ###,###,###,###0.00"      -1234.5 -> "-$ 1.234,50"
//   "R$ ###,###,###,###0.0000"   5.899   -> "R$ 5,8990"
//
// Dates take a date format in Qt's notation ("dd/MM/yyyy", "dd 'de' MMMM
// 'de' yyyy") with Portuguese month names.

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace rzt {

struct FormatoCampo
{
    QString mascara;           // empty: the general number text, or "dd/MM/yyyy" for a date
    bool brancoSeZero = false; // a zero prints nothing

    bool operator==(const FormatoCampo&) const = default;
};

// The common formats of the layouts.
namespace formato {
inline const QString kInteiro = QStringLiteral("0");
inline const QString kUmaCasa = QStringLiteral("0.0");
inline const QString kDinheiro = QStringLiteral("$ ###,###,###,###0.00");
inline const QString kReais = QStringLiteral("R$ ###,###,###,###0.00");
inline const QString kPreco = QStringLiteral("R$ ###,###,###,###0.0000");
inline const QString kMilhares = QStringLiteral("###,###,###,###0.00");
inline const QString kData = QStringLiteral("dd/MM/yyyy");
} // namespace formato

// A number through a number format (see above).
QString FormataNumero(double valor, QStringView mascara);
// A date through a date format.
QString FormataData(const QDate& data, const QString& mascara = formato::kData);

// The text of a field: nothing for null; a number through the format (the
// general text without one: up to 15 significant digits, decimal comma);
// blank when zero asks nothing for a zero value.
QString FormataCampo(std::optional<double> valor, const FormatoCampo& formato = {});
// By the value's type: numbers as above, dates (and date-times) through the
// date format, texts as they are, except that blank when zero also empties
// a text that reads as the number zero ("0", "0,00").
QString FormataCampo(const QVariant& valor, const FormatoCampo& formato = {});

} // namespace rzt
