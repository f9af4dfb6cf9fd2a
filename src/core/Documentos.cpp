/*
 * Checks Brazilian tax numbers by recomputing both modulo-11 check digits from the leading digits
 * and comparing the rebuilt string with the digits given.
 */
#include "core/Documentos.h"

#include "core/Digitos.h"
#include <array>

namespace rzt {

namespace {

// Modulo-11 check digit over the first weights.size() digits.
template <std::size_t N> QChar digitoVerificador(const QString& d, const std::array<int, N>& pesos)
{
    int soma = 0;
    for (std::size_t i = 0; i < N; ++i)
        soma += (d[int(i)].unicode() - '0') * pesos[i];
    // A remainder of 0 or 1 gives 11 or 10, and both become 0; e.g. soma 23 leaves 1, so 11 - 1 =
    // 10 and the digit is 0.
    int dv = 11 - soma % 11;
    if (dv >= 10) dv = 0;
    return QChar(char16_t('0' + dv));
}

} // namespace

bool ValidaCNPJ(const QString& texto)
{
    const QString d = SoNumeros(texto);
    if (d.size() != 14) return false;
    QString calculado = d.left(12);
    calculado += digitoVerificador(calculado, std::array{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    // The second digit weighs the twelve base digits plus the first computed digit, so the two
    // appends must stay in this order.
    calculado += digitoVerificador(calculado, std::array{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return calculado == d;
}

bool ValidaCPF(const QString& texto)
{
    const QString d = SoNumeros(texto);
    if (d.isEmpty()) return true;
    if (d.size() != 11) return false;
    QString calculado = d.left(9);
    calculado += digitoVerificador(calculado, std::array{10, 9, 8, 7, 6, 5, 4, 3, 2});
    calculado += digitoVerificador(calculado, std::array{11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return calculado == d;
}

} // namespace rzt
