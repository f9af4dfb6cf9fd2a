// The dot-matrix book: whole pages against the expected text, and the cases
// where the data change what a page shows.

#include "printing/CenarioLivro.h"

#include "core/Messages.h"
#include "data/DataModule.h"
#include "printing/EscP.h"
#include "printing/LayoutMatricial.h"
#include "printing/LivroMatricial.h"
#include "printing/SaidaMatricial.h"
#include "sql/Dataset.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace rzt;

namespace {

QString esperado(const QString& nome)
{
    // Expected texts are read from the tests' printing directory. A missing file gives a text
    // naming it, so the comparison fails instead of matching an empty string.
    QFile f(QStringLiteral(RZT_TESTS_DIR "/printing/") + nome);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(sem o arquivo %1)").arg(nome);
    return QString::fromUtf8(f.readAll());
}

// Renders the whole book as text into an in-memory buffer, decoded as UTF-8.
QString texto(LivroMatricial& livro)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EscreveTexto(livro, b);
    return QString::fromUtf8(b.data());
}

// The placed texts of one row, each as "column:style:text".
QStringList itensDaLinha(const PaginaMatricial& p, int linha)
{
    // Items keep the order of p.textos(), which the tests rely on when they pick entries with
    // value(0) or value(1).
    QStringList r;
    for (const TextoPosicionado& t : p.textos())
        if (t.linha == linha)
            r << QStringLiteral("%1:%2:%3").arg(t.coluna).arg(NomeEstilo(t.estilo), t.texto);
    return r;
}

// The row as it would print, with the placed texts merged into one line.
QString linhaDoTexto(const PaginaMatricial& p, int linha)
{
    return TextoDaLinha(ComponeLinha(p, linha));
}

class LivroMatricialTest : public ::testing::Test, public test::BancoDoLivro
{
protected:
    // SelecaoDoPosto takes its dates as dd/MM/yyyy strings.
    SelecaoLivro selecao(qint64 posto, const QDate& de, const QDate& ate)
    {
        return test::SelecaoDoPosto(posto, de.toString(QStringLiteral("dd/MM/yyyy")),
                                    ate.toString(QStringLiteral("dd/MM/yyyy")));
    }

    std::optional<LivroPreparado> prepara(const SelecaoLivro& s) { return PreparaLivro(*dm, tb, s); }
};

TEST_F(LivroMatricialTest, TheWholeBookPageByPage)
{
    test::CenarioLivro cenario(banco);
    SelecaoLivro s = selecao(cenario.posto, cenario.inicio, cenario.fim);
    s.ordem = QStringLiteral("12");
    auto livro = prepara(s);
    ASSERT_TRUE(livro) << mensagens.texts().join(QLatin1Char('\n')).toStdString();
    LivroMatricial m(*livro, *dm);
    ASSERT_EQ(m.totalPaginas(), 7);

    // Pages are separated by form feeds. Both sides are split by page and then by line, so a
    // failure names the exact page and line.
    const QStringList obtidas = texto(m).split(QLatin1Char('\f'));
    const QStringList esperadas = esperado(QStringLiteral("livro_go.txt")).split(QLatin1Char('\f'));
    // The counts must match first, so the indexed comparison below never runs past either list.
    ASSERT_EQ(obtidas.size(), esperadas.size());
    for (int p = 0; p < obtidas.size(); ++p) {
        const QStringList a = obtidas[p].split(QLatin1Char('\n'));
        const QStringList e = esperadas[p].split(QLatin1Char('\n'));
        ASSERT_EQ(a.size(), e.size()) << "página " << p + 1;
        for (int l = 0; l < a.size(); ++l)
            EXPECT_EQ(a[l].toStdString(), e[l].toStdString()) << "página " << p + 1 << ", linha " << l + 1;
    }
}

