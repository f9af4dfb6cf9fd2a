// What both book layouts share: the movement query, the distributors, the
// page numbers and the checks before an output.

#include "printing/CenarioLivro.h"

#include "core/Messages.h"
#include "data/Combustiveis.h"
#include "data/DataModule.h"
#include "movement/Conversoes.h"
#include "printing/Formatos.h"
#include "printing/Livro.h"
#include "sql/Dataset.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

using namespace rzt;

namespace {

// Fixture for the tests that read the movement query; gtest builds a fresh instance for each
// TEST_F, and the helpers below work on the tb dataset those tests open with AbreLancamentos or
// PreparaLivro.
class LivroTest : public ::testing::Test, public test::BancoDoLivro
{
protected:
    // Builds the selection the book window would hand over, from a station code and the period as
    // the date fields show it, such as "01/03/2024"; tests then change single fields, like
    // numeracao or textoPosto, before calling PreparaLivro.
    SelecaoLivro selecao(qint64 posto, const QString& de, const QString& ate)
    {
        return test::SelecaoDoPosto(posto, de, ate);
    }

    // Date, fuel and code of every row of the open query.
    QStringList linhas()
    {
        // Walks tb from its first row, so it leaves the cursor at eof; a caller that reads rows
        // again must call first() or reopen the query. Each entry looks like "03/05 1 17":
        // day/month, then fuel code, then row code.
        QStringList r;
        for (tb.first(); !tb.eof(); tb.next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(tb.value(QStringLiteral("Data")).toDate().toString(QStringLiteral("dd/MM")))
                     .arg(tb.value(QStringLiteral("Combustivel")).toInt())
                     .arg(tb.value(QStringLiteral("Codigo")).toLongLong());
        return r;
    }
};

// Checks the station filter, the period filter and the ordering of AbreLancamentos at once: only
// posto's May rows may come back, sorted by date, fuel and code.
TEST_F(LivroTest, TheQueryListsTheStationsRowsByDateFuelAndCode)
{
    const qint64 posto = banco.addStation(QStringLiteral("Posto"));
    const qint64 outro = banco.addStation(QStringLiteral("Outro"));
    // Rows entered out of order; a second row of day 3 and fuel 1 comes
    // after the first by code.
    std::vector<std::tuple<int, int, qint64>> linhasDoPosto;
    // Six rows are entered from day 3 down to day 1, and fuel 2 before fuel 1, so only the query's
    // ORDER BY can put them back in order.
    for (int dia = 3; dia >= 1; --dia)
        for (int combustivel : {2, 1})
            linhasDoPosto.emplace_back(dia, combustivel,
                                       banco.addMovement(posto, combustivel, QDate(2024, 5, dia)));
    linhasDoPosto.emplace_back(3, 1, banco.addMovement(posto, 1, QDate(2024, 5, 3)));
    // Both of these rows must be left out: the first belongs to another station, the next falls in
    // June, outside the period.
    banco.addMovement(outro, 1, QDate(2024, 5, 2));
    banco.addMovement(posto, 1, QDate(2024, 6, 1));
    // Tuples compare day, then fuel, then code, matching ORDER BY Data, Combustivel, D.Codigo; the
    // extra day-3 row sorts after the first only because its code is larger.
    std::sort(linhasDoPosto.begin(), linhasDoPosto.end());
    QStringList esperado;
    // Each expectation takes the shape linhas() gives, with the day padded to two digits: (3, 1,
    // code) becomes "03/05 1 code".
    for (auto [dia, combustivel, codigo] : linhasDoPosto)
        esperado
            << QStringLiteral("%1/05 %2 %3").arg(dia, 2, 10, QLatin1Char('0')).arg(combustivel).arg(codigo);

    // No fuel means every fuel, so all seven of posto's May rows come back.
    AbreLancamentos(tb, posto, std::nullopt, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(linhas(), esperado);
    // Fuel 2 on days 2 and 3 leaves one row per day; the fuel filter is written into the text as a
    // literal line of its own.
    AbreLancamentos(tb, posto, 2, QDate(2024, 5, 2), QDate(2024, 5, 3));
    EXPECT_EQ(linhas().size(), 2);
    EXPECT_TRUE(tb.sql().contains(QLatin1String("\nAND Combustivel = 2\n")));
}

// LinhasLancamentos returns the SQL as one entry per line, so the positions checked below are
// fixed: a change that adds or joins lines moves every index here.
TEST_F(LivroTest, TheQueryTextIsWrittenLineByLine)
{
    const QStringList l = LinhasLancamentos(7, std::nullopt);
    EXPECT_EQ(l.size(), 49);
    EXPECT_EQ(l.first(), QStringLiteral("SELECT D.*,"));
    EXPECT_EQ(l[5], QStringLiteral(
                        "(IIF(ISNULL(Fechamento1), 0, Fechamento1) - IIF(ISNULL(Abertura1), 0, Abertura1) - "
                        "IIF(ISNULL(Afericoes1), 0, Afericoes1)) AS VendasBq1,"));
    // Entries 17 and 18 are the first two terms of the sales value: each nozzle's volume times
    // price A when its Vendas_Pr is 1, price B when it is 2, otherwise 0.
    EXPECT_EQ(l[17], QStringLiteral(
                         "(IIF(Vendas_Pr1=1, (VendasBq1 * Preco_A), IIF(Vendas_Pr1=2, (VendasBq1 * Preco_B), "
                         "0)) +"));
    EXPECT_EQ(l[18], QStringLiteral(
                         " IIF(Vendas_Pr2=1, (VendasBq2 * Preco_A), IIF(Vendas_Pr2=2, (VendasBq2 * Preco_B), "
                         "0)) +"));
    // Entries 35 to 43 add up the volume of each nozzle whose Vendas_Pr is 2, closing the sum at
    // nozzle 9 under the alias VendasPrazo.
    EXPECT_EQ(l[35], QStringLiteral("(IIF(Vendas_Pr1=2, VendasBq1, 0) +"));
    EXPECT_EQ(l[43], QStringLiteral(" IIF(Vendas_Pr9=2, VendasBq9, 0)) AS VendasPrazo,"));
    // The description depends on the row's date and on the station's state, read by a subquery on
    // RZT with the station code written in as a literal.
    EXPECT_EQ(l[44], QStringLiteral(
                         " IIF(D.Data >= #01/01/2010#, IIF((SELECT TOP 1 Estado FROM RZT WHERE Codigo = 7) = "
                         "'GO', P.DescrGo, P.Descricao), P.DescrAntiga) AS DescrCombustivel"));
    // The station code is written into the text, while the period is left to the parameters :Ini
    // and :Fim.
    EXPECT_EQ(
        l.mid(45),
        (QStringList{QStringLiteral("FROM Dados D LEFT JOIN Produtos P ON D.Combustivel = P.Codigo"),
                     QStringLiteral("WHERE Posto = 7"), QStringLiteral("AND Data BETWEEN :Ini AND :Fim"),
                     QStringLiteral("ORDER BY Data, Combustivel, D.Codigo")}));
    // With a fuel, the query gets one more line, at entry 47, between the WHERE on the station and
    // the date range.
    EXPECT_EQ(LinhasLancamentos(7, 16).at(47), QStringLiteral("AND Combustivel = 16"));
}

// Works one row's figures through the query and LeRegistroLivro. A nozzle's volume is its closing
// minus its opening minus its meter checks: 350 - 100 - 20 = 230, 20 - 10 = 10, 7 - 0 = 7.
TEST_F(LivroTest, TheQueryComputesTheFiguresOfTheRow)
{
    const qint64 posto = banco.addStation(QStringLiteral("Posto"));
    // The tank lists add up to 3000.5 at the opening and 2760.5 at the closing; 5 and 6 are the
    // prices that nozzles with Vendas_Pr 1 and 2 are multiplied by.
    QVariantMap c = test::CenarioLivro::linha({1000, 2000.5}, {760, 2000.5}, 5, 6,
                                              {{"Vol_Rec1", 100},
                                               {"Vendas_Pr1", 1},
                                               {"Abertura1", 100},
                                               {"Fechamento1", 350},
                                               {"Afericoes1", 20},
                                               {"Vendas_Pr2", 2},
                                               {"Abertura2", 10},
                                               {"Fechamento2", 20},
                                               {"Vendas_Pr3", 0},
                                               {"Abertura3", 0},
                                               {"Fechamento3", 7}});
    banco.addMovement(posto, 1, QDate(2024, 5, 1), c);
    // The second row loses the sixth tank's opening and closing columns, so those columns are
    // stored null.
    c.remove(QStringLiteral("Tanque_A6"));
    c.remove(QStringLiteral("Tanque_F6"));
    banco.addMovement(posto, 1, QDate(2024, 5, 2), c);
    // The range covers both rows; ordered by date, the full row of 1 May is read first.
    AbreLancamentos(tb, posto, std::nullopt, QDate(2024, 5, 1), QDate(2024, 5, 2));
    const RegistroLivro r = LeRegistroLivro(tb);
    EXPECT_EQ(r.totalAbertura, 3000.5);
    EXPECT_EQ(r.totalRecebimento, 100);
    EXPECT_EQ(r.totalDisponivel, 3100.5);
    EXPECT_EQ(r.vendasBq[0], 230);
    // The daily sale counts every nozzle, 230 + 10 + 7 = 247, while the third nozzle, with
    // Vendas_Pr 0, adds to neither the money value nor the cash or credit totals.
    EXPECT_EQ(r.vendasDia, 247);
    // The book stock is what was available minus what was sold, 3100.5 - 247 = 2853.5; losses and
    // surpluses are the counted closing minus that, 2760.5 - 2853.5 = -93.
    EXPECT_EQ(r.estoqueEscritural, 2853.5);
    EXPECT_EQ(r.perdaseSobras, 2760.5 - 2853.5);
    // Nozzle 1 sells at price A and nozzle 2 at price B: 230 * 5 + 10 * 6 = 1210.
    EXPECT_EQ(r.vendas, 230 * 5 + 10 * 6);
    EXPECT_EQ(r.vendasVista, 230);
    EXPECT_EQ(r.vendasPrazo, 10);
    EXPECT_EQ(r.ccTq[0], QStringLiteral("Tanque 1"));
    EXPECT_EQ(r.ccGasComb, QStringLiteral("litros )"));
    EXPECT_EQ(r.descrCombustivel, QStringLiteral("Gasolina C - Comum"));
    // A tank column left null makes the query's totals null.
    tb.next();
    const RegistroLivro nulo = LeRegistroLivro(tb);
    // Null totals come back as empty optionals, yet the available stock still comes to the 100
    // received.
    EXPECT_FALSE(nulo.totalAbertura);
    EXPECT_FALSE(nulo.totalFechamento);
    EXPECT_EQ(nulo.totalDisponivel, 100);
}

// Checks the boundary of the description: rows dated 31/12/2009 keep the old name in every state,
// while from 01/01/2010 a GO station gets the GO name and any other station the current one.
TEST_F(LivroTest, TheDescriptionFollowsTheRowsDateAndTheStationsState)
{
    const qint64 go = banco.addStation(QStringLiteral("Goiano"), QStringLiteral("GO"));
    const qint64 sp = banco.addStation(QStringLiteral("Paulista"), QStringLiteral("SP"));
    for (qint64 posto : {go, sp}) {
        banco.addMovement(posto, 2, QDate(2009, 12, 31));
        banco.addMovement(posto, 2, QDate(2010, 1, 1));
    }
    // Reopens the query for the given station over 2009 and 2010 and lists each row's description
    // in date order.
    const auto descricoes = [this](qint64 posto) {
        AbreLancamentos(tb, posto, std::nullopt, QDate(2009, 1, 1), QDate(2010, 12, 31));
        QStringList r;
        for (tb.first(); !tb.eof(); tb.next())
            r << tb.value(QStringLiteral("DescrCombustivel")).toString();
        return r;
    };
    // Fuel 2's record supplies the expected names, so the test compares against stored names
    // rather than fixed text.
    const Combustivel& etanol = *CombustivelPorCodigo(2);
    EXPECT_EQ(descricoes(go), (QStringList{etanol.descrAntiga, etanol.descrGO}));
    EXPECT_EQ(descricoes(sp), (QStringList{etanol.descrAntiga, etanol.descricao}));
}

// A text whose value is zero turns blank, including "-0" and "0,00004", yet "0,0001" is kept, so
// the zero test is not an exact comparison. Any other number comes back as typed, e.g. "1,50"
// keeps its trailing zero. Text that is no number throws ErroConversao.
TEST(ZeroEmBranco, EmptyForEmptyAndZeroElseTheTextUnchanged)
{
    const std::pair<const char*, const char*> casos[] = {{"", ""},
                                                         {"0", ""},
                                                         {"0,00", ""},
                                                         {"-0", ""},
                                                         {"0,00004", ""},
                                                         {"1,5", "1,5"},
                                                         {"1,50", "1,50"},
                                                         {"0,0001", "0,0001"},
                                                         {"1.234,5", "1.234,5"},
                                                         {"-3", "-3"}};
    for (const auto& [entrada, saida] : casos)
        EXPECT_EQ(ZeroEmBranco(QString::fromUtf8(entrada)), QString::fromUtf8(saida)) << entrada;
    EXPECT_THROW(ZeroEmBranco(QStringLiteral("abc")), ErroConversao);
}

// Prices get four decimals and sales values two, both with dot thousands and comma decimals, and
// the sign goes before "R$". In binary, 2.675 lies a little below 2.675, yet the value must print
// as "R$ 2,68".
TEST(Formatos, PricesSalesValuesAndLongDates)
{
    EXPECT_EQ(TextoPreco(Currency::fromDouble(5.899)), QStringLiteral("R$ 5,8990"));
    EXPECT_EQ(TextoPreco(Currency::fromDouble(1234567.5)), QStringLiteral("R$ 1.234.567,5000"));
    EXPECT_EQ(TextoPreco(Currency::fromDouble(-2)), QStringLiteral("-R$ 2,0000"));
    EXPECT_EQ(TextoValorVendas(14629.52), QStringLiteral("R$ 14.629,52"));
    EXPECT_EQ(TextoValorVendas(2.675), QStringLiteral("R$ 2,68"));
    EXPECT_EQ(TextoValorVendas(0), QStringLiteral("R$ 0,00"));
    EXPECT_EQ(DataPorExtenso(QDate(2024, 3, 5)), QStringLiteral("05 de março de 2024"));
    EXPECT_EQ(TextoCampo(std::nullopt), QString());
    // A field value has a comma decimal and no thousands separator: 2770.5 gives "2770,5", not
    // "2.770,5".
    EXPECT_EQ(TextoCampo(2770.5), QStringLiteral("2770,5"));
}

TEST(Distribuidoras, OneEntryPerDistributorInTheOrderOfTheColumns)
{
    DadosPosto p;
    p.distribuidora[1] = QStringLiteral("Shell"); // gasoline
    p.distribuidora[2] = QStringLiteral("Shell"); // ethanol
    p.distribuidora[3] = QStringLiteral("BR");    // diesel
    p.distribuidora[9] = QStringLiteral("Shell"); // premium gasoline, read before 8
    p.distribuidora[8] = QStringLiteral("shell"); // another distributor: the case counts
    const auto descricao = [](int codigo) { return QStringLiteral("C%1").arg(codigo); };
    // Codes that share one distributor name form one entry, with their descriptions joined by ",
    // ", and entries keep the order in which each name first appears in the columns.
    EXPECT_EQ(MontaListaDistribuidoras(p, std::nullopt, descricao),
              (ListaDistribuidoras{{QStringLiteral("C1, C2, C9"), QStringLiteral("Shell")},
                                   {QStringLiteral("C3"), QStringLiteral("BR")},
                                   {QStringLiteral("C8"), QStringLiteral("shell")}}));
    // With a fuel given, only that fuel's distributor is listed; fuel 4, which has none set here,
    // gives an empty list.
    EXPECT_EQ(MontaListaDistribuidoras(p, 3, descricao),
              (ListaDistribuidoras{{QStringLiteral("C3"), QStringLiteral("BR")}}));
    EXPECT_TRUE(MontaListaDistribuidoras(p, 4, descricao).isEmpty());
}

// Page numbers for every combination of ticked parts, without and with a first number.
struct CasoNumeracao
{
    const char* nome;
    std::optional<qint64> inicio;
    bool abertura, lancamentos, fechamento;
    // The expected pages of the first and fifth daily rows and of the closing term, then the first
    // and last page that the closing term states.
    qint64 primeiroLancamento, ultimoLancamento, fechamentoFolha, faixaDe, faixaAte;
};

class NumeracaoTest : public ::testing::TestWithParam<CasoNumeracao>
{
};

TEST_P(NumeracaoTest, PagesOfAFiveRowBook)
{
    const CasoNumeracao& c = GetParam();
    // A five-row book always has seven pages: the opening, five daily pages and the closing,
    // whichever parts are ticked. With no first number, pages run from 1 to 7. With 40 typed, the
    // number goes to the first ticked part: without the opening, the daily pages start at 40; with
    // only the closing, that term is page 40.
    const NumeracaoLivro n{5, c.inicio, c.abertura, c.lancamentos, c.fechamento};
    EXPECT_EQ(n.TotalFolhas(), 7);
    EXPECT_EQ(n.folhaAbertura(), c.inicio.value_or(1));
    // The last page is the first number plus six in every case, even where the closing term is
    // numbered 45 or 40.
    EXPECT_EQ(n.UltimaFolha(), c.inicio ? *c.inicio + 6 : 7);
    EXPECT_EQ(n.folhaLancamento(1), c.primeiroLancamento);
    EXPECT_EQ(n.folhaLancamento(5), c.ultimoLancamento);
    EXPECT_EQ(n.folhaFechamento(), c.fechamentoFolha);
    // The range stated in the closing term always ends at the closing page and starts six pages
    // earlier, e.g. 34 to 40 when only the closing is ticked.
    EXPECT_EQ(n.faixaFechamento(), std::make_pair(c.faixaDe, c.faixaAte));
}

// The lambda turns each case's nome into the test name, e.g.
// Combinacoes/NumeracaoTest.PagesOfAFiveRowBook/quarentaTudo, so the names must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Combinacoes, NumeracaoTest,
    ::testing::Values(CasoNumeracao{"semNumeroTudo", {}, true, true, true, 2, 6, 7, 1, 7},
                      CasoNumeracao{"semNumeroSoLancamentos", {}, false, true, false, 2, 6, 7, 1, 7},
                      CasoNumeracao{"semNumeroSoFechamento", {}, false, false, true, 2, 6, 7, 1, 7},
                      CasoNumeracao{"semNumeroAberturaEFechamento", {}, true, false, true, 2, 6, 7, 1, 7},
                      CasoNumeracao{"quarentaTudo", 40, true, true, true, 41, 45, 46, 40, 46},
                      CasoNumeracao{"quarentaSemAbertura", 40, false, true, true, 40, 44, 45, 39, 45},
                      CasoNumeracao{"quarentaSoFechamento", 40, false, false, true, 40, 44, 40, 34, 40},
                      // The book's last number after an opening term with no daily pages.
                      CasoNumeracao{"quarentaAberturaEFechamento", 40, true, false, true, 41, 45, 46, 40,
                                    46}),
    [](const ::testing::TestParamInfo<CasoNumeracao>& i) { return std::string(i.param.nome); });

// Each bad selection makes PreparaLivro refuse with exactly one message; the table fixes which
// check wins when several apply, together with its text, title and icon.
TEST_F(LivroTest, ChecksComeInOrderAndStopTheOutput)
{
    test::CenarioLivro cenario(banco);
    struct Caso
    {
        const char* de;
        const char* ate;
        bool posto;
        const char* numeracao;
        const char* mensagem;
        const char* titulo;
        MessageIcon icone;
    } casos[] = {
        {"__/__/____", "31/03/2024", true, "", "Selecione o período a ser impresso!", "Atenção",
         MessageIcon::Information},
        {"01/03/2024", "", true, "", "Selecione o período a ser impresso!", "Atenção",
         MessageIcon::Information},
        {"01/03/2024", "31/03/2024", false, "", "Não foi selecionado nenhum posto!", "Erro!",
         MessageIcon::Information},
        // No rows in the period: that message comes before the one on the number.
        {"01/04/2024", "30/04/2024", true, "4x", "Não existem lançamentos a serem impressos!", "Atenção",
         MessageIcon::Information},
        {"01/03/2024", "31/03/2024", true, "4x", "Digite um número válido no campo \"Iniciar no nº\"",
         "Atenção", MessageIcon::Error},
        {"01/03/2024", "31/03/2024", true, "99999999999",
         "Digite um número válido no campo \"Iniciar no nº\"", "Atenção", MessageIcon::Error},
        {"31/02/2024", "31/03/2024", true, "", "\"31/02/2024\" não é uma data válida.", "Atenção",
         MessageIcon::Information},
    };
    for (const Caso& c : casos) {
        // Cleared for each case, so the count of one refers to this case only.
        mensagens.clear();
        SelecaoLivro s = selecao(cenario.posto, QString::fromUtf8(c.de), QString::fromUtf8(c.ate));
        // An empty station text stands for no station chosen, even though the selection still
        // carries the scenario's code.
        if (!c.posto) s.textoPosto.clear();
        s.numeracao = QString::fromUtf8(c.numeracao);
        EXPECT_FALSE(PreparaLivro(*dm, tb, s)) << c.mensagem;
        // ASSERT stops the test before requests()[0] is read when no message came.
        ASSERT_EQ(mensagens.requests().size(), 1) << c.mensagem;
        EXPECT_EQ(mensagens.requests()[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(mensagens.requests()[0].title, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens.requests()[0].icon, c.icone);
    }
    // Another station's rows are not this one's.
    mensagens.clear();
    EXPECT_FALSE(PreparaLivro(
        *dm, tb, selecao(cenario.outroPosto, QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024"))));
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Não existem lançamentos a serem impressos!")});
}

// On a good selection, PreparaLivro returns a book with everything the layouts need and leaves the
// data module on the chosen station.
TEST_F(LivroTest, APreparedBookHasItsStationDistributorsNumbersAndConfiguration)
{
    test::CenarioLivro cenario(banco);
    SelecaoLivro s = selecao(cenario.posto, QStringLiteral("01/03/2024"), QStringLiteral("02/03/2024"));
    // Spaces around the number are accepted: " 40 " reads as 40.
    s.numeracao = QStringLiteral(" 40 ");
    auto livro = PreparaLivro(*dm, tb, s);
    ASSERT_TRUE(livro);
    EXPECT_TRUE(mensagens.requests().isEmpty());
    EXPECT_EQ(livro->numeracao.linhas, 4);
    EXPECT_EQ(livro->numeracao.inicio, 40);
    EXPECT_EQ(livro->dadosPosto.Cidade, QStringLiteral("Goiânia"));
    EXPECT_EQ(livro->dadosPosto.capacidade[3], QStringLiteral("20000"));
    // The scenario station has two distributors; the second entry's fuels use the GO name of
    // diesel.
    EXPECT_EQ(livro->distribuidoras.size(), 2);
    EXPECT_EQ(livro->distribuidoras[1].Combustiveis, CombustivelPorCodigo(3)->descrGO);
    EXPECT_TRUE(livro->config.impPrecoComb);
    EXPECT_EQ(dm->qrPostos().value(QStringLiteral("Codigo")).toLongLong(), cenario.posto);
    EXPECT_EQ(livro->lancamentos->value(QStringLiteral("Data")).toDate(), QDate(2024, 3, 1));
}

// The terms' fuel names follow the book's start date: a book from 01/01/2010 uses the old names,
// one from 02/01/2010 the GO names. The query's rows already take the new names on 01/01/2010, so
// the two boundaries are one day apart.
TEST_F(LivroTest, ABookStartingOn1January2010UsesTheOldNamesForTheTerms)
{
    const qint64 posto = banco.addStation(QStringLiteral("Goiano"), QStringLiteral("GO"));
    banco.addMovement(posto, 2, QDate(2010, 1, 1));
    banco.addMovement(posto, 2, QDate(2010, 1, 2));
    // Each pair holds a start date and a pointer to the Combustivel member expected; ->* reads
    // that member from fuel 2's record.
    for (auto [de, esperado] : {std::pair{"01/01/2010", &Combustivel::descrAntiga},
                                std::pair{"02/01/2010", &Combustivel::descrGO}}) {
        ASSERT_TRUE(PreparaLivro(*dm, tb, selecao(posto, QLatin1String(de), QStringLiteral("31/01/2010"))))
            << de;
        EXPECT_EQ(dm->descricao(2), CombustivelPorCodigo(2)->*esperado) << de;
    }
}

} // namespace
