// The movement entry window against a real database: what the user does
// with the keyboard and the buttons, what is stored and what is asked.

#include "core/Clock.h"
#include "core/Messages.h"
#include "app/ui/Principal.h"
#include "data/DataModule.h"
#include "core/Settings.h"
#include "movement/ui/Lancamentos.h"
#include "movement/ui/PesqLanctos.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;

namespace {

const QDate kOntem(2023, 5, 9);
const QDate kHoje(2023, 5, 10);

// Gives the keyboard to a control, as Tab would (a check of the control
// left may take it elsewhere).
void foco(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
}

// Types into an edit and leaves it for the next control.
void digita(QLineEdit* e, const QString& texto, QWidget* proximo)
{
    foco(e);
    e->setText(texto);
    foco(proximo);
}

void escolhe(QComboBox* c, qint64 chave, QWidget* proximo)
{
    foco(c);
    c->setCurrentIndex(c->findData(chave));
    foco(proximo);
}

} // namespace

class LancamentosTest : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    std::unique_ptr<test::TestDatabase> banco;
    std::unique_ptr<TdmPrincipal> dm;
    RecordingMessageSink mensagens;
    std::unique_ptr<ScopedMessageSink> sink;
    FixedClock relogio{kHoje};
    std::unique_ptr<ScopedClock> relogioGuard;
    qint64 posto = 0;
    QPointer<TfrmLancamentos> frm;

    TfrmLancamentos* abre()
    {
        frm = new TfrmLancamentos;
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        frm->activateWindow();
        if (!QTest::qWaitForWindowActive(frm)) qWarning("janela não ficou ativa");
        return frm;
    }

    QStringList textos() const { return mensagens.texts(); }

