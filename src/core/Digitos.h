#pragma once

// Digit filters: the punctuation of tax numbers, the digits of version numbers.

#include <QString>

namespace rzt {

// Removes ".", ",", "/", "\" and "-".
QString TiraPontuacao(const QString& texto);

// Keeps the digits 0 to 9 in their order; empty when there are none.
QString SoNumeros(const QString& texto);
// As SoNumeros, but "0" when there are no digits.
QString SoNumerosOuZero(const QString& texto);

} // namespace rzt
