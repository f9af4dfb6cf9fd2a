// TBackupFile::Restaurar and Listar: the archive reader, the choice of the
// output name, and the output files written beside their targets.

#include "maintenance/archive/AtomicFile.h"
#include "maintenance/archive/BackupFile.h"
#include "maintenance/archive/BackupFormat.h"
#include "maintenance/archive/ChunkCodec.h"
#include "maintenance/archive/FaultPoints.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace rzt {

using namespace backup;

namespace {

// The existing entry of folder whose name equals name but for case, when
// there is exactly one and no exact match; else name as it is.
QString matchCase(const QString& folder, const QString& name, bool wantFolder)
{
    // An exact entry wins, even a dangling link, so a link is never passed over in favor of a name
    // that differs only in case.
    const QString exact = folder + u'/' + name;
    const QFileInfo exactInfo(exact);
    if (exactInfo.exists() || exactInfo.isSymLink()) return exact;
    const QDir dir(folder);
    // A missing folder is returned as named; createOutput creates it later.
    if (!dir.exists()) return exact;
    QString found;
    const auto entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        // Only entries of the wanted kind count: a folder for an inner part, anything else for the
        // last part.
        if (e.compare(name, Qt::CaseInsensitive) != 0 || QFileInfo(dir.filePath(e)).isDir() != wantFolder)
            continue;
        if (!found.isEmpty()) return exact; // several candidates: guess none
        found = e;
    }
    // For example, stored "Dados" with only "dados" present gives folder/dados.
    return found.isEmpty() ? exact : folder + u'/' + found;
}

} // namespace

// Reads one archive from start to end. Volumes are taken in increasing order, and an entry's
// blocks may run on into the next volume. The output of the entry being restored stays pending
// until the next entry or the end marker commits it.
class BackupReader
{
public:
    BackupReader(TBackupFile& owner, const QString& source, const QString& targetPath,
                 QList<BackupEntry>* listing)
        : b(owner), m_source(source), m_listing(listing)
    {
        // The target is made absolute and clean, so that createOutput's prefix test compares paths
        // of the same form.
        m_target =
            QDir::cleanPath(QDir(targetPath.isEmpty() ? QDir::currentPath() : targetPath).absolutePath());
    }

    // One whole read of an archive, from the checks before it to the report
    // after it.
    static bool execute(TBackupFile& b, const QString& source, const QString& targetPath,
                        QList<BackupEntry>* listing);

private:
    void run();
    // Skip passes over the blocks; Restore expands them and writes them; Count expands them only
    // to total the listed size.
    enum class Mode { Skip, Restore, Count };

    bool openVolume(const QString& name);
    bool readExact(char* data, qint64 size);
    bool readInt(qint32& value);
    bool readName(QByteArray& name);
    void readHeader();
    bool entry(const QByteArray& name);
    bool nextVolume(const QByteArray& name);
    bool commitPending();
    bool expandBlocks();
    QString outputName(const QString& stored);
    std::unique_ptr<AtomicFile> createOutput(const QString& output);
    bool decide(const QString& output, quint32 stored) const;
    bool truncated() { return failRead(QStringLiteral("arquivo truncado ou corrompido")); }
    bool failRead(const QString& what);
    bool failWrite(const QString& name, const QString& reason);

    TBackupFile& b;
    QString m_source;
    QString m_target;
    QList<BackupEntry>* m_listing;
    std::unique_ptr<QIODevice> m_in;
    int m_volume = 1;

    Mode m_mode = Mode::Skip;
    QString m_display;
    quint32 m_dosTime = 0;
    // A run that stops mid-entry leaves this output uncommitted; destroying it drops the
    // temporary, and any existing file of that name stays as it was.
    std::unique_ptr<AtomicFile> m_pending;
    // Summed over all entries, so progress measures the whole archive against the header's
    // SizeTotal.
    qint64 m_written = 0;
    int m_entries = 0; // file entries met, to hold against the header's count
    QString m_openError;

    ChunkExpander m_expander;
    // The check on each block's length keeps every read and expansion within these buffers.
    char m_block[ChunkSize];
    char m_expanded[ChunkSize];
};

bool BackupReader::failRead(const QString& what)
{
    // The detail starts with the current entry's name when there is one.
    b.fail(TBackupFile::ErrRead, m_display.isEmpty() ? what : QStringLiteral("%1: %2").arg(m_display, what));
    return false;
}

bool BackupReader::failWrite(const QString& name, const QString& reason)
{
    // The code stays 1, but the report text tells that a write failed, not a read.
    b.fail(TBackupFile::ErrRead, QStringLiteral("%1: %2").arg(name, reason),
           QStringLiteral("Impossível gravar o arquivo"));
    return false;
}

