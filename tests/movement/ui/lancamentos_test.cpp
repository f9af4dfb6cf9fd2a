// The movement entry window against a real database: what the user does
// with the keyboard and the buttons, what is stored and what is asked.

#include "app/ui/Principal.h"
#include "movement/ui/Lancamentos.h"
#include "movement/ui/PesqLanctos.h"
#include "sql/Dataset.h"
#include "support/AmbienteDeJanela.h"
#include "support/DiaAnterior.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

using namespace rzt;
using namespace rzt::ui;

namespace {

// Two fixed days: init builds the environment with kHoje, and dataHojeELimpar shows that the Hoje
// button then fills in 10/05/2023.
const QDate kOntem(2023, 5, 9);
const QDate kHoje(2023, 5, 10);

// Gives the keyboard to a control, as Tab would (a check of the control
// left may take it elsewhere).
void foco(QWidget* w)
{
    // The focus reason is passed on to the focus events, so leaving a control this way sets off
    // the same leave checks that Tab would.
    w->setFocus(Qt::TabFocusReason);
}

// Types into an edit and leaves it for the next control.
void digita(QLineEdit* e, const QString& texto, QWidget* proximo)
{
    foco(e);
    // setText places the text without key presses, so the window reacts to the value only when the
    // keyboard moves on to the next control.
    e->setText(texto);
    foco(proximo);
}

void escolhe(QComboBox* c, qint64 chave, QWidget* proximo)
{
    foco(c);
    // findData returns -1 for a key that is not in the list, and that index clears the selection.
    c->setCurrentIndex(c->findData(chave));
    foco(proximo);
}

QString nomeDoFoco()
{
    // Returns an empty name when no widget has the keyboard, so a comparison fails with a readable
    // value and nothing is dereferenced.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

// Each test slot gets a fresh window environment and one station from init. The window is opened
// either by abre or through the main window's menu. cleanup cancels a pending insert or edit
// before deleting the window, then drops the environment.
class LancamentosTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::AmbienteDeJanela> amb;
    qint64 posto = 0;
    // Guarded pointer: the window deletes itself on close (WA_DeleteOnClose), and several tests
    // and cleanup rely on frm reading null once it is gone.
    QPointer<TfrmLancamentos> frm;

    test::TestDatabase& banco() { return amb->banco(); }
    RecordingMessageSink& mensagens() { return amb->mensagens; }
    QStringList textos() const { return amb->textos(); }

    TfrmLancamentos* abre()
    {
        // Shown, activated and waited for, so that the focus changes the tests make reach it; if
        // activation times out, the test only logs a warning and goes on.
        frm = new TfrmLancamentos;
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        frm->activateWindow();
        if (!QTest::qWaitForWindowActive(frm)) qWarning("janela não ficou ativa");
        return frm;
    }

    // Shows the tab that holds the control.
    void abaDe(QWidget* w)
    {
        // Walks up the parents and makes current any ancestor that is a page of pcLancamentos,
        // since a control on a hidden page cannot take the keyboard.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (frm->pcLancamentos->indexOf(p) >= 0) frm->pcLancamentos->setCurrentWidget(p);
    }

    // Incluir, the station, the day and the fuel: a new day ready to be typed.
    void novoDia(int combustivel = 1)
    {
        frm->botoes.btIncluir->click();
        escolhe(frm->cblkPosto, posto, frm->txtData);
        digita(frm->txtData, QStringLiteral("10/05/2023"), frm->cblkCombustivel);
        // Leaving the fuel list is what carries the previous day over (see
        // incluiNoDiaSeguinteTrazODiaAnterior), so it is the last step and leaves the keyboard on
        // the first price.
        escolhe(frm->cblkCombustivel, combustivel, frm->txtPrecoA);
    }

    QStringList dados(const QString& colunas)
    {
        // One string per row, in Codigo order, with the columns joined by '|' and null columns
        // written as 'NULL', as the expected lists show.
        return banco().rows(QStringLiteral("SELECT %1 FROM Dados ORDER BY Codigo").arg(colunas));
    }

private Q_SLOTS:
    void init()
    {
        // A new environment for each test, so the database and the recorded messages start out
        // empty; the window's today is kHoje.
        amb = std::make_unique<test::AmbienteDeJanela>(kHoje);
        posto = banco().addStation(QStringLiteral("Posto Central"));
    }

    void cleanup()
    {
        if (frm) {
            // Any pending insert or edit is cancelled before the delete, so the window is
            // destroyed from the browse state.
            if (frm->tbLancamentos().state() != sql::DatasetState::Browse) frm->tbLancamentos().cancel();
            delete frm;
        }
        amb.reset();
    }

    void barraEEstados()
    {
        // Two rows, so the window opens on a row that has a next row but no previous one.
        banco().addMovement(posto, 1, kOntem);
        banco().addMovement(posto, 1, kHoje);
        abre();
        const BotoesCadastro& bt = frm->botoes;
        QCOMPARE(frm->windowTitle(), QStringLiteral("Lançamentos"));
        QCOMPARE(bt.btIncluir->text(), QStringLiteral("&Incluir"));
        QCOMPARE(bt.btIncluir->toolTip(), QStringLiteral("Inclui um novo lançamento"));
        QCOMPARE(bt.btProximo->text(), QStringLiteral("Próxi&mo"));
        QCOMPARE(bt.btRetorna->text(), QStringLiteral("&Fechar"));
        QCOMPARE(bt.btProcura->toolTip(), QString());
        QStringList abas;
        for (int i = 0; i < frm->pcLancamentos->count(); ++i)
            abas << frm->pcLancamentos->tabText(i);
        // Five tabs in this order; the Enter and Up jumps tested in teclado cross them in the same
        // order.
        QCOMPARE(abas,
                 (QStringList{"Abertura", "Volume Recebido", "Volume Vendido", "Fechamento", "Observações"}));

        // Browsing the first of two rows.
        const auto habilitados = [&bt, this] {
            QString s;
            for (QToolButton* b :
                 {bt.btIncluir, bt.btAlterar, bt.btExcluir, bt.btProcura, bt.btGrava, bt.btCancela,
                  bt.btPrimeiro, bt.btAnterior, bt.btProximo, bt.btUltimo, bt.btRetorna})
                s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            s += frm->tsAbertura->isEnabled() && frm->cblkPosto->isEnabled() ? QLatin1Char('1')
                                                                             : QLatin1Char('0');
            return s;
        };
        // Eleven buttons in the listed order, then one flag for the data controls: on the first
        // row Incluir, Alterar, Excluir, Procura, Próximo, Último and Fechar are on, while Grava,
        // Cancela, Primeiro, Anterior and the data controls are off.
        QCOMPARE(habilitados(), QStringLiteral("111100001110"));
        QTest::keyClick(frm, Qt::Key_U, Qt::AltModifier); // Último
        QCOMPARE(frm->tbLancamentos().value("Data").toDate(), kHoje);
        // On the last row the navigation buttons swap: Primeiro and Anterior turn on, and Próximo
        // and Último turn off.
        QCOMPARE(habilitados(), QStringLiteral("111100110010"));
        bt.btAlterar->click();
        // While editing, only Grava, Cancela and the data controls are on, and even Fechar is off;
        // the keyboard starts on the station list.
        QCOMPARE(habilitados(), QStringLiteral("000011000001"));
        QVERIFY(frm->cblkPosto->hasFocus());

        // Closing while editing is refused.
        QVERIFY(!frm->close());
        QCOMPARE(textos(), QStringList{"É necessário salvar o Lançamento antes de fechar!!"});
        // The refusal comes as a warning, unlike the information boxes of the field checks.
        QCOMPARE(mensagens().requests().first().icon, MessageIcon::Warning);
        bt.btCancela->click();
        QCOMPARE(habilitados(), QStringLiteral("111100110010"));
        // Fechar closes the window, and the deletion that follows runs later from the event loop,
        // so a guarded copy is waited on with QTRY.
        QPointer<TfrmLancamentos> janela = frm;
        bt.btRetorna->click();
        QTRY_VERIFY(janela.isNull());
    }

    void abrePeloMenuComoFilhaMdi()
    {
        // The main window owns the MDI area; the action opens the window as a child and sets
        // frmLancamentos, which the test then takes over as frm so that cleanup can delete it.
        TfrmPrincipal principal;
        principal.show();
        QVERIFY(principal.action("Lancamentos1")->isEnabled());
        QVERIFY(principal.action("ToolButton1")->isEnabled());
        principal.action("ToolButton1")->trigger();
        QVERIFY(frmLancamentos);
        frm = frmLancamentos.data();
        auto* moldura = qobject_cast<QMdiSubWindow*>(frm->parentWidget());
        QVERIFY(moldura);
        // The child sits at the top left of the area, has a fixed size and no maximize button.
        QCOMPARE(moldura->pos(), QPoint(0, 0));
        QCOMPARE(frm->minimumSize(), frm->maximumSize());
        QVERIFY(!(moldura->windowFlags() & Qt::WindowMaximizeButtonHint));
        // A second choice brings the same window back.
        moldura->showMinimized();
        principal.action("Lancamentos1")->trigger();
        // Triggering the action again restores the minimized frame and keeps the same window,
        // without opening a second one.
        QCOMPARE(frmLancamentos.data(), frm.data());
        QVERIFY(!moldura->isMinimized());
        moldura->close();
        // Closing the frame deletes the window, and frmLancamentos reads null once the deferred
        // deletion has run.
        QTRY_VERIFY(frmLancamentos.isNull());
    }

    // The Alt keys of the tool bar work at once: when the window opens and
    // after Grava, Cancela and Excluir, without a click or a Tab first.
    void teclasAltSemMouse()
    {
        banco().addMovement(posto, 1, kOntem);
        TfrmPrincipal principal;
        principal.show();
        principal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        principal.action("Lancamentos1")->trigger();
        frm = frmLancamentos.data();
        // Sends Alt and the letter to whatever widget holds the keyboard, after checking that it
        // is the window, inside it or one of its ancestors such as the MDI frame. A failed
        // QVERIFY2 leaves only the lambda, but the failure is still recorded.
        const auto alt = [this](Qt::Key letra) {
            QWidget* foco = QApplication::focusWidget();
            QVERIFY2(foco && (foco == frm || frm->isAncestorOf(foco) || foco->isAncestorOf(frm)),
                     qPrintable(QStringLiteral("o teclado está em ") + (foco ? foco->objectName() : "nada")));
            QTest::keyClick(foco, letra, Qt::AltModifier);
        };
        // Waits until some widget has the keyboard before the first Alt key is sent.
        QTRY_VERIFY(QApplication::focusWidget());

        // A mnemonic clicks after a short animation.
        alt(Qt::Key_I); // Incluir
        QTRY_COMPARE(frm->tbLancamentos().state(), sql::DatasetState::Insert);
        alt(Qt::Key_C); // Cancela
        QTRY_COMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        alt(Qt::Key_A); // Alterar
        QTRY_COMPARE(frm->tbLancamentos().state(), sql::DatasetState::Edit);
        // A change of fuel gives Grava something to store; saving it must show no message.
        escolhe(frm->cblkCombustivel, 2, frm->txtPrecoA);
        alt(Qt::Key_G); // Grava
        QTRY_COMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        QVERIFY(textos().isEmpty());
        // queueAnswer gives the reply to the window's next question; here the Yes confirms the
        // deletion.
        mensagens().queueAnswer(Yes);
        alt(Qt::Key_E); // Excluir
        QTRY_COMPARE(dados("Count(*)"), QStringList{"0"});
        alt(Qt::Key_I);
        QTRY_COMPARE(frm->tbLancamentos().state(), sql::DatasetState::Insert);
        frm->botoes.btCancela->click();
    }

    void incluiNoDiaSeguinteTrazODiaAnterior()
    {
        // The stored day supplies everything the new day carries over, as the checks below show:
        // tank numbers, opening stocks, opening meters, tank and pump numbers of the lines, and
        // prices.
        const qint64 ontem = test::addDiaAnterior(banco(), posto, 1, kOntem);
        abre();
        frm->botoes.btIncluir->click();
        // Station and date of the row that was current; tanks 1 to 6.
        QCOMPARE(frm->cblkPosto->currentData().toLongLong(), posto);
        QCOMPARE(frm->txtData->text(), QStringLiteral("09/05/2023"));
        QCOMPARE(frm->txtTQ[5]->text(), QStringLiteral("6"));
        // Nothing is carried before a date and a fuel are chosen, so the opening total is still 0.
        QCOMPARE(frm->lblAbertura->text(), QStringLiteral("0"));
        QVERIFY(frm->cblkPosto->hasFocus());

        digita(frm->txtData, QStringLiteral("10/05/2023"), frm->cblkCombustivel);
        escolhe(frm->cblkCombustivel, 1, frm->txtPrecoA);
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->txtTanqueA[0]->text(), QStringLiteral("5000"));
        QCOMPARE(frm->txtTanqueA[1]->text(), QStringLiteral("800"));
        QCOMPARE(frm->txtTanqueA[2]->text(), QString());
        QCOMPARE(frm->txtAbertura[1]->text(), QStringLiteral("123456"));
        QCOMPARE(frm->txtVendasTQ[1]->text(), QStringLiteral("1"));
        QCOMPARE(frm->txtVendasBQ[1]->text(), QStringLiteral("7"));
        QCOMPARE(frm->cblkVendasPr[1]->currentIndex(), -1); // the price type is not carried
        QCOMPARE(frm->txtAbertura[2]->text(), QString());   // closed at 0: not carried
        // The carried price is read from the dataset, because its edit would show it with four
        // decimals, as txtPrecoB does.
        QCOMPARE(frm->tbLancamentos().value("Preco_A").toDouble(), 5.499);
        QCOMPARE(frm->txtPrecoB->text(), QStringLiteral("5,7990"));

        // The nozzles close at 123 756 and 1 077: 300 litres from each tank.
        digita(frm->txtFechamento[1], QStringLiteral("123756"), frm->txtAbertura[1]);
        digita(frm->txtFechamento[3], QStringLiteral("1077"), frm->txtAbertura[3]);
        QCOMPARE(frm->lblVendas[1]->text(), QStringLiteral("300"));
        QCOMPARE(frm->txtTQFechaC[0]->text(), QStringLiteral("4700"));
        QCOMPARE(frm->txtTanqueF[0]->text(), QStringLiteral("4700"));
        // 600 litres × 5,499 = 3 299,40.
        QCOMPARE(frm->lblValorVendas->text(), QStringLiteral("3299,40"));

        frm->botoes.btGrava->click();
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        const qint64 hoje = frm->tbLancamentos().value("Codigo").toLongLong();
        QVERIFY(hoje != ontem);
        // Estoque_Fech 5 200 is 4 700 in tank 1 plus 500 in the other tanks. The previous day
        // stores no accumulated value (see corrigirUmDiaGravado), so Valor_Acumulado is this day's
        // 3 299,4 alone.
        QCOMPARE(banco().rows(
                     QStringLiteral("SELECT Data, Tanque_A1, Abertura2, Fechamento2, Vendas_Pr2, "
                                    "Tanque_F1, Estoque_Fech, Valor_Acumulado FROM Dados WHERE Codigo = ") +
                     QString::number(hoje)),
                 QStringList{"2023-05-10|5000|123456|123756|1|4700|5200|3299.4"});
    }

