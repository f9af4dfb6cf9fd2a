/*
 * Writes a file by way of a hidden temporary in the same folder, then renames it over the final
 * name, so that name holds either the old file or the complete new one. The object owns the folder
 * descriptor it is given. open() creates the temporary, the caller writes through the QFile, and
 * commit() closes and renames it. The destructor removes a temporary that was never committed.
 */
#include "maintenance/archive/AtomicFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rzt::backup {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

AtomicFile::AtomicFile(int folderFd, QString leaf, QString display)
    : m_folder(folderFd), m_leaf(std::move(leaf)), m_display(std::move(display))
{
}

AtomicFile::~AtomicFile()
{
    if (m_file.isOpen()) m_file.close();
    if (!m_temp.isEmpty()) ::unlinkat(m_folder, m_temp.constData(), 0);
    if (m_folder >= 0) ::close(m_folder);
}

int AtomicFile::openFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool AtomicFile::failed(int error)
{
    m_error = systemError(error);
    return false;
}

bool AtomicFile::open()
{
    if (m_folder < 0) return failed(EBADF);
    // Room for the dot and the suffix within the longest file name.
    const QByteArray base = QFile::encodeName(m_leaf.left(60));
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // For example, leaf "Dados.mdb" gives ".Dados.mdb.1f3a9c.tmp". O_EXCL makes a name already
        // taken fail with EEXIST, which tries another random suffix, up to 16 times.
        m_temp = '.' + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        fd = ::openat(m_folder, m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        m_temp.clear();
        return failed(error);
    }
    struct stat old;
    // A file being replaced lends its permission bits to the temporary, so the rename keeps them.
    if (::fstatat(m_folder, QFile::encodeName(m_leaf).constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(EIO);
    }
    return true;
}

bool AtomicFile::commit(const QDateTime& modified, bool sync)
{
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        return false;
    }
    if (modified.isValid()) m_file.setFileTime(modified, QFileDevice::FileModificationTime);
    if (sync && ::fdatasync(m_file.handle()) != 0) return failed(errno);
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) return failed(EIO);
    if (::renameat(m_folder, m_temp.constData(), m_folder, QFile::encodeName(m_leaf).constData()) != 0)
        return failed(errno);
    // The temporary's name now belongs to nothing, so clearing it keeps the destructor from
    // unlinking that name.
    m_temp.clear();
    return true;
}

} // namespace rzt::backup
