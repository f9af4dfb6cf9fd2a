#pragma once

// Numbers as the user types them and as the program writes them, in the
// Brazilian form: the comma is the decimal mark and full stops group the
// thousands, always in groups of three ("1.500" is fifteen hundred,
// "1.234.567,5" a million and more). Every edit of the program reads its
// text here, and checks what is being typed here.
//
// Reading also accepts what the program writes in its figures: blanks around
// the number, a leading sign and an exponent ("1,5E-7", "1E15"). A point as
// decimal mark is not a number ("1.5").

#include "core/Currency.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace rzt {

// The number the text denotes; nullopt when the text is not one (also when
// it is empty or blank, which callers that count an empty edit as 0 test
// first).
std::optional<double> LeNumero(QStringView texto);
// Through the double the text denotes, rounded to a ten-thousandth with ties
// to even; nullopt also when the value is beyond the currency range.
std::optional<Currency> LeMoeda(QStringView texto);

// True when the text is empty or only blanks.
bool TextoVazio(QStringView texto);

// A text that had to be a number and is not.
class ErroConversao : public ErroNumero
{
public:
    explicit ErroConversao(QString texto);
    const QString& texto() const noexcept { return m_texto; }

private:
    QString m_texto;
};

// As LeNumero / LeMoeda, but a text that is not a number throws ErroConversao
// (and a value beyond the currency range, for ConverteMoeda, ErroFaixaMoeda).
double ConverteNumero(QStringView texto);
Currency ConverteMoeda(QStringView texto);

// What an edit accepts: whole numbers or not, at most `casas` decimals
// (negative: any), and always a value a Currency holds, so that every figure
// made from it can be computed.
struct RegraNumero
{
    bool inteiro = false;
    int casas = -1;
};

enum class EstadoDigitacao {
    Valido,     // a number the rule accepts, or empty (no value)
    Incompleto, // may still become one ("-", "1.", "1.23", "1.5")
    Invalido    // can never become one ("1,2,3", "1.2345", "12a", too large)
};

// How the text typed so far in an edit stands against the rule. Only signs,
// digits, full stops in their places and one comma are ever typed: no blanks,
// no exponent, no "+".
EstadoDigitacao ValidaDigitacao(QStringView texto, const RegraNumero& regra);

} // namespace rzt
