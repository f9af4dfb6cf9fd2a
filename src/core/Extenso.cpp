/*
 * Spells a whole number in Portuguese words by cutting it into groups of three digits for
 * millions, thousands and units; escreveGrupo spells each group and its group word follows it.
 */
#include "core/Extenso.h"

#include <array>
#include <cmath>

namespace rzt {

namespace {

const std::array<const char*, 10> kUnidades = {"",      "UM",   "DOIS", "TRES", "QUATRO",
                                               "CINCO", "SEIS", "SETE", "OITO", "NOVE"};
const std::array<const char*, 10> kDezADezenove = {"DEZ",    "ONZE",      "DOZE",      "TREZE",   "QUATORZE",
                                                   "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
const std::array<const char*, 10> kDezenas = {"",          "",         "VINTE",   "TRINTA",  "QUARENTA",
                                              "CINQUENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const std::array<const char*, 10> kCentenas = {
    "",           "CENTO",     "DUZENTOS",   "TREZENTOS",  "QUATROCENTOS",
    "QUINHENTOS", "SEICENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};

// The separator is a single blank before the first word and " E " before
// every later one, also right after a group word; the book terms print the
// resulting double blanks as they are.
void acrescenta(QString& resultado, const char* palavra)
{
    resultado += resultado.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" E ");
    resultado += QLatin1String(palavra);
}

// Hundreds, then tens (ten to nineteen from their own table), then units; e.g. 121 on empty text
// gives " CENTO E VINTE E UM".
void escreveGrupo(QString& resultado, int n)
{
    if (n >= 100) {
        acrescenta(resultado, n == 100 ? "CEM" : kCentenas[n / 100]);
        n %= 100;
    }
    if (n >= 10) {
        if (n >= 20) {
            acrescenta(resultado, kDezenas[n / 10]);
            n %= 10;
        } else {
            acrescenta(resultado, kDezADezenove[n - 10]);
            n = 0;
        }
    }
    if (n >= 1) acrescenta(resultado, kUnidades[n]);
}

} // namespace

QString Extenso(double valor)
{
    // The negated comparison also rejects NaN, which fails every comparison.
    if (!(valor >= 0) || valor >= 1e9) return {};
    double x = std::floor(valor);
    QString resultado;
    for (double divisor : {1e6, 1e3, 1.0}) {
        const double inteiro = std::floor(x / divisor);
        // Groups equal to zero are skipped, so 0 and any value below 1 give empty text.
        if (x >= divisor) {
            const int n = int(inteiro);
            escreveGrupo(resultado, n);
            if (divisor == 1e6)
                resultado += n == 1 ? QStringLiteral(" MILHAO ") : QStringLiteral(" MILHOES ");
            else if (divisor == 1e3)
                resultado += QStringLiteral(" MIL ");
        }
        // Trace of 1200: the million group is 0; the thousand group writes " UM MIL "; x becomes
        // 200 and the unit group adds " E DUZENTOS".
        x -= inteiro * divisor;
    }
    return resultado;
}

} // namespace rzt
