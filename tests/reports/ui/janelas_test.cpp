// The three summary-report windows against a real database: their defaults,
// the fuel names that follow the station, the Delete key, the messages, the
// preview, the PDF button, and the main window's menu items.

#include "app/ui/Principal.h"
#include "pages/ui/VisualizaPaginas.h"
#include "reports/ui/RelatorioResumo.h"
#include "support/AmbienteDeJanela.h"
#include "support/PalavrasPdf.h"
#include "widgets/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;

// Each test gets a fresh window environment whose day is 20 May 2024, with a São Paulo station and
// a Goiás station, the Goiás one added second.
class JanelasRelatoriosTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::AmbienteDeJanela> ambiente;
    // Being a QPointer, frm turns null when a window with WA_DeleteOnClose deletes itself, so
    // later deletes of it do nothing.
    QPointer<TfrmRelatorioResumo> frm;
    qint64 sp = 0, go = 0;

    // Opens a T that deletes itself on close, shows it and tracks it in frm. The typed pointer is
    // returned for members frm's type lacks.
    template <class T> T* abre()
    {
        auto* w = new T;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        frm = w;
        return w;
    }

    // Selects the station box entry whose item data is the code. If findData finds none it returns
    // -1, which clears the selection.
    void escolhePosto(qint64 posto)
    {
        frm->lkPosto->setCurrentIndex(frm->lkPosto->findData(posto));
    }

