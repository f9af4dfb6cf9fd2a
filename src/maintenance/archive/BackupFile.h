#pragma once

// TBackupFile packs a list of files into one archive (RZT.bkp) and unpacks
// it again. Each file is cut into chunks of 16,384 bytes, each chunk is one
// zlib stream (or stored when it does not shrink), and the archive may be
// split over volumes of limited size (RZT.002, RZT.003, ...), the caller
// being asked for each next one. The layout is described in docs/BACKUP.md;
// archives written by the Windows program read here and the other way round.
//
// Runs happen on the calling thread, which gets its events back between
// blocks (progress, disk prompts, OnIdle) and may call Stop() from them.
// Compression runs on worker threads meanwhile.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <stdexcept>

class QIODevice;

namespace rzt {

enum TBackupMode { bmAll = 0, bmIncremental = 1 };
enum TRestoreMode { rmAll = 0, rmNoOverwrite = 1, rmNewer = 2, rmExisting = 3, rmExistingNewer = 4 };
enum TCompressionLevel { clFastest = 0, clNone = 1, clDefault = 2, clMax = 3 };
using TPercentage = int;

// The failures that end a run at once instead of being reported at its end:
// an archive header that cannot be read (3), a passed-over file whose data
// lacks the block marker (5), a listed file that cannot be opened while the
// sizes are measured (1). what() is the Portuguese text in UTF-8.
class BackupError : public std::runtime_error
{
public:
    BackupError(int code, const QString& text);
    int code() const { return m_code; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

// One file of an archive, as listed by Listar().
struct BackupEntry
{
    QString name;     // as stored (full path of the archived file)
    quint32 dateTime; // packed MS-DOS local date-time
    qint64 size;      // bytes once expanded
};

class TBackupFile
{
public:
    enum Error {
        NoError = 0,
        ErrRead = 1,        // a file to archive or restore could not be read or written
        ErrOverwrite = 2,   // kept for its text; no run produces it
        ErrHeader = 3,      // the archive header could not be read
        ErrWrite = 4,       // the archive or a next volume could not be created or written
        ErrInvalidType = 5, // file data without the block marker
        ErrCompression = 6, // a chunk could not be compressed or expanded
        ErrFileId = 7,      // the temporary file-identification list could not be created
    };
    static QString errorText(int code);

    // Target of Backup() or source of Restaurar()/Listar() meaning Stream().
    static inline const QString StreamName = QStringLiteral(":STREAM");
    // Volume k >= 2 of an archive ("RZT.bkp" -> "RZT.002").
    static QString VolumeName(const QString& archive, int volume);

    TBackupFile();
    ~TBackupFile();
    TBackupFile(const TBackupFile&) = delete;
    TBackupFile& operator=(const TBackupFile&) = delete;

    // --- settings ---------------------------------------------------------
    QString Versao() const { return QStringLiteral("XE3"); }
    QString BackupTitle() const { return m_title; }
    void setBackupTitle(const QString& title) { m_title = title; }
    TBackupMode BackupMode() const { return m_backupMode; }
    // bmIncremental also switches SetArchiveFlag on.
    void setBackupMode(TBackupMode mode);
    TCompressionLevel CompressionLevel() const { return m_level; }
    void setCompressionLevel(TCompressionLevel level) { m_level = level; }
    TRestoreMode RestoreMode() const { return m_restoreMode; }
    void setRestoreMode(TRestoreMode mode) { m_restoreMode = mode; }
    // Volume size limit in bytes; 0: one volume of any size.
    qint32 MaxSize() const { return m_maxSize; }
    void setMaxSize(qint32 bytes) { m_maxSize = bytes; }
    // Mark each archived file as archived, so that bmIncremental passes it
    // over until it changes (kept in the extended attribute user.rzt.arquivado).
    bool SetArchiveFlag() const { return m_setArchiveFlag; }
    void setSetArchiveFlag(bool on) { m_setArchiveFlag = on; }
    // Restore with the stored folders under the target folder.
    bool RestoreFullPath() const { return m_restoreFullPath; }
    void setRestoreFullPath(bool on) { m_restoreFullPath = on; }
    // Store the identification list ("FILE:LIST") as the first entry.
    bool SaveFileID() const { return m_saveFileId; }
    void setSaveFileID(bool on) { m_saveFileId = on; }

    // --- events (all optional; called on the thread that runs) -------------
    // Progress of a run; clearing cont stops it.
    std::function<void(const QString& fileName, TPercentage percent, bool& cont)> OnProgress;
    // Asks for volume diskId; clearing cont stops the run. When unset, the
    // default prompt is shown through rzt::showMessage (OK / Cancel).
    std::function<void(quint16 diskId, bool& cont)> OnNeedDisk;
    // Before a file is restored: the full output name (may be changed), the
    // stored packed date-time and the decision (may be changed).
    std::function<void(QString& fileName, qint32 fa, bool& doRestore)> OnRestoreFile;
    // After a file's data has been written, before its date-time is set and
    // it is closed; stream is the open output (a temporary file beside it).
    std::function<void(const QString& fileName, QIODevice& stream)> OnFileRestored;
    // The error that ended a run, with its text ("Impossível gravar o
    // arquivo" for a restored file that cannot be written, else
    // errorText(error)). When unset, an error box shows the text and
    // ErrorDetail() through rzt::showMessage.
    std::function<void(int error, const QString& errString)> OnError;
    // Between blocks, so that the caller stays responsive. When unset, the
    // application's pending events are processed.
    std::function<void()> OnIdle;

    // --- operations -------------------------------------------------------
    // Archives the files named in filelist (paths or patterns; a trailing
    // " /s" also searches the subfolders) into target. True when the archive
    // was completed.
    bool Backup(const QStringList& filelist, const QString& target);
    // Restores the archive source into the folder targetPath (empty: the
    // current folder). True when no error occurred and the run was not
    // stopped; false at once, without a message, when source does not exist.
    bool Restaurar(const QString& source, const QString& targetPath);
    // Reads the whole archive (all volumes) and gives its files; restores
    // nothing. Errors as with Restaurar().
    bool Listar(const QString& source, QList<BackupEntry>& entries);

    // 100 minus the compressed bytes of the last run's blocks as a share of
    // SizeTotal; 0 when SizeTotal is 0.
    int CompressionRate() const;
    bool Busy() const { return m_busy; }
    // Stops the run at its next check (callable from any thread).
    void Stop() { m_continue = false; }

    // --- state ------------------------------------------------------------
    int FilesTotal() const { return m_filesTotal; }
    qint64 SizeTotal() const { return m_sizeTotal; }
    int FilesProcessed() const { return m_filesProcessed; }
    int LastError() const { return m_error; }
    // What failed, in a few words, for logs and the command line.
    QString ErrorDetail() const { return m_errorDetail; }

    // The stream used in place of a file with StreamName. For a backup split
    // over volumes, OnNeedDisk finds the finished volume in it and must take
    // it away; the next volume is then written into it from the start. For
    // a restore, OnNeedDisk puts the next volume into it.
    QByteArray& Stream() { return m_stream; }

private:
    friend class BackupWriter;
    friend class BackupReader;

    bool begin();
    void finish();
    // text: what the report says, when not errorText(code) (a restored file
    // that cannot be written keeps code 1 but is no read failure).
    void fail(int code, const QString& detail, const QString& text = {});
    bool askDisk(int volume);
    void idle();
    bool progress(const QString& fileName, qint64 done);

    QString m_title;
    TBackupMode m_backupMode = bmAll;
    TCompressionLevel m_level = clDefault;
    TRestoreMode m_restoreMode = rmAll;
    qint32 m_maxSize = 0;
    bool m_setArchiveFlag = false;
    bool m_restoreFullPath = false;
    bool m_saveFileId = false;

    int m_filesTotal = 0;
    qint64 m_sizeTotal = 0;
    int m_filesProcessed = 0;
    int m_error = NoError;
    QString m_errorDetail;
    QString m_errorText;
    bool m_busy = false;
    std::atomic<bool> m_continue{true};
    qint64 m_compressedBytes = 0;

    QByteArray m_stream;
};

} // namespace rzt
