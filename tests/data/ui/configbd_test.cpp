/*
 * Qt Test cases for the database-folder dialog. Before each slot, init points Settings at a file
 * holding "/pasta/antiga" and clears recorded messages and queued picker answers. Each case then
 * builds a TformConfigBD, presses its buttons and checks the recorded messages, the dialog result
 * and the saved folder. Confirm has three outcomes: a missing folder warns and keeps the dialog
 * open; a folder with a database is saved and accepted; an empty folder asks first and creates a
 * blank database only on Yes.
 */
#include "core/Messages.h"
#include "widgets/Dialogs.h"
#include "data/BancoEmBranco.h"
#include "data/DataModule.h"
#include "core/Settings.h"
#include "data/ui/ConfigBD.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

using namespace rzt;
using namespace rzt::ui;

class ConfigBDTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    RecordingMessageSink messages;
    // Folder pickers answered from a queue; they record each title and start folder they were
    // opened with.
    QueuedFileDialogs pickers;

private Q_SLOTS:
    void init()
    {
        Settings::setFilePath(dir.filePath("RZT.conf"));
        Settings::write("Dados", "Banco", "/pasta/antiga");
        messages.clear();
        // A fresh instance drops answers and records left by the previous slot.
        pickers = QueuedFileDialogs();
    }

    void startsWithTheConfiguredFolder()
    {
        TformConfigBD w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Configuração do banco de dados do sistema"));
        QCOMPARE(w.txtCaminho->text(), QStringLiteral("/pasta/antiga"));
        // The restore button starts hidden and disabled; only Shift+Ctrl+R reveals it.
        QVERIFY(!w.btRestaurar->isVisibleTo(&w));
        QVERIFY(!w.btRestaurar->isEnabled());
    }

    void invalidFolderStaysOpen()
    {
        ScopedMessageSink guard(&messages);
        TformConfigBD w;
        w.show();
        w.txtCaminho->setText(dir.filePath("nao-existe"));
        w.btConfirma->click();
        QCOMPARE(messages.texts(), QStringList{"O caminho informado não é válido!"});
        QCOMPARE(messages.requests().first().title, QStringLiteral("Aviso"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(Settings::read("Dados", "Banco"), QStringLiteral("/pasta/antiga"));
    }

    void validFolderIsWrittenAndCloses()
    {
        ScopedMessageSink guard(&messages);
        const QString folder = dir.filePath("banco");
        criaBancoEmBranco(folder);
        TformConfigBD w;
        w.show();
        // The folder is typed with a trailing slash but expected back without it.
        w.txtCaminho->setText(folder + "/");
        w.btConfirma->click();
        QVERIFY(messages.requests().isEmpty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Settings::read("Dados", "Banco"), folder);
    }

    void emptyFolderOffersABlankDatabase()
    {
        ScopedMessageSink guard(&messages);
        const QString folder = dir.filePath("vazia");
        QDir().mkpath(folder);
        TformConfigBD w;
        w.show();
        w.txtCaminho->setText(folder);

        // Answering No to the question makes a second request, the invalid-path warning. That is
        // why there are two requests and the second is the warning.
        messages.queueAnswer(No);
        w.btConfirma->click();
        QCOMPARE(messages.requests().size(), 2);
        QCOMPARE(messages.requests()[1].text, QStringLiteral("O caminho informado não é válido!"));
        QVERIFY(!QFile::exists(folder + "/Dados.mdb"));

        messages.queueAnswer(Yes);
        w.btConfirma->click();
        QVERIFY(QFile::exists(folder + "/Dados.mdb"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Settings::read("Dados", "Banco"), folder);
    }

    void cancelAsksTheProgramToEnd()
    {
        TdmPrincipal dm;
        // Cancel reaches the module through setDmPrincipal. It is reset at the end because dm dies
        // with this scope.
        setDmPrincipal(&dm);
        TformConfigBD w;
        w.show();
        w.btCancela->click();
        QVERIFY(dm.terminateRequested());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(Settings::read("Dados", "Banco"), QStringLiteral("/pasta/antiga"));
        setDmPrincipal(nullptr);
    }

    void browseStartsAtHome()
    {
        ScopedFileDialogs guard(&pickers);
        // Only one answer is queued, so the second browse gets none and acts as a cancelled
        // picker.
        pickers.answers << dir.path();
        TformConfigBD w;
        w.btProcura->click();
        QCOMPARE(pickers.titles, QStringList{"Selecione a pasta está o banco de dados"});
        QCOMPARE(pickers.starts, QStringList{QDir::homePath()});
        QCOMPARE(w.txtCaminho->text(), dir.path());
        w.btProcura->click(); // cancelled: the text stays
        QCOMPARE(w.txtCaminho->text(), dir.path());
    }

    void shiftCtrlRevealsRestore()
    {
        TformConfigBD w;
        w.show();
        // Key clicks need the window exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Shift with another key must not reveal the button; both Shift and Ctrl are needed.
        QTest::keyClick(w.txtCaminho, Qt::Key_A, Qt::ShiftModifier);
        QVERIFY(!w.btRestaurar->isVisible());
        QTest::keyClick(w.txtCaminho, Qt::Key_R, Qt::ShiftModifier | Qt::ControlModifier);
        QVERIFY(w.btRestaurar->isVisible());
        QVERIFY(w.btRestaurar->isEnabled());
    }
};

QTEST_MAIN(ConfigBDTest)
#include "configbd_test.moc"
