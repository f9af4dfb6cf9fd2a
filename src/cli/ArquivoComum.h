#pragma once

// What the commands that read or write backup archives share.

#include <QString>

namespace rzt {
class TBackupFile;
}

namespace rzt::cli {

// Errors of a run go to stderr with their detail: "text (detail)".
void reportErrors(TBackupFile& bf);
// The detail of a BackupError raised by bf, in the same form.
QString errorWithDetail(const TBackupFile& bf, const QString& text);
// Further volumes are taken from beside the archive; a missing one ends the
// run with a message.
void volumesBeside(TBackupFile& bf, const QString& archive);
// True when path is a file; otherwise says why on stderr: "Arquivo não
// encontrado" only when it does not exist, else the system's reason.
bool isReadableFile(const QString& path);

} // namespace rzt::cli