    // Correcting a stored day changes what is typed and nothing else: the
    // day is not carried over again from itself, and its measured closing
    // stocks stay as they were measured.
    void corrigirUmDiaGravado()
    {
        test::addDiaAnterior(banco(), posto, 1, kOntem);
        banco().addMovement(posto, 1, kHoje,
                            {{"TQ1", 1},
                             {"Tanque_A1", 5000},
                             {"Vendas_TQ1", 1},
                             {"Vendas_Pr1", 1},
                             {"Abertura1", 100},
                             {"Fechamento1", 400},
                             {"Preco_A", 5},
                             {"Tanque_F1", 4690},
                             {"Estoque_Fech", 4690},
                             {"Tanque_P1", 10},
                             {"Valor_Acumulado", 1500}});
        abre();
        frm->botoes.btUltimo->click();
        // Book stock 5 000 − (400 − 100) = 4 700 against the 4 690 measured, so the loss label
        // shows −10.
        QCOMPARE(frm->lblPerdas->text(), QStringLiteral("-10"));

        frm->botoes.btAlterar->click();
        // Enter through the fuel list, as a fast typist goes by.
        foco(frm->cblkCombustivel);
        QTest::keyClick(frm->cblkCombustivel, Qt::Key_Return);
        // On a stored row, leaving the fuel list keeps the row's own opening stock and meter
        // instead of carrying yesterday's values over.
        QCOMPARE(frm->txtTanqueA[0]->text(), QStringLiteral("5000"));
        QCOMPARE(frm->txtAbertura[0]->text(), QStringLiteral("100"));
        // Leaving a tank number brings nothing either.
        digita(frm->txtTQ[0], QStringLiteral("1"), frm->txtTQ[1]);
        // Retyping the same tank number and leaving it does not reload the opening stock.
        QCOMPARE(frm->txtTanqueA[0]->text(), QStringLiteral("5000"));
        // An invoice number added, and the meters gone through.
        abaDe(frm->txtNF[0]);
        digita(frm->txtNF[0], QStringLiteral("555"), frm->txtDescNF[0]);
        abaDe(frm->txtAfericoes[0]);
        foco(frm->txtAfericoes[0]);
        foco(frm->txtVendasTQ[1]);
        // Passing through the meters recomputes the figures but keeps the measured 4 690 rather
        // than the book 4 700.
        QCOMPARE(frm->txtTanqueF[0]->text(), QStringLiteral("4690"));
        frm->botoes.btGrava->click();
        QVERIFY(textos().isEmpty());
        // The first row is the one addDiaAnterior stored, and it stays unchanged; the corrected
        // row keeps its loss of 10 and its accumulated 1 500.
        QCOMPARE(
            dados("Data, NF1, Tanque_A1, Abertura1, Tanque_F1, Estoque_Fech, Tanque_P1, Valor_Acumulado"),
            (QStringList{"2023-05-09|NULL|NULL|NULL|5000|NULL|NULL|NULL",
                         "2023-05-10|555|5000|100|4690|4690|10|1500"}));

        // A closing stock left empty is still pre-filled with the book stock.
        frm->botoes.btAlterar->click();
        abaDe(frm->txtTanqueF[0]);
        // With the measured stock emptied and the opening meter set to 110: 400 − 110 = 290 sold,
        // and 5 000 − 290 = 4 710 is pre-filled.
        digita(frm->txtTanqueF[0], QString(), frm->txtTanqueF[1]);
        abaDe(frm->txtAbertura[0]);
        digita(frm->txtAbertura[0], QStringLiteral("110"), frm->txtAfericoes[0]);
        QCOMPARE(frm->txtTanqueF[0]->text(), QStringLiteral("4710"));
        frm->botoes.btCancela->click();
    }

