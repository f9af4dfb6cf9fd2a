/*
 * Filters text character by character into a new string: one drops the five punctuation marks of
 * tax numbers, the other keeps ASCII digits, with "0" as the fallback for text without digits.
 */
#include "core/Digitos.h"

namespace rzt {

QString TiraPontuacao(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!QStringLiteral(".,/\\-").contains(c)) r += c;
    return r;
}

QString SoNumeros(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

QString SoNumerosOuZero(const QString& texto)
{
    const QString d = SoNumeros(texto);
    return d.isEmpty() ? QStringLiteral("0") : d;
}

} // namespace rzt
