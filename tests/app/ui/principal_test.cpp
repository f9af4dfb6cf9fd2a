/*
 * Tests the main window: its caption, menus and tool bar, keyboard access, the single-instance
 * child windows opened through AbreForm, and the commands that launch the calculator and the
 * support chat or open the backup. Each test builds and shows a new main window in init() and
 * deletes it in cleanup(), with settings in a temporary file and with messages and program
 * launches recorded rather than shown or run. Tests queue answers to the questions asked and then
 * inspect the recorded requests and launches.
 */
#include "app/ui/Principal.h"
#include "core/Launcher.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "maintenance/ui/Backup.h"
#include "widgets/AbreForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;

namespace {
// A minimal child window whose closing can be refused, for commands that must close every child
// first.
class Child : public QWidget
{
public:
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // An ignored close event keeps the window open.
        if (refuseClose)
            e->ignore();
    }
};
// AbreForm keeps one window per pointer; the pointer turns null when its window is destroyed,
// which tests wait for.
QPointer<Child> frmChild;
QPointer<Child> frmOther;
} // namespace

class PrincipalTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    RecordingMessageSink messages;
    RecordingLauncher launches;
    std::unique_ptr<ScopedMessageSink> sinkGuard;
    std::unique_ptr<ScopedLauncher> launcherGuard;
    // Owned by the test: created in init() and deleted in cleanup().
    TfrmPrincipal* main = nullptr;

