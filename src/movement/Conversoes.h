#pragma once

// Number <-> text conversions of the movement figures, the book and the
// reports, in the Brazilian number format (decimal comma).
//
// Rounding of doubles to a number of decimals is done on the shortest
// decimal text that reads back as the same double (the digits a user typed
// or sees), halves away from zero. So 2.675, stored as 2.67499999999999982...,
// formats as "2,68", while a computed 2.6749999999999998 formats as "2,67".
//
// Reading them back is core/Numeros.h, the one reading of numbers of the
// whole program.

#include "core/Numeros.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace rzt {

// Format "0": whole number, halves away from zero ("231", "-3"). A value
// that rounds to zero is "0", never "-0".
QString FormataInteiro(double valor);
// Format "0.00": two decimals, halves away from zero ("1264,77").
QString FormataDuasCasas(double valor);
QString FormataDuasCasas(Currency valor);
// Fixed number of decimals (0 to 15), halves away from zero.
QString FormataDecimais(double valor, int casas);
// The digits of a whole number with points between thousands: "1234567" -> "1.234.567".
QString AgrupaMilhares(const QString& inteiro);

// Currency text: the value with up to four decimals, no superfluous zeros
// and no thousands separator ("2770,5", "1000", "-0,0001").
QString TextoMoeda(Currency valor);

// General float text: at most 15 significant digits (the 15-digit rounding
// halves away from zero), no trailing zeros, decimal comma. Values of 1E15
// and more and values below 0,0001 are written with an exponent ("1E15",
// "1,5E-5"). 0.1 + 0.2 gives "0,3".
QString TextoGeral(double valor);

// The four-decimal display of the price edits: thousands points, exactly
// four decimals ("5,4990", "1.234,0000").
QString FormataPreco(Currency valor);

} // namespace rzt
