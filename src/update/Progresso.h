#pragma once

// The texts of the download window while the package arrives.

#include <QString>

namespace rzt::update {

// "Conectando ao site " + host + "..."
QString TextoConectando(const QString& host);
// "Baixando 120 kb de 2048 kb"; without the total while it is unknown (< 0).
QString TextoBaixando(qint64 recebidos, qint64 total);
// "Tempo Restante : 00:01:23" from the milliseconds since the transfer began;
// "Aguarde alguns instantes" when the time cannot be told (nothing received
// yet, unknown total, 24 hours or more, negative).
QString TextoTempoRestante(qint64 decorridoMs, qint64 recebidos, qint64 total);

} // namespace rzt::update
