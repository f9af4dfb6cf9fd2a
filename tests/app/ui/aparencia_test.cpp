// The "&Aparência" menu: the styles offered, the position saved, the style
// applied at once and at the next start.

#include "app/ui/Aparencia.h"
#include "app/ui/Principal.h"
#include "core/Estilos.h"
#include "core/Messages.h"
#include "core/Settings.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

using namespace rzt;
using namespace rzt::ui;

// Each test gets a settings file in a temporary directory and a recording message sink, so a test
// can check that no message was shown.
class AparenciaTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    RecordingMessageSink messages;
    std::unique_ptr<ScopedMessageSink> sinkGuard;

    // Captions of the menu's actions in menu order.
    static QStringList legendas(QMenu* menu)
    {
        QStringList l;
        for (QAction* a : menu->actions())
            l << a->text();
        return l;
    }
    // Captions of the checked actions only; the tests expect exactly one.
    static QStringList marcados(QMenu* menu)
    {
        QStringList l;
        for (QAction* a : menu->actions())
            if (a->isChecked()) l << a->text();
        return l;
    }
    // The toolkit reports style names in lower case, so comparisons use "fusion" and "windows".
    static QString nomeDoEstilo() { return QApplication::style()->name(); }

private Q_SLOTS:
    // The expectations below assume Fusion is the default, so this is checked once before any
    // test.
    void initTestCase() { QCOMPARE(EstiloPadrao(), QStringLiteral("Fusion")); }
    void init()
    {
        Settings::setFilePath(dir.filePath("RZT.conf"));
        // An empty Skin value means no saved position, which every window built in a test starts
        // from unless the test writes one.
        Settings::write("Personalizacao", "Skin", "");
        sinkGuard = std::make_unique<ScopedMessageSink>(&messages);
    }
    void cleanup()
    {
        // Back to the default for the next test.
        GravaEstilo(int(ListaDoGerenciador().indexOf(EstiloPadrao())));
        // Saving the default position does not change the running application; the style and
        // palette are application-wide, so they must be applied again or the next test would start
        // in this test's style.
        AplicaEstilo();
        sinkGuard.reset();
    }

    void listAndMenuOrder()
    {
        // The toolkit's styles in its order, then ours; the menu sorted with
        // the default first.
        QCOMPARE(ListaDeEstilos({"Windows", "Fusion"}),
                 (QStringList{"Windows", "Fusion", "Areia", "Azul", "Escuro"}));
        QCOMPARE(OrdemDoMenu({"Windows", "Fusion", "Areia", "Azul", "Escuro"}, "Fusion"),
                 (QStringList{"Fusion", "Areia", "Azul", "Escuro", "Windows"}));
        // The default is matched without regard to case and moved first; the other names follow
        // sorted.
        QCOMPARE(OrdemDoMenu({"b", "Windows", "a"}, "windows"), (QStringList{"Windows", "a", "b"}));
        // The dark scheme is told apart by the lightness of its window colour.
        QVERIFY(EsquemaPorNome("Escuro")->paleta.color(QPalette::Window).lightness() < 80);
    }

    // The stored value is a position in the style list; anything not a whole number from 0 to 4
    // here names no style.
    void storedPositionNamesAStyleOrKeepsTheDefault_data()
    {
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("estilo");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("first") << "0"
                               << "Windows";
        QTest::newRow("last") << "4"
                              << "Escuro";
        QTest::newRow("past the end") << "5"
                                      << "";
        QTest::newRow("negative") << "-1"
                                  << "";
        QTest::newRow("not a number") << "Escuro"
                                      << "";
    }
    void storedPositionNamesAStyleOrKeepsTheDefault()
    {
        QFETCH(QString, gravado);
        QFETCH(QString, estilo);
        const QStringList lista{"Windows", "Fusion", "Areia", "Azul", "Escuro"};
        // No style is turned into an empty string, matching the empty rows.
        QCOMPARE(EstiloDaPosicao(lista, gravado).value_or(QString()), estilo);
    }

    void noSettingStartsInTheDefaultCheckedFirst()
    {
        TfrmPrincipal w;
        QMenu* menu = w.mnuAparencia();
        QVERIFY(menu->menuAction()->isEnabled());
        // With no setting the window starts in the default style.
        QCOMPARE(nomeDoEstilo(), QStringLiteral("fusion"));
        const QStringList esperado = OrdemDoMenu(ListaDoGerenciador(), "Fusion");
        QCOMPARE(legendas(menu), esperado);
        QCOMPARE(legendas(menu).first(), QStringLiteral("Fusion"));
        QCOMPARE(marcados(menu), QStringList{"Fusion"});
        // Action object names are "mnuAparencia" followed by the position in the menu, not in the
        // style list.
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("mnuAparencia0"));
        // Built once.
        MontaMenuEstilos(menu);
        // Building the menu again on a built menu must not add a second set of actions.
        QCOMPARE(legendas(menu), esperado);
    }

    void choosingAStyleSavesItsListPositionAndAppliesIt()
    {
        TfrmPrincipal w;
        QMenu* menu = w.mnuAparencia();
        const QStringList lista = ListaDoGerenciador();
        // The action is found by its menu position, while the setting holds the style's list
        // position; the check at 329 makes sure the two differ, so saving the menu position would
        // fail here.
        QAction* azul =
            menu->findChild<QAction*>(QStringLiteral("mnuAparencia%1").arg(legendas(menu).indexOf("Azul")));
        QVERIFY(azul);
        azul->trigger();
        const int posicao = int(lista.indexOf("Azul"));
        QCOMPARE(Settings::read("Personalizacao", "Skin"), QString::number(posicao));
        QVERIFY(posicao != legendas(menu).indexOf("Azul"));
        // A scheme replaces the application palette with its own.
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 EsquemaPorNome("Azul")->paleta.color(QPalette::Window));
        QCOMPARE(marcados(menu), QStringList{"Azul"});

        // A toolkit style after a scheme: its own palette comes back.
        menu->actions().at(legendas(menu).indexOf("Windows"))->trigger();
        // Choosing a toolkit style after a scheme must drop the scheme's palette for the style's
        // standard one.
        QCOMPARE(nomeDoEstilo(), QStringLiteral("windows"));
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 QApplication::style()->standardPalette().color(QPalette::Window));
        QCOMPARE(marcados(menu), QStringList{"Windows"});
        QVERIFY(messages.requests().isEmpty());
    }

    void savedStyleIsAppliedAtTheNextStart()
    {
        // The position is saved before the window is built, as at a new start.
        GravaEstilo(int(ListaDoGerenciador().indexOf("Escuro")));
        TfrmPrincipal w;
        // A scheme runs on the Fusion style, so the style name stays "fusion" while its palette is
        // applied.
        QCOMPARE(nomeDoEstilo(), QStringLiteral("fusion"));
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 EsquemaPorNome("Escuro")->paleta.color(QPalette::Window));
        QCOMPARE(marcados(w.mnuAparencia()), QStringList{"Escuro"});
    }

    void positionOutsideTheListKeepsTheStyle()
    {
        const QColor antes = QApplication::palette().color(QPalette::Window);
        // The list size is one past the last valid position, so this names no style.
        Settings::write("Personalizacao", "Skin", QString::number(ListaDoGerenciador().size()));
        TfrmPrincipal w;
        QCOMPARE(nomeDoEstilo(), QStringLiteral("fusion"));
        // The style and palette stay as they were, and nothing is reported to the user.
        QCOMPARE(QApplication::palette().color(QPalette::Window), antes);
        QCOMPARE(marcados(w.mnuAparencia()), QStringList{"Fusion"});
        QVERIFY(messages.requests().isEmpty());
    }
};

QTEST_MAIN(AparenciaTest)
#include "aparencia_test.moc"