bool BackupReader::openVolume(const QString& name)
{
    // Every volume of a stream source is read from the start of the same buffer; OnNeedDisk
    // replaces its contents between volumes.
    if (m_source == TBackupFile::StreamName) {
        auto buffer = std::make_unique<QBuffer>(&b.m_stream);
        buffer->open(QIODevice::ReadOnly);
        m_in = std::move(buffer);
        return true;
    }
    auto file = std::make_unique<QFile>(name);
    if (!file->open(QIODevice::ReadOnly)) {
        m_openError = QStringLiteral("%1: %2").arg(name, file->errorString());
        return false;
    }
    m_in = std::move(file);
    return true;
}

bool BackupReader::readExact(char* data, qint64 size)
{
    // A short read counts as a failure; a size of 0 skips the call.
    return size == 0 || m_in->read(data, size) == size;
}

bool BackupReader::readInt(qint32& value)
{
    unsigned char bytes[4];
    if (!readExact(reinterpret_cast<char*>(bytes), 4)) return false;
    // The value is assembled byte by byte as little-endian, whatever the host's byte order.
    value = qint32(quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
                   quint32(bytes[3]) << 24);
    return true;
}

bool BackupReader::readName(QByteArray& name)
{
    qint32 length;
    if (!readInt(length)) return truncated();
    // The length is checked against the bytes left before resize, so a corrupt length cannot ask
    // for a huge buffer.
    if (length < 0 || length > MaxNameLength || length > m_in->size() - m_in->pos())
        return failRead(QStringLiteral("nome de entrada inválido"));
    name.resize(length);
    return readExact(name.data(), length) || truncated();
}

void BackupReader::readHeader()
{
    const auto unreadable = [this] {
        // The error is set directly, and the run then ends by exception. execute() rethrows it
        // without calling finish(), so neither OnError nor a message box reports it.
        b.m_error = TBackupFile::ErrHeader;
        b.m_errorDetail =
            m_openError.isEmpty() ? QStringLiteral("%1: cabeçalho ilegível").arg(m_source) : m_openError;
        return BackupError(TBackupFile::ErrHeader, TBackupFile::errorText(TBackupFile::ErrHeader));
    };
    if (!openVolume(m_source)) throw unreadable();
    qint32 titleLength, sizeTotal, filesTotal;
    if (!readInt(titleLength) || titleLength < 0 || titleLength > m_in->size() - m_in->pos() ||
        m_in->skip(titleLength) != titleLength || !readInt(sizeTotal) || !readInt(filesTotal))
        throw unreadable();
    // The stored signed value is taken as unsigned 32-bit: -1 gives 4294967295.
    b.m_sizeTotal = quint32(sizeTotal);
    b.m_filesTotal = filesTotal;
}

void BackupReader::run()
{
    if (!m_expander.valid()) {
        b.fail(TBackupFile::ErrCompression, QStringLiteral("descompactador"));
        return;
    }
    readHeader();
    QByteArray name;
    // A failed readName has already recorded its error. An empty name is the archive's end marker.
    while (b.m_continue && readName(name)) {
        if (name.isEmpty()) {
            // An archive that ends before the files its header counts was
            // cut short, however well formed the part that is there.
            if (commitPending() && m_entries < b.m_filesTotal) {
                m_display.clear();
                failRead(QStringLiteral("o arquivo termina depois de %1 de %2 arquivo(s)")
                             .arg(m_entries)
                             .arg(b.m_filesTotal));
            }
            break;
        }
        // No commit here: the pending output stays open, because the entry's blocks go on in the
        // next volume.
        if (name.startsWith(NextDiskPrefix)) {
            if (!nextVolume(name)) break;
        } else if (!commitPending() || !entry(name)) {
            break;
        }
    }
    // The volume is closed here; an uncommitted output goes with the reader when execute() leaves
    // its scope.
    m_in.reset();
}

bool BackupReader::commitPending()
{
    if (!m_pending) return true;
    // The output is moved out first, so a failed commit does not leave it pending; it is destroyed
    // at the end of this function.
    auto out = std::move(m_pending);
    if (b.OnFileRestored) b.OnFileRestored(out->displayName(), out->file());
    // Not synced here: a folder of small files would wait on the disk for
    // each. Whoever needs a file on the disk (the database restore) syncs it.
    if (!out->commit(unpackDosDateTime(m_dosTime), false))
        return failWrite(out->displayName(), out->errorString());
    ++b.m_filesProcessed;
    return true;
}

