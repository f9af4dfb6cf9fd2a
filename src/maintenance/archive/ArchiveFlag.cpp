/*
 * Keeps the archive mark as text of the modification time, to the nanosecond, and the size in an
 * extended attribute; the mark is set while the stored text differs from the current one.
 */
#include "maintenance/archive/ArchiveFlag.h"

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace rzt::backup {

namespace {

constexpr char AttributeName[] = "user.rzt.arquivado";

} // namespace

std::optional<QByteArray> archiveSignature(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ':' + QByteArray::number(qint64(st.st_size));
}

bool archiveFlagSet(const QString& path)
{
    const auto now = archiveSignature(path);
    if (!now) return true;
    char stored[64];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), AttributeName, stored, sizeof stored);
    // A file that cannot be examined, a missing attribute, one longer than 64 bytes or any read
    // error all count as set. For example, seconds 12, nanoseconds 5 and size 300 give "12.5:300",
    // and any other stored text sets the mark.
    return n <= 0 || QByteArray(stored, int(n)) != *now;
}

void clearArchiveFlag(const QString& path, const QByteArray& signature)
{
    ::setxattr(QFile::encodeName(path).constData(), AttributeName, signature.constData(),
               size_t(signature.size()), 0);
}

} // namespace rzt::backup
