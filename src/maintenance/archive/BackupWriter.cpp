// TBackupFile::Backup: the file list, the measuring, and the archive writer
// with its volume changes.

#include "maintenance/archive/ArchiveFlag.h"
#include "maintenance/archive/AtomicFile.h"
#include "maintenance/archive/BackupFile.h"
#include "maintenance/archive/BackupFormat.h"
#include "maintenance/archive/ChunkCodec.h"
#include "maintenance/archive/FaultPoints.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <memory>
#include <thread>

namespace rzt {

using namespace backup;

namespace {

int libdeflateLevel(TCompressionLevel level)
{
    switch (level) {
    case clFastest:
        return 1;
    case clNone:
        return 0;
    case clDefault:
        return 6;
    case clMax:
        return 9;
    }
    return 6;
}

int workerThreads()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Names are stored with backslashes, as the Windows program writes and
// splits them, so that it restores archives made here under their bare
// name. The reader here splits at either separator.
QByteArray storedName(const QString& path)
{
    return encodeName(QString(path.trimmed()).replace(u'/', u'\\'));
}

bool hasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?') || name.contains(u'[');
}

// Reads up to one chunk; -1 on a read error.
int readChunk(QFile& in, char* buffer)
{
    int got = 0;
    while (got < ChunkSize) {
        const qint64 n = in.read(buffer + got, ChunkSize - got);
        if (n < 0) return -1;
        if (n == 0) break;
        got += int(n);
    }
    return got;
}

class FileListBuilder
{
public:
    FileListBuilder(const QString& target, bool incremental) : m_incremental(incremental)
    {
        if (!target.isEmpty() && target != TBackupFile::StreamName)
            m_target = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    }

    // False when the entry names no file to archive.
    bool add(const QString& entry)
    {
        // "folder/*.mdb /s": the pattern in the folder and all below it. The
        // option must stand apart, since "/s" also begins many paths here.
        static const QRegularExpression subfolders(QStringLiteral("^(.*\\S)\\s+/[sS]$"));
        QString pattern = entry.trimmed();
        bool recurse = false;
        if (const auto m = subfolders.match(pattern); m.hasMatch()) {
            pattern = m.captured(1).trimmed();
            recurse = true;
        }
        if (pattern.isEmpty()) return true;
        const QFileInfo info(pattern);
        QString name = info.fileName();
        if (name == u"*.*") name = QStringLiteral("*");
        m_matched = false;
        collect(info.absolutePath(), name, recurse);
        return m_matched;
    }

    const QStringList& files() const { return m_files; }

private:
    void collect(const QString& folder, const QString& name, bool recurse)
    {
        const QDir dir(folder);
        if (recurse) {
            const auto subdirs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                                                   QDir::System | QDir::NoSymLinks,
                                               QDir::Name);
            for (const QString& sub : subdirs)
                collect(dir.filePath(sub), name, true);
        }
        if (hasWildcard(name)) {
            const auto found =
                dir.entryList(QStringList{name}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
            for (const QString& f : found)
                consider(dir.filePath(f));
        } else if (QFileInfo(dir.filePath(name)).isFile()) {
            consider(dir.filePath(name));
        }
    }

    void consider(const QString& path)
    {
        const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (full == m_target) return;
        m_matched = true;
        if (m_seen.contains(full)) return;
        if (m_incremental && !archiveFlagSet(full)) return;
        m_seen.insert(full);
        m_files << full;
    }

    QString m_target;
    bool m_incremental;
    bool m_matched = false;
    QStringList m_files;
    QSet<QString> m_seen;
};

} // namespace

class BackupWriter
{
public:
    BackupWriter(TBackupFile& owner, const QString& target) : b(owner), m_target(target) {}
    ~BackupWriter() { closeVolume(false); }

    bool run(const QStringList& filelist);

private:
    void measure(const QStringList& files);
    bool writeFileList(const QStringList& files);
    bool openVolume();
    bool closeVolume(bool complete);
    bool writeFailed(const QString& reason);
    bool put(const char* data, qint64 size);
    bool putInt(qint32 value);
    bool putName(const QByteArray& name);
    void archive(const QString& path, bool isFileList);
    bool writeData(QFile& in, const QString& displayName);
    bool volumeFull() const;
    bool changeVolume();

    TBackupFile& b;
    QString m_target;
    bool toStream() const { return m_target == TBackupFile::StreamName; }

