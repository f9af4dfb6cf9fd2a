// The version check and the update download against a real HTTPS server on
// loopback, directly and through tinyproxy with basic authentication; the
// check wired into start-up; rzt-cli versao-site.

#include "ServidorTeste.h"
#include "core/Chaveiro.h"
#include "core/Clock.h"
#include "core/ConfiguracaoProxy.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "support/Cli.h"
#include "support/TestDatabase.h"
#include "update/ChecaVersao.h"
#include "update/NovaVersao.h"
#include "update/Pacote.h"
#include "update/Sonda.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace rzt;
using namespace rzt::update;
using namespace rzt::test;

namespace {

// Path of the version file on the shared server; the download hook is expected to receive the
// package path "/pub/rzt/rzt.zip" from the same folder.
const QString kVersaoTxt = QStringLiteral("/pub/rzt/versao.txt");
// The fixed "today" every test sees through the clock; a completed check moves DataSite to
// 2027-01-08, 25 days later (17 days to the end of December plus 8).
const QDate kHoje(2026, 12, 14);
// DataSite before each check, earlier than kHoje so a check is due; a check that does not get a
// version from the server must leave it at this value.
const QDate kAntes(2026, 12, 1);

// One HTTPS server and certificate for the whole suite; a fresh settings file, database, clock,
// keychain and message recorder for each test, with the check's hooks set to the real probe and a
// recorder of downloads.
class Verificacao : public ::testing::Test
{
protected:
    // Kept for the whole suite, so paths served and requests logged carry over between tests; each
    // test serves versao.txt itself, and request counts are compared before and after.
    static inline Certificado* cert = nullptr;
    static inline ServidorHttps* servidor = nullptr;
    static void SetUpTestSuite()
    {
        cert = new Certificado;
        servidor = new ServidorHttps(*cert);
    }
    static void TearDownTestSuite()
    {
        // The server is deleted before the certificate it was built from.
        delete servidor;
        delete cert;
    }

    QTemporaryDir dir;
    RecordingMessageSink messages;
    // Each guard is declared after the object it points to, so it is destroyed first and the
    // recorder, clock and keychain outlive their installation.
    ScopedMessageSink sinkGuard{&messages};
    FixedClock hoje{kHoje};
    ScopedClock clockGuard{&hoje};
    ChaveiroEmMemoria chaveiroFalso;
    ScopedChaveiro chaveiroGuard{&chaveiroFalso};
    TestDatabase db;
    // Built in SetUp after DataSite is reset; the start-up test releases it and builds its own
    // modules.
    std::unique_ptr<TdmPrincipal> dm;
    // Package paths the download hook was given; empty means no download was started.
    QStringList baixados;
    GanchosDaVerificacao ganchos;

    void SetUp() override
    {
        // Settings go to a file in this test's temporary folder, so each test writes its own.
        Settings::setFilePath(dir.filePath("RZT.conf"));
        Settings::write("Atualizacao", "Servidor", servidor->base());
        Settings::write("Atualizacao", "CertificadosCA", cert->certificado());
        // Done before qrVersao is opened, so the query starts at kAntes and can later show the
        // date a check wrote.
        db.db().execute("UPDATE Versao SET DataSite = :D", {{"D", kAntes}});
        dm = db.dataModule();
        dm->qrVersao().open();
        // The real probe, without its window.
        ganchos.verificaConexao = [](const QUrl& site, const QNetworkProxy& proxy) {
            // Never set, so the probe is never cancelled; 5000 is passed as its time limit.
            const std::atomic<bool> nunca{false};
            return Conecta(DestinoDaSonda(site, proxy), 5000, nunca);
        };
        // Records the path instead of downloading, so a test sees whether the user's answer led to
        // a download.
        ganchos.baixaNovaVersao = [this](const QString& arquivo) { baixados << arquivo; };
    }
    // Clears the path before the temporary folder is removed, so later settings writes do not go
    // to a deleted file.
    void TearDown() override { Settings::setFilePath({}); }

