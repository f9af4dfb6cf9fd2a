// The book printing window, the preview and the print configuration against
// a real database: defaults, the messages asked, what reaches the printer
// and what is stored.

#include "printing/CenarioLivro.h"
#include "printing/CupsPrivado.h"

#include "app/ui/Principal.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/Combustiveis.h"
#include "data/DataModule.h"
#include "pages/ui/VisualizaPaginas.h"
#include "printing/EscP.h"
#include "printing/LivroMatricial.h"
#include "printing/ui/ConfigImpJato.h"
#include "printing/ui/Impressao.h"
#include "printing/ui/ImpressaoMatricial.h"
#include "sql/Dataset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;

// Qt Test runs each private slot as a test, with init before it and cleanup after it; the
// database, data module, message sink and clock are rebuilt every time, so no test sees another's
// rows, messages or date.
class ImpressaoTest : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    std::unique_ptr<test::TestDatabase> banco;
    std::unique_ptr<TdmPrincipal> dm;
    // Records every message the code asks for instead of showing it; tests read the texts, titles
    // and icons from it.
    RecordingMessageSink mensagens;
    std::unique_ptr<ScopedMessageSink> sink;
    // Every date the windows read is 10 February 2024, which fixes the default period to February,
    // ending on the 29th.
    FixedClock relogio{QDate(2024, 2, 10)};
    std::unique_ptr<ScopedClock> relogioGuard;
    // A QPointer turns null when the window deletes itself on close, so the delete in cleanup then
    // does nothing.
    QPointer<TfrmImpressao> frm;

    TfrmImpressao* abre()
    {
        frm = new TfrmImpressao;
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        return frm;
    }

    // The window set for the book of the scenario, on the dot-matrix printer.
    void escolheLivro(const test::CenarioLivro& cenario)
    {
        // Sets the matrix printer, the scenario's station and March 2024; the dates are typed as
        // digits only, as a user types into the date fields.
        frm->rbMatricial->click();
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findData(cenario.posto));
        frm->dtDataInicial->setText(QStringLiteral("01032024"));
        frm->dtDataFinal->setText(QStringLiteral("31032024"));
    }

    // Returns the stored print configuration as one text, with columns in the order MargemDir,
    // MargemEsq, ImpPrecoComb, ImpVendasPrecoComb; "8|12|0|1" means right 8, left 12, price off,
    // sales by price on.
    QString config()
    {
        return banco
            ->rows(QStringLiteral("SELECT MargemDir, MargemEsq, ImpPrecoComb, ImpVendasPrecoComb FROM "
                                  "ConfigImp"))
            .join(QLatin1Char(';'));
    }

