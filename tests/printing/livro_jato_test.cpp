// The book on page printers, as page descriptions: what each term and daily
// page says and where, and the values put into the terms before printing.

#include "printing/CenarioLivro.h"

#include "data/Combustiveis.h"
#include "data/DataModule.h"
#include "printing/LayoutJato.h"
#include "printing/LivroJato.h"
#include "sql/Dataset.h"

#include <gtest/gtest.h>

using namespace rzt;

namespace {

// The text whose box starts at (esquerda, topo) of the layout (inside the
// page's margins), or "(nada)".
QString textoEm(const Pagina& p, double esquerda, double topo)
{
    // Positions are compared after subtracting the page origin, so one set of layout coordinates
    // works whatever margins the page was built with. The 0.005 tolerance absorbs rounding in the
    // placed boxes, and the first text whose box starts at that point is returned.
    for (const TextoPagina* t : p.textos())
        if (qAbs(t->caixa.left() - p.origem().x() - esquerda) < 0.005 &&
            qAbs(t->caixa.top() - p.origem().y() - topo) < 0.005)
            return t->texto;
    // A readable sentinel rather than an empty string, so a missing text is told apart from an
    // expected blank and shows plainly in a failure message.
    return QStringLiteral("(nada)");
}

// The memo whose box starts there, or nullptr.
const MemoPagina* memoEm(const Pagina& p, double esquerda, double topo)
{
    // Memos are their own alternative in the item variant, so the scan runs over itens() and
    // get_if skips every other kind of item before the position test.
    for (const ItemPagina& item : p.itens())
        if (const auto* m = std::get_if<MemoPagina>(&item);
            m && qAbs(m->caixa.left() - p.origem().x() - esquerda) < 0.005 &&
            qAbs(m->caixa.top() - p.origem().y() - topo) < 0.005)
            return m;
    // Callers test the pointer with ASSERT_TRUE or EXPECT_FALSE to check whether the box is there
    // at all.
    return nullptr;
}

// Counts exact matches only, which lets a test check that a label appears once, or not at all, on
// a page.
int conta(const Pagina& p, const QString& texto)
{
    int n = 0;
    for (const TextoPagina* t : p.textos())
        n += t->texto == texto;
    return n;
}

// Passed to PreencheSlots as its description callback and also used to build the expected slots,
// so both sides name the fuels the same way.
QString descricao(int codigo)
{
    return CombustivelPorCodigo(codigo)->descricao;
}

// The scenario's station is in GO.
QString go(int codigo)
{
    // Pages of the shared scenario print this description, not the general one.
    return CombustivelPorCodigo(codigo)->descrGO;
}

// Builds terms for a fixed station, order number "12" and the period 1 to 31 March 2024, with five
// daily pages in the numbering and an empty distributor list. Only the start page, the ticked
// parts and the typed start text change between calls.
TermosJato termos(std::optional<qint64> inicio, bool abertura, bool lancamentos, bool fechamento,
                  const QString& digitado = {})
{
    TermosJato t;
    t.posto.Nome = QStringLiteral("Posto Central");
    t.posto.Cidade = QStringLiteral("Goiânia");
    t.ordem = QStringLiteral("12");
    // With a start page, the typed text, when given, is what the term shows in its place, for
    // example "040" instead of 40. With no start page the field stays empty.
    t.inicio = inicio ? (digitado.isEmpty() ? QString::number(*inicio) : digitado) : QString();
    t.dataInicial = QDate(2024, 3, 1);
    t.dataFinal = QDate(2024, 3, 31);
    t.numeracao = {5, inicio, abertura, lancamentos, fechamento};
    t.distribuidoras = MemoDistribuidoras({});
    return t;
}

TEST(LivroJato, TermsStateTheirPageAndTheWholeBook)
{
    // One row per term: the start page and its typed form, the three ticked parts, the expected
    // "FOLHA" header, and the book's first and last page as the term states them.
    struct Caso
    {
        std::optional<qint64> inicio;
        const char* digitado;
        bool abertura, lancamentos, fechamento;
        const char* folha;
        const char* primeira;
        const char* ultima;
    } casos[] = {
        // opening terms
        {{}, "", true, true, true, "FOLHA: 1", "1", "7"},
        {40, "", true, true, true, "FOLHA: 40", "40", "46"},
        {40, "040", true, true, true, "FOLHA: 040", "040", "46"},
        // closing terms
        {{}, "", true, true, true, "FOLHA: 7", "1", "7"},
        {{}, "", false, true, true, "FOLHA: 7", "1", "7"},
        {40, "", true, true, true, "FOLHA: 46", "40", "46"},
        {40, "040", true, true, true, "FOLHA: 46", "040", "46"},
        {40, "", false, true, true, "FOLHA: 45", "39", "45"},
        {40, "", false, false, true, "FOLHA: 40", "34", "40"},
        {40, "040", false, false, true, "FOLHA: 40", "34", "040"},
        {40, "", true, false, true, "FOLHA: 46", "40", "46"},
    };
    // The book always counts 7 pages (opening, five daily, closing), and the start number names
    // the first page actually printed. For example, start 40 with the opening unticked puts the
    // first daily page at 40, so the book runs 39 to 45 and the closing is FOLHA 45. With only the
    // closing ticked, the closing is 40 and the book runs 34 to 40.
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        // Only the first three rows of the table are opening terms.
        const bool ehAbertura = i < 3;
        const Pagina p = TermoJato(
            termos(c.inicio, c.abertura, c.lancamentos, c.fechamento, QString::fromUtf8(c.digitado)),
            ehAbertura ? Termo::Abertura : Termo::Encerramento);
        EXPECT_EQ(textoEm(p, 150.02, 1.32), QString::fromUtf8(c.folha)) << "caso " << i;
        EXPECT_EQ(textoEm(p, 69.06, 72.50), QString::fromUtf8(c.primeira)) << "caso " << i;
        EXPECT_EQ(textoEm(p, 90.22, 72.50), QString::fromUtf8(c.ultima)) << "caso " << i;
        // The total is spelled out and stays 7 whichever parts are ticked.
        EXPECT_EQ(textoEm(p, 49.21, 68.00), QStringLiteral("7 (  SETE )")) << "caso " << i;
        // The order number sits at a slightly different column on each term.
        EXPECT_EQ(textoEm(p, ehAbertura ? 0.79 : 0.00, 34.13), QStringLiteral("No. de Ordem: 12"));
        EXPECT_EQ(textoEm(p, 109.80, 72.50),
                  ehAbertura ? QStringLiteral("e servirá para o lançamento das operações")
                             : QStringLiteral("e serviu para o lançamento das operações"));
        // The opening is dated with the initial date and the closing with the final one, at
        // slightly different heights.
        EXPECT_EQ(textoEm(p, 84.93, ehAbertura ? 206.91 : 206.38),
                  ehAbertura ? QStringLiteral("Goiânia, 01 de março de 2024")
                             : QStringLiteral("Goiânia, 31 de março de 2024"));
        // The terms keep margins of 15 and 10.
        EXPECT_EQ(p.origem(), QPointF(15, 10));
        // Both terms are laid out on A4 portrait.
        EXPECT_EQ(p.papel(), kA4Retrato);
    }
}

