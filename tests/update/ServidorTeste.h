/*
 * Gives the update tests real network and signing counterparts. openssl, gravaArquivo and
 * leArquivo are shared helpers: ChaveDeVersoes and Certificado make their keys through openssl in
 * their constructors, and PacoteZip builds a zip in a temporary file and reads it back.
 * ServidorHttps loads a Certificado's files and serves registered paths from its own thread,
 * logging every requested path under a mutex. PortaEntupida and Tinyproxy provide a stalling port
 * and an authenticating proxy. Constructors return once the peer is usable, and destructors stop
 * it.
 */
#pragma once

// Real peers for the update tests, all on loopback and started by the tests:
// a small HTTPS server with a certificate made for the run, tinyproxy with
// basic authentication, a port that never answers, and the openssl tool that
// signs packages as a release is signed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <memory>
#include <stdexcept>

namespace rzt::test {

// Runs openssl; throws when it fails.
inline QByteArray openssl(const QStringList& args, const QByteArray& entrada = {})
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    // Checking the start first makes a missing openssl fail at once; closing the write channel
    // lets a command that reads stdin see its end instead of waiting.
    if (!p.waitForStarted()) throw std::runtime_error("openssl did not start");
    p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl " + args.join(' ').toStdString() + ": " +
                                 p.readAllStandardError().toStdString());
    return p.readAllStandardOutput();
}

inline void gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    // Missing parent folders are created first, and a short write fails just as a failed open
    // does.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

inline QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An Ed25519 key pair made with openssl, signing as docs/ATUALIZACAO.md says.
class ChaveDeVersoes
{
public:
    ChaveDeVersoes()
    {
        openssl({"genpkey", "-algorithm", "ed25519", "-out", privada()});
        const QByteArray der = openssl({"pkey", "-in", privada(), "-pubout", "-outform", "DER"});
        // An Ed25519 public key is 32 bytes and closes its DER SubjectPublicKeyInfo encoding, so
        // the last 32 bytes are the raw key that publicaBase64 also encodes.
        m_publica = der.right(32);
    }
    QString privada() const { return m_dir.filePath("chave-privada.pem"); }
    QByteArray publica() const { return m_publica; }
    QString publicaBase64() const { return QString::fromLatin1(m_publica.toBase64()); }
    QByteArray assina(const QByteArray& pacote) const
    {
        const QString arquivo = m_dir.filePath("pacote");
        gravaArquivo(arquivo, pacote);
        // -rawin signs the file's bytes themselves with no digest first, as Ed25519 requires; the
        // output is the raw 64-byte signature.
        return openssl({"pkeyutl", "-sign", "-rawin", "-inkey", privada(), "-in", arquivo});
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_publica;
};

// A ZIP package built with libzip. Entries are added as given, names and all.
class PacoteZip
{
public:
    struct Entrada
    {
        QString nome;
        QByteArray conteudo;
        quint32 modo = 0100644; // unix mode; 0120777 makes a symbolic link
    };
    static QByteArray cria(const QList<Entrada>& entradas)
    {
        QTemporaryDir dir;
        // libzip works on a file path, so the package is built in a temporary folder that goes
        // away when cria returns, after its bytes are read.
        const QByteArray caminho = QFile::encodeName(dir.filePath("p.zip"));
        int erro = 0;
        zip_t* z = zip_open(caminho.constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
        if (!z) throw std::runtime_error("zip_open");
        std::vector<QByteArray> guarda; // libzip reads the buffers when it closes
        for (const Entrada& e : entradas) {
            const QByteArray nome = e.nome.toUtf8();
            if (e.nome.endsWith('/')) {
                zip_dir_add(z, nome.constData(), ZIP_FL_ENC_UTF_8);
                continue;
            }
            guarda.push_back(e.conteudo);
            zip_source_t* fonte = zip_source_buffer(z, guarda.back().constData(), guarda.back().size(), 0);
            const zip_int64_t i =
                zip_file_add(z, nome.constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (i < 0) throw std::runtime_error(std::string("zip_file_add: ") + zip_strerror(z));
            // A zip entry's external attributes hold the Unix mode in their high 16 bits when the
            // system is Unix; 0120777 << 16 marks a symbolic link whose content is its target.
            zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, e.modo << 16);
        }
        if (zip_close(z) != 0) throw std::runtime_error("zip_close");
        return leArquivo(dir.filePath("p.zip"));
    }
};

// A certificate for localhost and 127.0.0.1, and the file that trusts it.
class Certificado
{
public:
    Certificado()
    {
        // -nodes leaves the key unencrypted so ServidorHttps loads it without a passphrase; the
        // subjectAltName lets a client check either localhost or 127.0.0.1.
        openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", chave(), "-out", certificado(), "-days", "2", "-subj", "/CN=localhost", "-addext",
                 "subjectAltName=DNS:localhost,IP:127.0.0.1"});
    }
    QString chave() const { return m_dir.filePath("chave.pem"); }
    QString certificado() const { return m_dir.filePath("certificado.pem"); }

private:
    QTemporaryDir m_dir;
};