private Q_SLOTS:
    void init()
    {
        Settings::setFilePath(pasta.filePath(QStringLiteral("RZT.conf")));
        banco = std::make_unique<test::TestDatabase>();
        dm = banco->dataModule();
        mensagens.clear();
        sink = std::make_unique<ScopedMessageSink>(&mensagens);
        relogioGuard = std::make_unique<ScopedClock>(&relogio);
        posto = banco->addStation(QStringLiteral("Posto Central"));
    }

    void cleanup()
    {
        if (frm) {
            if (frm->tbLancamentos().state() != sql::DatasetState::Browse) frm->tbLancamentos().cancel();
            delete frm;
        }
        relogioGuard.reset();
        sink.reset();
        dm.reset();
        banco.reset();
    }

    void barraEEstados()
    {
        banco->addMovement(posto, 1, kOntem);
        banco->addMovement(posto, 1, kHoje);
        abre();
        QCOMPARE(frm->windowTitle(), QStringLiteral("Lançamentos"));
        QCOMPARE(frm->btIncluir->text(), QStringLiteral("&Incluir"));
        QCOMPARE(frm->btIncluir->toolTip(), QStringLiteral("Inclui um novo lançamento"));
        QCOMPARE(frm->btProximo->text(), QStringLiteral("Próxi&mo"));
        QCOMPARE(frm->btRetorna->text(), QStringLiteral("&Fechar"));
        QCOMPARE(frm->btProcura->toolTip(), QString());
        QStringList abas;
        for (int i = 0; i < frm->pcLancamentos->count(); ++i)
            abas << frm->pcLancamentos->tabText(i);
        QCOMPARE(abas,
                 (QStringList{"Abertura", "Volume Recebido", "Volume Vendido", "Fechamento", "Observações"}));

        // Browsing the first of two rows.
        const auto habilitados = [this] {
            QString s;
            for (QToolButton* b : {frm->btIncluir, frm->btAlterar, frm->btExcluir, frm->btProcura,
                                   frm->btGrava, frm->btCancela, frm->btPrimeiro, frm->btAnterior,
                                   frm->btProximo, frm->btUltimo, frm->btRetorna})
                s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            s += frm->tsAbertura->isEnabled() && frm->cblkPosto->isEnabled() ? QLatin1Char('1')
                                                                             : QLatin1Char('0');
            return s;
        };
        QCOMPARE(habilitados(), QStringLiteral("111100001110"));
        QTest::keyClick(frm, Qt::Key_U, Qt::AltModifier); // Último
        QCOMPARE(frm->tbLancamentos().value("Data").toDate(), kHoje);
        QCOMPARE(habilitados(), QStringLiteral("111100110010"));
        frm->btAlterar->click();
        QCOMPARE(habilitados(), QStringLiteral("000011000001"));
        QVERIFY(frm->cblkPosto->hasFocus());

        // Closing while editing is refused.
        QVERIFY(!frm->close());
        QCOMPARE(textos(), QStringList{"É necessário salvar o Lançamento antes de fechar!!"});
        QCOMPARE(mensagens.requests().first().icon, MessageIcon::Warning);
        frm->btCancela->click();
        QCOMPARE(habilitados(), QStringLiteral("111100110010"));
        QPointer<TfrmLancamentos> janela = frm;
        frm->btRetorna->click();
        QTRY_VERIFY(janela.isNull());
    }

    void abrePeloMenuComoFilhaMdi()
    {
        TfrmPrincipal principal;
        principal.show();
        QVERIFY(principal.action("Lancamentos1")->isEnabled());
        QVERIFY(principal.action("ToolButton1")->isEnabled());
        principal.action("ToolButton1")->trigger();
        QVERIFY(frmLancamentos);
        frm = frmLancamentos.data();
        auto* moldura = qobject_cast<QMdiSubWindow*>(frm->parentWidget());
        QVERIFY(moldura);
        QCOMPARE(moldura->pos(), QPoint(0, 0));
        QCOMPARE(frm->minimumSize(), frm->maximumSize());
        QVERIFY(!(moldura->windowFlags() & Qt::WindowMaximizeButtonHint));
        // A second choice brings the same window back.
        moldura->showMinimized();
        principal.action("Lancamentos1")->trigger();
        QCOMPARE(frmLancamentos.data(), frm.data());
        QVERIFY(!moldura->isMinimized());
        moldura->close();
        QTRY_VERIFY(frmLancamentos.isNull());
    }

    void incluiNoDiaSeguinteTrazODiaAnterior()
    {
        const qint64 ontem = banco->addMovement(posto, 1, kOntem,
                                                {{"TQ1", 1},
                                                 {"TQ2", 2},
                                                 {"Tanque_F1", 5000},
                                                 {"Tanque_F2", 300},
                                                 {"Preco_A", 5.499},
                                                 {"Preco_B", 5.799},
                                                 {"Vendas_TQ2", 1},
                                                 {"Vendas_BQ2", 7},
                                                 {"Vendas_Pr2", 2},
                                                 {"Abertura2", 120000},
                                                 {"Fechamento2", 123456},
                                                 {"Vendas_TQ3", 1},
                                                 {"Vendas_BQ3", 8},
                                                 {"Fechamento3", 0}});
        abre();
        frm->btIncluir->click();
        // Station and date of the row that was current; tanks 1 to 6.
        QCOMPARE(frm->cblkPosto->currentData().toLongLong(), posto);
        QCOMPARE(frm->txtData->text(), QStringLiteral("09/05/2023"));
        QCOMPARE(frm->txtTQ[5]->text(), QStringLiteral("6"));
        QCOMPARE(frm->lblAbertura->text(), QStringLiteral("0"));
        QVERIFY(frm->cblkPosto->hasFocus());

        digita(frm->txtData, QStringLiteral("10/05/2023"), frm->cblkCombustivel);
        escolhe(frm->cblkCombustivel, 1, frm->txtPrecoA);
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->txtTanqueA[0]->text(), QStringLiteral("5000"));
        QCOMPARE(frm->txtTanqueA[1]->text(), QStringLiteral("300"));
        QCOMPARE(frm->txtTanqueA[2]->text(), QString());
        QCOMPARE(frm->txtAbertura[1]->text(), QStringLiteral("123456"));
        QCOMPARE(frm->txtVendasTQ[1]->text(), QStringLiteral("1"));
        QCOMPARE(frm->txtVendasBQ[1]->text(), QStringLiteral("7"));
        QCOMPARE(frm->cblkVendasPr[1]->currentIndex(), -1); // the price type is not carried
        QCOMPARE(frm->txtAbertura[2]->text(), QString());   // closed at 0: not carried
        QCOMPARE(frm->tbLancamentos().value("Preco_A").toDouble(), 5.499);
        QCOMPARE(frm->txtPrecoB->text(), QStringLiteral("5,7990"));

        // The nozzle closes at 123 756: 300 litres sold from tank 1.
        digita(frm->txtFechamento[1], QStringLiteral("123756"), frm->txtAbertura[1]);
        QCOMPARE(frm->lblVendas[1]->text(), QStringLiteral("300"));
        QCOMPARE(frm->txtTQFechaC[0]->text(), QStringLiteral("4700"));
        QCOMPARE(frm->txtTanqueF[0]->text(), QStringLiteral("4700"));
        QCOMPARE(frm->lblValorVendas->text(), QStringLiteral("1649,70"));

        frm->btGrava->click();
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        const qint64 hoje = frm->tbLancamentos().value("Codigo").toLongLong();
        QVERIFY(hoje != ontem);
        QCOMPARE(banco->rows(
                     QStringLiteral("SELECT Data, Tanque_A1, Abertura2, Fechamento2, Vendas_Pr2, "
                                    "Tanque_F1, Estoque_Fech, Valor_Acumulado FROM Dados WHERE Codigo = ") +
                     QString::number(hoje)),
                 QStringList{"2023-05-10|5000|123456|123756|1|4700|5000|1649.7"});

        // Editing again and leaving the fuel list repeats the carry-over.
        frm->btAlterar->click();
        digita(frm->txtTanqueA[0], QStringLiteral("4990"), frm->cblkCombustivel);
        foco(frm->txtPrecoA);
        QCOMPARE(frm->txtTanqueA[0]->text(), QStringLiteral("4700"));
    }

    void tanquesRepetidosEInexistentes()
    {
        abre();
        frm->btIncluir->click();
        escolhe(frm->cblkPosto, posto, frm->txtData);

        digita(frm->txtTQ[1], QStringLiteral("1"), frm->txtTQ[2]);
        QCOMPARE(textos(), QStringList{"O Tanque 1 já foi digitado na abertura! Insira um valor válido!"});
        QCOMPARE(mensagens.requests().last().title, QStringLiteral("Atenção"));
        QCOMPARE(mensagens.requests().last().icon, MessageIcon::Information);
        QVERIFY(frm->tbLancamentos().value("TQ2").isNull());
        QVERIFY(frm->txtTQ[1]->hasFocus());

        mensagens.clear();
        frm->pcLancamentos->setCurrentWidget(frm->tsRecebido);
        digita(frm->txtTanqRec[0], QStringLiteral("7"), frm->txtVolRec[0]);
        QCOMPARE(textos(), QStringList{"O Tanque 7 não existe! Insira um valor válido!"});
        QVERIFY(frm->tbLancamentos().value("Tanq_Rec1").isNull());
        QVERIFY(frm->txtTanqRec[0]->hasFocus());
        // 0 means no tank; a tank in the slots is fine.
        digita(frm->txtTanqRec[0], QStringLiteral("0"), frm->txtVolRec[0]);
        digita(frm->txtTanqRec[1], QStringLiteral("3"), frm->txtVolRec[1]);
        QCOMPARE(textos().size(), 1);

        mensagens.clear();
        frm->pcLancamentos->setCurrentWidget(frm->tsVendido);
        digita(frm->txtVendasTQ[4], QStringLiteral("12"), frm->txtVendasBQ[4]);
        QCOMPARE(textos(), QStringList{"O Tanque 12 não existe! Insira um valor válido!"});
        QVERIFY(frm->txtVendasTQ[4]->hasFocus());
    }

    void recebimentoPedeOTanque()
    {
        abre();
        frm->btIncluir->click();
        frm->pcLancamentos->setCurrentWidget(frm->tsRecebido);
        digita(frm->txtVolRec[0], QStringLiteral("5000"), frm->txtNF[1]);
        QCOMPARE(textos(), QStringList{"É necessário informar o Tanque de descarga."});
        QCOMPARE(mensagens.requests().last().icon, MessageIcon::Warning);
        QVERIFY(frm->txtTanqRec[0]->hasFocus());
        QCOMPARE(frm->lblTotalRecebido->text(), QStringLiteral("0"));

        mensagens.clear();
        digita(frm->txtTanqRec[0], QStringLiteral("2"), frm->txtVolRec[0]);
        foco(frm->txtNF[1]);
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->lblTotalRecebido->text(), QStringLiteral("5000"));
        QCOMPARE(frm->txtTQFechaC[1]->text(), QStringLiteral("5000"));
        // A volume of 0 asks nothing.
        digita(frm->txtVolRec[1], QStringLiteral("0"), frm->txtNF[2]);
        QVERIFY(textos().isEmpty());
    }

    void gravaVerificaEAjusta()
    {
        abre();
        frm->btIncluir->click();
        // Empty table: no station and no date to copy.
        QCOMPARE(frm->cblkPosto->currentIndex(), -1);
        QCOMPARE(frm->txtData->text(), QStringLiteral("//"));

        frm->btGrava->click();
        QCOMPARE(textos(), QStringList{"Selecione o posto!"});
        QTRY_VERIFY(frm->cblkPosto->view()->isVisible());
        frm->cblkPosto->hidePopup();
        QTRY_VERIFY(frm->cblkPosto->hasFocus());

        escolhe(frm->cblkPosto, posto, frm->txtData);
        mensagens.clear();
        frm->btGrava->click();
        QCOMPARE(textos(), QStringList{"Insira a data!"});
        QVERIFY(frm->txtData->hasFocus());

        digita(frm->txtData, QStringLiteral("10/05/2023"), frm->txtPrecoB);
        mensagens.clear();
        frm->btGrava->click();
        QCOMPARE(textos(), QStringList{"Selecione o Combustível!"});
        QTRY_VERIFY(frm->cblkCombustivel->view()->isVisible());
        frm->cblkCombustivel->hidePopup();
        QTRY_VERIFY(frm->cblkCombustivel->hasFocus());
        QCOMPARE(mensagens.requests().last().icon, MessageIcon::Information);

        escolhe(frm->cblkCombustivel, 3, frm->txtPrecoA);
        frm->txtPrecoA->setText(QStringLiteral("6,1"));
        for (int k : {0, 1, 2, 4, 5})
            digita(frm->txtTanqueA[k], QString::number(1000 * (k + 1)), frm->txtTQ[0]);
        frm->pcLancamentos->setCurrentWidget(frm->tsVendido);
        digita(frm->txtVendasTQ[0], QStringLiteral("1"), frm->txtVendasBQ[0]);
        digita(frm->txtFechamento[0], QStringLiteral("350"), frm->txtAbertura[0]);
        digita(frm->txtAbertura[0], QStringLiteral("100"), frm->txtAfericoes[0]);
        QCOMPARE(frm->lblValorAcum->text(), QStringLiteral("1525,00")); // 250 litres at 6,10
        // The calibration is still in its edit when Grava runs: leaving the
        // edit recomputes the figures first, so the stored accumulated value
        // counts the 20 litres of calibration (230 litres, not 250).
        foco(frm->txtAfericoes[0]);
        frm->txtAfericoes[0]->setText(QStringLiteral("20"));
        mensagens.clear();
        frm->btGrava->click();
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        QCOMPARE(frm->pcLancamentos->currentWidget(), frm->tsAbertura);
        // Slot 4 had no opening stock: 0; the line with a meter and no type: cash.
        QCOMPARE(banco->rows(QStringLiteral("SELECT Combustivel, Preco_A, Tanque_A3, Tanque_A4, Afericoes1, "
                                            "Vendas_Pr1, Vendas_Pr2, Tanque_F1, Valor_Acumulado FROM Dados")),
                 QStringList{"3|6.1|3000|0|20|1|NULL|770|1403"});
        QCOMPARE(frm->lblValorAcum->text(), QStringLiteral("1403,00"));
    }

    void cancelaNaoPerguntaNada()
    {
        banco->addMovement(posto, 1, kOntem, {{"TQ1", 1}, {"Tanque_F1", 5000}});
        abre();
        frm->btIncluir->click();
        // The fuel list left empty would ask for a fuel; Cancela discards silently.
        foco(frm->cblkCombustivel);
        frm->btCancela->click();
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        QCOMPARE(banco->rows(QStringLiteral("SELECT Count(*) FROM Dados")), QStringList{"1"});

        // A repeated tank number typed but not yet left.
        frm->btAlterar->click();
        foco(frm->txtTQ[1]);
        frm->txtTQ[1]->setText(QStringLiteral("1"));
        frm->btCancela->click();
        QVERIFY(textos().isEmpty());
        QCOMPARE(banco->rows(QStringLiteral("SELECT TQ1, TQ2, Tanque_A1 FROM Dados")),
                 QStringList{"1|NULL|NULL"});
        QVERIFY(frm->Cancela);

        // The next edit checks again.
        frm->btAlterar->click();
        QVERIFY(!frm->Cancela);
        digita(frm->txtTQ[1], QStringLiteral("1"), frm->txtTQ[2]);
        QCOMPARE(textos().size(), 1);
    }

    void excluiComLembrete()
    {
        banco->addMovement(posto, 1, kOntem);
        const qint64 segundo = banco->addMovement(posto, 1, kHoje);
        abre();
        mensagens.queueAnswer(No);
        frm->btExcluir->click();
        QCOMPARE(textos(), QStringList{"Deseja realmente excluir este lançamento?"});
        QCOMPARE(mensagens.requests().first().title, QStringLiteral("Exclusão de Lançamentos"));
        QCOMPARE(mensagens.requests().first().buttons, Yes | No);
        QCOMPARE(banco->rows(QStringLiteral("SELECT Count(*) FROM Dados")), QStringList{"2"});

        mensagens.clear();
        mensagens.queueAnswer(Yes);
        frm->btExcluir->click();
        QCOMPARE(textos(),
                 (QStringList{"Deseja realmente excluir este lançamento?",
                              "Execute o reprocessamento para atualizar o Valor Acumulado no MES!"}));
        QCOMPARE(mensagens.requests().last().title, QStringLiteral("Aviso"));
        QCOMPARE(banco->rows(QStringLiteral("SELECT Codigo FROM Dados")),
                 QStringList{QString::number(segundo)});
    }

    void pesquisaVoltaAoLancamentoEscolhido()
    {
        const qint64 outro = banco->addStation(QStringLiteral("Auto Posto Sul"));
        banco->addMovement(posto, 1, kOntem, {{"NF1", "1234"}});
        banco->addMovement(outro, 2, kOntem,
                           {{"NF3", "D'Ávila 77"},
                            {"Vendas_TQ1", 1},
                            {"Abertura1", 100},
                            {"Fechamento1", 350},
                            {"Afericoes1", 20}});
        banco->addMovement(posto, 1, kHoje);
        abre();
        QCOMPARE(frm->tbLancamentos().value("Posto").toLongLong(), posto);

        // Only one date: the message, and nothing searched.
        QTimer::singleShot(0, this, [this] {
            QVERIFY(frmPesqLanctos);
            const auto fecha = qScopeGuard([] { frmPesqLanctos->reject(); });
            frmPesqLanctos->txtDe->setText(QStringLiteral("01/05/2023"));
            frmPesqLanctos->btPesquisar->click();
            QCOMPARE(textos(), QStringList{"É necessário informar a data de início e a data final!"});
            QVERIFY(!frmPesqLanctos->qrPesq().isActive());
        });
        frm->btProcura->click();
        QVERIFY(frmPesqLanctos.isNull());
        QCOMPARE(frm->tbLancamentos().value("Posto").toLongLong(), posto);

        // Searching by the third invoice, quote and all; Enter picks the row.
        QString grade;
        QTimer::singleShot(0, this, [&] {
            // Whatever fails, the window must not stay open.
            const auto fecha = qScopeGuard([] {
                if (frmPesqLanctos->isVisible()) frmPesqLanctos->reject();
            });
            frmPesqLanctos->txtNF->setText(QStringLiteral("D'Ávila"));
            frmPesqLanctos->btPesquisar->click();
            QTableView* g = frmPesqLanctos->grdPesq;
            QCOMPARE(g->model()->rowCount(), 1);
            for (int c = 0; c < g->model()->columnCount(); ++c)
                grade += g->model()->index(0, c).data().toString() + QLatin1Char('|');
            QTest::keyClick(g, Qt::Key_Return);
        });
        frm->btProcura->click();
        QCOMPARE(grade, QStringLiteral("%1 - Auto Posto Sul|Etanol Hidratado Combustível - Comum|09/05/2023||"
                                       "|D'Ávila 77||")
                            .arg(outro, 3, 10, QLatin1Char('0')));
        QCOMPARE(frm->tbLancamentos().value("Posto").toLongLong(), outro);
        QCOMPARE(frm->lblVendas[0]->text(), QStringLiteral("230")); // recomputed on arrival

        // A search closed with Fechar leaves the window where it was.
        int linhas = 0;
        QTimer::singleShot(0, this, [&] {
            frmPesqLanctos->btPesquisar->click();
            linhas = frmPesqLanctos->grdPesq->model()->rowCount();
            frmPesqLanctos->btFechar->click();
        });
        frm->btProcura->click();
        QCOMPARE(linhas, 3);
        QCOMPARE(frm->tbLancamentos().value("Posto").toLongLong(), outro);
    }

    void combustivelSegueOEstadoDoPosto()
    {
        const qint64 goiano = banco->addStation(QStringLiteral("Posto Goiano"), QStringLiteral("GO"));
        banco->addMovement(posto, 2, kOntem);
        banco->addMovement(goiano, 2, kHoje);
        abre();
        QCOMPARE(frm->cblkCombustivel->currentText(), QStringLiteral("Etanol Hidratado Combustível - Comum"));
        frm->btProximo->click();
        QCOMPARE(frm->cblkCombustivel->currentText(),
                 QStringLiteral("Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Comum"));
        // Choosing a station while editing switches when the station list is left.
        frm->btAlterar->click();
        escolhe(frm->cblkPosto, posto, frm->txtData);
        QCOMPARE(frm->cblkCombustivel->currentText(), QStringLiteral("Etanol Hidratado Combustível - Comum"));
    }

    void teclado_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("aba");
        QTest::newRow("Enter no preço a prazo") << "txtPrecoB" << int(Qt::Key_Return) << "txtTQ1"
                                                << "tsAbertura";
        QTest::newRow("Enter no 6º estoque") << "txtTanqueA6" << int(Qt::Key_Return) << "txtNF1"
                                             << "tsRecebido";
        QTest::newRow("Enter no 4º volume") << "txtVolRec4" << int(Qt::Key_Enter) << "txtVendasTQ1"
                                            << "tsVendido";
        QTest::newRow("Enter na 9ª aferição") << "txtAfericoes9" << int(Qt::Key_Return) << "txtTanqueF1"
                                              << "tsFechamento";
        QTest::newRow("Enter como Tab") << "txtNF2" << int(Qt::Key_Return) << "txtDescNF2"
                                        << "tsRecebido";
        QTest::newRow("Enter na data") << "txtData" << int(Qt::Key_Return) << "cblkCombustivel"
                                       << "tsAbertura";
        QTest::newRow("acima no 1º tanque") << "txtTQ1" << int(Qt::Key_Up) << "txtPrecoB"
                                            << "tsAbertura";
        QTest::newRow("acima na 1ª nota") << "txtNF1" << int(Qt::Key_Up) << "txtTanqueA6"
                                          << "tsAbertura";
        QTest::newRow("acima no 1º bico") << "txtVendasTQ1" << int(Qt::Key_Up) << "txtVolRec4"
                                          << "tsRecebido";
        QTest::newRow("acima no 1º fechamento") << "txtTanqueF1" << int(Qt::Key_Up) << "txtAfericoes9"
                                                << "tsVendido";
        QTest::newRow("acima volta um") << "txtAbertura3" << int(Qt::Key_Up) << "txtFechamento3"
                                        << "tsVendido";
        QTest::newRow("acima no preço") << "txtPrecoA" << int(Qt::Key_Up) << "cblkCombustivel"
                                        << "tsAbertura";
    }

    void teclado()
    {
        QFETCH(QString, de);
        QFETCH(int, tecla);
        QFETCH(QString, para);
        QFETCH(QString, aba);
        abre();
        frm->btIncluir->click();
        auto* origem = frm->findChild<QWidget*>(de);
        QVERIFY(origem);
        for (QWidget* p = origem->parentWidget(); p; p = p->parentWidget())
            if (frm->pcLancamentos->indexOf(p) >= 0) frm->pcLancamentos->setCurrentWidget(p);
        foco(origem);
        QTest::keyClick(origem, Qt::Key(tecla));
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), para);
        QCOMPARE(frm->pcLancamentos->currentWidget()->objectName(), aba);
    }

    void tecladoGravaEListasDeTipo()
    {
        abre();
        frm->btIncluir->click();
        escolhe(frm->cblkPosto, posto, frm->txtData);
        digita(frm->txtData, QStringLiteral("10/05/2023"), frm->cblkCombustivel);
        escolhe(frm->cblkCombustivel, 1, frm->txtPrecoA);

        // Entering a price-type list drops it down; Enter then picks, and
        // Enter again (closed) goes on, Left goes back.
        frm->pcLancamentos->setCurrentWidget(frm->tsVendido);
        foco(frm->txtVendasBQ[0]);
        QTest::keyClick(frm->txtVendasBQ[0], Qt::Key_Return);
        QVERIFY(frm->cblkVendasPr[0]->hasFocus());
        QTRY_VERIFY(frm->Dropped);
        frm->cblkVendasPr[0]->hidePopup();
        QTRY_VERIFY(!frm->Dropped);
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
        foco(frm->txtTanqueF[5]);
        frm->txtTanqueF[5]->setText(QStringLiteral("12,5"));
        QTest::keyClick(frm->txtTanqueF[5], Qt::Key_Return);
        QVERIFY(textos().isEmpty());
        QCOMPARE(frm->tbLancamentos().state(), sql::DatasetState::Browse);
        QCOMPARE(banco->rows(QStringLiteral("SELECT Tanque_F6, Estoque_Fech, Tanque_P6 FROM Dados")),
                 QStringList{"12.5|12.5|-12.5"});
    }

    void edicoesAceitamSoOQuePodemGuardar()
    {
        abre();
        frm->btIncluir->click();
        // The invoice volume comes last: leaving it would ask for its tank.
        const struct
        {
            QLineEdit* edit;
            const char* digitado;
            const char* fica;
        } casos[] = {
            {frm->txtTQ[0], "1a2,5", "125"},    {frm->txtTanqueA[0], "1,5x", "1,5"},
            {frm->txtPrecoA, "5,499", "5,499"}, {frm->txtAfericoes[0], "-3", "-3"},
            {frm->txtVolRec[0], "12,5", "125"},
        };
        for (const auto& c : casos) {
            for (QWidget* p = c.edit->parentWidget(); p; p = p->parentWidget())
                if (frm->pcLancamentos->indexOf(p) >= 0) frm->pcLancamentos->setCurrentWidget(p);
            foco(c.edit);
            c.edit->clear();
            QTest::keyClicks(c.edit, QString::fromUtf8(c.digitado));
            QCOMPARE(c.edit->text(), QString::fromUtf8(c.fica));
        }
        // Shown with their formats once left.
        QCOMPARE(frm->txtPrecoA->text(), QStringLiteral("5,4990"));
        QCOMPARE(frm->txtTQ[0]->text(), QStringLiteral("125"));
        frm->tbLancamentos().field("TQ2").setValue(1234);
        QCOMPARE(frm->txtTQ[1]->text(), QStringLiteral("1.234"));
        frm->tbLancamentos().field("TQ2").setValue(-5);
        QCOMPARE(frm->txtTQ[1]->text(), QStringLiteral("(5)"));
        frm->tbLancamentos().field("Preco_B").setValue(1234.5);
        QCOMPARE(frm->txtPrecoB->text(), QStringLiteral("1.234,5000"));
    }

    void dataHojeELimpar()
    {
        abre();
        frm->btIncluir->click();
        frm->btHoje->click();
        QCOMPARE(frm->txtData->text(), QStringLiteral("10/05/2023"));
        QCOMPARE(frm->tbLancamentos().value("Data").toDate(), kHoje);
        frm->btLimpar->click();
        QVERIFY(frm->tbLancamentos().value("Data").isNull());
        QCOMPARE(frm->txtData->text(), QStringLiteral("//"));
    }
};

QTEST_MAIN(LancamentosTest)
#include "lancamentos_test.moc"
