// The report queries' rows on small fixtures: which movement rows and
// receipts each report takes, what it computes from them, the fuel names
// for the station's state, and the order of the groups; and the messages
// before any output.

#include "reports/CenarioRelatorios.h"

#include <gtest/gtest.h>

using namespace rzt;
using rzt::test::CenarioRelatorios;

namespace {

QVariantMap tanques(std::initializer_list<QVariant> estoques)
{
    QVariantMap m;
    int k = 1;
    for (const QVariant& e : estoques) {
        m.insert(QStringLiteral("TQ%1").arg(k), k);
        m.insert(QStringLiteral("Tanque_A%1").arg(k), e);
        ++k;
    }
    return m;
}

// Seven rows are stored, but the April, June and Goiás rows are expected to stay out of the São
// Paulo selection. The four rows left are grouped by fuel description in alphabetical order, then
// by date within a group. So the gasoline rows of 31/05 and 01/05, stored in that order, come back
// as 01/05 then 31/05.
TEST(ConsultaSaldo, GruposPorDescricaoDiasEmOrdemPeriodoFechadoEPostoSo)
{
    CenarioRelatorios c;
    const QVariantMap seis = tanques({100, 200, 300, 400, 500, 600.5});
    c.banco.addMovement(c.sp, 1, QDate(2024, 5, 31), seis);
    c.banco.addMovement(c.sp, 1, QDate(2024, 5, 1), seis);
    c.banco.addMovement(c.sp, 3, QDate(2024, 5, 10), seis);
    c.banco.addMovement(c.sp, 2, QDate(2024, 5, 2), seis);
    c.banco.addMovement(c.sp, 2, QDate(2024, 4, 30), seis); // before the period
    c.banco.addMovement(c.sp, 1, QDate(2024, 6, 1), seis);  // after it
    c.banco.addMovement(c.go, 1, QDate(2024, 5, 5), seis);  // another station

    const auto linhas = c.linhas<LinhasSaldo>(TipoRelatorio::Saldo, c.selecao(c.sp));
    QStringList vistas;
    for (const LinhaSaldo& l : linhas)
        vistas << l.Descricao.left(6) + QLatin1Char(' ') + l.Data.toString(QStringLiteral("dd/MM"));
    // Matching the dates shows which code got which name: code 2 (02/05) is Etanol, code 1 (01/05,
    // 31/05) is Gasolina and code 3 (10/05) is Óleo Diesel.
    EXPECT_EQ(vistas, QStringList({"Etanol 02/05", "Gasoli 01/05", "Gasoli 31/05", "Óleo D 10/05"}));
    EXPECT_EQ(linhas[0].Nome, QStringLiteral("Posto Paulista"));
    // Total is the sum of the six tank stocks: 100 + 200 + 300 + 400 + 500 + 600.5 = 2100.5.
    EXPECT_EQ(linhas[0].Total, 2100.5);
    // TQ and Tanque_A are indexed from 0, so index 5 is the sixth tank: TQ6 = 6 and Tanque_A6 =
    // 600.5.
    EXPECT_EQ(linhas[0].TQ[5], 6);
    EXPECT_EQ(linhas[0].Tanque_A[5], 600.5);

    // One fuel: chosen by the text the fuel box shows.
    SelecaoRelatorio umCombustivel = c.selecao(c.sp);
    // Both the code and the box text are set. Only the two code-1 rows inside the period (01/05
    // and 31/05) are expected.
    umCombustivel.combustivel = 1;
    umCombustivel.textoCombustivel = QStringLiteral("Gasolina C - Comum");
    EXPECT_EQ(c.linhas<LinhasSaldo>(TipoRelatorio::Saldo, umCombustivel).size(), 2u);
}

TEST(ConsultaSaldo, UmTanqueNuloAnulaOTotal)
{
    CenarioRelatorios c;
    // Tank 3's stock is null, and Total is expected to be null rather than 10 + 20 = 30, so one
    // null tank nulls the whole sum. Index 2 is tank 3, while index 1 (tank 2) keeps its 20.
    c.banco.addMovement(c.sp, 1, QDate(2024, 5, 3), tanques({10, 20, QVariant(), 0, 0, 0}));
    const auto linhas = c.linhas<LinhasSaldo>(TipoRelatorio::Saldo, c.selecao(c.sp));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_FALSE(linhas[0].Total.has_value());
    EXPECT_FALSE(linhas[0].Tanque_A[2].has_value());
    EXPECT_EQ(linhas[0].Tanque_A[1], 20);
}

// The same diesel row is stored for both stations. In both report types the query's
// DescrCombustivel is expected to carry the wording of the selected station's state.
TEST(ConsultaSaldo, DescricaoDoCombustivelSegueOEstadoDoPosto)
{
    CenarioRelatorios c;
    for (qint64 posto : {c.sp, c.go})
        c.banco.addMovement(posto, 3, QDate(2024, 5, 3), tanques({1, 1, 1, 1, 1, 1}));
    for (TipoRelatorio tipo : {TipoRelatorio::Saldo, TipoRelatorio::Vendas}) {
        // value() is read straight after AbreRelatorio, so the opened query is expected to sit on
        // its first row.
        AbreRelatorio(c.qrRelatorio, tipo, c.selecao(c.go));
        EXPECT_EQ(c.qrRelatorio.value(QStringLiteral("DescrCombustivel")).toString(),
                  QStringLiteral("Oleo Diesel B - Comum"));
        AbreRelatorio(c.qrRelatorio, tipo, c.selecao(c.sp));
        EXPECT_EQ(c.qrRelatorio.value(QStringLiteral("DescrCombustivel")).toString(),
                  QStringLiteral("Óleo Diesel B S-1800 Comum"));
    }
}

// One nozzle selling 10 litres at cash price 2 and credit price 3.
struct CasoValor
{
    const char* nome;
    // Picks which numbered columns (Vendas_Pr, Abertura, Fechamento, Afericoes) the case's row
    // fills.
    int bico;
    // Stored in Vendas_Pr<bico>. Per the cases, 1 takes Preco_A, and 2, 0 and null all take
    // Preco_B.
    QVariant tipoPreco;
    // Expected Fechamento of the report row, which holds litres sold rather than the meter
    // reading.
    double litros;
    double valor;
};

TEST(ConsultaVendas, ValorPeloTipoDePrecoDeCadaBico)
{
    // Every case reads 1000 to 1012 with 2 litres of calibration, so 12 - 2 = 10 litres. At
    // Preco_A = 2 that is 20, and at Preco_B = 3 it is 30. Nozzles 7 and 9 show that higher nozzle
    // numbers are counted too.
    const CasoValor casos[] = {
        {"vista usa Preco_A", 1, 1, 10, 20},    {"prazo usa Preco_B", 2, 2, 10, 30},
        {"branco usa Preco_B", 5, 0, 10, 30},   {"nulo usa Preco_B", 6, QVariant(), 10, 30},
        {"bico 7 conta", 7, 1, 10, 20},         {"bico 9 conta", 9, 2, 10, 30},
    };
    CenarioRelatorios c;
    int dia = 1;
    // One row per case on consecutive days, so the report returns the rows in case order and index
    // i matches casos[i].
    for (const CasoValor& k : casos)
        c.banco.addMovement(c.sp, 1, QDate(2024, 5, dia++),
                            {{"Preco_A", 2},
                             {"Preco_B", 3},
                             {QStringLiteral("Vendas_Pr%1").arg(k.bico), k.tipoPreco},
                             {QStringLiteral("Abertura%1").arg(k.bico), 1000},
                             {QStringLiteral("Fechamento%1").arg(k.bico), 1012},
                             {QStringLiteral("Afericoes%1").arg(k.bico), 2},
                             {"Valor_Acumulado", 77.5}});
    const auto linhas = c.linhas<LinhasVenda>(TipoRelatorio::Vendas, c.selecao(c.sp));
    ASSERT_EQ(linhas.size(), std::size(casos));
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        EXPECT_EQ(linhas[i].Fechamento, casos[i].litros);
        EXPECT_EQ(linhas[i].ValorTotal, casos[i].valor);
        // Valor_Acumulado is passed through from the stored row unchanged.
        EXPECT_EQ(linhas[i].Valor_Acumulado, 77.5);
    }
}

