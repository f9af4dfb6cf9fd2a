#pragma once

// Check digits of the Brazilian tax numbers.

#include <QString>

namespace rzt {

// CNPJ check digits over the digits of the text (punctuation ignored); false
// unless there are exactly 14 digits.
bool ValidaCNPJ(const QString& texto);
// CPF check digits over the digits of the text; a text without digits is
// accepted (the field is optional), otherwise exactly 11 digits are needed.
bool ValidaCPF(const QString& texto);

} // namespace rzt