    QDate dataSite() { return db.db().scalar("SELECT DataSite FROM Versao").toDate(); }
    // Joins each recorded request as "title: text", the form the expected lists are written in.
    QStringList mensagens()
    {
        QStringList m;
        for (const MessageRequest& r : messages.requests())
            m << r.title + ": " + r.text;
        return m;
    }
    // Counts the requests the shared server got for a path since the suite began.
    int pedidosDe(const QString& caminho) { return int(servidor->pedidos().count(caminho)); }
};

TEST_F(Verificacao, ServerVersionAgainstTheProgramsInBothModes)
{
    const QString atualizada = "Versão atualizada: A sua versão do RZT está atualizada!";
    const QString pergunta = "Atualização: Existe uma nova versão disponível. Deseja atualizar agora?";
    const QString erro = "Erro: O sistema não conseguiu checar novas versões! Tente novamente mais tarde ou "
                         "verifique as configurações do Proxy!";
    struct Caso
    {
        const char* nome;
        const char* versaoTxt; // nullptr: the server answers 404
        bool manual;
        MessageButton resposta;
        QStringList mensagens;
        bool baixa;
        bool proximaEm25Dias;
    };
    const Caso casos[] = {
        {"equal, silent", "7.9.5.0\r\n", false, No, {}, false, true},
        {"equal, manual", "7.9.5.0\n", true, No, {atualizada}, false, true},
        {"older on the server, manual", "7.9.4.0", true, No, {atualizada}, false, true},
        {"newer, silent, declined", "7.9.6.0\n", false, No, {pergunta}, false, true},
        {"newer, manual, accepted", "7.9.6.0\n", true, Yes, {pergunta}, true, true},
        {"build 2 reads as 79502", "7.9.5.0 build 2\n7.9.4.0\n", false, No, {pergunta}, false, true},
        {"no digit on the first line", "versão nova\n7.9.6.0\n", true, No, {}, false, false},
        {"version file missing", nullptr, true, No, {erro}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.versaoTxt)
            servidor->serve(kVersaoTxt, c.versaoTxt);
        else
            servidor->serve(kVersaoTxt, "nada", 404);
        db.db().execute("UPDATE Versao SET DataSite = :D", {{"D", kAntes}});
        messages.clear();
        // Used only if a question is shown; No declines the update.
        messages.queueAnswer(c.resposta);
        baixados.clear();

        VerificaAtualizacao(c.manual ? 1 : 0, ganchos);

        EXPECT_EQ(mensagens(), c.mensagens);
        // The hook gets the package path on the server, not a local file.
        EXPECT_EQ(baixados, c.baixa ? QStringList{"/pub/rzt/rzt.zip"} : QStringList{});
        // Every case that got a version, equal, older or newer, accepted or declined, moves
        // DataSite 25 days past kHoje.
        EXPECT_EQ(dataSite(), c.proximaEm25Dias ? QDate(2027, 1, 8) : kAntes);
    }
    // The data module's query shows the new date.
    EXPECT_EQ(dm->qrVersao().value("DataSite").toDate(), QDate(2027, 1, 8));
}

TEST_F(Verificacao, ServerThatCannotBeTrustedOrReachedLeavesDataSite)
{
    const QString erro = "Erro: O sistema não conseguiu checar novas versões! Tente novamente mais tarde ou "
                         "verifique as configurações do Proxy!";
    servidor->serve(kVersaoTxt, "7.9.6.0\n");
    struct Caso
    {
        const char* nome;
        QString servidor;
        QString certificados;
        QStringList mensagens;
    };
    // "unreachable" stops at the probe, so nothing is shown; an empty CA list or an http address
    // fails further on and shows the error.
    const Caso casos[] = {
        // nothing listens on port 1: the probe says no, nothing is shown
        {"unreachable", "https://127.0.0.1:1", cert->certificado(), {}},
        {"certificate not trusted", servidor->base(), QString(), {erro}},
        {"plain http", QString(servidor->base()).replace("https:", "http:"), cert->certificado(), {erro}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Settings::write("Atualizacao", "Servidor", c.servidor);
        Settings::write("Atualizacao", "CertificadosCA", c.certificados);
        messages.clear();
        VerificaAtualizacao(1, ganchos);
        EXPECT_EQ(mensagens(), c.mensagens);
        EXPECT_EQ(dataSite(), kAntes);
        EXPECT_TRUE(baixados.isEmpty());
    }
    // Plain http is refused before any request is made.
    Settings::write("Atualizacao", "CertificadosCA", cert->certificado());
    // Calls the query directly to read its reason, which must say the address is not secure.
    const ConsultaDeVersao http = ConsultaSite(QString(servidor->base()).replace("https:", "http:"), "/pub/rzt/",
                                               "7.9.5.0", QNetworkProxy(QNetworkProxy::NoProxy), ganchos);
    EXPECT_EQ(http.situacao, ConsultaDeVersao::Situacao::Falhou);
    EXPECT_NE(http.erro.indexOf("não é seguro"), -1) << http.erro.toStdString();

    // The user giving up the probe: no request at all.
    const int antes = pedidosDe(kVersaoTxt);
    Settings::write("Atualizacao", "Servidor", servidor->base());
    Settings::write("Atualizacao", "CertificadosCA", cert->certificado());
    // Stands in for the user cancelling the probe.
    ganchos.verificaConexao = [](const QUrl&, const QNetworkProxy&) { return false; };
    messages.clear();
    VerificaAtualizacao(1, ganchos);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(pedidosDe(kVersaoTxt), antes);
    EXPECT_EQ(dataSite(), kAntes);
}

TEST_F(Verificacao, ThroughTinyproxyWithBasicAuthentication)
{
    // The proxy demands basic authentication as ana with password s3nha.
    Tinyproxy proxy("ana", "s3nha");
    servidor->serve(kVersaoTxt, "7.9.5.0\n");
    // Saves proxy settings and loads them into the module's download proxy; the asserts check host
    // and password arrived there.
    const auto proxyDoInicio = [&](const QString& senha) {
        ASSERT_EQ(SalvaParametros({"127.0.0.1", QString::number(proxy.porta()), "ana", senha}),
                  ResultadoParametros::Gravado);
        dm->CarregaProxy();
        ASSERT_EQ(dm->download.hostName(), "127.0.0.1");
        ASSERT_EQ(dm->download.password(), senha);
    };

    proxyDoInicio("s3nha");
    VerificaAtualizacao(1, ganchos);
    EXPECT_EQ(mensagens(), QStringList{"Versão atualizada: A sua versão do RZT está atualizada!"});
    // The proxy log holds a CONNECT to the server's port, so the HTTPS request went through the
    // proxy's tunnel.
    EXPECT_NE(proxy.registro().indexOf(QString("CONNECT localhost:%1").arg(servidor->porta())), -1)
        << proxy.registro().toStdString();

    messages.clear();
    proxyDoInicio("errada");
    // Reset because the first check moved DataSite; the rejected password must leave it at kAntes.
    db.db().execute("UPDATE Versao SET DataSite = :D", {{"D", kAntes}});
    VerificaAtualizacao(1, ganchos);
    EXPECT_EQ(mensagens(),
              QStringList{"Erro: O sistema não conseguiu checar novas versões! Tente novamente mais "
                          "tarde ou verifique as configurações do Proxy!"});
    EXPECT_EQ(dataSite(), kAntes);
}

TEST_F(Verificacao, DownloadInstallsOnlyASignedPackage)
{
    ChaveDeVersoes chave;
    Settings::write("Atualizacao", "ChavePublica", chave.publicaBase64());
    // One entry, RZT, of 300 KiB with mode 0100755, a regular executable file.
    const QByteArray zip = PacoteZip::cria({{"RZT", QByteArray(300 * 1024, 'n'), 0100755}});
    QByteArray adulterado = zip;
    // Flips one bit of byte 100; its case pairs it with the signature of the untampered zip.
    adulterado[100] = char(adulterado[100] ^ 0x20);

    struct Caso
    {
        const char* nome;
        QByteArray pacote;
        QByteArray assinatura; // empty: no signature on the server
        bool instala;
    };
    const Caso casos[] = {
        {"signed", zip, chave.assina(zip), true},
        {"unsigned", zip, {}, false},
        {"tampered", adulterado, chave.assina(zip), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        gravaArquivo(pasta.filePath("RZT"), "programa antigo");
        servidor->serve("/pub/rzt/rzt.zip", c.pacote);
        if (c.assinatura.isEmpty())
            servidor->serve("/pub/rzt/rzt.zip.sig", "nada", 404);
        else
            servidor->serve("/pub/rzt/rzt.zip.sig", c.assinatura);
        // Keep the last progress call; both stay -1 if progress is never reported.
        qint64 ultimo = -1, total = -1;
        ClienteHttp http(QNetworkProxy::NoProxy);
        QString script;
        try {
            // 4242 is passed as a process id and must appear in the script as "kill -0 4242".
            script = BaixaNovaVersao(http, servidor->base(), "/pub/rzt/rzt.zip", pasta.path(), "RZT", 4242,
                                     [&](qint64 n, qint64 t) { ultimo = n, total = t; });
            EXPECT_TRUE(c.instala);
        } catch (const ErroAtualizacao& e) {
            EXPECT_FALSE(c.instala) << e.what();
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf("assinatura digital"), -1) << e.what();
        }
        // Progress reaches the full size in every case, so the whole package is downloaded before
        // the signature rejects it.
        EXPECT_EQ(ultimo, c.pacote.size());
        EXPECT_EQ(total, c.pacote.size());
        if (c.instala) {
            EXPECT_EQ(leArquivo(pasta.filePath("RZT")), QByteArray(300 * 1024, 'n'));
            // The old program is kept as RZT.ant, and the returned script is RZT.sh in the same
            // folder.
            EXPECT_EQ(leArquivo(pasta.filePath("RZT.ant")), "programa antigo");
            EXPECT_EQ(script, pasta.filePath("RZT.sh"));
            EXPECT_TRUE(leArquivo(script).contains("kill -0 4242"));
        } else {
            EXPECT_EQ(leArquivo(pasta.filePath("RZT")), "programa antigo");
            // A rejected package leaves the folder as it was: only RZT, no hidden or partial
            // files.
            EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"RZT"});
        }
    }
    EXPECT_TRUE(servidor->pedidos().contains("/pub/rzt/rzt.zip.sig"));
}

