// The system-parameters window: the proxy values read, saved and refused.

#include "app/ui/Parametros.h"
#include "app/ui/Principal.h"
#include "core/Chaveiro.h"
#include "core/ConfiguracaoProxy.h"
#include "core/Messages.h"
#include "core/Settings.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace rzt;
using namespace rzt::ui;

// Each test runs with settings in a temporary file, an in-memory keyring and a recording message
// sink.
class ParametrosTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    RecordingMessageSink messages;
    // Its values are cleared in init(), so no test sees another's stored keys.
    ChaveiroEmMemoria chaveiroFalso;
    std::unique_ptr<ScopedMessageSink> sinkGuard;
    std::unique_ptr<ScopedChaveiro> chaveiroGuard;

private Q_SLOTS:
    void init()
    {
        Settings::setFilePath(dir.filePath("RZT.conf"));
        chaveiroFalso.valores.clear();
        messages.clear();
        sinkGuard = std::make_unique<ScopedMessageSink>(&messages);
        chaveiroGuard = std::make_unique<ScopedChaveiro>(&chaveiroFalso);
        // Every test starts from these known proxy values: server, port, user and password.
        SalvaParametros({"proxy.local", "3128", "ana", "s3nha"});
    }
    void cleanup()
    {
        // The guards are dropped in reverse order of creation.
        chaveiroGuard.reset();
        sinkGuard.reset();
    }

    void showsTheStoredValuesWithThePasswordHidden()
    {
        TfrmParametros w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Parâmetros do sistema"));
        QCOMPARE(w.txtServidorProxy->text(), QStringLiteral("proxy.local"));
        QCOMPARE(w.txtPortaProxy->text(), QStringLiteral("3128"));
        QCOMPARE(w.txtUsuarioProxy->text(), QStringLiteral("ana"));
        // The stored password is put into the field unchanged; only its echo mode hides it.
        QCOMPARE(w.txtSenhaProxy->text(), QStringLiteral("s3nha"));
        QCOMPARE(w.txtSenhaProxy->echoMode(), QLineEdit::Password);
    }

    void applyThenCancelKeepsTheAppliedValues()
    {
        TfrmParametros w;
        w.show();
        w.txtServidorProxy->setText("outro.local");
        w.txtSenhaProxy->setText("nova senha");
        // Apply saves the values and keeps the window open; Cancel afterwards only discards the
        // edit made after it.
        w.btnAplica->click();
        QVERIFY(w.isVisible());
        w.txtServidorProxy->setText("descartado");
        w.btnCancela->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        const ConfiguracaoProxy p = LeConfiguracaoProxy();
        QCOMPARE(p.servidor, QStringLiteral("outro.local"));
        QCOMPARE(p.senha, QStringLiteral("nova senha"));
        QVERIFY(messages.requests().isEmpty());
    }

    void portThatIsNotANumberIsRefused()
    {
        TfrmParametros w;
        w.show();
        // The window must be active for the typed keys to reach the edit and for the focus check
        // at the end.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.txtServidorProxy->setText("outro.local");
        // The field takes digits only; a value pasted around it is still checked.
        w.txtPortaProxy->clear();
        // Only digits are accepted while typing, so "8o8O" leaves "88".
        QTest::keyClicks(w.txtPortaProxy, "8o8O");
        QCOMPARE(w.txtPortaProxy->text(), QStringLiteral("88"));
        // setText skips the typing filter, so the check made on OK must refuse this value.
        w.txtPortaProxy->setText("oitenta");
        w.btnOk->click();
        QCOMPARE(messages.texts(), QStringList{"A porta do proxy deve ser um número de 1 a 65535."});
        QVERIFY(w.isVisible());
        // The refused field gets the keyboard back and nothing is saved: the server keeps its
        // stored value although it was edited.
        QCOMPARE(QApplication::focusWidget(), w.txtPortaProxy);
        QCOMPARE(LeConfiguracaoProxy().servidor, QStringLiteral("proxy.local"));
    }

    void okSavesAndClosesFromTheMenu()
    {
        TfrmPrincipal principal;
        principal.show();
        QAction* item = principal.action("ParmetrosdoSistema1");
        QVERIFY(item->isEnabled());
        bool modal = false;
        // The dialog runs modally inside trigger(), so this zero-delay timer fires inside its
        // event loop and drives it; trigger() returns only after OK closed it.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(frmParametros);
            modal = frmParametros->isModal();
            frmParametros->txtPortaProxy->setText("8080");
            frmParametros->txtUsuarioProxy->setText("josé");
            frmParametros->btnOk->click();
        });
        item->trigger();
        QVERIFY(modal);
        // The window pointer becomes null once the closed window is destroyed, which may happen
        // after trigger() returns.
        QTRY_VERIFY(frmParametros.isNull());
        const ConfiguracaoProxy p = LeConfiguracaoProxy();
        QCOMPARE(p.porta, QStringLiteral("8080"));
        QCOMPARE(p.usuario, QStringLiteral("josé"));
        // A password left untouched keeps its stored value.
        QCOMPARE(p.senha, QStringLiteral("s3nha"));
    }
};

QTEST_MAIN(ParametrosTest)
#include "parametros_test.moc"