TEST_F(LivroMatricialTest, OneFuelPrintsItsNameAndCapacityAndItsDistributorAlone)
{
    test::CenarioLivro cenario(banco);
    SelecaoLivro s = selecao(cenario.posto, cenario.inicio, cenario.fim);
    // Fuel code 3 with only the opening ticked gives a one-page book.
    s.combustivel = 3;
    s.textoCombustivel = QStringLiteral("Oleo Diesel B - Comum");
    s.lancamentos = false;
    s.fechamento = false;
    auto livro = prepara(s);
    ASSERT_TRUE(livro);
    LivroMatricial m(*livro, *dm);
    ASSERT_EQ(m.totalPaginas(), 1);
    const PaginaMatricial termo = m.pagina(0);
    // Only the chosen fuel's distributor is listed: the caption starts at column 4 and the name at
    // column 40.
    EXPECT_EQ(itensDaLinha(termo, 36),
              (QStringList{QStringLiteral("4:normal:Distribuidora com a qual opera  "),
                           QStringLiteral("40:normal:Ipiranga Produtos de Petroleo S.A.")}));
    // "Capacidade" two rows below the distributors; name before 45, capacity before 68.
    EXPECT_EQ(itensDaLinha(termo, 39), (QStringList{QStringLiteral("24:normal:Oleo Diesel B - Comum"),
                                                    QStringLiteral("63:normal:20000")}));
    // The registration row follows two rows after the capacity row.
    EXPECT_EQ(itensDaLinha(termo, 41).value(0),
              QStringLiteral("4:normal:Registrado na Junta Comercial sob No.  52200012345"));
}

TEST_F(LivroMatricialTest, OnlyTheTickedPartsArePrintedAndNoEmptyPageFollows)
{
    test::CenarioLivro cenario(banco);
    SelecaoLivro s = selecao(cenario.posto, cenario.inicio, cenario.fim);
    s.fechamento = false;
    auto livro = prepara(s);
    ASSERT_TRUE(livro);
    LivroMatricial comAbertura(*livro, *dm);
    EXPECT_EQ(comAbertura.totalPaginas(), 6);
    const QString t = texto(comAbertura);
    // Five form feeds for six pages: they go between pages, not after the last one.
    EXPECT_EQ(t.count(QLatin1Char('\f')), 5);
    EXPECT_TRUE(t.endsWith(QLatin1String("|\n\n\n\n\n\n"))) << "the last daily page ends the text";

    s.abertura = s.lancamentos = false;
    auto vazio = prepara(s);
    ASSERT_TRUE(vazio);
    LivroMatricial nada(*vazio, *dm);
    EXPECT_EQ(nada.totalPaginas(), 0);
    QByteArray bytes;
    // With no pages, the ESC/P output is only the start-of-job bytes.
    EscreveEscP(nada, [&bytes](const QByteArray& b) { bytes += b; });
    EXPECT_EQ(bytes, escp::inicioTrabalho()) << "an empty job: started and ended";
}

// Term pages built straight from their data.
struct CasoTermo
{
    const char* nome;
    ListaDistribuidoras distribuidoras;
    QList<std::pair<QString, QString>> capacidades;
    // The row number and the row's full text, split at the first '|'.
    QStringList esperado; // "row|text of the row" for the rows that matter
};

class TermoMatricialTest : public ::testing::TestWithParam<CasoTermo>
{
};

TEST_P(TermoMatricialTest, FlowsDistributorsAndCapacities)
{
    const CasoTermo& c = GetParam();
    // Only the fields these cases touch are filled. The term is built directly, without a
    // database.
    DadosTermos d;
    d.posto.Cidade = QStringLiteral("Anápolis");
    d.distribuidoras = c.distribuidoras;
    d.capacidades = c.capacidades;
    d.numeracao.linhas = 3;
    d.dataInicial = QDate(2024, 1, 5);
    const PaginaMatricial p = TermoMatricial(d, Termo::Abertura, 1);
    for (const QString& linha : c.esperado) {
        // The text part is everything after the first '|', so an expected text may itself contain
        // '|'.
        const int l = linha.section(QLatin1Char('|'), 0, 0).toInt();
        EXPECT_EQ(linhaDoTexto(p, l).toStdString(), linha.section(QLatin1Char('|'), 1).toStdString())
            << "linha " << l;
    }
}

// The caption starts at column 4, which is three leading blanks in the composed row. It is 33
// characters long, and six more blanks put the first entry at column 40.
const QString kCaption = QStringLiteral("   Distribuidora com a qual opera");