private Q_SLOTS:
    void init()
    {
        Settings::setFilePath(dir.filePath(QStringLiteral("RZT.conf")));
        messages.clear();
        // A fresh recorder clears both the launches recorded and the programs declared available.
        launches = RecordingLauncher();
        sinkGuard = std::make_unique<ScopedMessageSink>(&messages);
        launcherGuard = std::make_unique<ScopedLauncher>(&launches);
        main = new TfrmPrincipal();
        main->show();
    }
    void cleanup()
    {
        delete main;
        // Lets events queued by the deleted window run while the recording sink and launcher are
        // still installed.
        QTest::qWait(0);
        launcherGuard.reset();
        sinkGuard.reset();
    }

    void captionMenusAndToolBar()
    {
        QCOMPARE(main->windowTitle(), QStringLiteral("R.Z.T. - Zertandel - Versão 7.9.5.0"));
        QStringList menus;
        for (QAction* a : main->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"Ar&quivo", "Re&latórios", "Ferramen&tas", "A&juda"}));
        QCOMPARE(main->action("Calculador1")->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(main->action("ToolButton2")->text(), QStringLiteral("Imprime Livro"));
        QCOMPARE(main->action("ToolButton2")->toolTip(), QStringLiteral("Impressão do Movimento"));
        // A tool button follows its menu item.
        QVERIFY(main->action("Zertandel1")->isEnabled());
        QVERIFY(main->action("ToolButton2")->isEnabled());
        // The tool button follows its menu item: disabling the item disables the button.
        main->action("Zertandel1")->setEnabled(false);
        QVERIFY(!main->action("ToolButton2")->isEnabled());
        QVERIFY(main->action("Sobre2")->isEnabled());
        QVERIFY(main->action("Sair1")->isEnabled());
        // The status bar shows the date as dd/MM/yyyy.
        QVERIFY(main->statusDate()->text().contains(QRegularExpression("\\d\\d/\\d\\d/\\d{4}")));
    }

    void toolButtonTriggersItsMenuItem()
    {
        // Declaring a browser available lets the support command launch the chat address.
        launches.available = {QStringLiteral("x-www-browser")};
        int triggered = 0;
        // The tool button works by triggering its menu item, so the item fires once and one
        // address is launched.
        connect(main->action("SuporteOnLineviaChat1"), &QAction::triggered, this, [&] { ++triggered; });
        main->action("btnSuporte")->trigger();
        QCOMPARE(triggered, 1);
        QCOMPARE(launches.urls.size(), 1);
        QCOMPARE(launches.urls.first().toString(), QStringLiteral("https://www.veltrano.com.br/chatveltrano/chat.php"));
    }

    void supportWithoutABrowserSaysSo()
    {
        // With no BROWSER variable and no program available, nothing is launched and one message
        // mentioning a browser is shown.
        qunsetenv("BROWSER");
        main->action("btnSuporte")->trigger();
        QVERIFY(launches.urls.isEmpty());
        QCOMPARE(messages.requests().size(), 1);
        QVERIFY(messages.requests().first().text.contains(QStringLiteral("navegador")));
    }

    // Everything is reachable without a mouse: F10 and an Alt letter on each
    // menu title; the tool bar's and the backup window's buttons show their
    // Alt letters and answer to them.
    void keyboardReachesMenusAndButtons()
    {
        TfrmBackup backup(main);
        QStringList botoes;
        for (QAction* a : backup.ToolBar1->actions())
            botoes << qobject_cast<QToolButton*>(backup.ToolBar1->widgetForAction(a))->text();
        QCOMPARE(botoes, (QStringList{"&Copiar", "&Restaurar", "&Fechar"}));
        backup.show();
        backup.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&backup));
        // Alt+F presses "&Fechar", which closes the backup window.
        QTest::keyClick(&backup, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!backup.isVisible());

        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // Returns the caption of the menu-bar item whose popup is open, or an empty string when
        // none is open, and closes the popup so the next key starts from a closed menu bar.
        const auto menuAberto = [this] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            const QString titulo = popup && main->menuBar()->activeAction()
                                       ? main->menuBar()->activeAction()->text()
                                       : QString();
            if (popup) popup->close();
            return titulo;
        };
        // F10 opens the first menu.
        QTest::keyClick(main, Qt::Key_F10);
        QString aberto = menuAberto();
        QCOMPARE(aberto, QStringLiteral("Ar&quivo"));
        QTest::keyClick(main, Qt::Key_J, Qt::AltModifier);
        aberto = menuAberto();
        QCOMPARE(aberto, QStringLiteral("A&juda"));
        // No title takes a letter of the register windows' tool bars.
        for (QAction* a : main->menuBar()->actions()) {
            // The mnemonic comes back as a key sequence such as Alt+Q; its last character is the
            // letter.
            const QChar letra = QKeySequence::mnemonic(a->text()).toString().back();
            // These letters belong to the register windows' tool bars, so no menu title may use
            // one.
            QVERIFY2(!QStringLiteral("IAEPGCONMUFRS").contains(letra), qPrintable(a->text()));
        }
        auto* sair =
            qobject_cast<QToolButton*>(main->toolBar()->widgetForAction(main->action("ToolButton4")));
        QVERIFY(sair);
        QCOMPARE(sair->text(), QStringLiteral("&Sair"));
    }

    void abreFormKeepsOneInstanceAndRestoresIt()
    {
        // The factory runs only while the pointer is null; the new window is placed in an MDI
        // sub-window.
        AbreForm(frmChild, false, [] { return new Child(); });
        QPointer<Child> first = frmChild;
        auto* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
        QVERIFY(sub);
        sub->showMinimized();
        // A second call with the window still open reuses it and restores it from minimized, so
        // there is still one sub-window.
        AbreForm(frmChild, false, [] { return new Child(); });
        QCOMPARE(frmChild.data(), first.data());
        QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
        QVERIFY(!sub->isMinimized());
        sub->close();
        // Closing destroys the window later, so the checks wait for it.
        QTRY_VERIFY(frmChild.isNull());
        QTRY_COMPARE(main->mdiArea()->subWindowList().size(), 0);
    }

    void calculatorFromSettingOrDesktop()
    {
        launches.available = {QStringLiteral("galculator"), QStringLiteral("xcalc")};
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // F9 is the calculator's shortcut; with no setting, the first available program is
        // launched by its /usr/bin path.
        QTest::keyClick(main, Qt::Key_F9);
        QCOMPARE(launches.launches.size(), 1);
        QCOMPARE(launches.launches.first().program, QStringLiteral("/usr/bin/galculator"));

        Settings::write(QStringLiteral("Programas"), QStringLiteral("Calculadora"), QStringLiteral("/opt/calc"));
        // A path in the settings wins over the programs found on the desktop.
        main->Calculador1Click();
        QCOMPARE(launches.launches.last().program, QStringLiteral("/opt/calc"));

        Settings::write(QStringLiteral("Programas"), QStringLiteral("Calculadora"), QString());
        launches.available.clear();
        // An empty setting and no program available launch nothing, so the count stays at 2, and
        // show one warning titled "Aviso".
        main->Calculador1Click();
        QCOMPARE(launches.launches.size(), 2);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Aviso"));
    }

    void backupWithoutChildrenAsksNothing()
    {
        int opened = 0;
        // The backup window is replaced by a counter, so the test sees whether it would have
        // opened.
        main->abreBackup = [&] { ++opened; };
        main->Backup1Click();
        QCOMPARE(opened, 1);
        QVERIFY(messages.requests().isEmpty());
    }

    void backupAsksAndClosesChildrenLastToFirst()
    {
        int opened = 0;
        main->abreBackup = [&] { ++opened; };
        AbreForm(frmChild, false, [] { return new Child(); });
        AbreForm(frmOther, false, [] { return new Child(); });

        // Answering No leaves both child windows open and the backup unopened.
        messages.queueAnswer(No);
        main->Backup1Click();
        QCOMPARE(opened, 0);
        QCOMPARE(main->mdiArea()->subWindowList().size(), 2);
        const MessageRequest asked = messages.requests().first();
        QCOMPARE(asked.title, QStringLiteral("Atenção"));
        // The question is compared as shown, carriage returns included.
        QCOMPARE(asked.text, QStringLiteral("Para efetuar esta operação, o sistema fechará todas\r"
                                            "as telas abertas, podendo ocorrer a perca de Dados\r"
                                            "        caso não tenha sido gravado ainda.\r"
                                            "           Deseja continuar assim mesmo?"));
        QCOMPARE(asked.buttons, Yes | No);

        QStringList closed;
        connect(frmChild, &QObject::destroyed, this, [&] { closed << "child"; });
        connect(frmOther, &QObject::destroyed, this, [&] { closed << "other"; });
        messages.queueAnswer(Yes);
        main->Backup1Click();
        // The children are closed last opened first, and the backup opens only after both are
        // gone.
        QTRY_COMPARE(closed, (QStringList{"other", "child"}));
        QCOMPARE(opened, 1);
    }

    void backupStopsWhenAWindowRefusesToClose()
    {
        int opened = 0;
        main->abreBackup = [&] { ++opened; };
        AbreForm(frmChild, false, [] { return new Child(); });
        frmChild->refuseClose = true;
        messages.queueAnswer(Yes);
        // A child that refuses to close stops the backup: it does not open and the child stays.
        main->Backup1Click();
        QCOMPARE(opened, 0);
        QVERIFY(!frmChild.isNull());
        // Allowed to close again, so the main window can be deleted in cleanup().
        frmChild->refuseClose = false;
    }
};

QTEST_MAIN(PrincipalTest)
#include "principal_test.moc"