TEST(LivroJato, CapacitySlotsSkipEmptyAndZeroAndStopAtTen)
{
    DadosPosto posto;
    // Returns a reference into the station's capacity array, indexed by the fuel code found for
    // the capacity column name, so the assignments below write straight into the record.
    const auto capacidade = [&posto](const char* coluna) -> QString& {
        return posto.capacidade[std::size_t(CombustivelPorCapacidade(QString::fromLatin1(coluna))->codigo)];
    };
    capacidade("Gas") = QStringLiteral("30000");
    capacidade("Die") = QStringLiteral("20000");
    capacidade("GNV") = QStringLiteral("5000");
    // A zero capacity, as against the empty ones left untouched, to show how each is treated.
    capacidade("Alc") = QStringLiteral("0");
    const int gas = CombustivelPorCapacidade(u"Gas")->codigo;
    const int die = CombustivelPorCapacidade(u"Die")->codigo;
    const int gnv = CombustivelPorCapacidade(u"GNV")->codigo;
    const int alc = CombustivelPorCapacidade(u"Alc")->codigo;

    SlotsCapacidade esperado;
    esperado[0] = {descricao(gas), QStringLiteral("30000")};
    esperado[1] = {descricao(die), QStringLiteral("20000")};
    esperado[2] = {descricao(gnv), QStringLiteral("5000")};
    // With no fuel chosen, both the zero and the empty capacities are dropped, and the filled ones
    // are packed from slot 0 with no gaps.
    EXPECT_EQ(PreencheSlots(posto, std::nullopt, descricao), esperado);

    // One fuel: its capacity even when zero; nothing when empty.
    SlotsCapacidade soAlcool;
    soAlcool[0] = {descricao(alc), QStringLiteral("0")};
    // With a fuel chosen, its capacity fills slot 0 even when it is "0".
    EXPECT_EQ(PreencheSlots(posto, alc, descricao), soAlcool);
    // This fuel's capacity was never set, so every slot stays default.
    EXPECT_EQ(PreencheSlots(posto, CombustivelPorCapacidade(u"GasAdi")->codigo, descricao),
              SlotsCapacidade());

    // Sixteen capacities: the ten first in the slot order.
    for (const QString& coluna : kOrdemCapacidadesJato)
        posto.capacidade[std::size_t(CombustivelPorCapacidade(coluna)->codigo)] = QStringLiteral("100");
    // Every column now holds "100", so each one qualifies and only the slot count limits the
    // result.
    const SlotsCapacidade cheios = PreencheSlots(posto, std::nullopt, descricao);
    // Slot s must hold the s-th entry of kOrdemCapacidadesJato, which shows the filling follows
    // that list's order and not the fuel codes.
    for (int s = 0; s < kSlotsCapacidade; ++s)
        EXPECT_EQ(cheios[std::size_t(s)].descricao,
                  descricao(CombustivelPorCapacidade(kOrdemCapacidadesJato[s])->codigo));
}