TEST(ConsultaVendas, VendaNegativaSomadaSemCorteEBicosSemLeituraValemZero)
{
    CenarioRelatorios c;
    // Nozzle 1 runs backwards by 20 litres (500 to 480) and nozzle 3 sells 50 (100 to 150).
    // Fechamento is expected to be -20 + 50 = 30, with no clamp at zero. ValorTotal is -20 × 5 at
    // the cash price plus 50 × 6 at the credit price, which is 200. The other nozzles have no
    // readings and add 0 instead of nulling the result.
    c.banco.addMovement(c.sp, 1, QDate(2024, 5, 4),
                        {{"Preco_A", 5},
                         {"Preco_B", 6},
                         {"Vendas_Pr1", 1},
                         {"Abertura1", 500},
                         {"Fechamento1", 480}, // 20 litres below the opening
                         {"Vendas_Pr3", 2},
                         {"Abertura3", 100},
                         {"Fechamento3", 150}});
    const auto linhas = c.linhas<LinhasVenda>(TipoRelatorio::Vendas, c.selecao(c.sp));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].Fechamento, 30);
    EXPECT_EQ(linhas[0].ValorTotal, -20 * 5 + 50 * 6);
    // Valor_Acumulado was never stored, so it stays null.
    EXPECT_FALSE(linhas[0].Valor_Acumulado.has_value());
}

