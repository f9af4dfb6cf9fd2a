/*
 * Helpers for the archive commands: they hook stderr reporting and a volume lookup into a
 * TBackupFile's callbacks, and check an input path before a run.
 */
#include "ArquivoComum.h"

#include "Command.h"
#include "maintenance/archive/BackupFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace rzt::cli {

QString errorWithDetail(const TBackupFile& bf, const QString& text)
{
    const QString detail = bf.ErrorDetail();
    return detail.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, detail);
}

void reportErrors(TBackupFile& bf)
{
    // The lambda holds bf by reference, so bf must outlive every run that can call OnError. The
    // error code is ignored.
    bf.OnError = [&bf](int, const QString& text) { printErr(errorWithDetail(bf, text)); };
}

void volumesBeside(TBackupFile& bf, const QString& archive)
{
    // The archive path is captured by value, so the callback stays valid after the caller's string
    // is gone.
    bf.OnNeedDisk = [archive](quint16 disk, bool& cont) {
        const QString name = TBackupFile::VolumeName(archive, disk);
        // When the volume exists, cont is left as it is and the run continues. Only a missing
        // volume sets cont to false.
        if (QFileInfo::exists(name)) return;
        printErr(QStringLiteral("Volume %1 não encontrado: %2").arg(disk).arg(name));
        cont = false;
    };
}

bool isReadableFile(const QString& path)
{
    struct stat st;
    // stat() is used instead of QFileInfo so that a missing file (ENOENT) can be told apart from
    // other failures, such as a denied permission, which are reported with strerror's text.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            printErr(QStringLiteral("Arquivo não encontrado: %1").arg(path));
        else
            printErr(QStringLiteral("Impossível ler o arquivo %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // Only directories are rejected here. Whether the file can actually be opened is left to the
    // run.
    if (S_ISDIR(st.st_mode)) {
        printErr(QStringLiteral("Impossível ler o arquivo %1: é uma pasta").arg(path));
        return false;
    }
    return true;
}

} // namespace rzt::cli
