#pragma once

// Repairing and compacting the database file (the main window's "Reparar e
// Compactar" and rzt-cli compacta). The connection must be closed.
//
// A compacted copy is written into "Dados.new" beside the database with the
// same password (every table, index and row copied anew, free pages left
// behind), and replaces Dados.mdb through replaceDatabase: only after its
// integrity check says ok, never beside a journal of the old file, in one
// rename. On any failure Dados.mdb stays as it was and Dados.new is removed;
// a Dados.new left by an earlier run that was killed is removed before
// starting.

#include <QString>

namespace rzt {

inline const QString kArquivoCompactado = QStringLiteral("Dados.new");

// Writes a compacted copy of the database `origem` into the new file
// `destino`, with the same password. False, with what failed in `detalhe`,
// on any error; `destino` may then hold a partial copy.
bool CompactaBanco(const QString& origem, const QString& destino, const QString& senha,
                   QString* detalhe = nullptr);

struct Compactacao
{
    bool ok = false;
    qint64 antes = 0;  // size of Dados.mdb before, in bytes
    qint64 depois = 0; // and after (before again when it failed)
    QString detalhe;   // what failed
};

// Compacts pasta/Dados.mdb as described above.
Compactacao ReparaECompactaBanco(const QString& pasta, const QString& senha);

} // namespace rzt
