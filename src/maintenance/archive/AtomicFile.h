#pragma once

// A file written under a temporary name in its final folder and renamed over
// its final name only when complete. Until then an existing file of that
// name stays as it was; an abandoned one removes its temporary. The folder
// is held open, so the name is resolved in it and nowhere else.

#include <QDateTime>
#include <QFile>
#include <QString>

namespace rzt::backup {

class AtomicFile
{
public:
    // folderFd: an open folder, taken over (closed by this object); leaf: the
    // final name in it; display: the full name, for messages.
    AtomicFile(int folderFd, QString leaf, QString display);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Opens an already open folder by its path (following links: it is the
    // caller's own folder); -1 with errno set when it cannot.
    static int openFolder(const QString& path);

    // Creates the temporary file; it takes the permissions of the file it
    // will replace.
    bool open();
    QFile& file() { return m_file; }
    const QString& displayName() const { return m_display; }

    // Writes what is buffered, sets the modification time (when valid), with
    // sync puts the data on the disk, and renames the file over its final
    // name.
    bool commit(const QDateTime& modified, bool sync);

    // The system's reason for the last failure of open() or commit().
    QString errorString() const { return m_error; }

private:
    bool failed(int error);

    int m_folder;
    QString m_leaf;
    QString m_display;
    QByteArray m_temp; // name in the folder, while it exists
    QFile m_file;
    QString m_error;
};

// The system's text for an error number.
QString systemError(int error);

} // namespace rzt::backup
