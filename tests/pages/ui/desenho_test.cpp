// Pages drawn: memo wrapping, and a page written to PDF read back with
// poppler (words and their places, lines, paper, fonts) and as pixels.

#include "pages/Desenho.h"
#include "pages/Documento.h"
#include "support/PalavrasPdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace rzt;
using test::PalavrasPdf;

namespace {

// Pages kept in memory.
class DocumentoDeTeste : public DocumentoPaginas
{
public:
    // pedidas counts the calls to pagina, so a test can tell whether pages were built after
    // writing stopped.
    std::vector<Pagina> paginas;
    int pedidas = 0;

    QString titulo() const override { return QStringLiteral("Teste"); }
    int totalPaginas() override { return int(paginas.size()); }
    QSizeF papel(int indice) override { return paginas.at(std::size_t(indice)).papel(); }
    Pagina pagina(int indice) override
    {
        ++pedidas;
        return paginas.at(std::size_t(indice));
    }
};

const Fonte f10 = Arial(10);

// The page rendered by poppler at 300 dots per inch, in grey (a rule of
// 0.75 pt is three pixels wide).
QImage emPixels(const QString& pdf, int pagina, const QString& pasta)
{
    // With -singlefile, pdftoppm writes base plus ".png" with no page suffix. If it fails, the
    // QImage loaded here is null.
    const QString base = pasta + QStringLiteral("/px");
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                       QStringLiteral("-png"), QStringLiteral("-f"), QString::number(pagina),
                       QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"), pdf,
                       base});
    return QImage(base + QStringLiteral(".png"));
}

bool escuro(const QImage& img, QPointF mm)
{
    // Millimetres become pixels at 300 per 25,4 mm: 130 mm is 1 535,4, rounded to pixel 1 535.
    const QPoint px = (mm * 300 / 25.4).toPoint();
    return qGray(img.pixel(px)) < 128;
}

} // namespace

class DesenhoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quebraMemo_data()
    {
        QTest::addColumn<QString>("texto");
        // The memo width is the width of this text plus 0,01, so the expected lines can be read
        // straight from the data.
        QTest::addColumn<QString>("cabe"); // the memo is as wide as this text
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("tudo cabe") << "aaa bbb"
                                   << "aaa bbb" << QStringList{"aaa bbb"};
        QTest::newRow("quebra no branco, que some") << "aaa bbb ccc"
                                                    << "aaa bbb" << QStringList{"aaa bbb", "ccc"};
        // A line breaks at a blank, and that blank is dropped. Blanks inside a line and a leading
        // indent are kept. "\r\n" counts as one break, so "\r\n\n" leaves one empty line. A word
        // wider than the memo is cut at the memo width. Trailing blanks are dropped, and an empty
        // text gives no lines.
        QTest::newRow("brancos de dentro ficam") << "a   b c"
                                                 << "a   b" << QStringList{"a   b", "c"};
        QTest::newRow("recuo do parágrafo fica") << "  Vr. Vendas Vista"
                                                 << "  Vr. Vendas" << QStringList{"  Vr. Vendas", "Vista"};
        QTest::newRow("parágrafos") << "aaa\r\n\nbbb"
                                    << "aaa bbb" << QStringList{"aaa", "", "bbb"};
        QTest::newRow("palavra maior que o memo é cortada") << "mmmmmmmmmm xy"
                                                            << "mmmm" << QStringList{"mmmm", "mmmm", "mm xy"};
        QTest::newRow("brancos no fim") << "aaa   "
                                        << "aaa" << QStringList{"aaa"};
        QTest::newRow("vazio") << ""
                               << "aaa" << QStringList{};
    }

    void quebraMemo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, cabe);
        QFETCH(QStringList, linhas);
        // The extra 0,01 mm keeps a text exactly as wide as the memo on one line despite rounding.
        QCOMPARE(QuebraMemo(texto, f10, LarguraTexto(cabe, f10) + 0.01), linhas);
    }

    void alturaDoMemo()
    {
        const double texto = AlturaTexto(f10);
        const double linha = AlturaLinha(f10);
        // Liberation Sans 10 pt: an em of 3.53 mm.
        QVERIFY(texto > 3.5 && texto < 4.2);
        QVERIFY(linha >= texto && linha < 4.3);
        // The first line needs the text height and each further line a line height. A height below
        // the text height holds 0 lines, and texto + 3 × linha holds 4, but 3 if 0,1 short.
        QCOMPARE(LinhasQueCabem(f10, texto - 0.1), 0);
        QCOMPARE(LinhasQueCabem(f10, texto), 1);
        QCOMPARE(LinhasQueCabem(f10, texto + 3 * linha), 4);
        QCOMPARE(LinhasQueCabem(f10, texto + 3 * linha - 0.1), 3);
        // Three lines measure one text height plus two line heights, and an empty memo measures 0.
        QCOMPARE(AlturaMemo(QStringLiteral("a\nb\nc"), f10, 50), texto + 2 * linha);
        QCOMPARE(AlturaMemo(QString(), f10, 50), 0.0);
        // Arial is printed in its metric twin.
        QCOMPARE(FamiliaImpressa(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
        // Arial is measured as Liberation Sans, so both widths are equal, and bold is wider.
        QCOMPARE(LarguraTexto(QStringLiteral("Arial"), f10),
                 LarguraTexto(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), 10}));
        QVERIFY(LarguraTexto(QStringLiteral("Negrito"), Arial(10, true)) >
                LarguraTexto(QStringLiteral("Negrito"), f10));
    }

    void paginaEmPdf()
    {
        DocumentoDeTeste doc;
        Pagina p;
        // The origin shifts everything on this page by 15 mm across and 10 mm down, so the box at
        // (10, 20) prints at (25, 30).
        p.setOrigem({15, 10});
        p.texto(QRectF(10, 20, 50, 4), QStringLiteral("Texto à esquerda"), f10);
        p.texto(QRectF(0, 40, 190, 7), QStringLiteral("Centrado"), Arial(16, true), Alinhamento::Centro);
        p.texto(QRectF(100, 60, 80, 4), QStringLiteral("$ 1.234,56"), f10, Alinhamento::Direita);
        // Wider than its box: runs past it on the free side.
        p.texto(QRectF(100, 70, 5, 4), QStringLiteral("transborda"), f10, Alinhamento::Direita);
        QStringList palavras;
        for (int i = 1; i <= 40; ++i)
            palavras << QStringLiteral("p%1").arg(i);
        // The 40 words need more than the 12,5 mm height of this 30 mm wide memo.
        const QRectF memo(20, 80, 30, 12.5);
        p.memo(memo, palavras.join(QLatin1Char(' ')), f10);
        p.linhaHorizontal(120, 0, 190);
        p.retangulo(QRectF(0, 130, 50, 20));
        doc.paginas.push_back(p);
        // This landscape page sets no origin, so its coordinates print as given.
        Pagina paisagem(kA4Paisagem);
        paisagem.texto(QRectF(250, 150, 30, 4), QStringLiteral("Deitada"), f10);
        doc.paginas.push_back(paisagem);

        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("pagina.pdf"));
        QVERIFY(GravaPdf(doc, arquivo));
        const PalavrasPdf pdf(arquivo);
        QVERIFY2(pdf.erro().isEmpty(), qPrintable(pdf.erro()));
        QCOMPARE(pdf.paginas(), 2);

        // Word boxes read back from the PDF are compared in millimetres, within 0,3.
        const double tolerancia = 0.3;
        const QRectF esquerda = pdf.procura(1, QStringLiteral("Texto à esquerda"));
        QVERIFY(qAbs(esquerda.left() - 25) < tolerancia);
        QVERIFY(qAbs(esquerda.top() - 30) < tolerancia);
        const QRectF centro = pdf.procura(1, QStringLiteral("Centrado"));
        // The box spans 0 to 190 mm from the origin, so its centre is 15 + 95 = 110 mm.
        QVERIFY(qAbs(centro.center().x() - (15 + 95)) < tolerancia);
        QVERIFY(centro.height() > 5); // 16 pt
        const QRectF direita = pdf.procura(1, QStringLiteral("$ 1.234,56"));
        QVERIFY(qAbs(direita.right() - 195) < tolerancia);
        const QRectF transborda = pdf.procura(1, QStringLiteral("transborda"));
        QVERIFY(qAbs(transborda.right() - 120) < tolerancia);
        QVERIFY(transborda.left() < 115);

        // The memo: three lines fit its height, each inside its width.
        const QStringList linhas = QuebraMemo(palavras.join(QLatin1Char(' ')), f10, memo.width());
        QVERIFY(linhas.size() > 3);
        QCOMPARE(LinhasQueCabem(f10, memo.height()), 3);
        const QString ultimaImpressa = linhas[2].split(QLatin1Char(' ')).last();
        const QString primeiraCortada = linhas[3].split(QLatin1Char(' ')).first();
        QVERIFY(!pdf.procura(1, ultimaImpressa).isNull());
        QVERIFY(pdf.procura(1, primeiraCortada).isNull());
        for (const test::PalavraPdf& w : pdf.daPagina(1)) {
            if (!w.texto.startsWith(QLatin1Char('p'))) continue;
            QVERIFY2(w.caixa.left() >= 35 - tolerancia && w.caixa.right() <= 35 + memo.width() + tolerancia,
                     qPrintable(w.texto));
            QVERIFY(w.caixa.bottom() <= 90 + memo.height() + tolerancia);
        }

        // The landscape page keeps its text where the layout put it.
        const QRectF deitada = pdf.procura(2, QStringLiteral("Deitada"));
        QVERIFY(qAbs(deitada.left() - 250) < tolerancia && qAbs(deitada.top() - 150) < tolerancia);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("2"), arquivo});
        QVERIFY(info.waitForFinished());
        const QString tamanhos = QString::fromUtf8(info.readAllStandardOutput()).simplified();
        // A4 in points is 595 × 842, and the landscape page swaps the two.
        QVERIFY2(tamanhos.contains(QStringLiteral("Page 1 size: 595 x 842")), qPrintable(tamanhos));
        QVERIFY2(tamanhos.contains(QStringLiteral("Page 2 size: 842 x 595")), qPrintable(tamanhos));

        // Fonts embedded, Liberation Sans for Arial.
        const QString fontes = test::FontesPdf(arquivo);
        for (const QString& nome :
             {QStringLiteral("LiberationSans "), QStringLiteral("LiberationSans-Bold ")}) {
            const qsizetype i = fontes.indexOf(nome);
            QVERIFY2(i >= 0, qPrintable(fontes));
            QVERIFY2(
                fontes.mid(i, fontes.indexOf(QLatin1Char('\n'), i) - i).contains(QStringLiteral(" yes ")),
                qPrintable(fontes));
        }

        // The rule and the frame, as pixels.
        const QImage img = emPixels(arquivo, 1, pasta.path());
        QVERIFY(!img.isNull());
        // The rule is at 10 + 120 = 130 mm, and 2 mm below it is light. The frame spans 15 to 65
        // mm across and 140 to 160 mm down, so its left and bottom edges are dark and its middle
        // is light.
        QVERIFY(escuro(img, {15 + 100, 10 + 120}));
        QVERIFY(!escuro(img, {15 + 100, 10 + 122}));
        QVERIFY(escuro(img, {15, 10 + 140}));       // left edge of the frame
        QVERIFY(escuro(img, {15 + 25, 10 + 150}));  // bottom edge
        QVERIFY(!escuro(img, {15 + 25, 10 + 140})); // inside
    }

    void arquivoSoSubstituidoQuandoCompleto()
    {
        DocumentoDeTeste doc;
        for (int i = 0; i < 3; ++i) {
            Pagina p;
            p.texto(QRectF(20, 20, 50, 4), QStringLiteral("Página %1").arg(i + 1), f10);
            doc.paginas.push_back(p);
        }
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("RZT.pdf"));
        QFile antigo(arquivo);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
        antigo.close();

        // Stopped at the second page: the old file stays, no page more is made.
        QList<int> feitas;
        // The callback gets the page number and total for each page, and returning false stops the
        // writing. At page 2 it returns false, so page 3 is never requested and the old file's
        // contents stay.
        QVERIFY(!GravaPdf(doc, arquivo, [&feitas](int n, int total) {
            feitas << n << total;
            return n < 2;
        }));
        QCOMPARE(feitas, (QList<int>{1, 3, 2, 3}));
        QCOMPARE(doc.pedidas, 2);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("antigo"));
        f.close();

        // A full write replaces the file and leaves no other file in the folder.
        QVERIFY(GravaPdf(doc, arquivo));
        QCOMPARE(test::PaginasPdf(arquivo), 3);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("RZT.pdf")});

        bool falhou = false;
        // A folder that cannot be created throws ErroImpressao with a message saying so.
        try {
            GravaPdf(doc, pasta.filePath(QStringLiteral("nao/existe/RZT.pdf")));
        } catch (const ErroImpressao& e) {
            falhou =
                QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível criar o arquivo"));
        }
        QVERIFY(falhou);
        doc.paginas.clear();
        // A document with no pages also throws, and the previous three-page file is left as it
        // was.
        QVERIFY_THROWS_EXCEPTION(ErroImpressao, GravaPdf(doc, arquivo));
        QCOMPARE(test::PaginasPdf(arquivo), 3);
    }
};

QTEST_MAIN(DesenhoTest)
#include "desenho_test.moc"
