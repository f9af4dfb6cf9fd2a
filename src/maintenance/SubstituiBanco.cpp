/*
 * Checks a new database file, then puts it in place of the current one. checkDatabase opens it and
 * runs the integrity check. replaceDatabase lets SQLite settle the current file's journal, removes
 * any journal files, syncs the copy and renames it over the target. System errors become Failed
 * with the file's name and strerror text, and faults:: points let tests fail or stop at set steps.
 */
#include "maintenance/SubstituiBanco.h"

#include "maintenance/archive/AtomicFile.h"
#include "maintenance/archive/FaultPoints.h"
#include "sql/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rzt {

namespace {

using backup::systemError;

DatabaseReplacement failed(const QString& name, int error)
{
    return {DatabaseReplacement::Failed, QStringLiteral("%1: %2").arg(name, systemError(error))};
}

// Puts a file's data, or a folder's entries, on the disk.
int sync(const QString& path, bool folder)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    // A folder needs fsync for its entries; a file needs only its data, so fdatasync is enough.
    // errno is kept before close can change it.
    const int rc = folder ? ::fsync(fd) : ::fdatasync(fd);
    const int error = errno;
    ::close(fd);
    return rc == 0 ? 0 : error;
}

} // namespace

DatabaseReplacement checkDatabase(const QString& path, const QString& password)
{
    if (faults::fails("banco:verificacao"))
        return {DatabaseReplacement::Damaged, systemError(faults::injectedErrno())};
    sql::Database db;
    try {
        db.open(path, password);
    } catch (const std::exception& e) {
        return {DatabaseReplacement::NotADatabase, QString::fromUtf8(e.what())};
    }
    sqlite3_stmt* st = nullptr;
    QStringList problems;
    int rc = sqlite3_prepare_v2(db.handle(), "PRAGMA integrity_check", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // A page that fails its authentication code ends the check with an error.
    const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db.handle()));
    sqlite3_finalize(st);
    db.close();
    if (!error.isEmpty()) return {DatabaseReplacement::Damaged, error};
    // Only a single row reading "ok" passes; otherwise at most the first three problems go into
    // the detail, joined by "; ".
    if (problems != QStringList{QStringLiteral("ok")})
        return {DatabaseReplacement::Damaged, problems.mid(0, 3).join(QStringLiteral("; "))};
    return {DatabaseReplacement::Replaced, {}};
}

DatabaseReplacement replaceDatabase(const QString& copy, const QString& target, const QString& password)
{
    if (DatabaseReplacement check = checkDatabase(copy, password); !check.ok()) return check;

    const QByteArray targetName = QFile::encodeName(target);
    struct stat old;
    // Only a regular file counts as an old database; a missing target or a symlink skips the
    // journal rollback and the permission copy.
    const bool hasOld = ::lstat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (hasOld) {
        // Reading it rolls a hot journal back into it. A file that does not
        // open (the broken database being replaced) keeps its journal until
        // the removal below.
        try {
            sql::Database current;
            current.open(target, password);
        } catch (const std::exception&) {
        }
    }
    // A missing journal is not an error; any other failure to remove one stops before the rename,
    // leaving the target as it was.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QByteArray journal = targetName + suffix;
        if (::unlink(journal.constData()) != 0 && errno != ENOENT)
            return failed(QFile::decodeName(journal), errno);
    }

    if (faults::fails("banco:substituicao")) return failed(target, faults::injectedErrno());
    if (const int error = sync(copy, false)) return failed(copy, error);
    if (hasOld) ::chmod(QFile::encodeName(copy).constData(), old.st_mode & 07777);
    if (::rename(QFile::encodeName(copy).constData(), targetName.constData()) != 0)
        return failed(target, errno);
    // The folder's entry goes to the disk so the rename survives a crash; its result is not
    // checked, as the target already holds the copy.
    sync(QFileInfo(target).absolutePath(), true);
    faults::fails("banco:substituido"); // only a place to stop at, for the tests
    return {DatabaseReplacement::Replaced, {}};
}

} // namespace rzt