TEST(ConsultaVendas, GruposNaOrdemDosCodigos)
{
    CenarioRelatorios c;
    // Codes are stored in the order 3, 2, 1, and code 1 also gets an earlier day. Unlike the Saldo
    // report, groups come out by fuel code, then by date.
    for (int combustivel : {3, 2, 1})
        c.banco.addMovement(c.sp, combustivel, QDate(2024, 5, 2));
    c.banco.addMovement(c.sp, 1, QDate(2024, 5, 1));
    QStringList vistas;
    for (const LinhaVenda& l : c.linhas<LinhasVenda>(TipoRelatorio::Vendas, c.selecao(c.sp)))
        vistas << l.Descricao.left(3) + l.Data.toString(QStringLiteral(" d"));
    EXPECT_EQ(vistas, QStringList({"Gas 1", "Gas 2", "Eta 2", "Óle 2"}));
}

TEST(ConsultaRecebimentos, UmaLinhaPorNotaComVolumePositivo)
{
    CenarioRelatorios c;
    // Each receipt n uses NF<n>, DescNF<n>, Tanq_Rec<n> and Vol_Rec<n>. Only those with a positive
    // volume give a row, so NF2 (no volume), NF4 (-10) and the next day's 2001 (0) are dropped.
    c.banco.addMovement(c.sp, 1, QDate(2024, 5, 6),
                        {{"NF1", "1001"},
                         {"DescNF1", "Carga da manhã"},
                         {"Tanq_Rec1", 1},
                         {"Vol_Rec1", 5000},
                         {"NF2", "1002"}, // an invoice without volume
                         {"NF3", "1003"},
                         {"Tanq_Rec3", 2},
                         {"Vol_Rec3", 3000.5},
                         {"NF4", "1004"},
                         {"Vol_Rec4", -10}});
    c.banco.addMovement(c.sp, 1, QDate(2024, 5, 7), {{"NF1", "2001"}, {"Vol_Rec1", 0}});
    // Two identical receipts of one day stay two rows.
    c.banco.addMovement(c.sp, 2, QDate(2024, 5, 8),
                        {{"NF2", "3001"}, {"Vol_Rec2", 700}, {"NF4", "3001"}, {"Vol_Rec4", 700}});
    // The diesel row on 5 May belongs to São Paulo and is kept. The Goiás row after it is expected
    // to stay out.
    c.banco.addMovement(c.sp, 3, QDate(2024, 5, 5), {{"NF1", "4001"}, {"Vol_Rec1", 10}});
    c.banco.addMovement(c.go, 1, QDate(2024, 5, 6), {{"NF1", "9001"}, {"Vol_Rec1", 10}});

    QStringList vistas;
    // A missing tank or volume prints as -1. An empty DescNF leaves two spaces between NF and
    // tank. Within the gasoline group, receipt 1 comes before receipt 3.
    for (const LinhaRecebimento& l : c.linhas<LinhasRecebimento>(TipoRelatorio::Recebimentos, c.selecao(c.sp)))
        vistas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(l.Combustivel)
                      .arg(l.Data.day())
                      .arg(l.NF, l.DescNF)
                      .arg(l.Tanque.value_or(-1))
                      .arg(l.Vol.value_or(-1));
    // Ethanol, gasoline, diesel: the fuels' descriptions in alphabetical order.
    EXPECT_EQ(vistas, QStringList({"2 8 3001  -1 700", "2 8 3001  -1 700", "1 6 1001 Carga da manhã 1 5000",
                                   "1 6 1003  2 3000.5", "3 5 4001  -1 10"}));
}

