#include "maintenance/RestauraBanco.h"

#include "data/DataModule.h"
#include "maintenance/archive/BackupFile.h"
#include "sql/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rzt {

namespace {

// Puts the component's own OnRestoreFile back when the restore ends, even by
// an exception.
class RestoreFileHandler
{
public:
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

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString DatabaseRestore::message() const
{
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
            if (QFileInfo(output).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
                output = restored;
            else
                doRestore = false;
        });
        if (!backup.Restaurar(archive, work.path())) return {DatabaseRestore::Stopped, {}};
    }
    if (!QFileInfo::exists(restored)) return {DatabaseRestore::NoDatabase, {}};

    try {
        sql::Database check;
        check.open(restored, password);
        check.close();
    } catch (const std::exception& e) {
        return {DatabaseRestore::NotADatabase, QString::fromUtf8(e.what())};
    }

    if (QFileInfo::exists(target)) QFile::setPermissions(restored, QFile::permissions(target));
    if (std::rename(QFile::encodeName(restored).constData(), QFile::encodeName(target).constData()) != 0)
        return {DatabaseRestore::ReplaceFailed,
                QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno)))};
    syncFolder(QFileInfo(target).absolutePath());
    // A journal left by the database that was replaced would be played back
    // into the new one at its first opening.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffix));
    return {DatabaseRestore::Restored, {}};
}

} // namespace rzt
