#include "BancoReprocesso.h"
#include "reprocess/Algoritmos.h"

using namespace rzt;
using rzt::test::BancoReprocesso;
using rzt::test::comTanques;

namespace {

struct Caso
{
    const char* nome;
    bool zeraPerdas;
    QList<test::LinhaCaso> linhas; // Tanque_A1..3 | Tanque_F1..3 | Tanque_P1..3 | Estoque_Fech
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

const QDate d1(2024, 3, 1);
const QDate d2(2024, 3, 2);

// Tanks 1 and 2 open with 1000 and 2000,5; 500 arrive in tank 1; nozzle
// line 1 sells 230 from tank 1 (100 -> 350, 20 of calibration). Stored per
// tank differences 10 and 0,5; tank 3 is in slot 3 with nothing in it and a
// stale closing stock.
const QVariantMap dia1 = comTanques({{"Tanque_A1", 1000},
                                     {"Tanque_A2", 2000.5},
                                     {"Tanq_Rec1", 1},
                                     {"Vol_Rec1", 500},
                                     {"Vendas_TQ1", 1},
                                     {"Abertura1", 100},
                                     {"Fechamento1", 350},
                                     {"Afericoes1", 20},
                                     {"Tanque_F1", 777},
                                     {"Tanque_F3", 55},
                                     {"Tanque_P1", 10},
                                     {"Tanque_P2", 0.5},
                                     {"Tanque_P3", 4}});
// Stale openings; nozzle line 1 sells 50 from tank 1.
const QVariantMap dia2 = comTanques({{"Tanque_A1", 999},
                                     {"Tanque_A2", 5},
                                     {"Vendas_TQ1", 1},
                                     {"Abertura1", 350},
                                     {"Fechamento1", 400},
                                     {"Tanque_P1", 0}});

const QList<Caso> casos = {
    {"UmaLinhaMantemAberturasEFechaPeloEscrituralMenosDiferenca",
     false,
     {{1, d1, dia1, "1000|2000.5|NULL|1260|2000|55|10|0.5|0|3260"}}},
    {"DoisDiasAberturaDoSegundoEFechamentoDoPrimeiro",
     false,
     {{1, d1, dia1, "1000|2000.5|NULL|1260|2000|55|10|0.5|0|3260"},
      {1, d2, dia2, "1260|2000|NULL|1210|2000|NULL|0|NULL|0|3210"}}},
    {"ZerarPerdasFechaPeloEscritural",
     true,
     {{1, d1, dia1, "1000|2000.5|NULL|1270|2000.5|55|0|0|0|3270.5"},
      {1, d2, dia2, "1270|2000.5|NULL|1220|2000.5|NULL|0|0|0|3220.5"}}},
    // Tank 2 leaves the slots on day 2 and still counts in its closing stock.
    {"TanqueDeDiaAnteriorContaNoEstoque",
     false,
     {{1, d1, dia1, "1000|2000.5|NULL|1260|2000|55|10|0.5|0|3260"},
      {1,
       d2,
       {{"TQ1", 1},
        {"TQ2", 3},
        {"TQ3", 4},
        {"TQ4", 5},
        {"TQ5", 6},
        {"TQ6", 7},
        {"Vendas_TQ1", 1},
        {"Abertura1", 350},
        {"Fechamento1", 400}},
       "1260|NULL|NULL|1210|NULL|NULL|NULL|0|0|3210"}}},
    // Fuel 3 opens with its own stock, not fuel 1's closing.
    {"CombustiveisEncadeadosSeparadamente",
     false,
     {{1, d1, dia1, "1000|2000.5|NULL|1260|2000|55|10|0.5|0|3260"},
      {3, d1, comTanques({{"Tanque_A1", 300}}), "300|NULL|NULL|300|NULL|NULL|NULL|0|0|300"}}},
    // The six slots hold tanks 1..6; tank 8 receives and sells through the
    // seventh entry, which only the sum sees.
    {"TanqueForaDasSeisEntradasSoNoTotal",
     false,
     {{1, d1,
       comTanques({{"Tanque_A1", 10},
                   {"Tanque_A2", 10},
                   {"Tanque_A3", 10},
                   {"Tanque_A4", 10},
                   {"Tanque_A5", 10},
                   {"Tanque_A6", 10},
                   {"Tanq_Rec1", 8},
                   {"Vol_Rec1", 100},
                   {"Vendas_TQ1", 8},
                   {"Abertura1", 0},
                   {"Fechamento1", 30}}),
       "10|10|10|10|10|10|NULL|NULL|NULL|130"}}},
};

class Saldos : public BancoReprocesso, public ::testing::WithParamInterface<Caso>
{
};

} // namespace

TEST_P(Saldos, Encadeia)
{
    SelecaoReprocesso s = selecao({1, 3}, d1);
    s.zeraPerdas = GetParam().zeraPerdas;
    confere(
        TipoReprocesso::Saldos, s, GetParam().linhas,
        "Tanque_A1, Tanque_A2, Tanque_A3, Tanque_F1, Tanque_F2, Tanque_F3, Tanque_P1, Tanque_P2, Tanque_P3, "
        "Estoque_Fech");
}

INSTANTIATE_TEST_SUITE_P(Casos, Saldos, ::testing::ValuesIn(casos),
                         [](const auto& info) { return std::string(info.param.nome); });

// Only the selected rows change, and only the stock columns of them.
TEST_F(BancoReprocesso, SaldosSoNoPeriodoENasColunasDoEstoque)
{
    const qint64 antes = linha(1, QDate(2024, 2, 29), dia1);
    const qint64 dentro = linha(1, d1, dia1);
    const qint64 depois = linha(1, QDate(2024, 3, 3), dia2);
    const qint64 outroCombustivel = linha(2, d1, dia1);
    const QString todas = QStringLiteral("*");
    const QString antesDoRun = valores(antes, todas), depoisDoRun = valores(depois, todas),
                  outro = valores(outroCombustivel, todas);
    const QString intocadas = "Codigo, Posto, Combustivel, Data, Preco_A, Preco_B, TQ1, Vol_Rec1, Abertura1, "
                              "Fechamento1, Afericoes1, Valor_Acumulado";
    const QString dentroIntocadas = valores(dentro, intocadas);

    ASSERT_EQ(roda(TipoReprocesso::Saldos, selecao({1}, d1, d2)), FimReprocesso::Completo);
    EXPECT_EQ(valores(antes, todas), antesDoRun);
    EXPECT_EQ(valores(depois, todas), depoisDoRun);
    EXPECT_EQ(valores(outroCombustivel, todas), outro);
    EXPECT_EQ(valores(dentro, intocadas), dentroIntocadas);
    EXPECT_EQ(valores(dentro, "Tanque_F1, Estoque_Fech"), "1260|3260");

    // Without an end date every later row is taken.
    ASSERT_EQ(roda(TipoReprocesso::Saldos, selecao({1}, d1)), FimReprocesso::Completo);
    EXPECT_EQ(valores(depois, "Tanque_A1, Tanque_F1"), "1260|1210");
}

// The claiming rule of the tank table: a tank's own entry, else the first
// free one met before it; nothing when every entry scanned is taken.
TEST(TabelaTanques, ProcuraUsaAEntradaDoTanqueOuAPrimeiraLivre)
{
    TabelaTanques t;
    EXPECT_FALSE(t.procura(5, 6).jaEra);
    EXPECT_TRUE(t.procura(5, 6).jaEra);
    EXPECT_EQ(t.procura(7, 6).entrada, &t.entradas()[1]);
    for (int tanque = 10; tanque < 14; ++tanque)
        t.procura(tanque, 6);
    EXPECT_EQ(t.procura(20, 6).entrada, nullptr);
    EXPECT_EQ(t.procura(20, 9).entrada, &t.entradas()[6]);
    EXPECT_EQ(t.procura(7, 6).entrada, &t.entradas()[1]);
}
