/*
 * Runs a cupsd of its own under a temporary folder so tests can print to queues whose output is a
 * file, without touching the machine's print service. The constructor creates the server-root
 * subfolders and writes cupsd.conf and cups-files.conf pointing every root at that folder. It then
 * starts the daemon in the foreground and waits for its local socket; a missing binary, a failed
 * start or no socket sets erro and leaves the daemon stopped. Queues are then added with lpadmin
 * against socket(), and each queue's output lands in saida/<fila>.prn, read through arquivoDaFila.
 * The destructor stops the daemon before the temporary folder is removed.
 */
#pragma once

// A print service of the test's own: cupsd started from a temporary folder
// with its configuration, listening only on a local socket there, with
// queues whose device is a file. Nothing of the machine's print service is
// used. When the daemon cannot start, erro says why.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace rzt::test {

class CupsPrivado
{
public:
    // Failed mkpath or escreve calls are not checked here; they surface only as cupsd failing to
    // start or lpadmin failing.
    CupsPrivado()
    {
        // cupsd hands the spooled documents to its filters as the user lp.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        QDir raiz(m_dir.path());
        // Every folder but saida is named as a root in cups-files.conf; saida holds the queues'
        // output files.
        for (const char* pasta : {"spool", "cache", "state", "tmp", "log", "ppd", "saida"})
            raiz.mkpath(QLatin1String(pasta));
        // Listen takes the socket path, so the daemon opens no network port; the Location and
        // Policy blocks allow everything without authentication, so lpadmin and jobs need no
        // credentials.
        escreve(
            QStringLiteral("cupsd.conf"),
            QStringLiteral("LogLevel warn\nListen %1\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    AuthType None\n    Order deny,allow\n"
                           "    Allow all\n  </Limit>\n</Policy>\n")
                .arg(socket()));
        escreve(QStringLiteral("cups-files.conf"),
                QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                               "StateDir %1/state\nTempDir %1/tmp\nServerBin /usr/lib/cups\n"
                               "DataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                               "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nPrintcap %1/printcap\n")
                    .arg(m_dir.path()));

        // cupsd lives in an sbin folder, which PATH may not include; programa also searches
        // /usr/sbin and /sbin.
        const QString cupsd = programa(QStringLiteral("cupsd"));
        if (cupsd.isEmpty()) {
            erro = QStringLiteral("cupsd não está instalado (pacote cups)");
            return;
        }
        // Merged channels let readAll in the failure message show both the daemon's standard
        // output and its errors.
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground as this QProcess's child, so the destructor can stop
        // it; -c and -s name the two configuration files.
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                              raiz.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                              raiz.filePath(QStringLiteral("cups-files.conf"))});
        if (!m_cupsd.waitForStarted(10000)) {
            erro = QStringLiteral("cupsd não iniciou: ") + m_cupsd.errorString();
            return;
        }
        // Waits up to the default 20 s for the socket or for the daemon to exit; the second test
        // catches an exit, whether it ended the wait or came just after the socket appeared.
        if (!espera(
                [this] { return QFileInfo::exists(socket()) || m_cupsd.state() == QProcess::NotRunning; }) ||
            m_cupsd.state() == QProcess::NotRunning)
            erro = QStringLiteral("cupsd terminou sem abrir %1: %2 %3")
                       .arg(socket(), QString::fromUtf8(m_cupsd.readAll()), registro());
    }

    ~CupsPrivado()
    {
        // After an early return in the constructor the daemon never ran, so there is nothing to
        // stop.
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            // terminate lets cupsd shut down in order; if it has not finished within 10 s it is
            // killed, and the last wait reaps it before m_cupsd is destroyed.
            if (!m_cupsd.waitForFinished(10000)) m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    // Also passed as the server (-h) to lpadmin and to the print functions under test.
    QString socket() const { return QDir(m_dir.path()).filePath(QStringLiteral("cups.sock")); }
    QString arquivoDaFila(const QString& fila) const
    {
        return QDir(m_dir.path()).filePath(QStringLiteral("saida/%1.prn").arg(fila));
    }

    // A raw queue whose device is a file; gives what went wrong, or nothing.
    QString adicionaFila(const QString& fila) { return lpadmin(fila, {}); }

    // A page printer that takes PDF (as Qt's printing sends it) and writes
    // it unchanged to its file. A queue without a filter writes nothing to a
    // file device, so the PDF goes through gziptoany, which copies it.
    QString adicionaFilaPdf(const QString& fila)
    {
        const QString ppd = QDir(m_dir.path()).filePath(fila + QStringLiteral(".ppd"));
        // escreve takes a name relative to the folder, hence only the file name of the path built
        // above.
        escreve(QFileInfo(ppd).fileName(),
                QStringLiteral(
                    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"PDF.PPD\"\n"
                    "*Manufacturer: \"RZT\"\n*Product: \"(PDF)\"\n*ModelName: \"PDF\"\n"
                    "*ShortNickName: \"PDF\"\n*NickName: \"PDF\"\n*PSVersion: \"(3010.000) 0\"\n"
                    "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                    "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
                    "*TTRasterizer: Type42\n*cupsFilter: \"application/pdf 0 gziptoany\"\n"
                    "*OpenUI *PageSize/Media Size: PickOne\n*DefaultPageSize: A4\n"
                    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                    "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
                    "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n"));
        // -P installs the PPD, whose cupsFilter line routes PDF through gziptoany to the file.
        return lpadmin(fila, {QStringLiteral("-P"), ppd});
    }

    // The daemon's error log, for failure messages.
    QString registro() const
    {
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("log/error_log")));
        // Only the last 4000 bytes keep failure messages short; a missing log gives an empty
        // string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(4000)) : QString();
    }

    // Waits up to `ms` for the condition.
    static bool espera(const std::function<bool()>& condicao, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        // The condition is tested before the timeout, so one already true returns at once;
        // otherwise it is polled every 50 ms.
        while (!condicao()) {
            if (t.elapsed() > ms) return false;
            QThread::msleep(50);
        }
        return true;
    }

    // Empty when the daemon is up; tests assert this before using the queues.
    QString erro;

