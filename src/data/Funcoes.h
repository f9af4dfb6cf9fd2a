#pragma once

// Small text and number helpers shared by several windows: number words for
// the book terms, the Brazilian tax-number checks, the digit filters behind
// version numbers and the scrambling of the proxy credentials.

#include <QByteArray>
#include <QString>
#include <optional>

namespace rzt {

// A whole number in upper-case Portuguese words without accents, as the book
// terms print page counts: 7 -> " SETE", 1200 -> " UM MIL  E DUZENTOS".
// The fraction is ignored. Negative values, NaN and values of one thousand
// million or more give empty text.
QString Extenso(double valor);

// CNPJ check digits over the digits of the text (punctuation ignored); false
// unless there are exactly 14 digits.
bool ValidaCNPJ(const QString& texto);
// CPF check digits over the digits of the text; a text without digits is
// accepted (the field is optional), otherwise exactly 11 digits are needed.
bool ValidaCPF(const QString& texto);

// Removes ".", ",", "/", "\" and "-".
QString TiraPontuacao(const QString& texto);

// Keeps the digits 0 to 9 in their order; empty when there are none.
QString SoNumeros(const QString& texto);
// As SoNumeros, but "0" when there are no digits.
QString SoNumerosOuZero(const QString& texto);

// Scrambles (and, applied again, unscrambles) a credential: the text is
// taken in the Windows-1252 code page, cut to 255 bytes, and each byte is
// XORed with a fixed constant. Characters the code page lacks become "?".
QString Embaralha(const QString& texto);
QString Desembaralha(const QString& texto);

// Scrambled text may hold line breaks and control characters, so it goes to
// the settings file as "hex:" followed by the hex digits of its Windows-1252
// bytes. Reading accepts that form and, for files written before it, any
// other value as the scrambled text itself.
QString ParaConfiguracao(const QString& embaralhado);
QString DaConfiguracao(const QString& gravado);

// Windows-1252 conversions. Bytes the code page leaves unassigned map to the
// control characters of the same number, so every byte survives a round trip.
QByteArray ParaWindows1252(const QString& texto);
// As ParaWindows1252, but nothing when a character has no byte in the code page.
std::optional<QByteArray> ParaWindows1252Exato(const QString& texto);
QString DeWindows1252(const QByteArray& bytes);

} // namespace rzt