// An HTTPS server on 127.0.0.1, on a thread of its own so that a test may
// wait in blocking calls while it answers.
class ServidorHttps : public QThread
{
public:
    struct Recurso
    {
        int status = 200;
        QByteArray corpo;
        bool segura = false; // never answers (a transfer that hangs)
    };

    explicit ServidorHttps(const Certificado& cert)
    {
        QFile c(cert.certificado()), k(cert.chave());
        c.open(QIODevice::ReadOnly);
        k.open(QIODevice::ReadOnly);
        m_tls = QSslConfiguration::defaultConfiguration();
        m_tls.setLocalCertificate(QSslCertificate(c.readAll()));
        m_tls.setPrivateKey(QSslKey(k.readAll(), QSsl::Ec));
        start();
        // start() runs run() on the new thread; acquire blocks until run has a listening server
        // and has stored m_porta, so porta() and base() are valid once the constructor returns.
        m_pronto.acquire();
    }
    ~ServidorHttps() override
    {
        // quit ends the event loop that run entered, and wait returns only once the thread, with
        // the server it owns, has finished.
        quit();
        wait();
    }

    quint16 porta() const { return m_porta; }
    QString base(const QString& host = QStringLiteral("localhost")) const
    {
        return QStringLiteral("https://%1:%2").arg(host).arg(m_porta);
    }
    void serve(const QString& caminho, const QByteArray& corpo, int status = 200)
    {
        QMutexLocker l(&m_mutex);
        // Registering a path again replaces its answer; the mutex matters because atende reads
        // this table on the server thread.
        m_recursos[caminho] = {status, corpo, false};
    }
    void segura(const QString& caminho)
    {
        QMutexLocker l(&m_mutex);
        m_recursos[caminho] = {200, {}, true};
    }
    QStringList pedidos() const
    {
        QMutexLocker l(&m_mutex);
        return m_pedidos;
    }

protected:
    void run() override
    {
        QSslServer servidor;
        servidor.setSslConfiguration(m_tls);
        // Port 0 lets the system pick a free port, which serverPort then reports.
        servidor.listen(QHostAddress::LocalHost, 0);
        m_porta = servidor.serverPort();
        // The lambda captures the local server by reference, which holds because it lives until
        // exec returns; the server as context keeps the slot on this thread.
        QObject::connect(&servidor, &QTcpServer::pendingConnectionAvailable, &servidor, [&] {
            while (QTcpSocket* s = servidor.nextPendingConnection())
                atende(s);
        });
        m_pronto.release();
        exec();
    }

private:
    void atende(QTcpSocket* s)
    {
        auto recebido = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, recebido] {
            recebido->append(s->readAll());
            // Data gather across readyRead calls until the blank line that ends the headers; a
            // request body is not read.
            if (!recebido->contains("\r\n\r\n")) return;
            // The request line splits on spaces: "GET /v/ultima HTTP/1.1" gives the path
            // /v/ultima, looked up exactly as sent.
            const QList<QByteArray> linha = recebido->left(recebido->indexOf("\r\n")).split(' ');
            const QString caminho = linha.size() > 1 ? QString::fromUtf8(linha[1]) : QString();
            Recurso r{404, "nao encontrado", false};
            {
                QMutexLocker l(&m_mutex);
                m_pedidos << caminho;
                r = m_recursos.value(caminho, r);
            }
            recebido->clear();
            // A held path is logged in pedidos but never answered, so the client waits until its
            // own timeout.
            if (r.segura) return;
            // Any status other than 200 gets the phrase Erro; Content-Length and Connection: close
            // tell the client where the body ends.
            QByteArray resposta =
                "HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Erro") +
                "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                QByteArray::number(r.corpo.size()) + "\r\nConnection: close\r\n\r\n" + r.corpo;
            s->write(resposta);
            // The socket closes only once everything queued has been written, so a long body is
            // not cut short; disconnected then deletes it.
            QObject::connect(s, &QTcpSocket::bytesWritten, s, [s] {
                if (s->bytesToWrite() == 0) s->disconnectFromHost();
            });
        });
    }

    QSslConfiguration m_tls;
    QSemaphore m_pronto;
    quint16 m_porta = 0;
    mutable QMutex m_mutex;
    QHash<QString, Recurso> m_recursos;
    QStringList m_pedidos;
};