TEST(LivroJato, CapacitySlotsSitInTwoColumnsOnBothTerms)
{
    TermosJato t = termos({}, true, true, true);
    // Slots 0, 1 and 9 are filled to show the layout: even slots go in the left column and odd
    // slots in the right one, one row per pair, so slot 9 is the fifth row on the right.
    t.capacidades[0] = {QStringLiteral("Gasolina"), QStringLiteral("30000")};
    t.capacidades[1] = {QStringLiteral("Diesel"), QStringLiteral("0")};
    t.capacidades[9] = {QStringLiteral("Décimo"), QStringLiteral("10")};
    const Pagina a = TermoJato(t, Termo::Abertura);
    EXPECT_EQ(textoEm(a, 5.03, 167.48), QStringLiteral("Capacidade nominal de armazenamento :"));
    EXPECT_EQ(textoEm(a, 5.03, 174.10), QStringLiteral("Gasolina"));
    // Descriptions print in Arial 9 and capacities in Arial 10.
    EXPECT_EQ(a.procura(QStringLiteral("Gasolina"))->fonte, Arial(9));
    EXPECT_EQ(textoEm(a, 79.11, 174.10), QStringLiteral("30000"));
    EXPECT_EQ(a.procura(QStringLiteral("30000"))->fonte, Arial(10));
    EXPECT_EQ(textoEm(a, 94.19, 174.10), QStringLiteral("Diesel"));
    EXPECT_EQ(textoEm(a, 161.93, 174.10), QStringLiteral("(nada)")); // zero prints blank
    EXPECT_EQ(textoEm(a, 94.19, 192.09), QStringLiteral("Décimo"));
    EXPECT_EQ(textoEm(a, 161.66, 192.09), QStringLiteral("10"));
    // The closing term places the same block a few units higher, with the left column starting
    // slightly further left.
    const Pagina f = TermoJato(t, Termo::Encerramento);
    EXPECT_EQ(textoEm(f, 5.03, 164.57), QStringLiteral("Capacidade nominal de armazenamento :"));
    EXPECT_EQ(textoEm(f, 4.76, 170.13), QStringLiteral("Gasolina"));
    EXPECT_EQ(textoEm(f, 94.19, 188.12), QStringLiteral("Décimo"));
    EXPECT_EQ(textoEm(f, 162.19, 188.12), QStringLiteral("10"));
    // No slot filled: only the caption.
    const Pagina vazia = TermoJato(termos({}, true, true, true), Termo::Abertura);
    // The layout band 170 to 195 becomes 180 to 205 on the page, because the term's origin is 10
    // down. No text may start inside it.
    for (const TextoPagina* x : vazia.textos())
        EXPECT_FALSE(x->caixa.top() > 10 + 170 && x->caixa.top() < 10 + 195) << x->texto.toStdString();
}