// Each case names itself through its nome field. With no capacities, the capacity block starts two
// rows after the last distributor row, and the registration line comes two rows after the last
// capacity row.
INSTANTIATE_TEST_SUITE_P(
    Casos, TermoMatricialTest,
    ::testing::Values(
        CasoTermo{"semDistribuidoras", {}, {}, {QStringLiteral("36|") + kCaption, QStringLiteral("37|")}},
        CasoTermo{
            "umaSo",
            {{QStringLiteral("Gasolina C - Comum, Etanol"), QStringLiteral("Shell")}},
            {},
            {QStringLiteral("36|") + kCaption + QString(6, QLatin1Char(' ')) + QStringLiteral("Shell")}},
        // Each entry starts where the last ended plus two; one that does not
        // fit goes to the next row at column 20.
        CasoTermo{"duasQueCabem",
                  {{QStringLiteral("Gasolina"), QStringLiteral("Shell")},
                   {QStringLiteral("Diesel"), QStringLiteral("BR")}},
                  {},
                  {QStringLiteral("36|") + kCaption + QString(6, QLatin1Char(' ')) +
                   QStringLiteral("Gasolina : Shell  Diesel : BR")}},
        CasoTermo{"segundaNaLinhaDeBaixo",
                  {{QStringLiteral("Gasolina C - Comum, Gasolina C - Aditivada"), QStringLiteral("Shell")},
                   {QStringLiteral("Diesel"), QStringLiteral("BR")}},
                  {},
                  {QStringLiteral("37|") + QString(19, QLatin1Char(' ')) +
                       QStringLiteral("Gasolina C - Comum, Gasolina C - Aditivada : Shell"),
                   QStringLiteral("38|") + QString(19, QLatin1Char(' ')) + QStringLiteral("Diesel : BR")}},
        // 80 characters or more: split after the last blank of the first 60,
        // the rest below; the next entry starts a new row.
        CasoTermo{
            "longaDividida",
            {{QStringLiteral("Gasolina C - Comum, Gasolina C - Aditivada, Gasolina Premium, Oleo Diesel"),
              QStringLiteral("Distribuidora")},
             {QStringLiteral("GNV"), QStringLiteral("Gas")}},
            {},
            {QStringLiteral("36|") + kCaption,
             QStringLiteral("37|") + QString(19, QLatin1Char(' ')) +
                 QStringLiteral("Gasolina C - Comum, Gasolina C - Aditivada, Gasolina"),
             QStringLiteral("38|") + QString(19, QLatin1Char(' ')) +
                 QStringLiteral("Premium, Oleo Diesel : Distribuidora"),
             QStringLiteral("39|") + QString(19, QLatin1Char(' ')) + QStringLiteral("GNV : Gas"),
             QStringLiteral("41|   Capacidade Nominal de armazenamento :")}},
        // Condensed description (half a column per character) and the
        // capacity right after it; what does not fit goes to the next row.
        CasoTermo{"capacidadesTransbordam",
                  {},
                  {{QStringLiteral("Gasolina C - Comum"), QStringLiteral("30000")},
                   {QStringLiteral("Etanol"), QString()},
                   {QStringLiteral("Oleo Diesel B S-1800 Comum"), QStringLiteral("20000")},
                   {QStringLiteral("Gas Natural Veicular"), QStringLiteral("1500")},
                   {QStringLiteral("Oleo Diesel S-10 - Aditivado"), QStringLiteral("10000")}},
                  {QStringLiteral("38|   Capacidade Nominal de armazenamento :"),
                   QStringLiteral("39|   Gasolina C - Comum 30000  Oleo Diesel B S-1800 Comum 20000  "
                                  "Gas Natural Veicular 1500"),
                   QStringLiteral("40|   Oleo Diesel S-10 - Aditivado 10000"),
                   QStringLiteral("42|   Registrado na Junta Comercial sob No.")}}),
    [](const ::testing::TestParamInfo<CasoTermo>& i) { return std::string(i.param.nome); });

