// The probe window, the download window, and the whole check from the main
// window's menu, against a real HTTPS server on loopback.

#include "app/ui/Principal.h"
#include "core/Clock.h"
#include "core/Launcher.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "support/TestDatabase.h"
#include "update/ServidorTeste.h"
#include "update/ui/DownloadNovaVersao.h"
#include "update/ui/VerificaInternet.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>


using namespace rzt;
using namespace rzt::ui;
using namespace rzt::test;

namespace {

// HTTPS on the loopback address at the given port.
QUrl site(quint16 porta)
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(porta));
}

} // namespace

// One HTTPS server serves the whole class, created in initTestCase. init points settings at it
// before each test.
class AtualizacaoTest : public QObject
{
    Q_OBJECT
    Certificado cert;
    std::unique_ptr<ServidorHttps> servidor;
    ChaveDeVersoes chave;
    QTemporaryDir dir;
    RecordingMessageSink messages;
    RecordingLauncher launches;
    std::unique_ptr<ScopedMessageSink> sinkGuard;
    std::unique_ptr<ScopedLauncher> launcherGuard;
    QString pasta;

    // The unsigned variant answers the signature path with 404.
    void servePacote(const QByteArray& programa, bool assinado)
    {
        const QByteArray zip = PacoteZip::cria({{"RZT", programa, 0100755}});
        servidor->serve("/pub/rzt/rzt.zip", zip);
        if (assinado)
            servidor->serve("/pub/rzt/rzt.zip.sig", chave.assina(zip));
        else
            servidor->serve("/pub/rzt/rzt.zip.sig", "nada", 404);
    }

private Q_SLOTS:
    void initTestCase() { servidor = std::make_unique<ServidorHttps>(cert); }
    void cleanupTestCase() { servidor.reset(); }
    // Writes the server address, CA and public key into settings, resets both recorders, and
    // installs them. It then rebuilds the program folder holding the old program and aims the
    // download window at it through programaPadrao.
    void init()
    {
        Settings::setFilePath(dir.filePath("RZT.conf"));
        Settings::write("Atualizacao", "Servidor", servidor->base());
        Settings::write("Atualizacao", "CertificadosCA", cert.certificado());
        Settings::write("Atualizacao", "ChavePublica", chave.publicaBase64());
        messages.clear();
        launches = RecordingLauncher();
        sinkGuard = std::make_unique<ScopedMessageSink>(&messages);
        launcherGuard = std::make_unique<ScopedLauncher>(&launches);
        pasta = dir.filePath("programa");
        // Clears what an earlier test left behind, such as RZT.ant.
        QDir(pasta).removeRecursively();
        gravaArquivo(QDir(pasta).filePath("RZT"), "programa antigo");
        TfrmDownloadNovaVersao::programaPadrao = QDir(pasta).filePath("RZT");
    }
    void cleanup()
    {
        // The guards are released before programaPadrao is cleared and before the recorders they
        // point to are destroyed.
        launcherGuard.reset();
        sinkGuard.reset();
        TfrmDownloadNovaVersao::programaPadrao.clear();
    }

    void probeAnswersByItself_data()
    {
        QTest::addColumn<bool>("escutando");
        QTest::newRow("server reachable") << true;
        QTest::newRow("connection refused") << false;
    }
    void probeAnswersByItself()
    {
        QFETCH(bool, escutando);
        QTcpServer servidorTcp;
        QVERIFY(servidorTcp.listen(QHostAddress::LocalHost, 0));
        const quint16 porta = servidorTcp.serverPort();
        // A closed port makes the connection be refused at once.
        if (!escutando) servidorTcp.close();
        QElapsedTimer t;
        t.start();
        QCOMPARE(VerificaConexao(site(porta), QNetworkProxy(QNetworkProxy::NoProxy)), escutando);
        QVERIFY(t.elapsed() < 5000);
        // The probe window is gone when VerificaConexao returns.
        QVERIFY(frmVerificaInternet.isNull());
    }

    void probeWindowShowsTheCancelLinkAndGivesUpAtOnce_data()
    {
        QTest::addColumn<bool>("pelaTecla");
        QTest::newRow("link") << false;
        QTest::newRow("Esc") << true;
    }
    void probeWindowShowsTheCancelLinkAndGivesUpAtOnce()
    {
        QFETCH(bool, pelaTecla);
        PortaEntupida porta;
        bool linkVisivel = false;
        QString mensagem;
        // Runs while VerificaConexao is still blocked: it inspects the window, then cancels by
        // link or Esc.
        QTimer::singleShot(300, this, [&] {
            QVERIFY(frmVerificaInternet);
            linkVisivel = frmVerificaInternet->lblCancelar->isVisible();
            mensagem = frmVerificaInternet->lblMensagem->text();
            QCOMPARE(frmVerificaInternet->lblCancelar->text(),
                     QStringLiteral("Clique aqui  para cancelar verificação"));
            QTest::mouseMove(frmVerificaInternet->lblCancelar);
            // An Enter event is sent to the label directly, and hovering must underline its text.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(frmVerificaInternet->lblCancelar, &enter);
            QVERIFY(frmVerificaInternet->lblCancelar->font().underline());
            if (pelaTecla)
                QTest::keyClick(frmVerificaInternet, Qt::Key_Escape);
            else
                QTest::mouseClick(frmVerificaInternet->lblCancelar, Qt::LeftButton);
        });
        QElapsedTimer t;
        t.start();
        QVERIFY(!VerificaConexao(site(porta.porta), QNetworkProxy(QNetworkProxy::NoProxy)));
        // Cancelling returns at once instead of waiting for the stuck port.
        QVERIFY2(t.elapsed() < 3000, "the window waited for the attempt");
        QVERIFY(linkVisivel);
        QCOMPARE(mensagem, QStringLiteral("Verificando conectividade com o site..."));
        QTRY_VERIFY(frmVerificaInternet.isNull());
        // The attempt ends in the background; nothing reaches the gone window.
        QTest::qWait(300);
    }