bool BackupReader::entry(const QByteArray& name)
{
    qint32 dosTime;
    if (!readInt(dosTime)) return truncated();
    // The packed value is kept unsigned for decide() and unpackDosDateTime; OnRestoreFile gets the
    // signed one.
    m_dosTime = quint32(dosTime);
    const QString stored = decodeName(name);
    m_display = stored;
    m_mode = Mode::Skip;
    // The identification list is always skipped and is neither counted against the header nor
    // listed.
    if (name != FileListName) ++m_entries;
    if (name == FileListName) {
        m_display.clear();
    } else if (m_listing) {
        m_mode = Mode::Count;
        m_listing->append({stored, m_dosTime, 0});
    } else {
        QString output = outputName(stored);
        // A stored name that would leave the target ends the whole run, not just this entry.
        if (output.isEmpty()) return failRead(QStringLiteral("nome fora da pasta de destino"));
        bool restore = decide(output, m_dosTime);
        // decide() gives the default choice; the event may change both the name and the choice,
        // and a name outside the target is handled by createOutput.
        if (b.OnRestoreFile) b.OnRestoreFile(output, dosTime, restore);
        m_display = output;
        if (restore) {
            m_pending = createOutput(output);
            // createOutput has already recorded the failure.
            if (!m_pending) return false;
            m_mode = Mode::Restore;
        }
    }
    // The blocks are read in every mode, skipped ones too, so that the next entry starts at the
    // right byte.
    return expandBlocks();
}

QString BackupReader::outputName(const QString& stored)
{
    const auto parts = restoredComponents(stored, b.m_restoreFullPath);
    if (!parts) return {};
    QString path = m_target;
    for (qsizetype i = 0; i < parts->size(); ++i)
        path = matchCase(path, parts->at(i), i + 1 < parts->size());
    return path;
}

// The folders below the target are walked one by one without following
// links: a link placed in the target (to /etc, to another user's folder)
// is refused instead of being written through. The target itself, and a
// folder that the caller's OnRestoreFile chose outside it, are the caller's
// own and taken as they are.
std::unique_ptr<AtomicFile> BackupReader::createOutput(const QString& output)
{
    // For example, with target /srv/r, output /srv/r/a/b.txt starts at /srv/r with parts ["a",
    // "b.txt"], while /tmp/x.txt starts at /tmp with ["x.txt"].
    const QString clean = QDir::cleanPath(QFileInfo(output).absoluteFilePath());
    const QString base = m_target.endsWith(u'/') ? m_target : m_target + u'/';
    const bool inside = clean.startsWith(base);
    const QString start = inside ? m_target : QFileInfo(clean).absolutePath();
    const QStringList parts =
        inside ? clean.mid(base.size()).split(u'/') : QStringList{QFileInfo(clean).fileName()};

    // The result is not checked; openFolder reports a folder that still cannot be opened.
    QDir().mkpath(start);
    int folder = AtomicFile::openFolder(start);
    if (folder < 0) {
        failWrite(start, systemError(errno));
        return nullptr;
    }
    QString walked = start;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray part = QFile::encodeName(parts[i]);
        walked += u'/' + parts[i];
        const auto enter = [&] {
            // O_NOFOLLOW refuses a link as the part being opened, and O_DIRECTORY refuses anything
            // that is not a folder.
            return ::openat(folder, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        };
        int next = enter();
        // A missing folder is created; EEXIST means it appeared in the meantime, so it is opened
        // all the same.
        if (next < 0 && errno == ENOENT &&
            (::mkdirat(folder, part.constData(), 0777) == 0 || errno == EEXIST))
            next = enter();
        // errno is saved first, because close may change it.
        const int error = errno;
        ::close(folder);
        if (next < 0) {
            struct stat st;
            // lstat only chooses the message: a link gets its own text, anything else the
            // system's.
            const bool link = ::lstat(QFile::encodeName(walked).constData(), &st) == 0 && S_ISLNK(st.st_mode);
            failWrite(walked, link ? QStringLiteral("link simbólico (não é seguido)") : systemError(error));
            return nullptr;
        }
        folder = next;
    }
    // The file takes over the folder descriptor and creates its name only inside that folder.
    auto out = std::make_unique<AtomicFile>(folder, parts.last(), output);
    if (!out->open()) {
        failWrite(output, out->errorString());
        return nullptr;
    }
    return out;
}

bool BackupReader::decide(const QString& output, quint32 stored) const
{
    const QFileInfo info(output);
    const bool exists = info.exists();
    // Packed date-times order like the times they stand for when compared
    // unsigned (years from 2044 set the top bit).
    const bool older = exists && packDosDateTime(info.lastModified()) < stored;
    switch (b.m_restoreMode) {
    case rmAll:
        return true;
    case rmNoOverwrite:
        return !exists;
    case rmNewer:
        return !exists || older;
    case rmExisting:
        return exists;
    case rmExistingNewer:
        // older already requires the file to exist.
        return older;
    }
    // A mode outside the enum restores nothing.
    return false;
}

