// The reprocessing windows: the selection frame, the run with its progress
// and its interruption, and the menu items that open them.

#include "app/ui/Principal.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "reprocess/ui/CampoData.h"
#include "reprocess/ui/CorrigeDecimais.h"
#include "reprocess/ui/Reprocessa.h"
#include "reprocess/ui/ReprocessaSaldos.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;
using rzt::test::TestDatabase;

// Records and answers like RecordingMessageSink, and lets a test look at
// the window while a box is up.
class SinkQueOlha : public RecordingMessageSink
{
public:
    // The hook runs before the base records and answers, so it sees the window exactly as it
    // stands when the box would appear.
    MessageButton show(const MessageRequest& request) override
    {
        if (aoMostrar) aoMostrar(request);
        return RecordingMessageSink::show(request);
    }
    // Empty by default; init resets it because the sink is reused across test slots.
    std::function<void(const MessageRequest&)> aoMostrar;
};

// QtTest class for the reprocessing windows. Each slot gets a new database holding two stations, a
// data module built from it, and mensagens installed as the message sink through guarda. cleanup
// releases them in reverse order.
class ReprocessaTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Recreated in init. dm is built from it, so dm must be released before it.
    std::unique_ptr<TestDatabase> banco;
    std::unique_ptr<TdmPrincipal> dm;
    SinkQueOlha mensagens;
    // Keeps mensagens installed as the message sink while it lives; reset in cleanup before dm and
    // banco.
    std::unique_ptr<ScopedMessageSink> guarda;
    // Station codes returned by addStation. Central is in SP and Goiano in GO, which chooses the
    // description column of their fuel lists.
    qint64 central = 0;
    qint64 goiano = 0;

    // Texts of column 0 of the fuel table, top to bottom.
    QStringList itens(ReprocessaBase* w)
    {
        QStringList out;
        for (int i = 0; i < w->clbCombustiveis->rowCount(); ++i)
            out << w->clbCombustiveis->item(i, 0)->text();
        return out;
    }
    // Counts ticked rows; each comparison adds 1 or 0.
    int marcados(ReprocessaBase* w)
    {
        int n = 0;
        for (int i = 0; i < w->clbCombustiveis->rowCount(); ++i)
            n += w->clbCombustiveis->item(i, 0)->checkState() == Qt::Checked;
        return n;
    }
    // Rows of a query, each as a string, through banco->rows.
    QStringList coluna(const QString& sql) { return banco->rows(sql); }
    // Five days of fuel 1 at the first station with stale closing stocks.
    void cincoDias()
    {
        // One tank with opening 100 and a stale closing stock of -1. A Saldos run writes 100 into
        // each row it takes.
        for (int d = 0; d < 5; ++d)
            banco->addMovement(central, 1, QDate(2024, 3, 1 + d),
                               {{"TQ1", 1}, {"Tanque_A1", 100}, {"Estoque_Fech", -1}});
    }
    // Deleted on close; cleanup deletes any window a test leaves open.
    TfrmReprocessaSaldos* saldos()
    {
        auto* w = new TfrmReprocessaSaldos();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }

private Q_SLOTS:
    void init()
    {
        // Keeps each slot's settings file inside the temporary directory.
        Settings::setFilePath(dir.filePath(QStringLiteral("RZT.conf")));
        banco = std::make_unique<TestDatabase>();
        central = banco->addStation(QStringLiteral("Posto Central"), QStringLiteral("SP"));
        goiano = banco->addStation(QStringLiteral("Posto Goiano"), QStringLiteral("GO"));
        dm = banco->dataModule();
        // Records and hook are cleared before the sink is installed again, since mensagens
        // outlives each slot.
        mensagens.clear();
        mensagens.aoMostrar = {};
        guarda = std::make_unique<ScopedMessageSink>(&mensagens);
    }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        // Processes pending events, including deferred deletions, before the sink, data module and
        // database go away.
        QTest::qWait(0);
        guarda.reset();
        dm.reset();
        banco.reset();
    }

    // The stations of the data module's list; a station lists every fuel of
    // the catalogue under its state's description, unticked; "Selecionar
    // todos" ticks and unticks them all; Space ticks the current one.
    void quadroDeSelecao()
    {
        TfrmReprocessaSaldos* w = saldos();
        QCOMPARE(w->windowTitle(), QStringLiteral("Reprocessamento de Saldos"));
        // The two stations added in init.
        QCOMPARE(w->lbPostos->count(), 2);
        QCOMPARE(w->lbPostos->item(0)->text(), QStringLiteral("001 - Posto Central"));
        QCOMPARE(w->clbCombustiveis->rowCount(), 0);
        QCOMPARE(w->clbCombustiveis->horizontalHeaderItem(0)->text(), QStringLiteral("Combustível"));

        w->selecionaPosto(goiano);
        // Goiano's fuels show the DescrGO column, Central's show Descricao, both ordered by
        // Descricao.
        QCOMPARE(itens(w), coluna("SELECT DescrGO FROM Produtos ORDER BY Descricao"));
        QCOMPARE(marcados(w), 0);
        w->selecionaPosto(central);
        QCOMPARE(itens(w), coluna("SELECT Descricao FROM Produtos ORDER BY Descricao"));
        QCOMPARE(w->combustivel(0).Codigo,
                 coluna("SELECT Codigo FROM Produtos ORDER BY Descricao").first().toInt());

        w->ckTodos->click();
        QCOMPARE(marcados(w), w->clbCombustiveis->rowCount());
        w->ckTodos->click();
        QCOMPARE(marcados(w), 0);

        // Key clicks need the window active and the table focused.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->clbCombustiveis->setFocus();
        w->clbCombustiveis->setCurrentCell(2, 0);
        QTest::keyClick(w->clbCombustiveis, Qt::Key_Space);
        QCOMPARE(w->clbCombustiveis->item(2, 0)->checkState(), Qt::Checked);
        QCOMPARE(marcados(w), 1);
    }

    // A run rewrites the rows, moves the bar row by row and ends with its
    // box, shown with the window usable again.
    void reprocessaComProgresso()
    {
        cincoDias();
        TfrmReprocessaSaldos* w = saldos();
        w->fatia = std::chrono::milliseconds(0);
        w->selecionaPosto(central);
        w->marcaCombustivel(1, true);
        // Starting on 2 March leaves the 1 March row at -1, and the other four rows move the bar
        // to 1, 2, 3, 4.
        w->dtInicio->setData(QDate(2024, 3, 2));
        QSignalSpy barra(w->ProgressBar1, &QProgressBar::valueChanged);
        bool usavel = false;
        // Records, at the moment the completion box is shown, whether the buttons and station list
        // are enabled again and the run has ended.
        mensagens.aoMostrar = [w, &usavel](const MessageRequest&) {
            usavel = w->btReprocessa->isEnabled() && w->lbPostos->isEnabled() && !w->executando();
        };
        w->btReprocessa->click();
        QVERIFY(usavel);
        QCOMPARE(mensagens.texts(), QStringList{"Reprocessamento Completo!"});
        QCOMPARE(coluna("SELECT Estoque_Fech FROM Dados ORDER BY Data"),
                 (QStringList{"-1", "100", "100", "100", "100"}));
        QList<int> valores;
        for (const QList<QVariant>& v : barra)
            valores << v.first().toInt();
        QCOMPARE(valores, (QList<int>{1, 2, 3, 4}));
        QVERIFY(w->btReprocessa->isEnabled());
        QVERIFY(!w->btInterrompe->isEnabled());
    }

    // The boxes come in the order of the checks; a date that is not one is
    // refused before anything runs.
    void recusas()
    {
        cincoDias();
        TfrmReprocessaSaldos* w = saldos();
        // Each click comes after one more choice is made, so each box is the next check in order.
        // The fourth click has every choice made, with a typed date.
        w->btReprocessa->click();
        w->selecionaPosto(central);
        w->btReprocessa->click();
        w->marcaCombustivel(1, true);
        w->btReprocessa->click();
        // 31/02 is not a date, so the run is refused with the date box.
        w->dtInicio->edicao()->setText(QStringLiteral("31/02/2024"));
        w->btReprocessa->click();
        QCOMPARE(mensagens.texts(),
                 (QStringList{"Selecione o Posto!", "Selecione os combustíveis que deseja reprocessar!",
                              "Indique a Data!", "A data informada em \"A partir de\" não é válida!"}));
        // Every refusal leaves all five rows at -1.
        QCOMPARE(coluna("SELECT Estoque_Fech FROM Dados").count(QStringLiteral("-1")), 5);
    }

    // "Interromper" during a run keeps the rows done; closing asks first and
    // closes once the run has stopped.
    void interrupcao()
    {
        cincoDias();
        TfrmReprocessaSaldos* w = saldos();
        w->fatia = std::chrono::milliseconds(0);
        w->selecionaPosto(central);
        w->marcaCombustivel(1, true);
        w->dtInicio->setData(QDate(2024, 3, 1));
        // A zero-time timer fires from the event loop during the run started by the click below.
        // It checks the running state and presses Interromper; the expected text shows one row
        // done.
        QTimer::singleShot(0, w, [w] {
            QVERIFY(w->executando());
            QVERIFY(!w->btReprocessa->isEnabled());
            QVERIFY(!w->lbPostos->isEnabled());
            w->btInterrompe->click();
        });
        w->btReprocessa->click();
        QCOMPARE(mensagens.texts(), QStringList{"Reprocessamento interrompido: 1 de 5 lançamentos foram "
                                                "reprocessados e ficaram gravados."});
        // Only the one row done holds a new stock; four keep -1.
        QCOMPARE(coluna("SELECT Estoque_Fech FROM Dados ORDER BY Data").count(QStringLiteral("-1")), 4);
        QVERIFY(!dm->Banco().inTransaction());

        mensagens.clear();
        // Yes answers the confirmation asked when the window is closed during the second run.
        mensagens.queueAnswer(Yes);
        QPointer<TfrmReprocessaSaldos> janela(w);
        QTimer::singleShot(0, w, [w] { w->close(); });
        w->btReprocessa->click();
        QCOMPARE(mensagens.requests().first().title, QStringLiteral("Confirmação"));
        // Two boxes: the confirmation first, then one more.
        QCOMPARE(mensagens.requests().size(), 2);
        // Waits until the window, deleted on close, is gone, so it closes only after the run
        // stops.
        QTRY_VERIFY(janela.isNull());
    }

    // The month picker starts at the previous month; the run takes the month.
    void acumuladoDoMes()
    {
        // With today fixed at 15 April, the month picker starts at March.
        FixedClock hoje(QDate(2024, 4, 15));
        ScopedClock relogio(&hoje);
        // A February row outside the chosen month keeps 9. The March row sells 10 at price 2,
        // giving 20.
        banco->addMovement(central, 1, QDate(2024, 2, 28), {{"Valor_Acumulado", 9}});
        banco->addMovement(central, 1, QDate(2024, 3, 1),
                           {{"Preco_A", 2}, {"Vendas_Pr1", 1}, {"Abertura1", 0}, {"Fechamento1", 10}});
        auto* w = new TfrmReprocessa();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Reprocessamento do Valor Acumulado no Mês"));
        QCOMPARE(w->dtMes->date(), QDate(2024, 3, 1));
        QCOMPARE(w->dtMes->text(), QStringLiteral("03/2024"));
        // Without a station the copy button refuses with its own box.
        w->btCopiaClick();
        QCOMPARE(mensagens.texts(), QStringList{"Nenhum posto foi selecionado!"});
        w->selecionaPosto(central);
        w->ckTodos->click();
        w->btReprocessa->click();
        QCOMPARE(coluna("SELECT Valor_Acumulado FROM Dados ORDER BY Data"), (QStringList{"9", "20"}));
    }

    void casasDecimais()
    {
        // One row with decimals at Goiano. Button1 cuts them: 12345.7 to 12345 and 3000.99 to
        // 3000.
        banco->addMovement(goiano, 3, QDate(2024, 3, 1), {{"Fechamento1", 12345.7}, {"Tanque_A1", 3000.99}});
        auto* w = new TfrmCorrigeDecimais();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QPointer<TfrmCorrigeDecimais> janela(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Exclusão das Casas Decimais"));
        w->Button1->click();
        QCOMPARE(coluna("SELECT Fechamento1, Tanque_A1 FROM Dados"), QStringList{"12345|3000"});
        QCOMPARE(mensagens.requests().size(), 1);
        QCOMPARE(mensagens.requests()[0].title, QStringLiteral("Casas Decimais"));
        // The window closes itself after the run.
        QTRY_VERIFY(janela.isNull());
    }

    // The menu items and the tool-bar button open their windows.
    void menuAbreAsJanelas()
    {
        TfrmPrincipal principal;
        principal.show();
        const QList<QPair<QString, QString>> itens = {
            {"ReprocessaSaldos1", "Reprocessamento de Saldos"},
            {"ReprocessaVendas1", "Reprocessamento do Volume Vendido (Abertura e Fechamento)"},
            {"ReprocessaValorAcumulado1", "Reprocessamento do Valor Acumulado no Mês"},
            {"ToolButton5", "Reprocessamento do Valor Acumulado no Mês"},
            {"Excluircasasdecimais1", "Exclusão das Casas Decimais"},
        };
        // Each item opens a modal window whose loop blocks trigger() below.
        for (const auto& [item, titulo] : itens) {
            QVERIFY(principal.action(item)->isEnabled());
            QString aberta;
            QWidget* pai = nullptr;
            // Fires once the modal loop runs, records the window's title and parent, and closes it
            // so trigger() returns.
            QTimer::singleShot(0, &principal, [&aberta, &pai] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    aberta = modal->windowTitle();
                    pai = modal->parentWidget();
                    modal->close();
                }
            });
            // a window that failed to open or to close ends the wait anyway
            QTimer::singleShot(5000, &principal, [] {
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            principal.action(item)->trigger();
            // Each window must open as a child of the main window.
            QCOMPARE(pai, &principal);
            QCOMPARE(aberta, titulo);
        }
    }
};

// Creates the application and runs each private slot between init and cleanup. The moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(ReprocessaTest)
#include "reprocessa_test.moc"
