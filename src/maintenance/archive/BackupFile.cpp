/*
 * Implements the run bookkeeping that the reader and writer share. begin() clears the per-run
 * state and marks the object busy, fail() keeps the first error and stops the run, and finish()
 * reports 100 % and clears busy. finish() then reports any error through OnError or a message box.
 * The remaining helpers call the optional events, or fall back to a prompt or to processing the
 * application's events.
 */
#include "maintenance/archive/BackupFile.h"

#include "core/Messages.h"
#include "maintenance/archive/BackupFormat.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>

namespace rzt {

namespace {

// Whole percentages and rates round half to even.
qint64 roundEven(double x)
{
    // nearbyint follows the current floating-point rounding mode, which is round-to-nearest-even
    // by default: 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(x));
}

} // namespace

// The text is stored as UTF-8 through toStdString, and text() decodes it back the same way.
BackupError::BackupError(int code, const QString& text) : std::runtime_error(text.toStdString()), m_code(code)
{
}

QString TBackupFile::errorText(int code)
{
    // ErrRead and ErrHeader share one text. NoError and unknown codes give an empty string, which
    // finish() never shows because it returns first on NoError.
    switch (code) {
    case ErrRead:
    case ErrHeader:
        return QStringLiteral("Impossível ler o arquivo");
    case ErrOverwrite:
        return QStringLiteral("Falha ao sobrescrever o arquivo");
    case ErrWrite:
        return QStringLiteral("Impossível gravar no arquivo");
    case ErrInvalidType:
        return QStringLiteral("Tipo de arquivo inválido");
    case ErrCompression:
        return QStringLiteral("Erro na compactação");
    case ErrFileId:
        return QStringLiteral("Impossível criar o arquivo temporário para salvar a identificação do arquivo");
    default:
        return {};
    }
}

QString TBackupFile::VolumeName(const QString& archive, int volume)
{
    return backup::volumeName(archive, volume);
}

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

void TBackupFile::setBackupMode(TBackupMode mode)
{
    m_backupMode = mode;
    // Switching back to bmAll leaves the flag as it was.
    if (mode == bmIncremental) m_setArchiveFlag = true;
}

int TBackupFile::CompressionRate() const
{
    if (m_sizeTotal <= 0) return 0;
    // For example, 350 compressed bytes against a SizeTotal of 1000 is 35 %, so the rate is 65.
    return int(100 - roundEven(double(m_compressedBytes) * 100.0 / double(m_sizeTotal)));
}

bool TBackupFile::begin()
{
    // A run started from an event of a running one would tear its state
    // apart; it is refused instead.
    if (m_busy) return false;
    // m_filesTotal and m_sizeTotal are not reset here; the reader takes them from the archive
    // header.
    m_busy = true;
    m_error = NoError;
    m_errorDetail.clear();
    m_errorText.clear();
    m_continue = true;
    m_filesProcessed = 0;
    m_compressedBytes = 0;
    return true;
}

void TBackupFile::finish()
{
    // A negative done reports 100 %, so the last progress event comes even when the run failed.
    progress(QString(), -1);
    m_busy = false;
    if (m_error == NoError) return;
    // A text given to fail() (a restored file that cannot be written) replaces the table text for
    // the code.
    const QString text = m_errorText.isEmpty() ? errorText(m_error) : m_errorText;
    if (OnError)
        OnError(m_error, text);
    else
        showMessage(m_errorDetail.isEmpty() ? text : text + u'\r' + m_errorDetail, QStringLiteral("Erro"),
                    MessageIcon::Error, Ok);
}

void TBackupFile::fail(int code, const QString& detail, const QString& text)
{
    // Only the first failure is recorded; later ones, raised while the run winds down, still stop
    // it but keep the first report.
    if (m_error == NoError) {
        m_error = code;
        m_errorDetail = detail;
        m_errorText = text;
    }
    m_continue = false;
}

bool TBackupFile::askDisk(int volume)
{
    bool cont = true;
    if (OnNeedDisk)
        OnNeedDisk(quint16(volume), cont);
    else
        cont = showMessage(QStringLiteral("Insira o disco %1 e clique em OK para continuar.").arg(volume),
                           QStringLiteral("Confirmação"), MessageIcon::Information, Ok | Cancel) == Ok;
    // The result also becomes false when Stop() or an earlier failure has already cleared
    // m_continue, even if the user confirmed the disk.
    if (!cont) m_continue = false;
    return m_continue;
}

void TBackupFile::idle()
{
    if (OnIdle) {
        OnIdle();
        return;
    }
    auto* app = QCoreApplication::instance();
    // processEvents is only called on the application's own thread; on any other thread without
    // OnIdle nothing happens.
    if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
}

// done < 0 reports 100 % (the end of a run).
bool TBackupFile::progress(const QString& fileName, qint64 done)
{
    TPercentage percent = 100;
    // For example, done 8192 of SizeTotal 16384 gives 50; the clamp keeps a done larger than the
    // header's total at 100. With SizeTotal 0, done 0 gives 0 and any positive done gives 100.
    if (done >= 0 && m_sizeTotal > 0)
        percent =
            TPercentage(std::clamp<qint64>(roundEven(double(done) * 100.0 / double(m_sizeTotal)), 0, 100));
    else if (done == 0)
        percent = 0;
    if (OnProgress) {
        bool cont = true;
        OnProgress(fileName, percent, cont);
        // Without OnProgress, the result only reflects Stop() and earlier failures.
        if (!cont) m_continue = false;
    }
    return m_continue;
}

} // namespace rzt
