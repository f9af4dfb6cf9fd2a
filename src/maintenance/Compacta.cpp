#include "maintenance/Compacta.h"

#include "data/DataModule.h"
#include "maintenance/SubstituiBanco.h"
#include "maintenance/archive/AtomicFile.h"
#include "maintenance/archive/FaultPoints.h"
#include "sql/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace rzt {

namespace {

// Runs one statement with text parameters; the error text on failure.
QString run(sqlite3* db, const char* statement, const QList<QByteArray>& parameters = {})
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, statement, -1, &st, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < parameters.size(); ++i)
        rc = sqlite3_bind_text(st, i + 1, parameters[i].constData(), int(parameters[i].size()),
                               SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
    const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return error;
}

int copyInterrupted(void*)
{
    return faults::fails("banco:copia") ? 1 : 0;
}

} // namespace

bool CompactaBanco(const QString& origem, const QString& destino, const QString& senha, QString* detalhe)
{
    const auto falha = [detalhe](const QString& text) {
        if (detalhe) *detalhe = text;
        return false;
    };
    // The connection may not create files: the copy starts as an empty one
    // (which SQLite takes for an empty database), made here and only here.
    QFile vazio(destino);
    if (!vazio.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return falha(QStringLiteral("%1: %2").arg(destino, vazio.errorString()));
    vazio.close();
    sql::Database db;
    try {
        db.open(origem, senha);
    } catch (const std::exception& e) {
        return falha(QString::fromUtf8(e.what()));
    }
    sqlite3* h = db.handle();
    // The name and the key go in as parameters, never into the statement.
    QString error = run(h, "ATTACH DATABASE ?1 AS novo KEY ?2", {destino.toUtf8(), senha.toUtf8()});
    if (!error.isEmpty()) return falha(QStringLiteral("%1: %2").arg(destino, error));
    // A copy cut short is thrown away, never used: no journal for it, and it
    // goes to the disk once, when it is complete (replaceDatabase).
    error = run(h, "PRAGMA novo.journal_mode = OFF");
    if (error.isEmpty()) error = run(h, "PRAGMA novo.synchronous = OFF");
    if (error.isEmpty()) {
        if (faults::active()) sqlite3_progress_handler(h, 100, copyInterrupted, nullptr);
        error = run(h, "SELECT sqlcipher_export('novo')");
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
    }
    const QString detach = run(h, "DETACH DATABASE novo");
    db.close();
    if (error.isEmpty()) error = detach;
    if (!error.isEmpty()) return falha(error);
    return true;
}

Compactacao ReparaECompactaBanco(const QString& pasta, const QString& senha)
{
    const QString banco = QDir(pasta).filePath(TdmPrincipal::databaseFileName());
    const QString copia = QDir(pasta).filePath(kArquivoCompactado);
    Compactacao r;
    r.antes = r.depois = QFileInfo(banco).size();
    const auto falha = [&](const QString& detalhe) {
        QFile::remove(copia);
        r.detalhe = detalhe;
        return r;
    };
    // Left by a run that was killed; it would refuse every later one.
    if (::unlink(QFile::encodeName(copia).constData()) != 0 && errno != ENOENT)
        return falha(QStringLiteral("%1: %2").arg(copia, backup::systemError(errno)));
    if (!QFileInfo(banco).isFile()) return falha(QStringLiteral("Arquivo não encontrado: %1").arg(banco));
    QString detalhe;
    if (!CompactaBanco(banco, copia, senha, &detalhe)) return falha(detalhe);
    const DatabaseReplacement troca = replaceDatabase(copia, banco, senha);
    if (!troca.ok()) return falha(troca.detail);
    r.ok = true;
    r.depois = QFileInfo(banco).size();
    return r;
}

} // namespace rzt