private Q_SLOTS:
    void init()
    {
        // The report windows are expected to take this date as today, so the default period runs
        // from 20 April to 20 May 2024.
        ambiente = std::make_unique<test::AmbienteDeJanela>(QDate(2024, 5, 20));
        sp = ambiente->banco().addStation(QStringLiteral("Posto Paulista"), QStringLiteral("SP"));
        go = ambiente->banco().addStation(QStringLiteral("Posto Goiano"), QStringLiteral("GO"));
    }

    void cleanup()
    {
        // The window goes before the environment. If the test already closed it, frm is null.
        delete frm;
        ambiente.reset();
    }

    void padroesENomesDosCombustiveisPeloPosto()
    {
        abre<TfrmImpSCombust>();
        QCOMPARE(frm->windowTitle(), QStringLiteral("Saldo de Combustível"));
        QCOMPARE(frm->dtInicial->date(), QDate(2024, 4, 20));
        QCOMPARE(frm->dtFinal->date(), QDate(2024, 5, 20));
        QCOMPARE(frm->dtInicial->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        // No station is chosen on opening. The fuel box starts on the all-fuels entry, whose data
        // is 0 and whose text starts with a space.
        QCOMPARE(frm->lkPosto->currentIndex(), -1);
        QCOMPARE(frm->lkCombustivel->currentData().toInt(), 0);
        QCOMPARE(frm->lkCombustivel->currentText(), QStringLiteral(" Todos Combustíveis"));
        QCOMPARE(frm->btPdf->parentWidget(), frm->btVisualiza->parentWidget());

        // With no station, the diesel entry shows the São Paulo wording. Choosing Goiás renames
        // the selected entry in place, and choosing São Paulo again restores it, while the
        // selection stays on code 3.
        const int diesel = frm->lkCombustivel->findData(3);
        QCOMPARE(frm->lkCombustivel->itemText(diesel), QStringLiteral("Óleo Diesel B S-1800 Comum"));
        frm->lkCombustivel->setCurrentIndex(diesel);
        escolhePosto(go);
        QCOMPARE(frm->lkCombustivel->currentText(), QStringLiteral("Oleo Diesel B - Comum"));
        escolhePosto(sp);
        QCOMPARE(frm->lkCombustivel->currentText(), QStringLiteral("Óleo Diesel B S-1800 Comum"));
    }

    void tecladoDoInicioAoFim()
    {
        // A date typed straight through; Tab and Shift+Tab go from field to
        // field, leaving a date as it is from whichever of its parts; the
        // station picked by its first digits.
        abre<TfrmImpSCombust>();
        // Focus arrives through the event loop, so the test activates the window and waits with
        // QTRY before typing.
        frm->activateWindow();
        frm->dtInicial->setFocus();
        QTRY_VERIFY(frm->dtInicial->hasFocus());
        // Eight digits fill day, month and year, giving 01/05/2024. The first Tab leaves the date
        // whatever section the typing ended in.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01052024"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(frm->dtFinal->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(frm->lkPosto->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(frm->dtFinal->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(frm->dtInicial->hasFocus());
        frm->lkPosto->setFocus();
        // Typing 002 is expected to pick the Goiás station by its leading digits.
        QTest::keyClicks(frm->lkPosto, QStringLiteral("002"));
        QCOMPARE(frm->dtInicial->date(), QDate(2024, 5, 1));
        QCOMPARE(frm->dtFinal->date(), QDate(2024, 5, 20));
        QCOMPARE(frm->lkPosto->currentData().toLongLong(), go);
    }

    // Delete clears the station only in the fuel balance window. The sales window keeps São Paulo
    // selected after the same key.
    void deleteLimpaOPostoSoNoSaldoDeCombustivel()
    {
        abre<TfrmImpSCombust>();
        escolhePosto(sp);
        QTest::keyClick(frm->lkPosto, Qt::Key_Delete);
        QCOMPARE(frm->lkPosto->currentIndex(), -1);
        QVERIFY(frm->lkPosto->currentText().isEmpty());
        // The first window is deleted before abre points frm at the second.
        delete frm;

        abre<TfrmImpSVenda>();
        escolhePosto(sp);
        QTest::keyClick(frm->lkPosto, Qt::Key_Delete);
        QCOMPARE(frm->lkPosto->currentData().toLongLong(), sp);
    }

    void mensagensAntesDoRelatorio()
    {
        abre<TfrmImpSRecebimentos>();
        // Preview with no station gives the error. Printing with a station over an empty database
        // gives the "no data" warning. Neither call leaves a page viewer open.
        frm->btVisualiza->click();
        escolhePosto(sp);
        frm->btImprime->click();
        QCOMPARE(ambiente->textos(), (QStringList{QStringLiteral("Não foi selecionado nenhum posto!"),
                                                  QStringLiteral("Não existem dados para o período informado!")}));
        QCOMPARE(ambiente->mensagens.requests()[0].title, QStringLiteral("Erro!"));
        QCOMPARE(ambiente->mensagens.requests()[1].title, QStringLiteral("Atenção!"));
        QVERIFY(frmVisualizaPaginas.isNull());
    }

    void visualizaMaximizadoEGravaPdfComTotais()
    {
        // Three May rows on nozzle 1 with readings 100 to 110, 120 and 130, so 10, 20 and 30
        // litres. There is no price type, so Preco_B = 2 applies. The 1 April row (999 litres)
        // falls before the default period.
        for (int dia = 1; dia <= 3; ++dia)
            ambiente->banco().addMovement(sp, 1, QDate(2024, 5, dia),
                                          {{"Preco_B", 2}, {"Abertura1", 100}, {"Fechamento1", 100 + 10 * dia}});
        ambiente->banco().addMovement(sp, 1, QDate(2024, 4, 1), {{"Abertura1", 0}, {"Fechamento1", 999}});
        abre<TfrmImpSVenda>();
        escolhePosto(sp);

        QStringList vistas;
        // click() on the preview button returns only once the viewer closes. So a zero-delay
        // timer, firing inside that wait, records the viewer's state and presses its close button.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(frmVisualizaPaginas);
            TfrmVisualizaPaginas* v = frmVisualizaPaginas;
            QTRY_VERIFY(v->isVisible());
            vistas << QString::number(v->windowState().testFlag(Qt::WindowMaximized))
                   << QString::number(v->documento().totalPaginas()) << v->documento().titulo()
                   << QString::number(v->btImprimir != nullptr);
            v->btFechar->click();
        });
        frm->btVisualiza->click();
        // The viewer is expected to be maximized, show one page titled Saldo de Vendas, and have a
        // print button.
        QCOMPARE(vistas, (QStringList{"1", "1", "Saldo de Vendas", "1"}));
        QVERIFY(frmVisualizaPaginas.isNull()); // gone with the report it showed

        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("vendas.pdf"));
        // The queued dialog answers the save request with the temporary path. starts records the
        // path the dialog was opened on, which is expected to end with the report title and .pdf.
        QueuedFileDialogs dialogos;
        dialogos.answers << arquivo;
        ScopedFileDialogs usaDialogos(&dialogos);
        frm->btPdf->click();
        QVERIFY(ambiente->textos().isEmpty());
        QCOMPARE(dialogos.starts.size(), 1);
        QVERIFY(dialogos.starts[0].endsWith(QStringLiteral("Saldo de Vendas.pdf")));
        const test::PalavrasPdf pdf(arquivo);
        QVERIFY2(pdf.erro().isEmpty(), qPrintable(pdf.erro()));
        QVERIFY(!pdf.procura(1, QStringLiteral("Posto : Posto Paulista")).isNull());
        // 10 + 20 + 30 litres at 2: 120,00; the April row stays out.
        const QRectF total = pdf.procura(1, QStringLiteral("Total"));
        QVERIFY(!total.isNull());
        QVERIFY(!pdf.procura(1, QStringLiteral("120"), total.top() - 1).isNull());
        QVERIFY(pdf.procura(1, QStringLiteral("999")).isNull());
    }

    void menusAbremAsJanelas()
    {
        TfrmPrincipal principal;
        principal.show();
        // Menu action object names paired with the title the window they open is expected to
        // carry.
        const std::pair<const char*, QString> itens[] = {{"SaldodeCombustveis1", "Saldo de Combustível"},
                                                         {"SaldodeVendas1", "Saldo de Vendas"},
                                                         {"SaldodeRecebimentos1", "Saldo de Recebimentos"}};
        for (const auto& [nome, titulo] : itens) {
            QAction* a = principal.action(QString::fromLatin1(nome));
            QVERIFY(a->isEnabled());
            a->trigger();
            a->trigger(); // the open one comes forward; no second window
            QCOMPARE(principal.mdiArea()->activeSubWindow()->widget()->windowTitle(), titulo);
        }
        // One subwindow per action, three in all, despite each action being triggered twice.
        QCOMPARE(principal.mdiArea()->subWindowList().size(), 3);
        QVERIFY(frmImpSCombust && frmImpSVenda && frmImpSRecebimentos);
        principal.mdiArea()->closeAllSubWindows();
        // After closeAllSubWindows the global window pointers must all become null. QTRY waits
        // because the windows go away through the event loop.
        QTRY_VERIFY(!frmImpSCombust && !frmImpSVenda && !frmImpSRecebimentos);
    }
};

QTEST_MAIN(JanelasRelatoriosTest)
#include "janelas_test.moc"
