// The book on page printers from its window: the PDF file through the save
// dialog (read back with poppler), the preview, and the printer through a
// print service of the test's own.

#include "printing/CenarioLivro.h"
#include "printing/CupsPrivado.h"

#include "core/Clock.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/Combustiveis.h"
#include "data/DataModule.h"
#include "pages/ui/Saidas.h"
#include "pages/ui/VisualizaPaginas.h"
#include "printing/ui/Impressao.h"
#include "sql/Dataset.h"
#include "support/PalavrasPdf.h"
#include "widgets/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cups/cups.h>

using namespace rzt;
using namespace rzt::ui;
using test::PalavrasPdf;

namespace {

// Millimetres on the paper of a term (margins 15 and 10) or a daily page.
QPointF noPapel(double esquerda, double topo)
{
    // Adds the margins to a position measured from the printable area, so expected places can be
    // written as the layout gives them: noPapel(150.02, 1.32) is (165.02, 11.32) on the sheet,
    // where the word boxes of PalavrasPdf are compared.
    return {15 + esquerda, 10 + topo};
}

bool perto(double a, double b, double tolerancia = 0.35)
{
    // A strict comparison: with the default, 10.0 and 10.34 are near, but 10.0 and 10.35 are not.
    return qAbs(a - b) < tolerancia;
}

// The print service libcups and Qt's printing talk to; empty: the default.
void usaServidor(const QString& servidor)
{
    // An empty name clears both the environment variable and libcups' own setting, and
    // cupsSetServer(nullptr) puts libcups back on its default; cleanup relies on this so that no
    // test inherits another's service.
    if (servidor.isEmpty()) {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
        return;
    }
    // The same name goes to the environment and to libcups, so the test's own cups calls and the
    // printing code look at one service; the tests pass a socket file path here.
    qputenv("CUPS_SERVER", servidor.toUtf8());
    cupsSetServer(servidor.toUtf8().constData());
}

} // namespace

// Each test starts from a new database, a settings file inside the temporary folder, a recording
// message sink, a clock fixed on 10 March 2024 and queued file dialogs, all installed in init and
// released in cleanup.
class SaidasJatoTest : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    std::unique_ptr<test::TestDatabase> banco;
    std::unique_ptr<TdmPrincipal> dm;
    RecordingMessageSink mensagens;
    std::unique_ptr<ScopedMessageSink> sink;
    FixedClock relogio{QDate(2024, 3, 10)};
    std::unique_ptr<ScopedClock> relogioGuard;
    // The answers the save dialog gives, in order; with none queued, the dialog returns nothing,
    // which the form treats as a cancel.
    QueuedFileDialogs dialogos;
    std::unique_ptr<ScopedFileDialogs> dialogosGuard;
    // Kept in init and put back in cleanup, because one test replaces the global print dialog hook
    // with a lambda that captures its locals.
    DialogoDeImpressao dialogoOriginal;
    // A QPointer, because WA_DeleteOnClose can destroy the form on its own; the pointer then reads
    // null and the delete in cleanup does nothing.
    QPointer<TfrmImpressao> frm;

    // Picks the scenario's station by its code in the combo's data, then the period 1 to 31 March
    // 2024 and the order number 12.
    void abre(const test::CenarioLivro& cenario)
    {
        frm = new TfrmImpressao;
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findData(cenario.posto));
        frm->dtDataInicial->setText(QStringLiteral("01032024"));
        frm->dtDataFinal->setText(QStringLiteral("31032024"));
        frm->txtOrdem->setText(QStringLiteral("12"));
    }

    // The book written through the PDF button into `nome`.
    QString gravaPdf(const QString& nome)
    {
        // The answer is queued before the click, because the dialog is asked during the click and
        // the file is written before click() returns; the caller reads the file at once.
        const QString arquivo = pasta.filePath(nome);
        dialogos.answers << arquivo;
        frm->btnArquivo->click();
        return arquivo;
    }

    // The edit and the post bracket the two changes; the next output reads the configuration as
    // posted.
    void mudaConfig(bool preco, bool vendas)
    {
        sql::Dataset& q = dm->qrConfigImp();
        q.edit();
        q.field(QStringLiteral("ImpPrecoComb")).setValue(preco);
        q.field(QStringLiteral("ImpVendasPrecoComb")).setValue(vendas);
        q.post();
    }