TEST(LivroJato, DistributorMemoAndAccountantBlock)
{
    const QString rotulo = QStringLiteral("Distribuidora com a qual opera       : ");
    // With no entries, only the label is left, trailing blanks included.
    EXPECT_EQ(MemoDistribuidoras({}), rotulo);
    EXPECT_EQ(MemoDistribuidoras({{QStringLiteral("Gasolina"), QStringLiteral("Petrobras")}}),
              rotulo + QStringLiteral("Petrobras"));
    // Entries print as "fuels : distributor" separated by eight blanks. A single entry prints the
    // distributor name alone, as the case above shows.
    EXPECT_EQ(MemoDistribuidoras({{QStringLiteral("Gasolina, Etanol"), QStringLiteral("Petrobras")},
                                  {QStringLiteral("Diesel"), QStringLiteral("Ipiranga")}}),
              rotulo + QStringLiteral("Gasolina, Etanol : Petrobras        Diesel : Ipiranga"));

    TermosJato t = termos({}, true, true, true);
    t.distribuidoras = MemoDistribuidoras({{QStringLiteral("Gasolina"), QStringLiteral("Petrobras")}});
    t.posto.Contribuinte = QStringLiteral("José da Silva");
    t.posto.Contabilista = QStringLiteral("Maria Contadora");
    t.posto.CRC = QStringLiteral("GO-1");
    for (const Termo termo : {Termo::Abertura, Termo::Encerramento}) {
        const bool abertura = termo == Termo::Abertura;
        const Pagina p = TermoJato(t, termo);
        // The memo starts at the same point on both terms, but its box is taller on the opening.
        const MemoPagina* memo = memoEm(p, 5.03, 152.14);
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->texto, rotulo + QStringLiteral("Petrobras"));
        EXPECT_DOUBLE_EQ(memo->caixa.height(), abertura ? 12.70 : 9.79);
        EXPECT_EQ(textoEm(p, 51.33, 227.54), QStringLiteral("José da Silva"));
        // The accountant's name and CRC sit 4.5 lower on the closing term than on the opening.
        EXPECT_EQ(textoEm(p, 51.33, abertura ? 252.15 : 256.65), QStringLiteral("Maria Contadora"));
        EXPECT_EQ(textoEm(p, 61.65, abertura ? 257.44 : 261.94), QStringLiteral("GO-1"));
        EXPECT_EQ(conta(p, QStringLiteral("CRC :")), 1);
    }
    // Clearing only the accountant's name replaces the accountant block: the CRC label goes, a CPF
    // label appears, and just one signature line remains.
    t.posto.Contabilista.clear();
    for (const Termo termo : {Termo::Abertura, Termo::Encerramento}) {
        const Pagina p = TermoJato(t, termo);
        EXPECT_EQ(conta(p, QStringLiteral("CRC :")), 0);
        EXPECT_EQ(conta(p, QStringLiteral("CPF :")), 1);
        int linhas = 0;
        for (const ItemPagina& item : p.itens())
            linhas += std::holds_alternative<LinhaPagina>(item);
        EXPECT_EQ(linhas, 1) << "only the taxpayer's signature line";
    }
}

