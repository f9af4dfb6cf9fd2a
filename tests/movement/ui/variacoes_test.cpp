// The variations window: what it asks, what it charts and lists, and the
// image it saves.

#include "movement/ui/PaginaVariacoes.h"
#include "movement/ui/VariacoesEstoque.h"
#include "support/AmbienteDeJanela.h"
#include "widgets/Dialogs.h"

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace rzt;
using namespace rzt::ui;

namespace {

// One tank: opening 10 000, 1 000 sold, the measured closing stock given.
QVariantMap dia(double fechamento)
{
    return {{"TQ1", 1},         {"Tanque_A1", 10000}, {"Vendas_TQ1", 1}, {"Abertura1", 5000},
            {"Fechamento1", 6000}, {"Tanque_F1", fechamento}, {"Estoque_Fech", fechamento}};
}

} // namespace

class VariacoesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::AmbienteDeJanela> amb;
    QueuedFileDialogs pickers;
    std::unique_ptr<ScopedFileDialogs> pickersInstalados;
    // QPointer clears itself if the window is destroyed elsewhere, so the delete in cleanup never
    // touches a freed object.
    QPointer<TfrmVariacoes> frm;
    qint64 posto = 0;

private Q_SLOTS:
    // Runs before each test: a fresh environment, two stations and three days of fuel 1 at the
    // first station only, so the second station has nothing to show.
    void init()
    {
        // The window's default period comes from this date: pedeOQueFalta expects 01/05/2024 to
        // 31/05/2024, the first and last day of its month.
        amb = std::make_unique<test::AmbienteDeJanela>(QDate(2024, 5, 31));
        pickers = QueuedFileDialogs();
        pickersInstalados = std::make_unique<ScopedFileDialogs>(&pickers);
        posto = amb->banco().addStation("Posto Central");
        amb->banco().addStation("Posto da Serra");
        // Against the 0,6 % limit, only the 2nd and 3rd fall outside, giving two days over the
        // limit.
        amb->banco().addMovement(posto, 1, QDate(2024, 5, 1), dia(8990)); // -0,1 %
        amb->banco().addMovement(posto, 1, QDate(2024, 5, 2), dia(8930)); // -0,7 %
        amb->banco().addMovement(posto, 1, QDate(2024, 5, 3), dia(9080)); // +0,8 %
        frm = new TfrmVariacoes;
        frm->show();
    }

    // Teardown runs in the reverse order of init: the window first, then the dialog answers, then
    // the environment.
    void cleanup()
    {
        delete frm;
        pickersInstalados.reset();
        amb.reset();
    }

    // Each click of Mostrar with something unset adds one message to amb->textos(), in the order
    // station, fuel, then dates. Nothing is charted, so the export buttons stay disabled.
    void pedeOQueFalta()
    {
        QCOMPARE(frm->windowTitle(), QStringLiteral("Variações de Estoque"));
        QCOMPARE(frm->dtInicial->date(), QDate(2024, 5, 1));
        QCOMPARE(frm->dtFinal->date(), QDate(2024, 5, 31));
        QVERIFY(!frm->btPng->isEnabled());
        QVERIFY(!frm->btPdf->isEnabled());
        frm->btMostrar->click();
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findData(posto));
        frm->btMostrar->click();
        frm->lkCombustivel->setCurrentIndex(frm->lkCombustivel->findData(1));
        // The final date of 30/04 is before the initial 01/05, which gives the third message.
        frm->dtFinal->setDate(QDate(2024, 4, 30));
        frm->btMostrar->click();
        QCOMPARE(amb->textos(), (QStringList{"Selecione o posto!", "Selecione o Combustível!",
                                             "A data final é anterior à inicial."}));
        QVERIFY(!frm->btPng->isEnabled());
    }

    // Here the station and fuel are set and the period is valid, so Mostrar raises no message.
    void graficoETabelaDoPeriodo()
    {
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findData(posto));
        frm->lkCombustivel->setCurrentIndex(frm->lkCombustivel->findData(1));
        frm->btMostrar->click();
        QVERIFY(amb->textos().isEmpty());

        // The band, tank 1 and its running sum, the days over the limit.
        QStringList nomes;
        QList<QPointF> diaria, acumulada, acima;
        // Each series is picked by its name. The order of the names is checked separately below.
        for (QAbstractSeries* s : frm->chart()->series()) {
            nomes << s->name();
            if (s->name() == "TQ 1") diaria = static_cast<QLineSeries*>(s)->points();
            if (s->name() == "TQ 1 acumulado") acumulada = static_cast<QLineSeries*>(s)->points();
            if (s->name() == "Acima do limite") acima = static_cast<QScatterSeries*>(s)->points();
        }
        QCOMPARE(nomes, (QStringList{"Limite ± 0,6 %", "TQ 1", "TQ 1 acumulado", "Acima do limite"}));
        QCOMPARE(diaria.size(), 3);
        // The daily series is in percent: -70 litres of a base of 10 000 is -0,7.
        QCOMPARE(diaria[1].y(), -0.7);
        // The running series is in litres, not in percent.
        QCOMPARE(acumulada[2].y(), 0.0); // -10 - 70 + 80
        // Only the 2nd (-0,7 %) and the 3rd (+0,8 %) are outside ± 0,6 %. The 1st (-0,1 %) is not
        // marked.
        QCOMPARE(acima.size(), 2);
        QCOMPARE(acima[1].y(), 0.8);

        // The table holds the over-limit days only. Column 1 has litres with no decimals, and
        // column 3 has the percent with two decimals and a comma.
        QCOMPARE(frm->grdAcima->rowCount(), 2);
        QCOMPARE(frm->grdAcima->item(0, 0)->text(), QStringLiteral("02/05/2024"));
        QCOMPARE(frm->grdAcima->item(0, 1)->text(), QStringLiteral("-70"));
        QCOMPARE(frm->grdAcima->item(1, 3)->text(), QStringLiteral("0,80"));
        QVERIFY(frm->lblResumo->text().startsWith(QStringLiteral("2 dia(s) acima do limite de 0,6 %")));

        // Another station, without rows.
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findText("Posto da Serra", Qt::MatchContains));
        frm->lkCombustivel->setCurrentIndex(frm->lkCombustivel->findData(1));
        frm->btMostrar->click();
        // With no movements the table is emptied and the summary says so, rather than keeping the
        // previous station's rows.
        QCOMPARE(frm->grdAcima->rowCount(), 0);
        QCOMPARE(frm->lblResumo->text(), QStringLiteral("Nenhum lançamento no período."));
    }

    void gravaOGraficoEmPng()
    {
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findData(posto));
        frm->lkCombustivel->setCurrentIndex(frm->lkCombustivel->findData(1));
        frm->btMostrar->click();
        const QString arquivo = amb->pasta() + "/grafico.png";
        // The answers are used one per click: an empty path cancels, the second is the real file.
        pickers.answers = {QString(), arquivo};
        frm->btPng->click(); // cancelled
        QVERIFY(!QFile::exists(arquivo));
        frm->btPng->click();
        const QImage imagem(arquivo);
        QVERIFY(!imagem.isNull());
        // The image is saved at the size of the chart view on screen.
        QCOMPARE(imagem.size(), frm->chvGrafico->size());

        // A path inside a folder that doesn't exist cannot be written, so exactly one message
        // appears.
        pickers.answers = {amb->pasta() + "/nao-existe/grafico.png"};
        frm->btPng->click();
        QCOMPARE(amb->textos().size(), 1);
        QVERIFY(amb->textos().first().startsWith(QStringLiteral("Não foi possível gravar")));
    }

    void gravaGraficoETabelaEmPdf()
    {
        frm->cblkPosto->setCurrentIndex(frm->cblkPosto->findData(posto));
        frm->lkCombustivel->setCurrentIndex(frm->lkCombustivel->findData(1));
        frm->btMostrar->click();
        const QString arquivo = amb->pasta() + "/variacoes.pdf";
        pickers.answers = {arquivo};
        frm->btPdf->click();
        QVERIFY(amb->textos().isEmpty());
        QFile pdf(arquivo);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A written PDF begins with the bytes "%PDF-".
        QVERIFY(pdf.read(5) == "%PDF-");

        pickers.answers = {amb->pasta() + "/nao-existe/variacoes.pdf"};
        frm->btPdf->click();
        QCOMPARE(amb->textos().size(), 1);
        QVERIFY(amb->textos().first().startsWith(QStringLiteral("Não foi possível")));
    }

    // A long table goes on to further pages, every day once, in order.
    void tabelaLongaContinuaNaPaginaSeguinte()
    {
        // The PDF document is built straight from rows, without the window, and given an empty
        // chart image.
        DadosPaginaVariacoes dados;
        dados.titulo = "Variações de Estoque";
        for (int i = 0; i < 60; ++i)
            dados.linhas.push_back({QString("dia %1").arg(i), "-70", "10000", "-0,70", "TQ 1: -0,70 %"});
        DocumentoVariacoes doc(dados, QImage());
        // Sixty rows do not fit one page, so they run onto a second. Every page repeats the title
        // and the column header.
        QCOMPARE(doc.totalPaginas(), 2);
        QStringList dias;
        for (int p = 0; p < doc.totalPaginas(); ++p) {
            const Pagina pagina = doc.pagina(p);
            QVERIFY(pagina.procura("Variações de Estoque"));
            QVERIFY(pagina.procura("Perdas e Sobras (L)"));
            for (const TextoPagina* t : pagina.textos())
                if (t->texto.startsWith("dia ")) dias << t->texto;
        }
        QStringList esperados;
        for (int i = 0; i < 60; ++i)
            esperados << QString("dia %1").arg(i);
        QCOMPARE(dias, esperados);

        // With two rows everything fits on one page.
        dados.linhas.resize(2);
        DocumentoVariacoes curto(dados, QImage());
        QCOMPARE(curto.totalPaginas(), 1);
    }
};

QTEST_MAIN(VariacoesTest)
#include "variacoes_test.moc"