TEST_F(Verificacao, StartUpLoadsTheProxyAndChecksWhenDataSiteIsDue)
{
    // Releases the fixture's module so each case builds its own through DataModuleCreate.
    dm.reset();
    Settings::write("Dados", "Banco", db.folder());
    // No proxy host, and a port that is not a number.
    Settings::write("Proxy", "Servidor", "");
    Settings::write("Proxy", "Porta", "não é número");
    servidor->serve(kVersaoTxt, "7.9.5.0\n");
    struct Caso
    {
        const char* nome;
        QDate dataSite;
        bool verifica;
    };
    // Due when DataSite is today or empty; a date one day ahead is not.
    const Caso casos[] = {{"DataSite in the future", QDate(2026, 12, 15), false},
                          {"DataSite today", kHoje, true},
                          {"DataSite empty", QDate(), true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db.db().execute("UPDATE Versao SET DataSite = :D",
                        {{"D", c.dataSite.isValid() ? QVariant(c.dataSite) : QVariant()}});
        const int antes = pedidosDe(kVersaoTxt);
        TdmPrincipal modulo;
        setDmPrincipal(&modulo);
        modulo.hooks.verificaAtualizacao = [this](int flag) { VerificaAtualizacao(flag, ganchos); };
        modulo.DataModuleCreate();
        // A due check makes exactly one request for versao.txt.
        EXPECT_EQ(pedidosDe(kVersaoTxt) - antes, c.verifica ? 1 : 0);
        EXPECT_EQ(dataSite(), c.verifica ? QDate(2027, 1, 8) : c.dataSite);
        EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join("\n").toStdString();
        EXPECT_EQ(modulo.download.type(), QNetworkProxy::NoProxy);
    }

    // A proxy in the settings reaches the HTTP client at start-up; a port
    // that is not a number does not stop it.
    Settings::write("Proxy", "Servidor", "proxy.exemplo");
    TdmPrincipal modulo;
    setDmPrincipal(&modulo);
    modulo.DataModuleCreate();
    EXPECT_EQ(modulo.download.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(modulo.download.hostName(), "proxy.exemplo");
    // The port that is not a number becomes 0.
    EXPECT_EQ(modulo.download.port(), 0);
    EXPECT_TRUE(modulo.qrConfigImp().isActive());
}

TEST_F(Verificacao, CliTellsBothVersionsAndWhatTheCheckWouldDo)
{
    servidor->serve(kVersaoTxt, "7.9.6.0\n");
    // Uses the fixture's settings file, which names the server; 7950 and 7960 are the compared
    // numbers.
    CliResult r = runCli({"versao-site", "--config", Settings::filePath()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NE(r.out.indexOf("Versão do programa: 7.9.5.0 (7950)"), -1) << r.out.toStdString();
    EXPECT_NE(r.out.indexOf("Versão no site: 7.9.6.0 (7960)"), -1) << r.out.toStdString();
    EXPECT_NE(r.out.indexOf("Deseja atualizar agora?"), -1) << r.out.toStdString();

    // An address on the command line is used instead; nothing listens on port 1, so the exit code
    // is 1.
    r = runCli({"versao-site", "--config", Settings::filePath(), "https://127.0.0.1:1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.indexOf("Versão no site: (sem conexão)"), -1) << r.out.toStdString();
    // Nothing was changed.
    EXPECT_EQ(dataSite(), kAntes);
}

} // namespace