TEST(PreparaRelatorio, MensagensAntesDaSaida)
{
    CenarioRelatorios c;
    // One movement row with no receipt columns, used by the last two calls.
    c.banco.addMovement(c.sp, 1, QDate(2024, 5, 6));

    // Both the station code and its box text are cleared to reach the "no station" error.
    SelecaoRelatorio semPosto = c.selecao(c.sp);
    semPosto.posto.reset();
    semPosto.textoPosto.clear();
    EXPECT_FALSE(PreparaRelatorio(c.qrRelatorio, TipoRelatorio::Saldo, semPosto));
    // A refused preparation leaves the query closed.
    EXPECT_FALSE(c.qrRelatorio.isActive());

    SelecaoRelatorio invertido = c.selecao(c.sp);
    // Swapped dates raise no date error of their own. They produce the same information message as
    // an empty period.
    std::swap(invertido.dataInicial, invertido.dataFinal);
    EXPECT_FALSE(PreparaRelatorio(c.qrRelatorio, TipoRelatorio::Vendas, invertido));

    // Exactly two messages, one for each refused call.
    ASSERT_EQ(c.mensagens.requests().size(), 2);
    EXPECT_EQ(c.mensagens.requests()[0].text, QStringLiteral("Não foi selecionado nenhum posto!"));
    EXPECT_EQ(c.mensagens.requests()[0].title, QStringLiteral("Erro!"));
    EXPECT_EQ(c.mensagens.requests()[1].text, QStringLiteral("Não existem dados para o período informado!"));
    EXPECT_EQ(c.mensagens.requests()[1].title, QStringLiteral("Atenção!"));
    EXPECT_EQ(c.mensagens.requests()[1].icon, MessageIcon::Information);

    const auto linhas = PreparaRelatorio(c.qrRelatorio, TipoRelatorio::Recebimentos, c.selecao(c.sp));
    EXPECT_FALSE(linhas) << "a movement row without receipts gives no receipt";
    // On success the result holds a LinhasSaldo alternative with the single stored row.
    const auto saldo = PreparaRelatorio(c.qrRelatorio, TipoRelatorio::Saldo, c.selecao(c.sp));
    ASSERT_TRUE(saldo);
    EXPECT_EQ(std::get<LinhasSaldo>(*saldo).size(), 1u);
}

} // namespace