// The second description starts only after the first capacity plus a gap, so both column positions
// can be checked.
TEST(TermoMatricial, CapacityColumnsAreWhereThePartPutsThem)
{
    DadosTermos d;
    d.capacidades = {{QStringLiteral("Gasolina C - Comum"), QStringLiteral("30000")},
                     {QStringLiteral("Etanol Hidratado"), QStringLiteral("5")}};
    const PaginaMatricial p = TermoMatricial(d, Termo::Abertura, 1);
    // h = 9: description from column 4, capacity in columns 14 to 18; next at 4 + 9 + 5 + 3 = 21.
    EXPECT_EQ(
        itensDaLinha(p, 39),
        (QStringList{QStringLiteral("4:condensado:Gasolina C - Comum"), QStringLiteral("14:normal:30000"),
                     QStringLiteral("21:condensado:Etanol Hidratado"), QStringLiteral("30:normal:5")}));
}

// Daily pages built straight from a row.
RegistroLivro registro()
{
    RegistroLivro r;
    r.movimento.combustivel = 1;
    r.movimento.data = QDate(2024, 3, 1);
    r.movimento.precoA = Currency::fromDouble(5.5);
    r.descrCombustivel = QStringLiteral("Gasolina C - Comum");
    for (int k = 0; k < 6; ++k) {
        r.movimento.tq[std::size_t(k)] = k + 1;
        r.movimento.tanqueA[std::size_t(k)] = 100.0 * (k + 1);
        r.movimento.tanqueF[std::size_t(k)] = 1000.0 * (k + 1);
    }
    r.totalFechamento = 21000;
    return r;
}

TEST(LancamentoMatricial, NaturalGasPrintsCubicMetres)
{
    RegistroLivro r = registro();
    // Fuel code 7 prints m3 in the received and sold headings, and code 1 prints litros.
    for (auto [combustivel, unidade] : {std::pair{7, "m3"}, std::pair{1, "litros"}}) {
        r.movimento.combustivel = combustivel;
        const PaginaMatricial p = LancamentoMatricial(r, {}, 2);
        EXPECT_EQ(itensDaLinha(p, 13).value(1),
                  QStringLiteral("5:negrito:Volume Recebido no dia (em %1)").arg(unidade));
        EXPECT_EQ(itensDaLinha(p, 21).value(1),
                  QStringLiteral("5:negrito:Volume Vendido no dia (em %1)").arg(unidade));
    }
}

TEST(LancamentoMatricial, ADescriptionOf45CharactersIsCondensed)
{
    RegistroLivro r = registro();
    // At 44 characters the description prints normal; at 45 it switches to condensed, both
    // starting at column 14.
    for (auto [tamanho, estilo] : {std::pair{44, "normal"}, std::pair{45, "condensado"}}) {
        r.descrCombustivel = QString(tamanho, QLatin1Char('X'));
        const PaginaMatricial p = LancamentoMatricial(r, {}, 2);
        EXPECT_EQ(itensDaLinha(p, 5).value(1), QStringLiteral("14:%1:%2").arg(estilo, r.descrCombustivel));
    }
    // On paper 45 condensed characters take 22 columns and a half: the frame
    // goes on at column 37 after a half-column blank.
    EXPECT_EQ(linhaDoTexto(LancamentoMatricial(r, {}, 2), 5),
              QStringLiteral("|1| Produto: ") + r.descrCombustivel + QStringLiteral(" ") +
                  QString(22, QLatin1Char(' ')) + QStringLiteral("|2| Data: 01/03/2024 |"));
}