private:
    static QString programa(const QString& nome)
    {
        const QString noPath = QStandardPaths::findExecutable(nome);
        return noPath.isEmpty() ? QStandardPaths::findExecutable(
                                      nome, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                                : noPath;
    }

    // Returns an empty string on success, which tests compare with QString(); otherwise the
    // message carries lpadmin's output and the daemon's log tail.
    QString lpadmin(const QString& fila, const QStringList& mais)
    {
        QProcess lpadmin;
        lpadmin.setProcessChannelMode(QProcess::MergedChannels);
        // -E enables the queue and lets it accept jobs; -v sets the file device; extra arguments
        // such as -P follow.
        lpadmin.start(programa(QStringLiteral("lpadmin")),
                      QStringList{QStringLiteral("-h"), socket(), QStringLiteral("-p"), fila,
                                  QStringLiteral("-E"), QStringLiteral("-v"),
                                  QStringLiteral("file://") + arquivoDaFila(fila)} +
                          mais);
        // A timeout or a nonzero exit code both count as failure.
        if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0)
            return QStringLiteral("lpadmin falhou: %1 %2 %3")
                .arg(lpadmin.errorString(), QString::fromUtf8(lpadmin.readAll()), registro());
        return QString();
    }

    void escreve(const QString& nome, const QString& texto)
    {
        QFile f(QDir(m_dir.path()).filePath(nome));
        // A write failure is silent here and shows later as cupsd or lpadmin failing.
        if (f.open(QIODevice::WriteOnly)) f.write(texto.toUtf8());
    }

    // Declared before m_cupsd, so it is destroyed after the process object and the folder outlives
    // the daemon.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
};

} // namespace rzt::test