// A loopback port whose queue is full: the kernel drops further connection
// attempts, so they wait until they time out.
class PortaEntupida
{
public:
    PortaEntupida()
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_escuta, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_escuta, 0);
        // bind was given port 0, so getsockname reads back the port the system chose.
        socklen_t n = sizeof a;
        ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&a), &n);
        porta = ntohs(a.sin_port);
        // This connection is never accepted and stays open until the destructor, holding the room
        // that the backlog of 0 leaves.
        m_primeira = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_primeira, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~PortaEntupida()
    {
        ::close(m_primeira);
        ::close(m_escuta);
    }
    PortaEntupida(const PortaEntupida&) = delete;
    PortaEntupida& operator=(const PortaEntupida&) = delete;
    quint16 porta = 0;

private:
    int m_escuta = -1;
    int m_primeira = -1;
};

// tinyproxy on 127.0.0.1 with basic authentication, in the foreground.
class Tinyproxy
{
public:
    Tinyproxy(const QString& usuario, const QString& senha)
    {
        QTcpServer livre; // a free port, released for tinyproxy
        livre.listen(QHostAddress::LocalHost, 0);
        m_porta = livre.serverPort();
        livre.close();
        QString conf = QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nLogLevel Info\nLogFile \"%2\"\n"
                                      "MaxClients 10\nAllow 127.0.0.1\nBasicAuth %3 %4\n")
                           .arg(m_porta)
                           .arg(log(), usuario, senha);
        gravaArquivo(m_dir.filePath("tinyproxy.conf"), conf.toUtf8());
        m_processo.setProcessChannelMode(QProcess::MergedChannels);
        // -d keeps tinyproxy in the foreground, so this QProcess owns it and the destructor's
        // terminate stops it.
        m_processo.start(QStringLiteral("tinyproxy"), {"-d", "-c", m_dir.filePath("tinyproxy.conf")});
        if (!m_processo.waitForStarted())
            throw std::runtime_error("tinyproxy did not start (is it installed?)");
        // Ready once it accepts connections.
        for (int i = 0; i < 100; ++i) {
            // Up to 100 tries, each waiting at most 100 ms to connect and then 50 ms, give
            // tinyproxy about 15 seconds to open its port.
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, m_porta);
            if (s.waitForConnected(100)) return;
            QThread::msleep(50);
        }
        throw std::runtime_error("tinyproxy is not listening: " + m_processo.readAll().toStdString());
    }
    ~Tinyproxy()
    {
        m_processo.terminate();
        m_processo.waitForFinished(5000);
    }
    quint16 porta() const { return m_porta; }
    QString log() const { return m_dir.filePath("tinyproxy.log"); }
    QString registro() const { return QString::fromUtf8(leArquivo(log())); }

private:
    QTemporaryDir m_dir;
    QProcess m_processo;
    quint16 m_porta = 0;
};

} // namespace rzt::test