    void tanquesRepetidosEInexistentes()
    {
        abre();
        frm->botoes.btIncluir->click();
        escolhe(frm->cblkPosto, posto, frm->txtData);

        // The tank slots start with 1 to 6 (see incluiNoDiaSeguinteTrazODiaAnterior), so a 1 in
        // the second slot repeats the first one; it is refused, nothing is written and the
        // keyboard stays on the edit.
        digita(frm->txtTQ[1], QStringLiteral("1"), frm->txtTQ[2]);
        QCOMPARE(textos(), QStringList{"O Tanque 1 já foi digitado na abertura! Insira um valor válido!"});
        QCOMPARE(mensagens().requests().last().title, QStringLiteral("Atenção"));
        QCOMPARE(mensagens().requests().last().icon, MessageIcon::Information);
        QVERIFY(frm->tbLancamentos().value("TQ2").isNull());
        QVERIFY(frm->txtTQ[1]->hasFocus());

        mensagens().clear();
        frm->pcLancamentos->setCurrentWidget(frm->tsRecebido);
        // 7 is in none of the tank slots, so it is refused and the column stays null.
        digita(frm->txtTanqRec[0], QStringLiteral("7"), frm->txtVolRec[0]);
        QCOMPARE(textos(), QStringList{"O Tanque 7 não existe! Insira um valor válido!"});
        QVERIFY(frm->tbLancamentos().value("Tanq_Rec1").isNull());
        QVERIFY(frm->txtTanqRec[0]->hasFocus());
        // 0 means no tank; a tank in the slots is fine.
        digita(frm->txtTanqRec[0], QStringLiteral("0"), frm->txtVolRec[0]);
        digita(frm->txtTanqRec[1], QStringLiteral("3"), frm->txtVolRec[1]);
        // Still only the one message: both 0 and 3 were accepted.
        QCOMPARE(textos().size(), 1);

        mensagens().clear();
        frm->pcLancamentos->setCurrentWidget(frm->tsVendido);
        // The sales lines check their tank number against the same slots.
        digita(frm->txtVendasTQ[4], QStringLiteral("12"), frm->txtVendasBQ[4]);
        QCOMPARE(textos(), QStringList{"O Tanque 12 não existe! Insira um valor válido!"});
        QVERIFY(frm->txtVendasTQ[4]->hasFocus());
    }

    // The tank number typed again after the "já foi digitado" box is the one
    // stored: the read-only copy on the closing tab writes nothing back.
    void tanqueRedigitadoEGravado()
    {
        abre();
        novoDia();
        // The refused 1 never reaches the read-only copy on the closing tab, which stays empty.
        digita(frm->txtTQ[1], QStringLiteral("1"), frm->txtTQ[2]);
        QCOMPARE(textos().size(), 1);
        QCOMPARE(frm->txtTQFecha[1]->text(), QString());
        // The accepted 2 is copied to the closing tab.
        digita(frm->txtTQ[1], QStringLiteral("2"), frm->txtTQ[2]);
        QCOMPARE(frm->txtTQFecha[1]->text(), QStringLiteral("2"));
        frm->botoes.btGrava->click();
        QCOMPARE(textos().size(), 1);
        // TQ3 keeps its starting 3, and the message count is still one, so Grava raised nothing
        // new.
        QCOMPARE(dados("TQ1, TQ2, TQ3"), QStringList{"1|2|3"});
    }

