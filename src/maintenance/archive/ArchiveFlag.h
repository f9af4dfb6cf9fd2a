#pragma once

// The "archive" mark of a file: set while the file has changed since it was
// last archived. This system keeps no such attribute, so archiving records
// the file's modification time and size in the extended attribute
// user.rzt.arquivado; the mark counts as set while they differ from the
// file's current ones (or when nothing was recorded, or the file system
// keeps no extended attributes).

#include <QByteArray>
#include <QString>
#include <optional>

namespace rzt::backup {

// The file's modification time and size as the attribute records them;
// std::nullopt when the file cannot be examined.
std::optional<QByteArray> archiveSignature(const QString& path);

bool archiveFlagSet(const QString& path);

// Clears the mark for the file as it was when signature was taken (so that
// a change made while it was being archived keeps the mark set). Failures
// are ignored: the file is then simply archived again next time.
void clearArchiveFlag(const QString& path, const QByteArray& signature);

} // namespace rzt::backup
