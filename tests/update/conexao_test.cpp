// The proxy settings with the password in the keyring (or scrambled in the
// settings file where no keyring answers), the reachability probe, and the
// texts of the download's progress.

#include "core/Chaveiro.h"
#include "core/ConfiguracaoProxy.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "update/Progresso.h"
#include "update/Sonda.h"
#include "update/ServidorTeste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>


using namespace rzt;
using namespace rzt::update;
using rzt::test::PortaEntupida;

namespace {

// Fixture that gives each test its own settings file and records every message meant for the user.
// The in-memory keyring takes part only in tests that install it with ScopedChaveiro.
class Proxy : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    RecordingMessageSink messages;
    // Declared after messages, so it is built after the sink it points to and destroyed before it.
    ScopedMessageSink sinkGuard{&messages};
    ChaveiroEmMemoria chaveiroFalso;

    void SetUp() override
    {
        // Each test saves into RZT.conf inside its own QTemporaryDir, so no proxy saved by one
        // test can be read by the next.
        Settings::setFilePath(dir.filePath("RZT.conf"));
        // Runs before every test because the warning about a missing keyring appears only once;
        // without the reset, a test that expects it could see an empty message list.
        ReiniciaAvisoSemChaveiro();
    }
    // Clears the path so nothing writes into the temporary folder after it is removed.
    void TearDown() override { Settings::setFilePath({}); }
    // Returns the raw bytes of the settings file, so tests can check that a plain value is absent
    // from it. If the open fails, the result is empty.
    QByteArray arquivo()
    {
        QFile f(Settings::filePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

// The exact text the user must get when the password falls back to the settings file.
const QString kAviso =
    "Nenhum chaveiro de senhas da área de trabalho respondeu. A senha do proxy foi gravada "
    "embaralhada no arquivo de configuração.";

TEST_F(Proxy, PasswordGoesToTheKeyringAndNeverToTheFile)
{
    ScopedChaveiro guard(&chaveiroFalso);
    // A scrambled password from an older save goes away.
    Settings::write("Proxy", "Senha", "hex:2b2b");
    // The scrambled password already in the file must be cleared once the keyring accepts the new
    // one.
    ASSERT_EQ(SalvaParametros({"proxy.local", "3128", "josé", "çenha secreta"}),
              ResultadoParametros::Gravado);
    EXPECT_EQ(chaveiroFalso.valores.value(ChaveSenhaProxy()), "çenha secreta");
    EXPECT_EQ(Settings::read("Proxy", "Senha"), "");
    // The check runs on the raw file bytes, not on what Settings::read gives back.
    EXPECT_FALSE(arquivo().contains("josé")) << "the user name is stored scrambled";

    const ConfiguracaoProxy lido = LeConfiguracaoProxy();
    EXPECT_EQ(lido.servidor, "proxy.local");
    EXPECT_EQ(lido.porta, "3128");
    EXPECT_EQ(lido.usuario, "josé");
    EXPECT_EQ(lido.senha, "çenha secreta");
    // A save that reaches the keyring sends the user no message.
    EXPECT_TRUE(messages.requests().isEmpty());

    // An empty password removes the keyring entry.
    ASSERT_EQ(SalvaParametros({"proxy.local", "3128", "josé", ""}), ResultadoParametros::Gravado);
    // An empty password deletes the keyring entry instead of storing an empty value.
    EXPECT_FALSE(chaveiroFalso.valores.contains(ChaveSenhaProxy()));
}

TEST_F(Proxy, WithoutAKeyringThePasswordIsScrambledAndTheUserToldOnce)
{
    chaveiroFalso.disponivel = false;
    ScopedChaveiro guard(&chaveiroFalso);
    // Two saves without a keyring give one warning (checked below), and the second password
    // replaces the first.
    ASSERT_EQ(SalvaParametros({"proxy.local", "", "ana", "s3nha\nlinha"}),
              ResultadoParametros::GravadoSemChaveiro);
    ASSERT_EQ(SalvaParametros({"proxy.local", "", "ana", "outra"}), ResultadoParametros::GravadoSemChaveiro);
    EXPECT_EQ(messages.texts(), QStringList{kAviso});
    // The password cannot be read in the file, yet LeConfiguracaoProxy restores it.
    EXPECT_FALSE(arquivo().contains("outra"));
    EXPECT_EQ(LeConfiguracaoProxy().senha, "outra");

    // When the keyring is back, the next save moves the password there.
    chaveiroFalso.disponivel = true;
    ASSERT_EQ(SalvaParametros({"proxy.local", "", "ana", "outra"}), ResultadoParametros::Gravado);
    // Moving the password to the keyring also clears the scrambled copy from the file.
    EXPECT_EQ(Settings::read("Proxy", "Senha"), "");
    EXPECT_EQ(LeConfiguracaoProxy().senha, "outra");
}

// No fake keyring is installed here. Without the session bus and display variables, the real
// desktop keyring cannot be reached, and the save must still succeed through the file.
TEST_F(Proxy, DesktopKeyringThatIsNotRunningFallsBackToTheFile)
{
    // No session bus: QtKeychain has no service to talk to, as in CI.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    ASSERT_EQ(SalvaParametros({"proxy.local", "8080", "ana", "s3nha"}),
              ResultadoParametros::GravadoSemChaveiro);
    EXPECT_EQ(messages.texts(), QStringList{kAviso});
    EXPECT_EQ(LeConfiguracaoProxy().senha, "s3nha");
}

TEST_F(Proxy, PortIsCheckedWhenSavedAndIgnoredWhenBadAtStartUp)
{
    ScopedChaveiro guard(&chaveiroFalso);
    struct Caso
    {
        const char* porta;
        bool valida;
        int numero;
    };
    // A blank port is valid and means 0, and spaces around the number are ignored. 0, anything
    // above 65535, a sign or any letter make the port invalid, and PortaDoProxy then gives 0.
    const Caso casos[] = {{"", true, 0},          {"3128", true, 3128}, {" 8080 ", true, 8080},
                          {"65535", true, 65535}, {"0", false, 0},      {"65536", false, 0},
                          {"-1", false, 0},       {"+80", false, 0},    {"80a", false, 0},
                          {"oitenta", false, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porta);
        EXPECT_EQ(PortaValida(c.porta), c.valida);
        EXPECT_EQ(PortaDoProxy(c.porta), c.numero);
    }
    Settings::write("Proxy", "Servidor", "antigo");
    // An invalid port refuses the whole save, so the server written before stays.
    EXPECT_EQ(SalvaParametros({"novo", "oitenta", "", ""}), ResultadoParametros::PortaInvalida);
    EXPECT_EQ(Settings::read("Proxy", "Servidor"), "antigo") << "nothing is written";
}

TEST_F(Proxy, CarregaProxyFillsTheHttpClientOnlyWhenAServerIsSet)
{
    ScopedChaveiro guard(&chaveiroFalso);
    // Built before the saves: the proxy is read from settings only when CarregaProxy is called.
    TdmPrincipal dm;
    // Without a server there is no proxy, and the saved user is not copied into the client either.
    ASSERT_EQ(SalvaParametros({"", "3128", "ana", "s3nha"}), ResultadoParametros::Gravado);
    dm.CarregaProxy();
    EXPECT_EQ(dm.download.type(), QNetworkProxy::NoProxy);
    EXPECT_TRUE(dm.download.user().isEmpty());

    ASSERT_EQ(SalvaParametros({"proxy.local", "3128", "ana", "s3nha"}), ResultadoParametros::Gravado);
    dm.CarregaProxy();
    EXPECT_EQ(dm.download.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(dm.download.hostName(), "proxy.local");
    EXPECT_EQ(dm.download.port(), 3128);
    EXPECT_EQ(dm.download.user(), "ana");
    EXPECT_EQ(dm.download.password(), "s3nha");

    // Saved later, used only from the next start.
    ASSERT_EQ(SalvaParametros({"outro.local", "80", "", ""}), ResultadoParametros::Gravado);
    // The client keeps what the last CarregaProxy call loaded.
    EXPECT_EQ(dm.download.hostName(), "proxy.local");
}

TEST(Sonda, DestinationIsTheProxyWhenOneIsSet)
{
    const QNetworkProxy nenhum(QNetworkProxy::NoProxy);
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, "proxy.local", 3128);
    // Without a proxy, the probe goes to the URL's host and port, and https with no port gives
    // 443. With a proxy, it goes to the proxy's host and port.
    EXPECT_EQ(DestinoDaSonda(QUrl("https://www.exemplo.com.br"), nenhum).porta, 443);
    EXPECT_EQ(DestinoDaSonda(QUrl("https://www.exemplo.com.br:8443"), nenhum).porta, 8443);
    EXPECT_EQ(DestinoDaSonda(QUrl("https://www.exemplo.com.br"), nenhum).host, "www.exemplo.com.br");
    EXPECT_EQ(DestinoDaSonda(QUrl("https://www.exemplo.com.br"), proxy).host, "proxy.local");
    EXPECT_EQ(DestinoDaSonda(QUrl("https://www.exemplo.com.br"), proxy).porta, 3128);
}

TEST(Sonda, ConnectsToAListeningPortAndNotToAClosedOne)
{
    // Never set, so only a connection result or the 5000 ms limit ends each attempt.
    const std::atomic<bool> nunca{false};
    QTcpServer aberto;
    ASSERT_TRUE(aberto.listen(QHostAddress::LocalHost, 0));
    EXPECT_TRUE(Conecta({"127.0.0.1", aberto.serverPort()}, 5000, nunca));
    EXPECT_TRUE(Conecta({"localhost", aberto.serverPort()}, 5000, nunca));
    // The port is saved before closing, so the last attempt targets a port that was free a moment
    // ago.
    const quint16 porta = aberto.serverPort();
    aberto.close();
    EXPECT_FALSE(Conecta({"127.0.0.1", porta}, 5000, nunca));
}

TEST(Sonda, CancelStopsAWaitingAttemptAndItsResultNeverArrives)
{
    PortaEntupida porta;
    std::atomic<bool> cancelada{false};
    QElapsedTimer t;
    t.start();
    // The port neither accepts nor refuses, so the attempt must run out its whole 400 ms. The 350
    // ms bound leaves slack for timer granularity.
    EXPECT_FALSE(Conecta({"127.0.0.1", porta.porta}, 400, cancelada)) << "the port does not hang";
    EXPECT_GE(t.elapsed(), 350) << "the attempt did not wait";

    int resultados = 0;
    // The 60 s limit means that, within the 5 s loop below, only the cancel can end this attempt.
    auto sonda = Sonda::inicia(
        {"127.0.0.1", porta.porta}, [&](bool) { ++resultados; }, 60000);
    // Gives the worker time to begin its attempt before the cancel.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    t.restart();
    sonda->cancela();
    // The attempt itself ends within a slice of its wait; a result it had
    // already queued is dropped on arrival.
    while (sonda.use_count() > 1 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A use_count above 1 means the worker still holds the Sonda. Reaching 1 shows that the worker
    // let go of it after the cancel.
    EXPECT_EQ(sonda.use_count(), 1) << "the worker did not stop";
    // Pumps events once more, so a result posted before the cancel would be delivered here. The
    // count must still be 0.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(resultados, 0);
}

TEST(Sonda, ResultArrivesOnTheMainThread)
{
    QTcpServer aberto;
    ASSERT_TRUE(aberto.listen(QHostAddress::LocalHost, 0));
    std::optional<bool> resultado;
    Qt::HANDLE thread = nullptr;
    // The returned pointer is thrown away, but the callback must still run.
    Sonda::inicia({"127.0.0.1", aberto.serverPort()}, [&](bool ok) {
        resultado = ok;
        thread = QThread::currentThreadId();
    });
    QElapsedTimer t;
    t.start();
    // The result is posted to the main thread, so the callback runs only inside processEvents.
    while (!resultado && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(resultado, std::optional<bool>(true));
    EXPECT_EQ(thread, QThread::currentThreadId());
}

TEST(Progresso, TextsOfTheDownloadWindow)
{
    EXPECT_EQ(TextoConectando("www.exemplo.com.br"), "Conectando ao site www.exemplo.com.br...");
    // 120*1024+1023 = 123903 bytes, and integer division by 1024 gives 120. With a total of -1,
    // only what was received is shown: 5000/1024 = 4.
    EXPECT_EQ(TextoBaixando(120 * 1024 + 1023, 2048 * 1024), "Baixando 120 kb de 2048 kb");
    EXPECT_EQ(TextoBaixando(5000, -1), "Baixando 4 kb");
    struct Caso
    {
        qint64 decorrido, recebidos, total;
        const char* texto;
    };
    // First case: 1000 of 10000 bytes in 10 s projects 100 s, so 90 s remain (00:01:30). 1 byte
    // per second of 86401 leaves 86400 s, and 24 hours or more shows the waiting text. With 86400,
    // it leaves 86399 s, which is 23:59:59.
    const Caso casos[] = {
        {10000, 1000, 10000, "Tempo Restante : 00:01:30"}, // 100 s in all, 10 gone
        {1000, 1, 86401, "Aguarde alguns instantes"},      // 24 hours left
        {1000, 1, 86400, "Tempo Restante : 23:59:59"},
        {1000, 0, 5000, "Aguarde alguns instantes"},    // nothing received yet
        {1000, 500, -1, "Aguarde alguns instantes"},    // size unknown
        {1000, 6000, 5000, "Aguarde alguns instantes"}, // more than announced: negative
        // T * t beyond 64 bits, one hour left
        {3600000, qint64(1) << 41, qint64(1) << 42, "Tempo Restante : 01:00:00"},
    };
    // Last case: half the bytes took 3600 s, so 3600 s remain even though 3600000 × 2^42 passes
    // 2^63.
    for (const Caso& c : casos)
        EXPECT_EQ(TextoTempoRestante(c.decorrido, c.recebidos, c.total), c.texto)
            << c.decorrido << " " << c.recebidos << " " << c.total;
}

} // namespace