bool BackupReader::nextVolume(const QByteArray& name)
{
    const QByteArray digits = name.mid(int(std::strlen(NextDiskPrefix)));
    bool ok = digits.size() == 3;
    for (char c : digits)
        ok = ok && c >= '0' && c <= '9';
    // For example, "NEXT:DISK002" gives 2; the wrong length or a non-digit gives 0, which the
    // check below refuses.
    const int volume = ok ? digits.toInt() : 0;
    // Volumes follow one another; anything else would read in circles.
    if (volume <= m_volume) return failRead(QStringLiteral("entrada de volume inválida"));
    // The current volume is closed before the prompt, so the medium can be changed.
    m_in.reset();
    const QString file = m_source == TBackupFile::StreamName ? m_source : volumeName(m_source, volume);
    do {
        if (!b.askDisk(volume)) return false;
    } while (m_source != TBackupFile::StreamName && !QFileInfo::exists(file) && b.m_continue);
    if (!openVolume(file)) return failRead(QStringLiteral("não foi possível abrir %1").arg(file));
    m_volume = volume;
    // The current entry's blocks go on in its present mode.
    return expandBlocks();
}

bool BackupReader::expandBlocks()
{
    const bool expanding = m_mode != Mode::Skip;
    char marker[4];
    if (!readExact(marker, 4)) return truncated();
    if (std::memcmp(marker, BlockMarker, 4) != 0) {
        if (expanding) return failRead(TBackupFile::errorText(TBackupFile::ErrInvalidType));
        // When skipping, a missing marker ends the run at once by exception (see execute); when
        // expanding, it is a recorded failure.
        b.m_error = TBackupFile::ErrInvalidType;
        throw BackupError(TBackupFile::ErrInvalidType, TBackupFile::errorText(TBackupFile::ErrInvalidType));
    }
    for (;;) {
        qint32 length;
        if (!readInt(length)) return truncated();
        // A length of 0 ends the entry's block list.
        if (length == 0) return true;
        // A positive length is a compressed block and a negative one a stored block of that many
        // bytes; -16384 is a full stored chunk.
        const qint64 size = length > 0 ? qint64(length) : -qint64(length);
        if (size > ChunkSize) return failRead(QStringLiteral("bloco de %1 bytes").arg(size));
        if (!expanding) {
            if (m_in->skip(size) != size) return truncated();
        } else {
            if (!readExact(m_block, size)) return truncated();
            const char* data = m_block;
            qint64 produced = size;
            if (length > 0) {
                // A negative result means the data could not be expanded.
                produced = m_expander.expand(m_block, int(size), m_expanded);
                if (produced < 0) {
                    b.fail(TBackupFile::ErrCompression, m_display);
                    return false;
                }
                data = m_expanded;
            }
            if (m_mode == Mode::Restore) {
                // A fault point can make this write fail with an injected error number.
                if (faults::fails("restauracao:gravacao"))
                    return failWrite(m_pending->displayName(), systemError(faults::injectedErrno()));
                if (m_pending->file().write(data, produced) != produced)
                    return failWrite(m_pending->displayName(), m_pending->file().errorString());
            }
            if (m_mode == Mode::Count) m_listing->last().size += produced;
            m_written += produced;
        }
        // Blocks are counted even when skipped, so CompressionRate covers the whole archive.
        b.m_compressedBytes += size;
        b.idle();
        if (expanding) b.progress(m_display, m_written);
        // A stop here leaves the pending output uncommitted, so it is dropped.
        if (!b.m_continue) return false;
    }
}

bool BackupReader::execute(TBackupFile& b, const QString& source, const QString& targetPath,
                           QList<BackupEntry>* listing)
{
    // A busy object is refused before any of its state changes.
    if (b.m_busy) return false;
    b.m_error = TBackupFile::NoError;
    b.m_filesProcessed = 0;
    // The state is reset first, so a missing source returns false with LastError at NoError and no
    // message.
    if (source != TBackupFile::StreamName && !QFileInfo::exists(source)) return false;
    b.begin();
    {
        // The scope makes sure the reader is destroyed (volume closed, uncommitted output dropped)
        // before finish() reports.
        BackupReader reader(b, source, targetPath, listing);
        try {
            reader.run();
        } catch (...) {
            // BackupError from the header or a marker check: busy is cleared, but finish() is
            // skipped and the caller gets the exception.
            b.m_busy = false;
            throw;
        }
    }
    const bool done = b.m_continue && b.m_error == TBackupFile::NoError;
    b.finish();
    return done;
}

bool TBackupFile::Restaurar(const QString& source, const QString& targetPath)
{
    return BackupReader::execute(*this, source, targetPath, nullptr);
}

bool TBackupFile::Listar(const QString& source, QList<BackupEntry>& entries)
{
    // The list is cleared even when the run is refused.
    entries.clear();
    // No target path is needed, because Count mode writes nothing.
    return BackupReader::execute(*this, source, QString(), &entries);
}

} // namespace rzt