TEST(LancamentoMatricial, ObservationsPrintInThreePiecesOf35)
{
    RegistroLivro r = registro();
    r.observacoes = QString(35, QLatin1Char('a')) + QString(35, QLatin1Char('b')) +
                    QString(35, QLatin1Char('c')) + QString(15, QLatin1Char('d'));
    ConfigImpressao config;
    config.impPrecoComb = true;
    config.impVendasPrecoComb = true;
    r.movimento.precoB = Currency::fromDouble(6);
    r.vendasVista = 100;
    r.vendasPrazo = 10;
    // Both price switches are on and a credit price is set, so the price lines compete with the
    // observations for block 11.
    const PaginaMatricial p = LancamentoMatricial(r, config, 2);
    EXPECT_EQ(itensDaLinha(p, 52).value(1), QStringLiteral("3:normal:") + QString(35, QLatin1Char('a')));
    EXPECT_EQ(itensDaLinha(p, 53).value(1), QStringLiteral("3:normal:") + QString(35, QLatin1Char('b')));
    EXPECT_EQ(itensDaLinha(p, 54).value(1), QStringLiteral("3:normal:") + QString(35, QLatin1Char('c')));
    // The price lines keep rows 49 to 51 and lose the fourth to the observations.
    EXPECT_EQ(itensDaLinha(p, 49).value(1), QStringLiteral("3:normal:Vr. Combustivel Vista R$ 5,5000"));
    EXPECT_EQ(itensDaLinha(p, 50).value(1), QStringLiteral("3:normal:Vr. Combustivel Prazo R$ 6,0000"));
    EXPECT_EQ(itensDaLinha(p, 51).value(1), QStringLiteral("3:normal:Vr. Vendas Vista 100L * R$ 5,5000 ="));
    // No piece of the fourth run of 'd's appears anywhere, so the observations stop after three
    // pieces.
    for (const TextoPosicionado& t : p.textos())
        EXPECT_FALSE(t.texto.contains(QLatin1String("ddd"))) << t.texto.toStdString();
}

TEST(LancamentoMatricial, WithoutSwitchesOrObservationsBlock11IsOnlyTheFrame)
{
    const PaginaMatricial p = LancamentoMatricial(registro(), {}, 2);
    // Each of rows 49 to 54 holds a single item, the frame, with no price or observation text.
    for (int l = 49; l <= 54; ++l)
        EXPECT_EQ(itensDaLinha(p, l).size(), 1) << "linha " << l;
}

TEST(LancamentoMatricial, StocksEndBeforeTheBarsOfTheFrame)
{
    const PaginaMatricial p = LancamentoMatricial(registro(), {}, 2);
    const QString l11 = linhaDoTexto(p, 11);
    const QString l58 = linhaDoTexto(p, 58); // "Fechamento" condensed: five characters more in the text
    for (int i = 1; i <= 6; ++i) {           // column c is l11[c - 1]
        // Opening stocks 100 to 600 end at columns 10, 20, … 60, just before the bars at 11, 21, …
        // 61.
        EXPECT_EQ(l11.mid(10 * i, 1), QStringLiteral("|")) << i;
        EXPECT_EQ(l11.mid(10 * i - 1, 1), QStringLiteral("0")) << i;
    }
    // Closing stock ends in 17, 27, 37, 47, 57 and 66, one blank before the
    // bars at 19 ... 59 and 68; the total before 79.
    QStringList fins;
    // Only normal-style texts after column 1 are kept, which leaves out the condensed label and
    // the row's leading part.
    for (const TextoPosicionado& t : p.textos())
        if (t.linha == 58 && t.estilo == EstiloTexto::Normal && t.coluna > 1)
            fins << QString::number(t.coluna + t.texto.size() - 1);
    EXPECT_EQ(fins.join(QLatin1Char(' ')), QStringLiteral("17 27 37 47 57 66 78"));
    EXPECT_TRUE(l58.startsWith(QLatin1String("|9|Fechamento|    1000 |    2000 |")));
}

TEST(LancamentoMatricial, LossesAndGainsCarryNoFloatingPointResidue)
{
    RegistroLivro r = registro();
    // Only tank 1 has an opening value, so the gain or loss depends on it and on its receipt
    // alone.
    for (auto& a : r.movimento.tanqueA)
        a = 0;
    r.movimento.tanqueA[0] = 0.1;
    r.movimento.volRec[0] = 0.2;
    // The result is closing minus (opening + received): 0.3 − (0.1 + 0.2) must print exactly "0",
    // 0.25 gives −0,05 and 0.0001 gives −0,2999.
    for (auto [fechamento, esperado] :
         {std::pair{0.3, "0"}, std::pair{0.25, "-0,05"}, std::pair{1e-4, "-0,2999"}}) {
        r.totalFechamento = fechamento;
        // The last item of row 41, taken from its third ':' field onward, so the value text is
        // kept whole.
        EXPECT_EQ(itensDaLinha(LancamentoMatricial(r, {}, 2), 41).constLast().section(QLatin1Char(':'), 2),
                  QLatin1String(esperado));
    }
}

