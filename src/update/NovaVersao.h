#pragma once

// Downloading the update package and putting it in place of the program.

#include "update/ClienteHttp.h"

#include <QString>

namespace rzt::update {

// Fetches base + arquivoAtualizacao and its signature beside it,
// installs the package in `pasta` (Pacote.h) and writes the hand-over
// script that starts `executavel` once process `pid` has ended. Gives the
// script's path, or empty text when the transfer was cancelled. Throws
// ErroAtualizacao.
QString BaixaNovaVersao(ClienteHttp& http, const QString& base, const QString& arquivoAtualizacao,
                        const QString& pasta, const QString& executavel, qint64 pid,
                        const ClienteHttp::Progresso& progresso = {});

} // namespace rzt::update
