/*
 * Restores the database from an archive in three steps. The component extracts into a temporary
 * folder beside the database, with a temporary OnRestoreFile handler that keeps only the database
 * file. The extracted file must then exist, and replaceDatabase checks it and renames it over the
 * current one. Each outcome of replaceDatabase maps to one of DatabaseRestore, and message() turns
 * the refusals into text for the user. The temporary folder and anything left in it are removed
 * when the function returns.
 */
#include "maintenance/RestauraBanco.h"

#include "data/DataModule.h"
#include "maintenance/SubstituiBanco.h"
#include "maintenance/archive/BackupFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace rzt {

namespace {

// Puts the component's own OnRestoreFile back when the restore ends, even by
// an exception.
class RestoreFileHandler
{
public:
    // The previous handler is moved out before the new one is moved in, so m_previous holds the
    // only copy until the destructor returns it.
    RestoreFileHandler(TBackupFile& backup, std::function<void(QString&, qint32, bool&)> handler)
        : m_backup(backup), m_previous(std::move(backup.OnRestoreFile))
    {
        m_backup.OnRestoreFile = std::move(handler);
    }
    ~RestoreFileHandler() { m_backup.OnRestoreFile = std::move(m_previous); }
    RestoreFileHandler(const RestoreFileHandler&) = delete;
    RestoreFileHandler& operator=(const RestoreFileHandler&) = delete;

private:
    TBackupFile& m_backup;
    std::function<void(QString&, qint32, bool&)> m_previous;
};

} // namespace

QString DatabaseRestore::message() const
{
    // \r separates lines in these messages; every refusal ends with the note that the current
    // database was not changed.
    const QString untouched = QStringLiteral("\rO banco de dados atual não foi alterado.");
    switch (outcome) {
    case NoDatabase:
        return QStringLiteral("Este backup não contém o banco de dados (%1).")
                   .arg(TdmPrincipal::databaseFileName()) +
               untouched;
    case NotADatabase:
        // The detail names the temporary copy, which is gone by now.
        return QStringLiteral("O banco de dados deste backup não abre com a senha do RZT\r"
                              "(backup feito pelo programa para Windows, ou arquivo danificado).") +
               untouched;
    case Damaged:
        return QStringLiteral("O banco de dados deste backup está danificado:\r%1").arg(detail) + untouched;
    case ReplaceFailed:
        return QStringLiteral("Não foi possível substituir o banco de dados:\r%1").arg(detail) + untouched;
    case Restored:
    case Stopped:
        break;
    }
    return {};
}

DatabaseRestore restoreDatabase(TBackupFile& backup, const QString& archive, const QString& folder,
                                const QString& password)
{
    const QString fileName = TdmPrincipal::databaseFileName();
    const QString target = QDir(folder).absoluteFilePath(fileName);

    // Beside the database, so that the last step is a rename within one file system.
    QTemporaryDir work(QDir(folder).absoluteFilePath(QStringLiteral(".restauracao-XXXXXX")));
    if (!work.isValid())
        return {DatabaseRestore::ReplaceFailed, QStringLiteral("%1: %2").arg(folder, work.errorString())};
    const QString restored = QDir(work.path()).filePath(fileName);

    {
        // Only the database is taken from the archive; the Windows program
        // stores it in lower case, so the name is compared without case.
        RestoreFileHandler onlyTheDatabase(backup, [&](QString& output, qint32, bool& doRestore) {
            // Any path in the archive whose file name matches the database's name is sent to
            // restored, flat in the work folder; every other file is skipped by clearing
            // doRestore.
            if (QFileInfo(output).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
                output = restored;
            else
                doRestore = false;
        });
        // Leaving the braces puts the component's own handler back before the replacement starts.
        if (!backup.Restaurar(archive, work.path())) return {DatabaseRestore::Stopped, {}};
    }
    if (!QFileInfo::exists(restored)) return {DatabaseRestore::NoDatabase, {}};

    const DatabaseReplacement replaced = replaceDatabase(restored, target, password);
    switch (replaced.outcome) {
    case DatabaseReplacement::Replaced:
        break;
    case DatabaseReplacement::NotADatabase:
        return {DatabaseRestore::NotADatabase, replaced.detail};
    case DatabaseReplacement::Damaged:
        return {DatabaseRestore::Damaged, replaced.detail};
    case DatabaseReplacement::Failed:
        return {DatabaseRestore::ReplaceFailed, replaced.detail};
    }
    return {DatabaseRestore::Restored, {}};
}

} // namespace rzt
