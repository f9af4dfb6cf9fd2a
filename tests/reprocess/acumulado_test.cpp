#include "BancoReprocesso.h"

using namespace rzt;
using rzt::test::BancoReprocesso;

namespace {

// A row whose value of sales is `litros` sold at the cash price 2 on
// nozzle line 1.
QVariantMap vende(double litros)
{
    return {{"Preco_A", 2},
            {"Preco_B", 3},
            {"Vendas_Pr1", 1},
            {"Abertura1", 1000},
            {"Fechamento1", 1000 + litros}};
}

struct Caso
{
    const char* nome;
    QDate mes;
    QList<test::LinhaCaso> linhas; // Valor_Acumulado after the run
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

const QList<Caso> casos = {
    {"SomaNoMesEReiniciaNoSeguinte",
     {2024, 3, 1},
     {{1, {2024, 3, 10}, vende(50), "100"},
      {1, {2024, 3, 11}, vende(25), "150"},
      {1, {2024, 4, 2}, vende(15), "30"}}},
    {"SegundoCombustivelComecaDoProprioValor",
     {2024, 3, 1},
     {{1, {2024, 3, 10}, vende(50), "100"},
      {1, {2024, 3, 11}, vende(25), "150"},
      {3, {2024, 3, 10}, vende(15), "30"}}},
    // February has no rows; the rows before it keep what they had.
    {"MesSemLancamentosProcessaOsSeguintes",
     {2024, 2, 1},
     {{1, {2024, 1, 15}, {{"Valor_Acumulado", 999}}, "999"},
      {1, {2024, 3, 10}, vende(50), "100"},
      {1, {2024, 4, 2}, vende(15), "30"},
      {1, {2024, 4, 3}, vende(5), "40"}}},
    // March of one year followed directly by March of the next is another month.
    {"MesmoMesDeOutroAnoReinicia",
     {2023, 3, 1},
     {{1, {2023, 3, 10}, vende(50), "100"}, {1, {2024, 3, 10}, vende(25), "50"}}},
    // Cash price only for type 1; unrounded sales, negative ones and
    // calibrations included; the sum is kept unrounded.
    {"TipoDePrecoEVendasSemArredondar",
     {2024, 3, 1},
     {{1,
       {2024, 3, 10},
       {{"Preco_A", 2.0005}, {"Preco_B", 3},      {"Vendas_Pr1", 1},   {"Abertura1", 0},
        {"Fechamento1", 10},                                                              // 20,005
        {"Vendas_Pr2", 2},   {"Abertura2", 0},    {"Fechamento2", 10},                    // 30
        {"Vendas_Pr3", 0},   {"Abertura3", 0},    {"Fechamento3", 10},                    // 30
        {"Abertura4", 0},    {"Fechamento4", 10},                                         // 30, no type
        {"Vendas_Pr5", 1},   {"Abertura5", 10},   {"Fechamento5", 5},                     // -10,0025
        {"Vendas_Pr6", 1},   {"Abertura6", 0},    {"Fechamento6", 12}, {"Afericoes6", 2}, // 20,005
        {"Vendas_Pr7", 2},   {"Abertura7", 0},    {"Fechamento7", 0.5}},                  // 1,5
       "121.5075"}}},
};

class Acumulado : public BancoReprocesso, public ::testing::WithParamInterface<Caso>
{
};

} // namespace

TEST_P(Acumulado, SomaOValorDoMes)
{
    confere(TipoReprocesso::Acumulado, selecao({1, 3}, GetParam().mes), GetParam().linhas, "Valor_Acumulado");
}

INSTANTIATE_TEST_SUITE_P(Casos, Acumulado, ::testing::ValuesIn(casos),
                         [](const auto& info) { return std::string(info.param.nome); });

// Two rows of one day continue in the order they were entered, and only
// Valor_Acumulado changes.
TEST_F(BancoReprocesso, AcumuladoSoReescreveOValorNaOrdemDeEntrada)
{
    const qint64 primeiro = linha(1, {2024, 3, 10}, vende(50));
    const qint64 anterior = linha(1, {2024, 3, 9}, vende(5));
    const qint64 segundo = linha(1, {2024, 3, 10}, vende(25));
    const QString outras = "Preco_A, Abertura1, Fechamento1, Tanque_F1, Estoque_Fech";
    const QString antes = valores(segundo, outras);
    ASSERT_EQ(roda(TipoReprocesso::Acumulado, selecao({1}, {2024, 3, 1})), FimReprocesso::Completo);
    EXPECT_EQ(valores(anterior, "Valor_Acumulado"), "10");
    EXPECT_EQ(valores(primeiro, "Valor_Acumulado"), "110");
    EXPECT_EQ(valores(segundo, "Valor_Acumulado"), "160");
    EXPECT_EQ(valores(segundo, outras), antes);
}