    QTemporaryFile m_fileList;
    bool m_hasFileList = false;
    std::unique_ptr<QIODevice> m_out;         // the stream, or a device written in place
    std::unique_ptr<AtomicFile> m_volumeFile; // or the volume's temporary file
    QIODevice* m_dev = nullptr;               // whichever of them is open
    QString m_volumeName;
    qint64 m_pos = 0;
    int m_volume = 1;
    bool m_blockInVolume = false;
    qint64 m_bytesRead = 0;
    std::unique_ptr<ChunkPipeline> m_pipeline;
};

bool BackupWriter::run(const QStringList& filelist)
{
    FileListBuilder builder(m_target, b.m_backupMode == bmIncremental);
    for (const QString& entry : filelist) {
        // An archive without what was asked for would look like a good backup.
        if (!builder.add(entry)) {
            b.fail(TBackupFile::ErrRead,
                   QStringLiteral("nenhum arquivo corresponde a %1").arg(entry.trimmed()));
            return false;
        }
    }
    QStringList files = builder.files();

    b.progress(QString(), 0);
    measure(files);
    if (b.m_saveFileId && !writeFileList(files)) return false;
    if (m_hasFileList) files.prepend(m_fileList.fileName());
    b.m_filesTotal = int(files.size()) - (m_hasFileList ? 1 : 0);

    if (!openVolume()) return false;
    const QByteArray title = encodeName(b.m_title);
    if (!putInt(qint32(title.size())) || !put(title.constData(), title.size()) ||
        !putInt(qint32(quint32(b.m_sizeTotal))) || !putInt(qint32(b.m_filesTotal)))
        return false;

    // A file gone since it was measured is an error like any unreadable one:
    // the header has counted it.
    for (qsizetype i = 0; i < files.size() && b.m_continue; ++i)
        archive(files[i], m_hasFileList && i == 0);

    const bool done = b.m_continue && putInt(0);
    return closeVolume(done) && done;
}

void BackupWriter::measure(const QStringList& files)
{
    qint64 total = 0;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            b.m_error = TBackupFile::ErrRead;
            b.m_errorDetail = QStringLiteral("%1: %2").arg(path, f.errorString());
            throw BackupError(TBackupFile::ErrRead, TBackupFile::errorText(TBackupFile::ErrRead));
        }
        total += f.size();
    }
    b.m_sizeTotal = total;
}

bool BackupWriter::writeFileList(const QStringList& files)
{
    m_fileList.setFileTemplate(QDir::tempPath() + QStringLiteral("/FIDXXXXXX"));
    if (!m_fileList.open()) {
        b.fail(TBackupFile::ErrFileId, m_fileList.errorString());
        return false;
    }
    QByteArray text;
    for (const QString& path : files) {
        const QFileInfo info(path);
        text += storedName(path) + '\t' + QByteArray::number(packDosDateTime(info.lastModified())) + '=' +
                QByteArray::number(info.size()) + "\r\n";
    }
    if (m_fileList.write(text) != text.size() || !m_fileList.flush()) {
        b.fail(TBackupFile::ErrFileId, m_fileList.errorString());
        return false;
    }
    m_fileList.close();
    m_hasFileList = true;
    b.m_sizeTotal += text.size();
    return true;
}

// A volume goes to a temporary file beside its name and replaces an earlier
// archive of that name only once it is complete, so that a kill, a full
// disk or a stop halfway leaves the last good archive as it was. A device
// (a pipe, /dev/...) cannot be replaced and is written in place.
bool BackupWriter::openVolume()
{
    m_pos = 0;
    m_blockInVolume = false;
    if (toStream()) {
        b.m_stream.clear();
        auto buffer = std::make_unique<QBuffer>(&b.m_stream);
        buffer->open(QIODevice::WriteOnly | QIODevice::Truncate);
        m_out = std::move(buffer);
        m_dev = m_out.get();
        return true;
    }
    m_volumeName = m_volume == 1 ? m_target : volumeName(m_target, m_volume);
    const QFileInfo info(m_volumeName);
    if (info.exists() && !info.isFile()) {
        auto file = std::make_unique<QFile>(m_volumeName);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return writeFailed(file->errorString());
        m_out = std::move(file);
        m_dev = m_out.get();
        return true;
    }
    // Through a link, the file it points at is replaced and the link kept.
    const QFileInfo final(info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath());
    const int folder = AtomicFile::openFolder(final.absolutePath());
    if (folder < 0) return writeFailed(systemError(errno));
    m_volumeFile = std::make_unique<AtomicFile>(folder, final.fileName(), m_volumeName);
    if (!m_volumeFile->open()) return writeFailed(m_volumeFile->errorString());
    m_dev = &m_volumeFile->file();
    return true;
}

// complete: the volume holds all it should; only then does it take its name.
bool BackupWriter::closeVolume(bool complete)
{
    if (!m_dev) return b.m_error == TBackupFile::NoError;
    bool ok = true;
    if (m_volumeFile) {
        if (complete && !m_volumeFile->commit({}, true)) ok = writeFailed(m_volumeFile->errorString());
        m_volumeFile.reset();
    } else {
        if (auto* file = qobject_cast<QFile*>(m_out.get()); file && !file->flush())
            ok = writeFailed(file->errorString());
        m_out->close();
        m_out.reset();
    }
    m_dev = nullptr;
    return ok;
}