private Q_SLOTS:
    void init()
    {
        // The settings file is moved into the temporary folder before anything else is created.
        Settings::setFilePath(pasta.filePath(QStringLiteral("RZT.conf")));
        banco = std::make_unique<test::TestDatabase>();
        dm = banco->dataModule();
        mensagens.clear();
        sink = std::make_unique<ScopedMessageSink>(&mensagens);
        relogioGuard = std::make_unique<ScopedClock>(&relogio);
        dialogos = QueuedFileDialogs();
        dialogosGuard = std::make_unique<ScopedFileDialogs>(&dialogos);
        dialogoOriginal = dialogoDeImpressao();
    }

    // The form goes first, while the data module and guards it may use still exist; the data
    // module is then released before the database it was taken from.
    void cleanup()
    {
        delete frm;
        usaServidor(QString());
        dialogoDeImpressao() = dialogoOriginal;
        dialogosGuard.reset();
        relogioGuard.reset();
        sink.reset();
        dm.reset();
        banco.reset();
    }

    // The first click has no queued answer: only the title and the proposed start, RZT.pdf in the
    // user's Documents folder, are checked, with no message and no PDF left. The second click
    // writes seven pages: the opening term, five daily pages and the closing term.
    void pdfPropoeRztNosDocumentosECancelarNaoFazNada()
    {
        test::CenarioLivro cenario(*banco);
        abre(cenario);
        frm->btnArquivo->click(); // the dialog answers nothing: cancelled
        QCOMPARE(dialogos.titles,
                 QStringList{QStringLiteral("Escolha a pasta onde será salvo o arquivo ...")});
        QCOMPARE(dialogos.starts,
                 QStringList{QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(QStringLiteral("RZT.pdf"))});
        QVERIFY(mensagens.requests().isEmpty());
        QVERIFY(QDir(pasta.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());

        const QString arquivo = gravaPdf(QStringLiteral("livro.pdf"));
        QVERIFY(mensagens.requests().isEmpty());
        QCOMPARE(test::PaginasPdf(arquivo), 7);
        QVERIFY(test::FontesPdf(arquivo).contains(QStringLiteral("LiberationSans")));
    }

    void pdfDoCenarioPalavrasNosSeusLugares()
    {
        test::CenarioLivro cenario(*banco);
        // Ethanol's capacity "0" is skipped; natural gas has one.
        banco->db().execute(QStringLiteral("UPDATE RZT SET Alc = '0', GNV = '5000' WHERE Codigo = :Codigo"),
                            {{QStringLiteral("Codigo"), cenario.posto}});
        abre(cenario);
        const PalavrasPdf pdf(gravaPdf(QStringLiteral("livro.pdf")));
        QVERIFY2(pdf.erro().isEmpty(), qPrintable(pdf.erro()));
        QCOMPARE(pdf.paginas(), 7);

        // Opening term: page label, title, slots 1 to 3 (gasoline, diesel, natural gas).
        QRectF r = pdf.procura(1, QStringLiteral("FOLHA: 1"));
        // The page label's left edge is at 165.02 mm and its top at 11.32 mm.
        QVERIFY(perto(r.left(), noPapel(150.02, 0).x()) && perto(r.top(), noPapel(0, 1.32).y()));
        r = pdf.procura(1, QStringLiteral("Termo de Abertura"));
        // Centred on the title's box: 15 + 0.27 + 94.855 = 110.125 mm.
        QVERIFY(perto(r.center().x(), noPapel(0.27 + 189.71 / 2, 0).x()));
        // Searches only from 180 mm down, so the fuel names higher on the page are not taken for
        // slot captions.
        const auto slot = [&pdf](int codigo) {
            return pdf.procura(1, CombustivelPorCodigo(codigo)->descrGO,
                               noPapel(0, 170).y()); // not the memo's
        };
        // Two slots share a row, at 5.03 and 94.19 mm from the margin; a third slot (code 7) goes
        // to the next row, 4.49 mm lower.
        QVERIFY(perto(slot(1).left(), noPapel(5.03, 0).x()) && perto(slot(1).top(), noPapel(0, 174.10).y()));
        QVERIFY(perto(slot(3).left(), noPapel(94.19, 0).x()) && perto(slot(3).top(), noPapel(0, 174.10).y()));
        QVERIFY(perto(slot(7).left(), noPapel(5.03, 0).x()) && perto(slot(7).top(), noPapel(0, 178.59).y()));
        QVERIFY2(slot(2).isNull(), "a capacity of 0 has no slot");
        // Natural gas's capacity sits on the second row, which shows that ethanol's capacity of 0
        // took no place.
        r = pdf.procura(1, QStringLiteral("5000"));
        QVERIFY(perto(r.left(), noPapel(79.11, 0).x()) && perto(r.top(), noPapel(0, 178.59).y()));

        // Day 2, gasoline (page 4): invoices 1 and 3 labelled, not 2.
        QCOMPARE(pdf.conta(4, QStringLiteral("Nota Fiscal nº")), 2);
        // The second label is searched from 65 mm on the sheet, below the first at 60.01, and is
        // found at 71.12.
        QVERIFY(perto(pdf.procura(4, QStringLiteral("Nota Fiscal nº")).top(), noPapel(0, 50.01).y()));
        QVERIFY(perto(pdf.procura(4, QStringLiteral("Nota Fiscal nº"), noPapel(0, 55).y()).top(),
                      noPapel(0, 61.12).y()));
        r = pdf.procura(4, QStringLiteral("$ 22.290,26"));
        // Right-aligned: the amount ends at 15 + 56.62 + 39.42 = 111.04 mm.
        QVERIFY(perto(r.right(), noPapel(56.62 + 39.42, 0).x()) && perto(r.top(), noPapel(0, 150.28).y()));
        r = pdf.procura(4, QStringLiteral("Vr. Combustível Vista R$ 5,8990"));
        QVERIFY(perto(r.top(), noPapel(0, 189.44).y()));
        QVERIFY(r.left() > noPapel(2.12, 0).x() + 1); // after its two blanks

        // Day 2, diesel (page 5): the 120-character observation wraps inside its memo.
        QList<double> topos;
        // Every word of the observation must be inside the memo box (within 0.3 mm) at (17.12,
        // 218.76) mm, 97.10 by 26.72; the count of distinct tops compares doubles exactly, so all
        // words on one line must share a top.
        const QStringList palavras = test::CenarioLivro::observacoes120().split(QLatin1Char(' '));
        const QRectF memo(noPapel(2.12, 208.76), QSizeF(97.10, 26.72));
        for (const QString& palavra : palavras) {
            const QRectF w = pdf.procura(5, palavra, memo.top());
            QVERIFY2(!w.isNull(), qPrintable(palavra));
            QVERIFY2(w.left() >= memo.left() - 0.3 && w.right() <= memo.right() + 0.3, qPrintable(palavra));
            QVERIFY2(w.top() >= memo.top() - 0.3 && w.bottom() <= memo.bottom() + 0.3, qPrintable(palavra));
            if (!topos.contains(w.top())) topos << w.top();
        }
        QCOMPARE(topos.size(), 3);

        // Both price switches off: no price line on any daily page.
        mudaConfig(false, false);
        const PalavrasPdf semPrecos(gravaPdf(QStringLiteral("sem-precos.pdf")));
        for (int pagina = 2; pagina <= 6; ++pagina) {
            QVERIFY(!semPrecos.texto(pagina).contains(QStringLiteral("Vr.")));
            QVERIFY(semPrecos.texto(pagina).contains(QStringLiteral("Observações")));
        }
    }

    // The first output fills the capacity slots of all fuels; the second, for diesel alone, must
    // not reprint them.
    void segundaSaidaNaoGuardaOsSlotsDaPrimeira()
    {
        test::CenarioLivro cenario(*banco);
        banco->db().execute(QStringLiteral("UPDATE RZT SET Die = '' WHERE Codigo = :Codigo"),
                            {{QStringLiteral("Codigo"), cenario.posto}});
        abre(cenario);
        const PalavrasPdf todos(gravaPdf(QStringLiteral("todos.pdf")));
        QVERIFY(!todos.procura(1, QStringLiteral("30000")).isNull());
        QVERIFY(!todos.procura(1, QStringLiteral("15000")).isNull());
        // Diesel alone, whose capacity is empty: only the caption.
        frm->lkCombustivel->setCurrentIndex(frm->lkCombustivel->findData(3));
        const PalavrasPdf diesel(gravaPdf(QStringLiteral("diesel.pdf")));
        QCOMPARE(diesel.paginas(), 3);
        const QRectF legenda = diesel.procura(1, QStringLiteral("Capacidade nominal de armazenamento :"));
        QVERIFY(perto(legenda.top(), noPapel(0, 167.48).y()));
        const QRectF junta = diesel.procura(1, QStringLiteral("Registrado na Junta Comercial sob nº"));
        // Every word on page 1 lies above the caption's bottom or, within 0.3 mm, at or below the
        // Junta line, so nothing is drawn in the slot area.
        for (const test::PalavraPdf& w : diesel.daPagina(1))
            QVERIFY2(w.caixa.top() < legenda.bottom() || w.caixa.top() >= junta.top() - 0.3,
                     qPrintable(w.texto));
        QVERIFY(diesel.procura(3, QStringLiteral("30000")).isNull());
    }

    void visualizaComMiniaturasEImprimeDela()
    {
        test::CenarioLivro cenario(*banco);
        QTemporaryDir semServico;
        // A socket path inside an empty folder, so no print service answers.
        usaServidor(semServico.filePath(QStringLiteral("nada.sock")));
        abre(cenario);
        QStringList vistas;
        // Runs once the preview's own event loop turns inside the click below; a failing QVERIFY
        // here leaves only the lambda, and the results are checked through vistas afterwards.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(frmVisualizaPaginas);
            TfrmVisualizaPaginas* v = frmVisualizaPaginas;
            QTRY_VERIFY(v->isVisible());
            vistas << v->lblTotal->text() << QString::number(v->lstMiniaturas->model()->rowCount())
                   << QString::number(v->windowState().testFlag(Qt::WindowMaximized));
            // Fitted to the window's width.
            const auto* rolagem = v->findChild<QScrollArea*>(QStringLiteral("rolagem"));
            QVERIFY(v->folha->width() <= rolagem->viewport()->width());
            QVERIFY(v->folha->width() > rolagem->viewport()->width() - 60);
            // Two PageDowns from the first page (index 0) reach index 2, and the thumbnail list
            // follows.
            QTest::keyClick(v, Qt::Key_PageDown);
            QTest::keyClick(v, Qt::Key_PageDown);
            vistas << QString::number(v->paginaAtual())
                   << QString::number(v->lstMiniaturas->currentIndex().row());
            v->lstMiniaturas->setCurrentIndex(v->lstMiniaturas->model()->index(5, 0));
            // Choosing thumbnail row 5 shows page index 5, and the spin box shows 6, counting from
            // one.
            vistas << QString::number(v->paginaAtual()) << QString::number(v->sePagina->value());
            // A thumbnail is the page drawn small.
            const QPixmap miniatura =
                v->lstMiniaturas->model()->index(5, 0).data(Qt::DecorationRole).value<QPixmap>();
            vistas << QString::number(!miniatura.isNull() && miniatura.width() > 50);
            v->btImprimir->click();
            v->btFechar->click();
        });
        frm->btVisualizar->click();
        // Reads: the total label, 7 thumbnails, maximized, 2 and 2, 5 and 6, and a thumbnail wider
        // than 50 px.
        QCOMPARE(vistas, (QStringList{QStringLiteral(" de 7"), QStringLiteral("7"), QStringLiteral("1"),
                                      QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("5"),
                                      QStringLiteral("6"), QStringLiteral("1")}));
        // No printer: the message, no dialog.
        QCOMPARE(mensagens.texts(), QStringList{kSemImpressora});
        QCOMPARE(mensagens.requests().first().icon, MessageIcon::Warning);
    }

    void pdfDepoisImpressoraComODialogo()
    {
        // A print service of the test's own with a queue that writes PDF; the hook records the
        // page total it is given and picks that queue.
        test::CupsPrivado cups;
        QVERIFY2(cups.erro.isEmpty(), qPrintable(cups.erro));
        QCOMPARE(cups.adicionaFilaPdf(QStringLiteral("Laser_Escritorio")), QString());
        usaServidor(cups.socket());
        QList<int> dialogos;
        dialogoDeImpressao() = [&dialogos](QWidget*, QPrinter& printer, int total) {
            dialogos << total;
            printer.setPrinterName(QStringLiteral("Laser_Escritorio"));
            return true;
        };
        test::CenarioLivro cenario(*banco);
        abre(cenario);
        const QString pdf = gravaPdf(QStringLiteral("livro.pdf"));
        QCOMPARE(test::PaginasPdf(pdf), 7);
        // Writing the PDF does not go through the print dialog hook.
        QVERIFY(dialogos.isEmpty());
        frm->btImprime->click();
        QCOMPARE(dialogos, QList<int>{7});
        QVERIFY2(mensagens.requests().isEmpty(), qPrintable(mensagens.texts().join(QLatin1Char('\n'))));
        // The job holds one page per page of the book.
        const QString saida = cups.arquivoDaFila(QStringLiteral("Laser_Escritorio"));
        // The queue handles the job on its own time, so espera polls until the output has seven
        // pages; on failure the service's log is shown.
        QVERIFY2(test::CupsPrivado::espera([&] { return test::PaginasPdf(saida) == 7; }),
                 qPrintable(cups.registro()));
        const PalavrasPdf impresso(saida);
        QVERIFY(impresso.texto(1).contains(QStringLiteral("Termo de Abertura")));
        QVERIFY(impresso.texto(7).contains(QStringLiteral("Termo de Encerramento")));
    }
};

// The moc include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(SaidasJatoTest)
#include "saidas_jato_test.moc"