TEST(LancamentoMatricial, ZeroTotalsPrintZeroAndEmptyCellsStayBlank)
{
    RegistroLivro r = registro();
    // Empty A values make the tank cells blank, while the totals still print 0.
    for (auto& a : r.movimento.tanqueA)
        a.reset();
    r.movimento.abertura[0] = 500;
    r.movimento.fechamento[0] = 500;
    const PaginaMatricial p = LancamentoMatricial(r, {}, 2);
    EXPECT_EQ(linhaDoTexto(p, 11),
              QStringLiteral("|         |         |         |         |         |         |"
                             "               0  |"));
    EXPECT_EQ(linhaDoTexto(p, 20).right(18), QStringLiteral("|              0 |"));
    EXPECT_EQ(linhaDoTexto(p, 35).right(16), QStringLiteral(":            0 |"));
    // Nozzle 1 has readings but sells nothing: 5.6 stays blank.
    EXPECT_EQ(linhaDoTexto(p, 25),
              QStringLiteral("|          |          |        500 |         500 |              |"
                             "              |"));
}

// Sales of 2480 at 5,899 give 14.629,52.
TEST(LinhasPreco, CashOnlyWhenTheCreditPriceIsZeroAndWrappedAt35)
{
    RegistroLivro r = registro();
    r.movimento.precoA = Currency::fromDouble(5.899);
    r.movimento.precoB = Currency();
    r.vendasVista = 2480;
    r.vendasPrazo = 0;
    ConfigImpressao config;
    config.impPrecoComb = true;
    // With no credit price, only the cash price line is produced.
    EXPECT_EQ(LinhasPreco(r, config), QStringList{QStringLiteral("Vr. Combustível Vista R$ 5,8990")});
    config.impVendasPrecoComb = true;
    // The sales line is wrapped at 35 characters, so the "=" amount moves to its own line.
    EXPECT_EQ(LinhasPreco(r, config), (QStringList{QStringLiteral("Vr. Combustível Vista R$ 5,8990"),
                                                   QStringLiteral("Vr. Vendas Vista 2480L * R$ 5,8990"),
                                                   QStringLiteral("= R$ 14.629,52")}));
    // Breaks fall at blanks, and runs of blanks vanish at the break. A word longer than the width
    // is cut into pieces of exactly that width.
    EXPECT_EQ(QuebraLinha(QStringLiteral("um dois   tres ") + QString(40, QLatin1Char('x')), 10),
              (QStringList{QStringLiteral("um dois"), QStringLiteral("tres"), QString(10, QLatin1Char('x')),
                           QString(10, QLatin1Char('x')), QString(10, QLatin1Char('x')),
                           QString(10, QLatin1Char('x'))}));
}

TEST(ValorVendasDia, EachProductRoundsToFourDecimalsTiesToEven)
{
    struct Caso
    {
        double preco;
        double venda;
        int tipo;
        std::int64_t esperado; // ten-thousandths
    } casos[] = {
        {1.0001, 0.5, 1, 5000}, // 0.50005 -> 0.5000
        {1.0003, 0.5, 1, 5002}, // 0.50015 -> 0.5002
        {2, -3, 1, -60000},     // a negative sale counts
        {5, 10, 0, 0},          // no price type adds nothing
        {5, 10, 2, 1000000},    // credit price (here twice the cash price)
    };
    // The sale sits in nozzle 0. Its price type picks precoA (1), precoB (2) or no price (0), and
    // precoB is set to twice the cash price.
    for (const Caso& c : casos) {
        LinhaMovimento m;
        m.precoA = Currency::fromDouble(c.preco);
        m.precoB = Currency::fromDouble(c.preco * 2);
        m.fechamento[0] = c.venda;
        m.vendasPr[0] = c.tipo;
        // raw() counts ten-thousandths, so 5002 means 0,5002.
        EXPECT_EQ(ValorVendasDia(m).raw(), c.esperado) << c.preco << " x " << c.venda << " tipo " << c.tipo;
    }
}

} // namespace