    void downloadWindowInstallsAndHandsOver()
    {
        servePacote(QByteArray(200 * 1024, 'x'), true);
        auto* w = new TfrmDownloadNovaVersao();
        // With WA_DeleteOnClose, the QPointer turns null once the window is deleted, which the
        // last check waits for.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TfrmDownloadNovaVersao> guarda(w);
        w->arquivoAtualizacao = "/pub/rzt/rzt.zip";
        QCOMPARE(w->windowTitle(), QStringLiteral("Baixando nova versão"));
        QCOMPARE(w->pasta, pasta);
        int resultado = -1;
        connect(w, &QDialog::finished, this, [&](int r) { resultado = r; });
        w->show();
        // Right after show, no transfer is running yet.
        QVERIFY(!w->trabalhando());
        QTRY_COMPARE_WITH_TIMEOUT(resultado, int(QDialog::Accepted), 20000);
        QVERIFY(messages.requests().isEmpty());
        QCOMPARE(readFile("RZT"), QByteArray(200 * 1024, 'x'));
        QCOMPARE(readFile("RZT.ant"), QByteArray("programa antigo"));
        QCOMPARE(launches.launches.size(), 1);
        // The hand-over runs /bin/sh on RZT.sh, detached, through the recorder, so no real process
        // starts.
        QCOMPARE(launches.launches[0].program, QStringLiteral("/bin/sh"));
        QCOMPARE(launches.launches[0].arguments, QStringList{QDir(pasta).filePath("RZT.sh")});
        QVERIFY(launches.launches[0].detached);
        QTRY_VERIFY(guarda.isNull());
    }

    void downloadFailureIsShownAndLeavesTheOldProgram()
    {
        servePacote("programa novo", false);
        TfrmDownloadNovaVersao w;
        w.arquivoAtualizacao = "/pub/rzt/rzt.zip";
        w.show();
        // One error message about the signature is expected. The window stays open with its timer
        // stopped.
        QTRY_COMPARE_WITH_TIMEOUT(messages.requests().size(), 1, 20000);
        QCOMPARE(messages.requests()[0].title, QStringLiteral("Erro"));
        QVERIFY(messages.requests()[0].text.contains("assinatura digital"));
        QVERIFY(w.isVisible());
        QVERIFY(!w.Timer1->isActive());
        QVERIFY(!w.trabalhando());
        QCOMPARE(readFile("RZT"), QByteArray("programa antigo"));
        QVERIFY(!QFileInfo::exists(QDir(pasta).filePath("RZT.ant")));
        QVERIFY(launches.launches.isEmpty());
        QVERIFY(w.close());
    }

    void closingTheWindowCancelsTheTransfer()
    {
        // The server holds this path, so the transfer is still waiting when Esc comes at 1.5 s.
        servidor->segura("/pub/rzt/rzt.zip");
        auto* w = new TfrmDownloadNovaVersao();
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TfrmDownloadNovaVersao> guarda(w);
        w->arquivoAtualizacao = "/pub/rzt/rzt.zip";
        bool trabalhava = false;
        QString status;
        // The transfer waits inside the window's handler; Esc comes meanwhile.
        QTimer::singleShot(1500, this, [&] {
            trabalhava = w->trabalhando();
            status = w->lblStatus2->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        w->show();
        QTRY_VERIFY_WITH_TIMEOUT(guarda.isNull(), 10000);
        QVERIFY(trabalhava);
        QCOMPARE(status, QStringLiteral("Conectando ao site localhost..."));
        QVERIFY(messages.requests().isEmpty());
        QCOMPARE(readFile("RZT"), QByteArray("programa antigo"));
        QVERIFY(launches.launches.isEmpty());
    }

    void checkFromTheMenuDownloadsWhenTheUserAccepts()
    {
        // A fixed date. DataSite must become 2027-01-08, 25 days later.
        FixedClock hoje(QDate(2026, 12, 14));
        ScopedClock clockGuard(&hoje);
        TestDatabase db;
        auto dm = db.dataModule();
        // A version the program treats as newer, since the update question is asked below.
        servidor->serve("/pub/rzt/versao.txt", "7.9.6.0\n");
        servePacote("programa novo", true);
        TfrmPrincipal principal;
        principal.show();
        QVERIFY(principal.action("Checarnovaverso1")->isEnabled());
        // The queued Yes answers that question, so the download runs inside trigger().
        messages.queueAnswer(Yes);
        principal.action("Checarnovaverso1")->trigger();
        QCOMPARE(messages.texts(), QStringList{"Existe uma nova versão disponível. Deseja atualizar agora?"});
        QCOMPARE(readFile("RZT"), QByteArray("programa novo"));
        QCOMPARE(launches.launches.size(), 1);
        // After the hand-over, the data module has been asked to terminate.
        QVERIFY(dm->terminateRequested());
        QCOMPARE(db.db().scalar("SELECT DataSite FROM Versao").toDate(), QDate(2027, 1, 8));
    }

private:
    // Reads a file from the program folder of the current test.
    QByteArray readFile(const QString& nome) { return leArquivo(QDir(pasta).filePath(nome)); }
};

QTEST_MAIN(AtualizacaoTest)
#include "atualizacao_test.moc"
