/*
 * Builds the Portuguese status texts of the download window from byte counts and elapsed time;
 * sizes are shown in whole kilobytes of 1024 bytes, truncated.
 */
#include "update/Progresso.h"

#include <QTime>

namespace rzt::update {

namespace {
const QString kUnidade = QStringLiteral("kb");
constexpr qint64 kDivisor = 1024;
} // namespace

QString TextoConectando(const QString& host)
{
    return QStringLiteral("Conectando ao site ") + host + QStringLiteral("...");
}

QString TextoBaixando(qint64 recebidos, qint64 total)
{
    QString texto = QStringLiteral("Baixando %1 %2").arg(recebidos / kDivisor).arg(kUnidade);
    // A negative total means the size is unknown, so only the received part is shown; 1500 of 4096
    // bytes gives "Baixando 1 kb de 4 kb".
    if (total >= 0) texto += QStringLiteral(" de %1 %2").arg(total / kDivisor).arg(kUnidade);
    return texto;
}

QString TextoTempoRestante(qint64 decorridoMs, qint64 recebidos, qint64 total)
{
    const QString aguarde = QStringLiteral("Aguarde alguns instantes");
    if (recebidos <= 0 || total <= 0 || decorridoMs < 0) return aguarde;
    // Expected whole time T * t / n, in 128 bits so that large packages on
    // slow links cannot overflow.
    const __int128 previsto = static_cast<__int128>(total) * decorridoMs / recebidos;
    const __int128 restanteMs = previsto - decorridoMs;
    const __int128 segundos = restanteMs / 1000;
    // Example: 500 of 2000 bytes after 10000 ms predicts 40000 ms, leaving 30000 ms, shown as
    // "00:00:30". A day or more would wrap the HH:mm:ss clock, and more bytes than the total gives
    // a negative rest.
    if (restanteMs < 0 || segundos >= 24 * 3600) return aguarde;
    const QTime tempo = QTime(0, 0).addSecs(int(segundos));
    return QStringLiteral("Tempo Restante : ") + tempo.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace rzt::update