    void recebimentoPedeOTanque()
    {
        abre();
        frm->botoes.btIncluir->click();
        frm->pcLancamentos->setCurrentWidget(frm->tsRecebido);
        // A volume with no tank gives a warning, sends the keyboard back to the tank and leaves
        // the received total at 0.
        digita(frm->txtVolRec[0], QStringLiteral("5000"), frm->txtNF[1]);
        QCOMPARE(textos(), QStringList{"É necessário informar o Tanque de descarga."});
        QCOMPARE(mensagens().requests().last().icon, MessageIcon::Warning);
        QVERIFY(frm->txtTanqRec[0]->hasFocus());
        QCOMPARE(frm->lblTotalRecebido->text(), QStringLiteral("0"));

        mensagens().clear();
        digita(frm->txtTanqRec[0], QStringLiteral("2"), frm->txtVolRec[0]);
        foco(frm->txtNF[1]);
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->lblTotalRecebido->text(), QStringLiteral("5000"));
        // Tank 2 had no opening stock, so its book closing stock equals the 5 000 received.
        QCOMPARE(frm->txtTQFechaC[1]->text(), QStringLiteral("5000"));
        // A volume of 0 asks nothing.
        digita(frm->txtVolRec[1], QStringLiteral("0"), frm->txtNF[2]);
        QVERIFY(textos().isEmpty());
    }

    void gravaVerificaEAjusta()
    {
        abre();
        frm->botoes.btIncluir->click();
        // Empty table: no station and no date to copy.
        QCOMPARE(frm->cblkPosto->currentIndex(), -1);
        QCOMPARE(frm->txtData->text(), QStringLiteral("//"));

        // Grava checks the station, the date and the fuel in that order and shows one message at a
        // time; for both lists the popup opens and the keyboard lands on the list once the popup
        // closes.
        frm->botoes.btGrava->click();
        QCOMPARE(textos(), QStringList{"Selecione o posto!"});
        QTRY_VERIFY(frm->cblkPosto->view()->isVisible());
        frm->cblkPosto->hidePopup();
        QTRY_VERIFY(frm->cblkPosto->hasFocus());

        escolhe(frm->cblkPosto, posto, frm->txtData);
        mensagens().clear();
        frm->botoes.btGrava->click();
        QCOMPARE(textos(), QStringList{"Insira a data!"});
        QVERIFY(frm->txtData->hasFocus());

        digita(frm->txtData, QStringLiteral("10/05/2023"), frm->txtPrecoB);
        mensagens().clear();
        frm->botoes.btGrava->click();
        QCOMPARE(textos(), QStringList{"Selecione o Combustível!"});
        QTRY_VERIFY(frm->cblkCombustivel->view()->isVisible());
        frm->cblkCombustivel->hidePopup();
        QTRY_VERIFY(frm->cblkCombustivel->hasFocus());
        QCOMPARE(mensagens().requests().last().icon, MessageIcon::Information);

        // The price is set without leaving its edit; the figures below use it.
        escolhe(frm->cblkCombustivel, 3, frm->txtPrecoA);
        frm->txtPrecoA->setText(QStringLiteral("6,1"));
        // Opening stocks 1 000, 2 000, 3 000, 5 000 and 6 000 go into slots 1, 2, 3, 5 and 6; slot
        // 4 is left empty.
        for (int k : {0, 1, 2, 4, 5})
            digita(frm->txtTanqueA[k], QString::number(1000 * (k + 1)), frm->txtTQ[0]);
        frm->pcLancamentos->setCurrentWidget(frm->tsVendido);
        digita(frm->txtVendasTQ[0], QStringLiteral("1"), frm->txtVendasBQ[0]);
        digita(frm->txtFechamento[0], QStringLiteral("350"), frm->txtAbertura[0]);
        digita(frm->txtAbertura[0], QStringLiteral("100"), frm->txtAfericoes[0]);
        QCOMPARE(frm->lblValorAcum->text(), QStringLiteral("1525,00")); // 250 litres at 6,10
        // The calibration is still in its edit when Grava runs: the stored
        // accumulated value counts its 20 litres (230 litres, not 250).
        foco(frm->txtAfericoes[0]);
        frm->txtAfericoes[0]->setText(QStringLiteral("20"));
        mensagens().clear();
        frm->botoes.btGrava->click();
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        // After saving, the window goes back to the first tab.
        QCOMPARE(frm->pcLancamentos->currentWidget(), frm->tsAbertura);
        // Slot 4 had no opening stock: 0; the line with a meter and no type: cash.
        QCOMPARE(dados("Combustivel, Preco_A, Tanque_A3, Tanque_A4, Afericoes1, Vendas_Pr1, Vendas_Pr2, "
                       "Tanque_F1, Valor_Acumulado"),
                 QStringList{"3|6.1|3000|0|20|1|NULL|770|1403"});
        // 230 litres × 6,10 = 1 403, and Tanque_F1 is 1 000 − 230 = 770; the label shows the
        // stored value.
        QCOMPARE(frm->lblValorAcum->text(), QStringLiteral("1403,00"));
    }

    // A measured closing stock 70 litres short of 1 000 available: the
    // percentage shows beside item 8 and Grava asks for a remark.
    void variacaoAcimaDoLimitePedeObservacao()
    {
        abre();
        novoDia();
        // Book stock 1 000 − (350 − 100 − 20) = 770 litres.
        digita(frm->txtTanqueA[0], QStringLiteral("1000"), frm->txtTanqueA[1]);
        abaDe(frm->txtVendasTQ[0]);
        digita(frm->txtVendasTQ[0], QStringLiteral("1"), frm->txtVendasBQ[0]);
        digita(frm->txtFechamento[0], QStringLiteral("350"), frm->txtAbertura[0]);
        digita(frm->txtAbertura[0], QStringLiteral("100"), frm->txtAfericoes[0]);
        digita(frm->txtAfericoes[0], QStringLiteral("20"), frm->txtFechamento[1]);
        QCOMPARE(frm->lblVariacao->text(), QString()); // closing pre-filled with the book stock
        abaDe(frm->txtTanqueF[0]);
        // 700 measured against 770 booked is a loss of 70, and 70 of the 1 000 available is 7,00
        // %.
        digita(frm->txtTanqueF[0], QStringLiteral("700"), frm->txtTanqueF[1]);
        QCOMPARE(frm->lblPerdas->text(), QStringLiteral("-70"));
        QCOMPARE(frm->lblVariacao->text(), QStringLiteral("-7,00 %"));
        QVERIFY(frm->lblVariacao->toolTip().contains(QStringLiteral("registrada no livro")));
        QVERIFY(textos().isEmpty()); // leaving the field asks nothing

        // "Write it now": nothing stored, the remark has the keyboard.
        mensagens().queueAnswer(Yes);
        frm->botoes.btGrava->click();
        QCOMPARE(textos().size(), 1);
        const MessageRequest pergunta = mensagens().requests().first();
        QVERIFY(pergunta.text.startsWith(QStringLiteral("Perda de 70 litros: 7,00 % do volume disponível, "
                                                        "acima do limite de 0,6 %.")));
        QCOMPARE(pergunta.title, QStringLiteral("Atenção"));
        // The limit question offers Yes and No.
        QCOMPARE(pergunta.buttons, Yes | No);
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Insert);
        QCOMPARE(frm->pcLancamentos->currentWidget(), frm->tsObservacoes);
        QTRY_VERIFY(frm->memObservacoes->hasFocus());
        QVERIFY(dados("Codigo").isEmpty());

        // No remark, and no to saving without one: still not stored.
        mensagens().clear();
        // The first No answers the limit question and the second refuses saving without a remark.
        mensagens().queueAnswer(No);
        mensagens().queueAnswer(No);
        frm->botoes.btGrava->click();
        QCOMPARE(textos().size(), 2);
        QCOMPARE(textos().last(), QStringLiteral("Gravar o lançamento sem observação sobre a variação do estoque?"));
        QCOMPARE(mensagens().requests().last().defaultButton, No);
        QVERIFY(dados("Codigo").isEmpty());

        // Confirmed twice: stored without a remark.
        mensagens().clear();
        // No to the limit question, then Yes to saving without a remark, stores the row.
        mensagens().queueAnswer(No);
        mensagens().queueAnswer(Yes);
        frm->botoes.btGrava->click();
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        QCOMPARE(dados("Tanque_F1, Estoque_Fech"), QStringList{"700|700"});
        // The percentage still shows after saving, now taken from the stored row.
        QCOMPARE(frm->lblVariacao->text(), QStringLiteral("-7,00 %"));

        // With a remark nothing is asked.
        frm->botoes.btAlterar->click();
        frm->memObservacoes->setFocus();
        QTest::keyClicks(frm->memObservacoes, QStringLiteral("Vazamento na linha do tanque 1"));
        mensagens().clear();
        // The loss is unchanged, but a remark is now present, so Grava stores without asking.
        frm->botoes.btGrava->click();
        QVERIFY(textos().isEmpty());
        QCOMPARE(dados("Observacoes"), QStringList{"Vazamento na linha do tanque 1"});
    }

    // The stored accumulated value is the one of the prices as they stand
    // when Grava is pressed, also a price still being typed.
    void gravaComOPrecoDoMomento()
    {
        abre();
        novoDia();
        // 230 litres × 5,499 = 1 264,77.
        digita(frm->txtPrecoA, QStringLiteral("5,499"), frm->txtPrecoB);
        abaDe(frm->txtVendasTQ[0]);
        digita(frm->txtVendasTQ[0], QStringLiteral("1"), frm->txtVendasBQ[0]);
        digita(frm->txtAbertura[0], QStringLiteral("100"), frm->txtAfericoes[0]);
        digita(frm->txtFechamento[0], QStringLiteral("350"), frm->txtAbertura[0]);
        digita(frm->txtAfericoes[0], QStringLiteral("20"), frm->txtVendasTQ[1]);
        QCOMPARE(frm->lblValorAcum->text(), QStringLiteral("1264,77"));
        // Leaving a price recomputes the figures.
        digita(frm->txtPrecoA, QStringLiteral("7"), frm->txtPrecoB);
        // The same 230 litres at 7 give 1 610,00.
        QCOMPARE(frm->lblValorAcum->text(), QStringLiteral("1610,00"));
        // A price typed and not left.
        foco(frm->txtPrecoA);
        frm->txtPrecoA->setText(QStringLiteral("6"));
        frm->botoes.btGrava->click();
        QVERIFY(textos().isEmpty());
        // 230 litres × 6 = 1 380: the price still in its edit is the one used for the stored value
        // and the label.
        QCOMPARE(dados("Preco_A, Valor_Acumulado"), QStringList{"6|1380"});
        QCOMPARE(frm->lblValorAcum->text(), QStringLiteral("1380,00"));
    }

    // One row is one page of the book: a second row of a station, fuel and
    // day is refused, naming the day; rows that older versions stored twice
    // still open, browse and can be corrected.
    void umSoLancamentoPorDia()
    {
        // A row for the same station, fuel and day already exists, so Grava is refused: the window
        // stays in insert and the keyboard goes back to the date.
        banco().addMovement(posto, 1, kHoje, {{"Preco_A", 5}});
        abre();
        novoDia();
        QCOMPARE(frm->txtData->text(), QStringLiteral("10/05/2023"));
        frm->botoes.btGrava->click();
        QCOMPARE(textos().size(), 1);
        QVERIFY2(textos().first().contains(QStringLiteral("10/05/2023")), qPrintable(textos().first()));
        QVERIFY(textos().first().contains(QStringLiteral("Posto Central")));
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Insert);
        QVERIFY(frm->txtData->hasFocus());
        // Another day is fine.
        mensagens().clear();
        digita(frm->txtData, QStringLiteral("11/05/2023"), frm->cblkCombustivel);
        frm->botoes.btGrava->click();
        QVERIFY(textos().isEmpty());
        QCOMPARE(dados("Count(*)"), QStringList{"2"});

        // A second row for the same day, stored outside the window; refresh loads it, and it is
        // the second row the window shows.
        banco().addMovement(posto, 1, kHoje, {{"Preco_A", 5}});
        frm->tbLancamentos().refresh();
        frm->botoes.btPrimeiro->click();
        frm->botoes.btProximo->click();
        QCOMPARE(frm->tbLancamentos().value("Data").toDate(), kHoje);
        frm->botoes.btAlterar->click();
        digita(frm->txtPrecoA, QStringLiteral("5,5"), frm->txtPrecoB);
        frm->botoes.btGrava->click();
        QVERIFY(textos().isEmpty());
        // Editing one of the two rows of 10/05 is accepted even though the other exists; the row
        // changed is the one added last.
        QCOMPARE(dados("Data, Preco_A"), (QStringList{"2023-05-10|5", "2023-05-11|5", "2023-05-10|5.5"}));
        // Moved onto the day of the other one, it is refused.
        frm->botoes.btAlterar->click();
        // Moving it onto 11/05, where the row saved above lies, is refused, and the message names
        // that day.
        digita(frm->txtData, QStringLiteral("11/05/2023"), frm->cblkCombustivel);
        frm->botoes.btGrava->click();
        QVERIFY(textos().first().contains(QStringLiteral("11/05/2023")));
        frm->botoes.btCancela->click();
    }

    // A closing meter below its opening is asked about, naming the nozzle
    // and the sale; the user may keep it.
    void vendaNegativaPerguntada()
    {
        abre();
        novoDia();
        abaDe(frm->txtVendasTQ[0]);
        digita(frm->txtVendasTQ[0], QStringLiteral("1"), frm->txtVendasBQ[0]);
        digita(frm->txtVendasBQ[0], QStringLiteral("7"), frm->txtFechamento[0]);
        // Only an opening meter so far; the line is checked once it has a closing meter.
        digita(frm->txtAbertura[0], QStringLiteral("500"), frm->txtAfericoes[0]);
        QVERIFY(textos().isEmpty()); // no closing meter yet: a line not reached
        mensagens().queueAnswer(No);
        // Closing 300 against opening 500 is a sale of −200 on nozzle 7; the No answer sends the
        // keyboard back to the closing meter with its text selected.
        digita(frm->txtFechamento[0], QStringLiteral("300"), frm->txtAbertura[0]);
        QCOMPARE(textos().size(), 1);
        const MessageRequest pergunta = mensagens().requests().first();
        QVERIFY2(pergunta.text.contains(QStringLiteral("bico 7")) &&
                     pergunta.text.contains(QStringLiteral("-200")),
                 qPrintable(pergunta.text));
        QCOMPARE(pergunta.buttons, Yes | No);
        QCOMPARE(pergunta.defaultButton, No);
        QVERIFY(frm->txtFechamento[0]->hasFocus());
        QCOMPARE(frm->txtFechamento[0]->selectedText(), QStringLiteral("300"));

        // Confirmed once, not asked again for the same meters.
        mensagens().queueAnswer(Yes);
        // Moving on asks once more, and the Yes lets the keyboard reach the opening meter; the
        // message count shows that no later step repeats the question for these meters.
        foco(frm->txtAbertura[0]);
        QCOMPARE(textos().size(), 2);
        QVERIFY(frm->txtAbertura[0]->hasFocus());
        // A line whose closing meter was never typed is asked about at Grava.
        digita(frm->txtVendasTQ[1], QStringLiteral("1"), frm->txtVendasBQ[1]);
        digita(frm->txtAbertura[1], QStringLiteral("100"), frm->txtAfericoes[1]);
        QCOMPARE(textos().size(), 2);
        mensagens().queueAnswer(No);
        frm->botoes.btGrava->click();
        QCOMPARE(textos().size(), 3);
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Insert);
        QCOMPARE(nomeDoFoco(), QStringLiteral("txtFechamento2"));
        mensagens().queueAnswer(Yes);
        frm->botoes.btGrava->click();
        QCOMPARE(textos().size(), 4);
        // The meters that were confirmed are stored as typed.
        QCOMPARE(dados("Fechamento1, Abertura1, Abertura2"), QStringList{"300|500|100"});
    }

    void numerosDigitados_data()
    {
        // Each row names the edit, the keys pressed, the text the edit keeps, the dataset column,
        // and the value that column holds once the edit is left.
        QTest::addColumn<QString>("edicao");
        QTest::addColumn<QString>("teclas"); // '#': the decimal key of the numeric keypad
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<double>("gravado");
        const QString a1 = QStringLiteral("Tanque_A1");
        QTest::newRow("milhar") << "txtTanqueA1"
                                << "1.500"
                                << "1.500" << a1 << 1500.0;
        QTest::newRow("milhar e decimais") << "txtTanqueA1"
                                           << "1.234.567,25"
                                           << "1.234.567,25" << a1 << 1234567.25;
        QTest::newRow("segunda vírgula recusada") << "txtTanqueA1"
                                                  << "1,2,3"
                                                  << "1,23" << a1 << 1.23;
        QTest::newRow("grupo de quatro recusado") << "txtTanqueA1"
                                                  << "1.2345"
                                                  << "1.234" << a1 << 1234.0;
        // The keypad decimal key gives a comma in a decimal edit, but nothing in the whole-number
        // meter edit.
        QTest::newRow("teclado numérico") << "txtTanqueA1"
                                          << "12#5"
                                          << "12,5" << a1 << 12.5;
        QTest::newRow("teclado numérico no inteiro") << "txtFechamento1"
                                                     << "12#5"
                                                     << "125"
                                                     << "Fechamento1" << 125.0;
        QTest::newRow("inteiro com milhar") << "txtFechamento1"
                                            << "123.456"
                                            << "123.456"
                                            << "Fechamento1" << 123456.0;
        // Prices keep four decimals, and a fifth typed digit is refused.
        QTest::newRow("preço em quatro casas") << "txtPrecoA"
                                               << "5,49999"
                                               << "5,4999"
                                               << "Preco_A" << 5.4999;
        // Digits past the fourteenth are refused.
        QTest::newRow("enorme") << "txtTanqueA1"
                                << "99999999999999999999"
                                << "99999999999999" << a1 << 99999999999999.0;
    }

    void numerosDigitados()
    {
        QFETCH(QString, edicao);
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(QString, coluna);
        QFETCH(double, gravado);
        abre();
        novoDia();
        // Found by object name, so the data rows use the window's own control names.
        auto* e = frm->findChild<QLineEdit*>(edicao);
        QVERIFY(e);
        abaDe(e);
        foco(e);
        e->clear();
        // Typed key by key so that the edit's input rules apply; '#' is sent as the period key
        // with the keypad modifier.
        for (QChar c : teclas) {
            if (c == QLatin1Char('#'))
                QTest::keyClick(e, Qt::Key_Period, Qt::KeypadModifier);
            else
                QTest::keyClicks(e, QString(c));
        }
        QCOMPARE(e->text(), texto);
        // Leaving for the sixth tank slot commits the text to the column.
        foco(frm->txtTQ[5]);
        // No message, because each of these inputs is accepted.
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join(' ')));
        QCOMPARE(frm->tbLancamentos().value(coluna).toDouble(), gravado);
    }

    // Text that is not yet a number is refused when the edit is left, and
    // the keyboard goes back to it; a refused Grava points at it too.
    void textoQueNaoEhNumeroVolta()
    {
        abre();
        novoDia();
        foco(frm->txtTanqueA[0]);
        // '1.5' can be typed but is not a complete number: leaving gives the message, the keyboard
        // returns with the text selected, nothing is written and the opening total stays 0.
        QTest::keyClicks(frm->txtTanqueA[0], QStringLiteral("1.5"));
        foco(frm->txtTanqueA[1]);
        QCOMPARE(textos(), QStringList{"'1.5' não é um valor numérico válido."});
        QVERIFY(frm->txtTanqueA[0]->hasFocus());
        QCOMPARE(frm->txtTanqueA[0]->selectedText(), QStringLiteral("1.5"));
        QVERIFY(frm->tbLancamentos().value("Tanque_A1").isNull());
        QCOMPARE(frm->lblAbertura->text(), QStringLiteral("0"));

        // The selected text is replaced by what is typed, so '1.500' goes in whole and is read as
        // 1 500.
        QTest::keyClicks(frm->txtTanqueA[0], QStringLiteral("1.500"));
        foco(frm->txtTanqueA[1]);
        QCOMPARE(textos().size(), 1);
        QCOMPARE(frm->lblAbertura->text(), QStringLiteral("1500"));

        // The bad price is still in its edit when Grava runs, so the save is refused, the keyboard
        // goes to the price and no row is stored.
        foco(frm->txtPrecoA);
        QTest::keyClicks(frm->txtPrecoA, QStringLiteral("5.4"));
        frm->botoes.btGrava->click();
        QCOMPARE(textos().size(), 2);
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Insert);
        QVERIFY(frm->txtPrecoA->hasFocus());
        QCOMPARE(dados("Count(*)"), QStringList{"0"});
    }

    // "… não é uma data válida": the keyboard goes back to the date and the
    // day is not carried over with it.
    void dataInvalidaVoltaAoCampo()
    {
        test::addDiaAnterior(banco(), posto, 1, kOntem);
        abre();
        frm->botoes.btIncluir->click();
        // 31 February does not exist; the message comes and the keyboard returns to the date.
        digita(frm->txtData, QStringLiteral("31/02/2023"), frm->cblkCombustivel);
        QCOMPARE(textos(), QStringList{"'31/02/2023' não é uma data válida."});
        QVERIFY(frm->txtData->hasFocus());
        QTRY_COMPARE(frm->txtData->selectedText(), QStringLiteral("31/02/2023"));
        QCOMPARE(mensagens().requests().first().title, QStringLiteral("Atenção"));
        // The fuel list never had the keyboard: nothing asked, nothing carried.
        QCOMPARE(frm->txtTanqueA[0]->text(), QString());
        // The dataset keeps the date Incluir copied from the current row, kOntem.
        QCOMPARE(frm->tbLancamentos().value("Data").toDate(), kOntem);
    }

    void cancelaNaoPerguntaNada()
    {
        // A stored row with tank 1 and a closing stock, so that a new day would have something to
        // carry over.
        banco().addMovement(posto, 1, kOntem, {{"TQ1", 1}, {"Tanque_F1", 5000}});
        abre();
        frm->botoes.btIncluir->click();
        // The fuel list left empty would ask for a fuel; Cancela discards silently.
        foco(frm->cblkCombustivel);
        // Cancela, pressed while the empty fuel list has the keyboard, shows no message and stores
        // nothing.
        frm->botoes.btCancela->click();
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        QCOMPARE(dados("Count(*)"), QStringList{"1"});

        // A repeated tank number typed but not yet left.
        frm->botoes.btAlterar->click();
        foco(frm->txtTQ[1]);
        // The repeated tank is typed but its edit is not left before Cancela.
        frm->txtTQ[1]->setText(QStringLiteral("1"));
        frm->botoes.btCancela->click();
        QVERIFY(textos().isEmpty());
        QCOMPARE(dados("TQ1, TQ2, Tanque_A1"), QStringList{"1|NULL|NULL"});
        // The window's Cancela flag stays set after a cancel; the next Alterar clears it, and the
        // leave checks run again.
        QVERIFY(frm->Cancela);

        // The next edit checks again.
        frm->botoes.btAlterar->click();
        QVERIFY(!frm->Cancela);
        digita(frm->txtTQ[1], QStringLiteral("1"), frm->txtTQ[2]);
        QCOMPARE(textos().size(), 1);
    }

    void excluiComLembrete()
    {
        banco().addMovement(posto, 1, kOntem, {{"Vendas_TQ1", 1}, {"Fechamento1", 30}, {"Preco_A", 5}});
        const qint64 segundo = banco().addMovement(posto, 1, kHoje);
        abre();
        QCOMPARE(frm->lblVendasBico->text(), QStringLiteral("30"));
        // The No answer leaves both rows in place.
        mensagens().queueAnswer(No);
        frm->botoes.btExcluir->click();
        QCOMPARE(textos(), QStringList{"Deseja realmente excluir este lançamento?"});
        QCOMPARE(mensagens().requests().first().title, QStringLiteral("Exclusão de Lançamentos"));
        QCOMPARE(mensagens().requests().first().buttons, Yes | No);
        QCOMPARE(dados("Count(*)"), QStringList{"2"});

        mensagens().clear();
        mensagens().queueAnswer(Yes);
        frm->botoes.btExcluir->click();
        QCOMPARE(textos(),
                 (QStringList{"Deseja realmente excluir este lançamento?",
                              "Execute o reprocessamento para atualizar o Valor Acumulado no MES!"}));
        // The reminder has its own title, separate from the question's.
        QCOMPARE(mensagens().requests().last().title, QStringLiteral("Aviso"));
        // Only the second row is left, and the window now shows it.
        QCOMPARE(dados("Codigo"), QStringList{QString::number(segundo)});
        // The figures are those of the row now shown, and none when the table is empty.
        QCOMPARE(frm->lblVendasBico->text(), QStringLiteral("0"));
        mensagens().queueAnswer(Yes);
        // Deleting the last row leaves every figure label empty or 0, and the copied tank number
        // on the closing tab empty.
        frm->botoes.btExcluir->click();
        QVERIFY(frm->tbLancamentos().isEmpty());
        for (QLabel* l : {frm->lblAbertura, frm->lblVendasBico, frm->lblValorAcum, frm->lblPerdas})
            QVERIFY2(l->text().isEmpty() || l->text() == QStringLiteral("0"), qPrintable(l->objectName()));
        QCOMPARE(frm->txtTQFechaC[0]->text(), QString());
    }

    void pesquisaVoltaAoLancamentoEscolhido()
    {
        const qint64 outro = banco().addStation(QStringLiteral("Auto Posto Sul"));
        // Two stations, and on the second one an invoice with a quote in its third slot; the
        // window opens on a row of the first station.
        banco().addMovement(posto, 1, kOntem, {{"NF1", "1234"}});
        banco().addMovement(outro, 2, kOntem,
                            {{"NF3", "D'Ávila 77"},
                             {"Vendas_TQ1", 1},
                             {"Abertura1", 100},
                             {"Fechamento1", 350},
                             {"Afericoes1", 20}});
        banco().addMovement(posto, 1, kHoje);
        abre();
        QCOMPARE(frm->tbLancamentos().value("Posto").toLongLong(), posto);

        // Only one date: the message, and nothing searched.
        QTimer::singleShot(0, this, [this] {
            // The single-shot runs inside the search dialog's event loop: the btProcura click
            // below returns only once the dialog has closed, as the null pointer after it shows.
            QVERIFY(frmPesqLanctos);
            // The guard closes the dialog even when a check fails and leaves the lambda early, so
            // the click below still returns.
            const auto fecha = qScopeGuard([] { frmPesqLanctos->reject(); });
            frmPesqLanctos->txtDe->setText(QStringLiteral("01/05/2023"));
            frmPesqLanctos->btPesquisar->click();
            QCOMPARE(textos(), QStringList{"É necessário informar a data de início e a data final!"});
            // The dialog's dataset was never opened, so no search ran.
            QVERIFY(!frmPesqLanctos->qrPesq().isActive());
        });
        // Opens the dialog and blocks until the lambda above closes it.
        frm->botoes.btProcura->click();
        QVERIFY(frmPesqLanctos.isNull());
        QCOMPARE(frm->tbLancamentos().value("Posto").toLongLong(), posto);

        // Searching by the third invoice, quote and all; Enter picks the row.
        QString grade;
        // Captures by reference: the lambda runs before the click returns, so grade is filled
        // before it is compared.
        QTimer::singleShot(0, this, [&] {
            // Whatever fails, the window must not stay open.
            const auto fecha = qScopeGuard([] {
                // Enter may already have closed the dialog, so it is rejected only when still
                // visible.
                if (frmPesqLanctos->isVisible()) frmPesqLanctos->reject();
            });
            frmPesqLanctos->txtNF->setText(QStringLiteral("D'Ávila"));
            frmPesqLanctos->btPesquisar->click();
            QTableView* g = frmPesqLanctos->grdPesq;
            // Only the row of the other station has an invoice that starts with the text, quote
            // included.
            QCOMPARE(g->model()->rowCount(), 1);
            for (int c = 0; c < g->model()->columnCount(); ++c)
                grade += g->model()->index(0, c).data().toString() + QLatin1Char('|');
            // Enter in the grid picks the row and closes the dialog.
            QTest::keyClick(g, Qt::Key_Return);
        });
        frm->botoes.btProcura->click();
        // The columns are the station code padded to three digits with its name, the fuel, the
        // date, and the four invoices with only the third one filled.
        QCOMPARE(grade, QStringLiteral("%1 - Auto Posto Sul|Etanol Hidratado Combustível - Comum|09/05/2023||"
                                       "|D'Ávila 77||")
                            .arg(outro, 3, 10, QLatin1Char('0')));
        QCOMPARE(frm->tbLancamentos().value("Posto").toLongLong(), outro);
        // 230 = 350 − 100 − 20.
        QCOMPARE(frm->lblVendas[0]->text(), QStringLiteral("230")); // recomputed on arrival

        // A search closed with Fechar leaves the window where it was.
        int linhas = 0;
        // A search with no criteria finds all three rows; Fechar returns without moving the
        // window.
        QTimer::singleShot(0, this, [&] {
            frmPesqLanctos->btPesquisar->click();
            linhas = frmPesqLanctos->grdPesq->model()->rowCount();
            frmPesqLanctos->btFechar->click();
        });
        frm->botoes.btProcura->click();
        // The window stays on the row picked earlier.
        QCOMPARE(linhas, 3);
        QCOMPARE(frm->tbLancamentos().value("Posto").toLongLong(), outro);
    }

    void combustivelSegueOEstadoDoPosto()
    {
        // The second station is added with 'GO' as an extra argument, and the same fuel 2 then
        // shows a different name on its row.
        const qint64 goiano = banco().addStation(QStringLiteral("Posto Goiano"), QStringLiteral("GO"));
        banco().addMovement(posto, 2, kOntem);
        banco().addMovement(goiano, 2, kHoje);
        abre();
        QCOMPARE(frm->cblkCombustivel->currentText(), QStringLiteral("Etanol Hidratado Combustível - Comum"));
        frm->botoes.btProximo->click();
        QCOMPARE(frm->cblkCombustivel->currentText(),
                 QStringLiteral("Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Comum"));
        // Choosing a station while editing switches when the station list is left.
        frm->botoes.btAlterar->click();
        // Changing the station during an edit changes the fuel text as soon as the station list is
        // left.
        escolhe(frm->cblkPosto, posto, frm->txtData);
        QCOMPARE(frm->cblkCombustivel->currentText(), QStringLiteral("Etanol Hidratado Combustível - Comum"));
    }

    // Typing in the fuel list picks by the whole text typed, blanks included.
    void listaProcuraOQueFoiDigitado()
    {
        abre();
        frm->botoes.btIncluir->click();
        foco(frm->cblkCombustivel);
        // The whole typed text, spaces included, is matched as one search, picking 'Gasolina C -
        // Comum' without opening the popup.
        QTest::keyClicks(frm->cblkCombustivel, QStringLiteral("Gasolina C - C"));
        QCOMPARE(frm->cblkCombustivel->currentText(), QStringLiteral("Gasolina C - Comum"));
        QVERIFY(!frm->cblkCombustivel->view()->isVisible());
        QTest::keyClicks(frm->cblkCombustivel, QStringLiteral("e"));
        // Typing 'e' afterwards ends on an item that starts with E; QTRY waits in case this takes
        // effect only after a delay.
        QTRY_VERIFY(frm->cblkCombustivel->currentText().startsWith(QLatin1Char('E')));
    }

    void teclado_data()
    {
        // Each row names the control the key is pressed in, the key, the control that must then
        // have the keyboard, and the tab that must then be current.
        QTest::addColumn<QString>("de");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("aba");
        QTest::newRow("Enter no preço a prazo") << "txtPrecoB" << int(Qt::Key_Return) << "txtTQ1"
                                                << "tsAbertura";
        // Enter in the last control of a tab goes to the first control of the next tab and
        // switches to that tab.
        QTest::newRow("Enter no 6º estoque") << "txtTanqueA6" << int(Qt::Key_Return) << "txtNF1"
                                             << "tsRecebido";
        // The keypad's Enter acts like Return.
        QTest::newRow("Enter no 4º volume") << "txtVolRec4" << int(Qt::Key_Enter) << "txtVendasTQ1"
                                            << "tsVendido";
        QTest::newRow("Enter na 9ª aferição") << "txtAfericoes9" << int(Qt::Key_Return) << "txtTanqueF1"
                                              << "tsFechamento";
        QTest::newRow("Enter como Tab") << "txtNF2" << int(Qt::Key_Return) << "txtDescNF2"
                                        << "tsRecebido";
        QTest::newRow("Enter na data") << "txtData" << int(Qt::Key_Return) << "cblkCombustivel"
                                       << "tsAbertura";
        QTest::newRow("Enter no posto") << "cblkPosto" << int(Qt::Key_Return) << "txtData"
                                        << "tsAbertura";
        QTest::newRow("Enter no combustível") << "cblkCombustivel" << int(Qt::Key_Return) << "txtPrecoA"
                                              << "tsAbertura";
        // Up in the first control of a tab goes back to the last control of the previous tab.
        QTest::newRow("acima no 1º tanque") << "txtTQ1" << int(Qt::Key_Up) << "txtPrecoB"
                                            << "tsAbertura";
        QTest::newRow("acima na 1ª nota") << "txtNF1" << int(Qt::Key_Up) << "txtTanqueA6"
                                          << "tsAbertura";
        QTest::newRow("acima no 1º bico") << "txtVendasTQ1" << int(Qt::Key_Up) << "txtVolRec4"
                                          << "tsRecebido";
        QTest::newRow("acima no 1º fechamento") << "txtTanqueF1" << int(Qt::Key_Up) << "txtAfericoes9"
                                                << "tsVendido";
        // Within a sales line, Up goes back one control: from opening meter 3 to closing meter 3.
        QTest::newRow("acima volta um") << "txtAbertura3" << int(Qt::Key_Up) << "txtFechamento3"
                                        << "tsVendido";
        QTest::newRow("acima no preço") << "txtPrecoA" << int(Qt::Key_Up) << "cblkCombustivel"
                                        << "tsAbertura";
    }

    // Every jump lands with the whole text of the field selected, so that
    // typing replaces it.
    void teclado()
    {
        QFETCH(QString, de);
        QFETCH(int, tecla);
        QFETCH(QString, para);
        QFETCH(QString, aba);
        abre();
        frm->botoes.btIncluir->click();
        sql::Dataset& tb = frm->tbLancamentos();
        // Every field that a jump starts from or lands on gets a value, so the landing edit has
        // text to select: '12' for the invoice and description columns, 1 for the others.
        tb.field(QStringLiteral("Data")).setValue(kHoje);
        for (const char* c : {"Combustivel", "Preco_A", "Preco_B", "Tanque_A6", "NF1", "DescNF2", "Vol_Rec4",
                              "Tanq_Rec4", "Vendas_TQ1", "Afericoes9", "Fechamento3", "Tanque_F1"})
            tb.field(QLatin1String(c))
                .setValue(QString::fromLatin1(c).startsWith("NF") || QString::fromLatin1(c).startsWith("Desc")
                              ? QVariant(QStringLiteral("12"))
                              : QVariant(1));
        // Found by object name, as the data rows give it.
        auto* origem = frm->findChild<QWidget*>(de);
        QVERIFY(origem);
        abaDe(origem);
        foco(origem);
        QTest::keyClick(origem, Qt::Key(tecla));
        QCOMPARE(nomeDoFoco(), para);
        QCOMPARE(frm->pcLancamentos->currentWidget()->objectName(), aba);
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            QVERIFY(!e->text().isEmpty());
            // The selection may come after the focus change, so it is waited for.
            QTRY_COMPARE(e->selectedText(), e->text());
        }
    }

    void tecladoGravaEListasDeTipo()
    {
        abre();
        novoDia();

        // Entering a price-type list drops it down; Enter then picks, and
        // Enter again (closed) goes on, Left goes back.
        frm->pcLancamentos->setCurrentWidget(frm->tsVendido);
        // Enter in the pump edit moves into the price-type list, which then drops down by itself;
        // the window's Dropped flag follows the popup.
        foco(frm->txtVendasBQ[0]);
        QTest::keyClick(frm->txtVendasBQ[0], Qt::Key_Return);
        QVERIFY(frm->cblkVendasPr[0]->hasFocus());
        // Dropped turns true once the popup is open and false once it is hidden.
        QTRY_VERIFY(frm->Dropped);
        frm->cblkVendasPr[0]->hidePopup();
        QTRY_VERIFY(!frm->Dropped);
        // Left on the closed list goes back to the pump edit.
        QTest::keyClick(frm->cblkVendasPr[0], Qt::Key_Left);
        QVERIFY(frm->txtVendasBQ[0]->hasFocus());
        foco(frm->cblkVendasPr[0]);
        QTRY_VERIFY(frm->Dropped);
        frm->cblkVendasPr[0]->hidePopup();
        QTRY_VERIFY(!frm->Dropped);
        QTest::keyClick(frm->cblkVendasPr[0], Qt::Key_Return);
        QVERIFY(frm->txtFechamento[0]->hasFocus());

        // Enter in the sixth closing stock saves the row.
        frm->pcLancamentos->setCurrentWidget(frm->tsFechamento);
        // With no opening stock in tank 6, a measured 12,5 is stored as the closing and total
        // stock, and Tanque_P6 becomes book 0 − 12,5 = −12,5.
        foco(frm->txtTanqueF[5]);
        frm->txtTanqueF[5]->setText(QStringLiteral("12,5"));
        QTest::keyClick(frm->txtTanqueF[5], Qt::Key_Return);
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        // Enter in the sixth closing stock saved the row without any message.
        QCOMPARE(dados("Tanque_F6, Estoque_Fech, Tanque_P6"), QStringList{"12.5|12.5|-12.5"});
    }

    void edicoesAceitamSoOQuePodemGuardar()
    {
        abre();
        frm->botoes.btIncluir->click();
        // The invoice volume comes last: leaving it would ask for its tank.
        const struct
        {
            // The edit under test, the keys typed into it, and the text it must keep.
            QLineEdit* edit;
            const char* digitado;
            const char* fica;
        } casos[] = {
            {frm->txtTQ[0], "1a2,5", "125"},    {frm->txtTanqueA[0], "1,5x", "1,5"},
            {frm->txtPrecoA, "5,499", "5,499"}, {frm->txtAfericoes[0], "-3", "-3"},
            {frm->txtVolRec[0], "12,5", "125"},
        };
        // Letters and a comma are dropped from the whole-number tank and volume edits, a letter is
        // dropped from the stock, and the calibration keeps its minus sign.
        for (const auto& c : casos) {
            abaDe(c.edit);
            foco(c.edit);
            c.edit->clear();
            QTest::keyClicks(c.edit, QString::fromUtf8(c.digitado));
            QCOMPARE(c.edit->text(), QString::fromUtf8(c.fica));
        }
        // Shown with their formats once left.
        QCOMPARE(frm->txtPrecoA->text(), QStringLiteral("5,4990"));
        // The tank number shows as typed, since it is below a thousand.
        QCOMPARE(frm->txtTQ[0]->text(), QStringLiteral("125"));
        // A value set straight in the dataset shows in the edit with its display format: whole
        // numbers with thousand dots.
        frm->tbLancamentos().field("TQ2").setValue(1234);
        QCOMPARE(frm->txtTQ[1]->text(), QStringLiteral("1.234"));
        // A negative whole number is shown in parentheses.
        frm->tbLancamentos().field("TQ2").setValue(-5);
        QCOMPARE(frm->txtTQ[1]->text(), QStringLiteral("(5)"));
        // Prices show with thousand dots and four decimals.
        frm->tbLancamentos().field("Preco_B").setValue(1234.5);
        QCOMPARE(frm->txtPrecoB->text(), QStringLiteral("1.234,5000"));
    }

    void dataHojeELimpar()
    {
        abre();
        // While browsing they do nothing, and look it.
        QVERIFY(!frm->btHoje->isEnabled());
        // Disabled while browsing, and the disabled text colour differs from the active one, so
        // the state can be seen.
        QVERIFY(frm->btHoje->palette().color(QPalette::Disabled, QPalette::ButtonText) !=
                frm->btHoje->palette().color(QPalette::Active, QPalette::ButtonText));
        frm->botoes.btIncluir->click();
        frm->btHoje->click();
        QCOMPARE(frm->txtData->text(), QStringLiteral("10/05/2023"));
        QCOMPARE(frm->tbLancamentos().value("Data").toDate(), kHoje);
        // Limpar empties the date in the dataset as well as in the edit.
        frm->btLimpar->click();
        QVERIFY(frm->tbLancamentos().value("Data").isNull());
        QCOMPARE(frm->txtData->text(), QStringLiteral("//"));
    }
};

// Creates the QApplication the widgets need and runs each private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(LancamentosTest)
#include "lancamentos_test.moc"