bool BackupWriter::writeFailed(const QString& reason)
{
    b.fail(TBackupFile::ErrWrite, toStream() ? reason : QStringLiteral("%1: %2").arg(m_volumeName, reason));
    return false;
}

bool BackupWriter::put(const char* data, qint64 size)
{
    if (size == 0) return true;
    if (faults::fails("arquivo:gravacao")) return writeFailed(systemError(faults::injectedErrno()));
    if (m_dev->write(data, size) != size) return writeFailed(m_dev->errorString());
    m_pos += size;
    return true;
}

bool BackupWriter::putInt(qint32 value)
{
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return put(bytes, 4);
}

bool BackupWriter::putName(const QByteArray& name)
{
    return putInt(qint32(name.size())) && put(name.constData(), name.size());
}

void BackupWriter::archive(const QString& path, bool isFileList)
{
    if (!putName(isFileList ? QByteArray(FileListName) : storedName(path))) return;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        b.fail(TBackupFile::ErrRead, QStringLiteral("%1: %2").arg(path, in.errorString()));
        return;
    }
    // Taken before reading, so that a change made meanwhile keeps the file
    // marked for the next incremental run.
    const auto signature = archiveSignature(path);
    if (!putInt(qint32(packDosDateTime(QFileInfo(path).lastModified()))) || !writeData(in, path)) return;
    if (!b.m_continue) return;
    if (!isFileList) ++b.m_filesProcessed;
    if (b.m_setArchiveFlag && !isFileList && signature) clearArchiveFlag(path, *signature);
}

bool BackupWriter::volumeFull() const
{
    if (b.m_maxSize <= 0) return false;
    // A further volume takes at least one block, or a tiny limit would
    // change volumes for ever without writing anything.
    if (m_volume > 1 && !m_blockInVolume) return false;
    return m_pos >= qint64(b.m_maxSize) - VolumeReserve;
}

bool BackupWriter::writeData(QFile& in, const QString& displayName)
{
    if (!m_pipeline) {
        m_pipeline = std::make_unique<ChunkPipeline>(libdeflateLevel(b.m_level), workerThreads());
        if (!m_pipeline->valid()) {
            b.fail(TBackupFile::ErrCompression, QStringLiteral("compressor"));
            return false;
        }
    }
    ChunkPipeline& pipe = *m_pipeline;
    // Chunks read ahead but not written (stop, error) are dropped here.
    struct Drain
    {
        ChunkPipeline& p;
        ~Drain()
        {
            while (!p.empty()) {
                p.oldest();
                p.releaseOldest();
            }
        }
    } drain{pipe};

    bool endOfFile = false;
    for (;;) {
        if (!put(BlockMarker, 4)) return false;
        bool full = false;
        for (;;) {
            while (!endOfFile && !pipe.full()) {
                Chunk& c = pipe.nextFree();
                c.inputLength = readChunk(in, c.input);
                if (c.inputLength < 0) {
                    b.fail(TBackupFile::ErrRead, QStringLiteral("%1: %2").arg(displayName, in.errorString()));
                    return false;
                }
                if (c.inputLength == 0)
                    endOfFile = true;
                else
                    pipe.submit();
            }
            if (pipe.empty() || !b.m_continue) break;
            if (volumeFull()) {
                full = true;
                break;
            }
            const Chunk& c = pipe.oldest();
            const bool stored = c.outputLength == 0;
            const int length = stored ? c.inputLength : c.outputLength;
            if (!putInt(stored ? -length : length) || !put(stored ? c.input : c.output, length)) return false;
            m_bytesRead += c.inputLength;
            b.m_compressedBytes += length;
            m_blockInVolume = true;
            pipe.releaseOldest();
            b.idle();
            b.progress(displayName, m_bytesRead);
        }
        if (!putInt(0)) return false;
        if (!full || !b.m_continue) return true;
        if (!changeVolume()) return false;
    }
}

bool BackupWriter::changeVolume()
{
    if (m_volume >= MaxVolume) {
        b.fail(TBackupFile::ErrWrite, QStringLiteral("mais de %1 volumes").arg(MaxVolume));
        return false;
    }
    ++m_volume;
    const QByteArray entry = NextDiskPrefix + QByteArray::number(m_volume).rightJustified(3, '0');
    if (!putName(entry) || !closeVolume(true)) return false;
    if (!b.askDisk(m_volume)) return false;
    return openVolume();
}

bool TBackupFile::Backup(const QStringList& filelist, const QString& target)
{
    if (!begin()) return false;
    m_filesTotal = 0;
    m_sizeTotal = 0;
    bool done = false;
    {
        BackupWriter writer(*this, target);
        try {
            done = writer.run(filelist);
        } catch (...) {
            m_busy = false;
            throw;
        }
    }
    done = done && m_continue && m_error == NoError;
    finish();
    return done;
}

} // namespace rzt
