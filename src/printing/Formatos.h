#pragma once

// The number and date texts the book prints, on both printer kinds.

#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <optional>

namespace rzt {

// Empty text when `texto` is empty or its value, read as a four-decimal
// fixed-point number with a decimal comma, is zero; otherwise the text as it
// is. Throws ErroConversao when the text is not a number.
QString ZeroEmBranco(const QString& texto);

// The text of a stored number as a field shows it: the general format
// (15 significant digits, decimal comma, no trailing zeros); empty for null.
QString TextoCampo(std::optional<double> valor);
// ZeroEmBranco of TextoCampo: empty for null and for zero.
QString BrancoSeZero(std::optional<double> valor);

// "R$ ###,###,###,###0.0000": "R$ ", thousands points, four decimals; a
// negative value carries its sign before "R$".
QString TextoPreco(Currency valor);
// "R$ ###,###,###,###0.00", halves away from zero.
QString TextoValorVendas(double valor);

// "dd 'de' MMMM 'de' yyyy" with the Portuguese month name ("05 de março de 2024").
QString DataPorExtenso(const QDate& data);

} // namespace rzt