class LivroJatoTest : public ::testing::Test, public test::BancoDoLivro
{
protected:
    // Base classes are built before members, so banco already exists when the scenario fills it.
    test::CenarioLivro cenario{banco};

    // Selects the scenario station for March 2024 and lets a test adjust the selection before
    // preparing. An empty result means preparation failed, and callers then print the collected
    // messages.
    std::optional<LivroPreparado> prepara(const std::function<void(SelecaoLivro&)>& muda = {})
    {
        SelecaoLivro s =
            test::SelecaoDoPosto(cenario.posto, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
        if (muda) muda(s);
        return PreparaLivro(*dm, tb, s);
    }
};

TEST_F(LivroJatoTest, DailyPageShowsTheRowsFiguresInTheirBoxesAndFormats)
{
    auto livro = prepara();
    ASSERT_TRUE(livro) << mensagens.texts().join(QLatin1Char('\n')).toStdString();
    LivroJato jato(*livro, *dm);
    // Opening term, five daily pages and closing term.
    ASSERT_EQ(jato.totalPaginas(), 7);
    // Day 2, gasoline: the fourth page of the book.
    const Pagina p = jato.pagina(3);
    EXPECT_EQ(p.origem(), QPointF(15, 10));
    EXPECT_EQ(textoEm(p, 150.02, 1.32), QStringLiteral("FOLHA: 4"));
    EXPECT_EQ(textoEm(p, 21.17, 21.70), go(1));
    EXPECT_EQ(textoEm(p, 163.25, 21.70), QStringLiteral("02/03/2024"));
    EXPECT_EQ(textoEm(p, 0.79, 32.81), QStringLiteral("Tanque 1"));
    EXPECT_EQ(textoEm(p, 0.79, 38.37), QStringLiteral("17470"));
    EXPECT_EQ(textoEm(p, 25.93, 38.37), QStringLiteral("7151"));   // 7150,5 in format "0"
    EXPECT_EQ(textoEm(p, 51.06, 38.37), QStringLiteral("(nada)")); // zero stock, blank
    // Values at the same row height but different columns belong to different fields of the stock
    // line.
    EXPECT_EQ(textoEm(p, 151.34, 38.37), QStringLiteral("24621"));
    EXPECT_EQ(textoEm(p, 56.36, 44.45), QStringLiteral("litros )"));
    EXPECT_EQ(textoEm(p, 152.66, 78.05), QStringLiteral("37620,5")); // one decimal
    // This value sits higher on the page than the one-decimal value above it.
    EXPECT_EQ(textoEm(p, 151.87, 72.23), QStringLiteral("13000"));
    // Invoices 1 and 3 only: the label where the number is, not on row 2.
    EXPECT_EQ(textoEm(p, 2.65, 50.01), QStringLiteral("Nota Fiscal nº"));
    EXPECT_EQ(textoEm(p, 27.78, 50.01), QStringLiteral("000130"));
    EXPECT_EQ(textoEm(p, 2.65, 55.56), QStringLiteral("(nada)"));
    EXPECT_EQ(textoEm(p, 2.65, 61.12), QStringLiteral("Nota Fiscal nº"));
    EXPECT_EQ(textoEm(p, 27.25, 61.12), QStringLiteral("000131"));
    EXPECT_EQ(textoEm(p, 110.33, 61.12), QStringLiteral("2"));
    EXPECT_EQ(conta(p, QStringLiteral("Nota Fiscal nº")), 2);
    // Nozzle 2: tank, nozzle, meters, calibration, sales.
    EXPECT_EQ(textoEm(p, 3.44, 94.46), QStringLiteral("2"));
    EXPECT_EQ(textoEm(p, 38.37, 94.46), QStringLiteral("202000"));
    EXPECT_EQ(textoEm(p, 116.15, 94.46), QStringLiteral("10"));
    EXPECT_EQ(textoEm(p, 152.14, 94.46), QStringLiteral("1140"));
    EXPECT_EQ(textoEm(p, 150.28, 140.49), QStringLiteral("3740"));
    // Negative figures print with a leading minus.
    EXPECT_EQ(textoEm(p, 150.81, 157.43), QStringLiteral("-11"));
    // Money with the dollar sign, a blank and thousands separators.
    EXPECT_EQ(textoEm(p, 56.62, 150.28), QStringLiteral("$ 22.290,26"));
    EXPECT_EQ(textoEm(p, 56.09, 162.19), QStringLiteral("$ 42.103,93"));
    const TextoPagina* vendas = p.procura(QStringLiteral("$ 22.290,26"));
    // The sales amount is right-aligned in a box 39.42 wide, so its right edge stays put whatever
    // the length of the number.
    EXPECT_EQ(vendas->alinhamento, Alinhamento::Direita);
    EXPECT_DOUBLE_EQ(vendas->caixa.width(), 39.42);
    EXPECT_EQ(textoEm(p, 24.61, 244.47), QStringLiteral("Tanque 1"));
    EXPECT_EQ(textoEm(p, 48.68, 250.03), QStringLiteral("9000"));
    EXPECT_EQ(textoEm(p, 167.48, 250.03), QStringLiteral("33870"));
    // The block headings are bold Arial 10.
    EXPECT_EQ(p.procura(QStringLiteral("Estoque de Abertura (Medição Física no início do dia)"))->fonte,
              Arial(10, true));
}

TEST_F(LivroJatoTest, PriceBoxFollowsTheConfiguration)
{
    auto livro = prepara();
    ASSERT_TRUE(livro);
    // Day 1, ethanol (page 3): no credit price, no credit sales.
    LivroJato jato(*livro, *dm);
    const MemoPagina* precos = nullptr;
    const Pagina etanol = jato.pagina(2);
    // The price box sits at a fixed layout point on every daily page.
    precos = memoEm(etanol, 2.12, 189.44);
    ASSERT_TRUE(precos);
    // With no credit price, only the cash lines appear. Here 1200 × 3,4990 = 4.198,80.
    EXPECT_EQ(precos->texto, QStringLiteral("  Vr. Combustível Vista  R$ 3,4990\n"
                                            "  Vr. Vendas Vista 1200L * R$ 3,4990 = R$ 4.198,80"));
    EXPECT_DOUBLE_EQ(precos->caixa.height(), 19.06);
    // Day 2, gasoline: both prices and both sales.
    precos = nullptr;
    const Pagina gasolina = jato.pagina(3);
    precos = memoEm(gasolina, 2.12, 189.44);
    ASSERT_TRUE(precos);
    // Both prices come first, then both sales lines. For example 1140 × 6,0990 = 6.952,86.
    EXPECT_EQ(precos->texto.split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("  Vr. Combustível Vista  R$ 5,8990"),
                           QStringLiteral("  Vr. Combustível Prazo  R$ 6,0990"),
                           QStringLiteral("  Vr. Vendas Vista 2600L * R$ 5,8990 = R$ 15.337,40"),
                           QStringLiteral("  Vr. Vendas Prazo 1140L * R$ 6,0990 = R$ 6.952,86")}));

    // Both switches off, and a left margin of 12: an empty box, the page moved.
    banco.db().execute(QStringLiteral("UPDATE ConfigImp SET ImpPrecoComb = False, ImpVendasPrecoComb = "
                                      "False, MargemEsq = 12, MargemDir = 8"));
    // The configuration query is closed so that the next preparation reads the updated ConfigImp
    // row and does not reuse the switches and margins already loaded.
    dm->qrConfigImp().close();
    auto semPrecos = prepara();
    ASSERT_TRUE(semPrecos);
    LivroJato outro(*semPrecos, *dm);
    // Daily pages take their left margin from the configuration (12 here), while the top stays at
    // 10.
    for (int i = 1; i <= 5; ++i) {
        const Pagina p = outro.pagina(i);
        EXPECT_EQ(p.origem(), QPointF(12, 10));
        EXPECT_FALSE(memoEm(p, 2.12, 189.44)) << "página " << i + 1;
    }
    EXPECT_EQ(outro.pagina(0).origem(), QPointF(15, 10)) << "the terms keep their margins";
    const Pagina quinta = outro.pagina(4);
    ASSERT_TRUE(quinta.procura(QStringLiteral("FOLHA: 5")));
    // Everything on the page shifts with the origin: the header lands at 12 + 150.02.
    EXPECT_EQ(quinta.procura(QStringLiteral("FOLHA: 5"))->caixa.left(), 12 + 150.02);
}