private Q_SLOTS:
    void init()
    {
        // Points the settings at a file in the temporary folder, so each test starts from its own
        // settings file.
        Settings::setFilePath(pasta.filePath(QStringLiteral("RZT.conf")));
        banco = std::make_unique<test::TestDatabase>();
        dm = banco->dataModule();
        mensagens.clear();
        // The sink and clock guards are installed after the data module exists and are removed
        // before it goes, in reverse order.
        sink = std::make_unique<ScopedMessageSink>(&mensagens);
        relogioGuard = std::make_unique<ScopedClock>(&relogio);
    }

    void cleanup()
    {
        // The windows go first, while the data module and database they use still exist.
        delete frm;
        delete frmConfigImpJato;
        relogioGuard.reset();
        sink.reset();
        dm.reset();
        banco.reset();
        // Resets the print server path so that a socket set by one test does not reach the next.
        servidorDeImpressao().clear();
    }

    void janelaComSeusPadroes()
    {
        banco->addStation(QStringLiteral("Posto Central"));
        abre();
        QCOMPARE(frm->windowTitle(), QStringLiteral("Impressão"));
        QVERIFY(frm->rbLaser->isChecked());
        QCOMPARE(frm->rbLaser->text(), QStringLiteral("&Jato de Tinta / Laser"));
        QCOMPARE(frm->btImprime->text(), QStringLiteral("&Imprimir"));
        QCOMPARE(frm->btVisualizar->text(), QStringLiteral("&Visualizar"));
        QCOMPARE(frm->btFechar->text(), QStringLiteral("&Sair"));
        // The PDF file belongs to the page-printer book.
        QVERIFY(frm->btnArquivo->isEnabled());
        frm->rbMatricial->click();
        QVERIFY(!frm->btnArquivo->isEnabled());
        frm->rbLaser->click();
        QVERIFY(frm->btnArquivo->isEnabled());
        frm->rbMatricial->click();
        // The station box starts with nothing chosen, though it lists the one station.
        QCOMPARE(frm->cblkPosto->currentText(), QString());
        QCOMPARE(frm->cblkPosto->count(), 1);
        QCOMPARE(frm->lkCombustivel->currentText(), QStringLiteral(" Todos Combustíveis"));
        QCOMPARE(frm->lkCombustivel->currentData().toInt(), 0);
        QVERIFY(frm->ckAbertura->isChecked() && frm->ckLancamentos->isChecked() &&
                frm->ckFechamento->isChecked());
        // The issue date is the clock's day and the period is the whole of its month, 2024 being a
        // leap year.
        QCOMPARE(frm->dtData->text(), QStringLiteral("10/02/2024"));
        QCOMPARE(frm->dtDataInicial->text(), QStringLiteral("01/02/2024"));
        QCOMPARE(frm->dtDataFinal->text(), QStringLiteral("29/02/2024"));
        QCOMPARE(frm->txtNumeracao->text(), QString());
        // The numbering field drops anything but digits: "4a0" becomes "40".
        QTest::keyClicks(frm->txtNumeracao, QStringLiteral("4a0"));
        QCOMPARE(frm->txtNumeracao->text(), QStringLiteral("40"));
        QVERIFY(dm->qrConfigImp().isActive());
    }

    // Choosing a GO station relabels the fuels with their GO names while keeping the chosen fuel;
    // choosing another state's station brings back the names shown before.
    void postoDeGoiasMostraOsNomesDeGoias()
    {
        const qint64 sp = banco->addStation(QStringLiteral("A Paulista"), QStringLiteral("SP"));
        const qint64 go = banco->addStation(QStringLiteral("B Goiano"), QStringLiteral("GO"));
        abre();
        frm->lkCombustivel->setCurrentIndex(frm->lkCombustivel->findData(2));
        const QString etanol = frm->lkCombustivel->currentText();
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findData(go));
        QCOMPARE(frm->lkCombustivel->currentData().toInt(), 2);
        QCOMPARE(frm->lkCombustivel->currentText(), CombustivelPorCodigo(2)->descrGO);
        QVERIFY(frm->lkCombustivel->currentText() != etanol);
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findData(sp));
        QCOMPARE(frm->lkCombustivel->currentText(), etanol);
        // The station text is the code padded to three digits, a dash and the name, e.g. "001 - A
        // Paulista" for code 1.
        QCOMPARE(frm->selecao().textoPosto,
                 QStringLiteral("%1 - A Paulista").arg(sp, 3, 10, QLatin1Char('0')));
    }

    // The window's buttons lead to the same checks as PreparaLivro; messages are cleared before
    // each click, so one message is expected per click.
    void verificacoesAntesDeImprimir()
    {
        test::CenarioLivro cenario(*banco);
        abre();
        frm->btVisualizar->click();
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Não foi selecionado nenhum posto!")});
        escolheLivro(cenario);
        frm->dtDataInicial->setText(QStringLiteral("01042024"));
        frm->dtDataFinal->setText(QStringLiteral("30042024"));
        mensagens.clear();
        frm->btVisualizar->click();
        QCOMPARE(mensagens.texts(),
                 QStringList{QStringLiteral("Não existem lançamentos a serem impressos!")});
        frm->dtDataInicial->clear();
        mensagens.clear();
        frm->btImprime->click();
        QCOMPARE(mensagens.texts(), QStringList{QStringLiteral("Selecione o período a ser impresso!")});
        // The page-printer book with no part ticked has no page to show.
        escolheLivro(cenario);
        frm->rbLaser->click();
        for (QCheckBox* c : {frm->ckAbertura, frm->ckLancamentos, frm->ckFechamento})
            c->setChecked(false);
        mensagens.clear();
        frm->btVisualizar->click();
        QCOMPARE(mensagens.texts(),
                 QStringList{QStringLiteral(
                     "Marque ao menos uma das opções a imprimir: Abertura, Lançamentos ou Fechamento.")});
        // No preview window is created.
        QVERIFY(frmVisualizaPaginas.isNull());
    }

    // Previews the matrix book without the opening term and with 40 as the first number, stepping
    // through the pages from inside the preview.
    void visualizaOLivroPaginaAPagina()
    {
        test::CenarioLivro cenario(*banco);
        abre();
        escolheLivro(cenario);
        frm->txtNumeracao->setText(QStringLiteral("40"));
        frm->ckAbertura->setChecked(false);
        QStringList vistas;
        // The click below only returns after the preview closes, so the checks are queued to run
        // inside the preview and must end by closing it.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(frmVisualizaPaginas);
            TfrmVisualizaPaginas* v = frmVisualizaPaginas;
            vistas << v->lblTotal->text() << QString::number(v->sePagina->value())
                   << QString::number(v->btAnterior->isEnabled());
            // The spin box counts from 1, while paginaAtual counts from 0: after Page Down from
            // the first page it gives 1, and on the last of six pages it gives 5.
            QTest::keyClick(v, Qt::Key_PageDown);
            vistas << QString::number(v->paginaAtual());
            v->btUltima->click();
            vistas << QString::number(v->paginaAtual()) << QString::number(v->btProxima->isEnabled());
            auto* livro = dynamic_cast<LivroMatricial*>(&v->documento());
            QVERIFY(livro);
            const QStringList linhas = TextoDaPagina(livro->pagina(v->paginaAtual()));
            // The last page's first line carries "Folha: 45" and its eleventh line the closing
            // term heading; with no opening, the daily pages take 40 to 44.
            vistas << linhas.first().trimmed() << linhas[10].trimmed();
            v->btFechar->click();
        });
        frm->btVisualizar->click();
        QCOMPARE(vistas, (QStringList{QStringLiteral(" de 6"), QStringLiteral("1"), QStringLiteral("0"),
                                      QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("0"),
                                      QStringLiteral("Folha: 45"),
                                      QStringLiteral("T E R M O   D E   E N C E R R A M E N T O")}));
        QVERIFY(mensagens.requests().isEmpty());
    }

    // With the server path on a socket file that no one opened, printing must warn once without
    // asking for a printer.
    void semServicoDeImpressaoAvisaENaoImprime()
    {
        test::CenarioLivro cenario(*banco);
        QTemporaryDir vazio;
        servidorDeImpressao() = vazio.filePath(QStringLiteral("nada.sock"));
        bool perguntou = false;
        const EscolhaDeImpressora anterior = escolhaDeImpressora();
        // The printer chooser is a replaceable function; here it is swapped for one that notes the
        // call, and it is restored after the click.
        escolhaDeImpressora() = [&perguntou](QWidget*, const QList<Impressora>&) {
            perguntou = true;
            return std::optional<QString>();
        };
        abre();
        escolheLivro(cenario);
        frm->btImprime->click();
        escolhaDeImpressora() = anterior;
        QVERIFY(!perguntou);
        QCOMPARE(mensagens.requests().size(), 1);
        QVERIFY(mensagens.texts().first().startsWith(QStringLiteral("Nenhuma impressora foi encontrada.")));
        QCOMPARE(mensagens.requests().first().icon, MessageIcon::Warning);
    }

    // Prints through a private CUPS server with two queues, with the chooser answering escolhida
    // each time it is asked.
    void imprimeNaImpressoraEscolhida()
    {
        test::CupsPrivado cups;
        QVERIFY2(cups.erro.isEmpty(), qPrintable(cups.erro));
        for (const char* fila : {"EPSON_LX300", "Bematech_MP4200"})
            QCOMPARE(cups.adicionaFila(QLatin1String(fila)), QString());
        servidorDeImpressao() = cups.socket();
        QStringList oferecidas;
        QString escolhida = QStringLiteral("Bematech_MP4200");
        const EscolhaDeImpressora anterior = escolhaDeImpressora();
        escolhaDeImpressora() = [&](QWidget*, const QList<Impressora>& lista) {
            for (const Impressora& i : lista)
                oferecidas << i.nome;
            return std::optional<QString>(escolhida);
        };
        test::CenarioLivro cenario(*banco);
        abre();
        escolheLivro(cenario);
        frm->lkCombustivel->setCurrentIndex(frm->lkCombustivel->findData(3));
        // A 40-column roll printer does not take the book.
        frm->btImprime->click();
        QCOMPARE(mensagens.requests().size(), 1);
        QVERIFY(mensagens.texts().first().contains(QStringLiteral("bobina de 40 colunas")));
        escolhida = QStringLiteral("EPSON_LX300");
        mensagens.clear();
        frm->btImprime->click();
        escolhaDeImpressora() = anterior;
        QVERIFY(mensagens.requests().isEmpty());
        // The chooser was asked on both clicks and both times offered the two queues, Bematech
        // first.
        QCOMPARE(oferecidas, (QStringList{QStringLiteral("Bematech_MP4200"), QStringLiteral("EPSON_LX300"),
                                          QStringLiteral("Bematech_MP4200"), QStringLiteral("EPSON_LX300")}));
        // Diesel: opening term, one daily page, closing term.
        QByteArray recebido;
        // The job reaches the queue's file after the click returns, so espera polls until three
        // form feeds arrive and shows cups.registro() if it gives up.
        QVERIFY2(test::CupsPrivado::espera([&] {
                     QFile f(cups.arquivoDaFila(QStringLiteral("EPSON_LX300")));
                     recebido = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                     return recebido.count('\f') == 3;
                 }),
                 qPrintable(cups.registro()));
        QVERIFY(recebido.startsWith(escp::inicioTrabalho()));
        // The page text arrives with its accents dropped, as the dot-matrix page writes it.
        QVERIFY(recebido.contains("|1| Produto: Oleo Diesel B - Comum"));
    }

    void configuracaoDeImpressao()
    {
        // The stored defaults are right 5, left 15, with both options off.
        const QString padrao = QStringLiteral("5|15|0|0");
        QCOMPARE(config(), padrao);
        const auto abreConfig = [] {
            frmConfigImpJato = new TfrmConfigImpJato;
            frmConfigImpJato->show();
            return frmConfigImpJato.data();
        };
        TfrmConfigImpJato* c = abreConfig();
        QCOMPARE(c->windowTitle(), QStringLiteral("Configurações de impressão R.Z.T. Jato/Laser"));
        QCOMPARE(c->seDir->value(), 5);
        QCOMPARE(c->seEsq->value(), 15);
        // The margins are tied to a sum of 20: setting the left to 12 moves the right to 8, and a
        // right of 20 leaves the left at 0.
        c->seEsq->setValue(12);
        QCOMPARE(c->seDir->value(), 8);
        c->seDir->setValue(20);
        QCOMPARE(c->seEsq->value(), 0);
        c->cbImpPreco->setChecked(true);
        // Closing with the window's own button discards.
        c->close();
        QCOMPARE(config(), padrao);
        delete c;

        c = abreConfig();
        c->seEsq->setValue(12);
        c->RzDBCheckBox1->setChecked(true);
        // btRestaura stores the form, here right 8, left 12 and the sales option, then hides the
        // window.
        c->btRestaura->click();
        QCOMPARE(config(), QStringLiteral("8|12|0|1"));
        QVERIFY(c->isHidden());
        delete c;

        // "Restaura Padrões" then "Cancelar" leaves the row; then "Gravar" stores the defaults.
        c = abreConfig();
        QCOMPARE(c->seEsq->value(), 12);
        QVERIFY(c->RzDBCheckBox1->isChecked());
        c->ToolButton1->click();
        QCOMPARE(c->seEsq->value(), 15);
        QVERIFY(!c->RzDBCheckBox1->isChecked());
        c->btCopia->click();
        QCOMPARE(config(), QStringLiteral("8|12|0|1"));
        delete c;
        c = abreConfig();
        c->ToolButton1->click();
        c->btRestaura->click();
        QCOMPARE(config(), padrao);
    }

    // A save that fails keeps the window open with its edits; cancelling then drops the edit.
    void gravacaoQueFalhaDeixaAJanelaAberta()
    {
        auto* c = new TfrmConfigImpJato;
        frmConfigImpJato = c;
        c->show();
        c->seEsq->setValue(12);
        // A right margin of 300 written straight into the dataset makes the save fail.
        dm->qrConfigImp().field(QStringLiteral("MargemDir")).setValue(300);
        c->btRestaura->click();
        QCOMPARE(mensagens.requests().size(), 1);
        QCOMPARE(mensagens.requests().first().title, QStringLiteral("Erro"));
        QVERIFY(c->isVisible());
        // The dataset stays in edit with the form's value, while the stored row is unchanged.
        QCOMPARE(dm->qrConfigImp().state(), sql::DatasetState::Edit);
        QCOMPARE(c->seEsq->value(), 12);
        QCOMPARE(config(), QStringLiteral("5|15|0|0"));
        c->btCopia->click();
        QCOMPARE(dm->qrConfigImp().state(), sql::DatasetState::Browse);
    }

    // The printing window opens once as an MDI subwindow however often it is asked for, and the
    // configuration window opens modal.
    void menusDaJanelaPrincipal()
    {
        TfrmPrincipal principal;
        principal.show();
        QVERIFY(principal.action(QStringLiteral("Zertandel1"))->isEnabled());
        QVERIFY(principal.action(QStringLiteral("ToolButton2"))->isEnabled());
        QVERIFY(principal.action(QStringLiteral("ConfigurarMargensdoRZTJatoLaser1"))->isEnabled());
        principal.action(QStringLiteral("ToolButton2"))->trigger();
        QVERIFY(frmImpressao);
        QCOMPARE(principal.mdiArea()->subWindowList().size(), 1);
        principal.action(QStringLiteral("Zertandel1"))->trigger();
        QCOMPARE(principal.mdiArea()->subWindowList().size(), 1);
        // Handed to frm so that cleanup deletes it.
        frm = frmImpressao;
        // The configuration window runs modal, so its check and its cancel are queued to run
        // inside its loop.
        QTimer::singleShot(0, this, [] {
            QVERIFY(frmConfigImpJato);
            QVERIFY(frmConfigImpJato->isModal());
            frmConfigImpJato->btCopia->click();
        });
        principal.action(QStringLiteral("ConfigurarMargensdoRZTJatoLaser1"))->trigger();
        QVERIFY(mensagens.requests().isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs the slots; the moc include is needed because
// the Q_OBJECT class sits in this .cpp file.
QTEST_MAIN(ImpressaoTest)
#include "impressao_test.moc"
