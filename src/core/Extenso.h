#pragma once

// Number words for the book terms.

#include <QString>

namespace rzt {

// A whole number in upper-case Portuguese words without accents, as the book
// terms print page counts: 7 -> " SETE", 1200 -> " UM MIL  E DUZENTOS".
// The fraction is ignored. Negative values, NaN and values of one thousand
// million or more give empty text.
QString Extenso(double valor);

} // namespace rzt