TEST_F(LivroJatoTest, TermsOfTheScenarioAndOnlyTheTickedParts)
{
    // Start page 40 with the opening unticked, so page numbering begins at the first daily page.
    auto livro = prepara([](SelecaoLivro& s) {
        s.numeracao = QStringLiteral("40");
        s.abertura = false;
    });
    ASSERT_TRUE(livro);
    LivroJato jato(*livro, *dm);
    // Five daily pages plus the closing term.
    ASSERT_EQ(jato.totalPaginas(), 6);
    EXPECT_EQ(textoEm(jato.pagina(0), 150.02, 1.32), QStringLiteral("FOLHA: 40"));
    // Index 4 is the fifth daily page: 40 + 4 = 44, and the closing follows as 45.
    EXPECT_EQ(textoEm(jato.pagina(4), 150.02, 1.32), QStringLiteral("FOLHA: 44"));
    const Pagina fechamento = jato.pagina(5);
    EXPECT_EQ(textoEm(fechamento, 0, 42.33), QStringLiteral("Termo de Encerramento"));
    EXPECT_EQ(textoEm(fechamento, 150.02, 1.32), QStringLiteral("FOLHA: 45"));
    EXPECT_EQ(textoEm(fechamento, 21.70, 93.66), QStringLiteral("Auto Posto Serra Dourada Ltda"));
    EXPECT_EQ(textoEm(fechamento, 94.19, 108.22), QStringLiteral("74000000"));
    // Fuels that share a distributor are joined by ", " in a single entry, and entries are
    // separated by eight blanks.
    EXPECT_EQ(memoEm(fechamento, 5.03, 152.14)->texto,
              QStringLiteral("Distribuidora com a qual opera       : ") + go(1) + QStringLiteral(", ") +
                  go(2) + QStringLiteral(" : Petrobras Distribuidora S.A.        ") + go(3) +
                  QStringLiteral(" : Ipiranga Produtos de Petróleo S.A."));
    // Gasoline, ethanol and diesel have capacities, in the slot order.
    EXPECT_EQ(textoEm(fechamento, 4.76, 170.13), go(2));
    EXPECT_EQ(textoEm(fechamento, 94.19, 170.13), go(1));
    EXPECT_EQ(textoEm(fechamento, 4.76, 174.62), go(3));
    EXPECT_EQ(textoEm(fechamento, 162.19, 170.13), QStringLiteral("30000"));

    // With nothing ticked, preparation still succeeds but yields no pages. The rejection comes
    // from VerificaPartesJato, which posts its own message.
    auto nada = prepara([](SelecaoLivro& s) { s.abertura = s.lancamentos = s.fechamento = false; });
    ASSERT_TRUE(nada);
    EXPECT_EQ(LivroJato(*nada, *dm).totalPaginas(), 0);
    // Earlier messages are cleared so that only the one from this check is compared.
    mensagens.clear();
    EXPECT_FALSE(VerificaPartesJato(nada->selecao));
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral(
                                     "Marque ao menos uma das opções a imprimir: Abertura, Lançamentos ou "
                                     "Fechamento.")});
}

} // namespace
