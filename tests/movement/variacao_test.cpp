// Stock variations against the limit: the rule, a day's row, its tanks, the
// settings, the period read from the database and the chart's series.

#include "core/Settings.h"
#include "movement/GraficoVariacao.h"
#include "movement/Variacao.h"
#include "support/TestDatabase.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;

namespace {

// One case of the rule. nome becomes the gtest case name, so it may hold only letters, digits and
// underscores.
struct CasoRegra
{
    const char* nome;
    double litros;
    double base;
    bool medido;
    SituacaoVariacao situacao;
    std::optional<double> percentual;
};

class Regra : public testing::TestWithParam<CasoRegra>
{};

// Uses the default limit of 0,6 %. The percent is litres over base times 100, and it is only
// present when there is a base and a measured closing.
TEST_P(Regra, ComparaComOLimite)
{
    const CasoRegra& c = GetParam();
    const Variacao v = AvaliaVariacao(c.litros, c.base, c.medido, LimiteVariacao{});
    EXPECT_EQ(v.situacao, c.situacao);
    ASSERT_EQ(v.percentual.has_value(), c.percentual.has_value());
    if (c.percentual) {
        EXPECT_NEAR(*v.percentual, *c.percentual, 1e-12);
    }
}

// -6/1000 is exactly -0,6 % and still within, so the limit is inclusive. -6,1218/1020,3 is also
// -0,6 % but not exact in binary, and it must still count as within. Base zero or negative gives
// SemBase. An unmeasured day gives SemFechamento, with no percent, however large the loss.
INSTANTIATE_TEST_SUITE_P(
    Variacao, Regra,
    testing::Values(CasoRegra{"PerdaDeExatamente06", -6, 1000, true,
                              SituacaoVariacao::DentroDoLimite, -0.6},
                    CasoRegra{"ExatamenteOLimiteComBaseQuebrada", -6.1218, 1020.3, true,
                              SituacaoVariacao::DentroDoLimite, -0.6},
                    CasoRegra{"PerdaDe061", -6.1, 1000, true, SituacaoVariacao::AcimaDoLimite, -0.61},
                    CasoRegra{"SobraAcima", 25, 2000, true, SituacaoVariacao::AcimaDoLimite, 1.25},
                    CasoRegra{"SobraDentro", 5, 2000, true, SituacaoVariacao::DentroDoLimite, 0.25},
                    CasoRegra{"BaseZeroComSobra", 40, 0, true, SituacaoVariacao::SemBase, std::nullopt},
                    CasoRegra{"BaseNegativa", -40, -100, true, SituacaoVariacao::SemBase, std::nullopt},
                    CasoRegra{"SemFechamento", -500, 1000, false, SituacaoVariacao::SemFechamento,
                              std::nullopt}),
    [](const testing::TestParamInfo<CasoRegra>& i) { return std::string(i.param.nome); });

TEST(Variacao, OLimiteEABaseVemDaConfiguracao)
{
    // The settings file is pointed at a temporary folder, and the guard restores the default path
    // when the test ends.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("RZT.conf");
    Settings::setFilePath(arquivo);
    const auto restaura = qScopeGuard([] { Settings::setFilePath({}); });

    // With no keys written, the limit falls back to 0,6 % of the available volume.
    LimiteVariacao l = LeLimiteVariacao();
    EXPECT_DOUBLE_EQ(l.percentual, 0.6);
    EXPECT_EQ(l.base, BaseVariacao::VolumeDisponivel);

    // A comma decimal is accepted, and "Abertura" selects the opening stock as the base.
    Settings::write("Variacao", "Limite", "0,8");
    Settings::write("Variacao", "Base", "Abertura");
    l = LeLimiteVariacao();
    EXPECT_DOUBLE_EQ(l.percentual, 0.8);
    EXPECT_EQ(l.base, BaseVariacao::EstoqueAbertura);
    // With the rule: 0,7 % is within 0,8 % of the opening stock.
    EXPECT_FALSE(AvaliaVariacao(-7, 1000, true, l).acima());

    // A dot decimal is accepted too. Text, zero and negative limits fall back to 0,6.
    Settings::write("Variacao", "Limite", "1.5");
    EXPECT_DOUBLE_EQ(LeLimiteVariacao().percentual, 1.5);
    for (const char* invalido : {"abc", "0", "-1"}) {
        Settings::write("Variacao", "Limite", invalido);
        EXPECT_DOUBLE_EQ(LeLimiteVariacao().percentual, 0.6) << invalido;
    }
}

// Two tanks: tank 1 opens with 1 000 and receives 500, nozzle 1 sells 230
// from it; tank 2 opens with 2 000,5 and sells nothing.
LinhaMovimento diaDeDoisTanques(std::optional<double> fechamento1, std::optional<double> fechamento2)
{
    // Every slot gets tank k+1, but only tanks 1 and 2 have an opening stock. Nozzle 1 reads 100
    // to 350, minus 20 of aferições, which is the 230 sold.
    LinhaMovimento l;
    l.codigo = 7;
    l.posto = 1;
    l.combustivel = 3;
    l.data = QDate(2024, 5, 2);
    for (int k = 0; k < kTanques; ++k)
        l.tq[k] = k + 1;
    l.tanqueA[0] = 1000;
    l.tanqueA[1] = 2000.5;
    l.volRec[0] = 500;
    l.tanqRec[0] = 1;
    l.vendasTQ[0] = 1;
    l.abertura[0] = 100;
    l.fechamento[0] = 350;
    l.afericoes[0] = 20;
    l.tanqueF[0] = fechamento1;
    l.tanqueF[1] = fechamento2;
    // The day's measured closing is only set when some tank was measured. An unmeasured tank adds
    // 0 to it.
    if (fechamento1 || fechamento2) l.estoqueFech = fechamento1.value_or(0) + fechamento2.value_or(0);
    return l;
}

TEST(Variacao, DiaETanquesDeUmLancamento)
{
    // Book stock: tank 1 1 270, tank 2 2 000,5. Measured 1 260: the day
    // loses 10 of 3 500,5 (0,29 %), tank 1 10 of its 1 500 (0,67 %).
    VariacaoLancamento v = VariacaoDoLancamento(diaDeDoisTanques(1260, 2000.5), LimiteVariacao{});
    // The default base is opening plus received for every tank: 1 500 + 2 000,5 = 3 500,5.
    EXPECT_DOUBLE_EQ(v.dia.litros, -10);
    EXPECT_EQ(v.data, QDate(2024, 5, 2));
    EXPECT_EQ(v.combustivel, 3);
    EXPECT_DOUBLE_EQ(v.dia.base, 3500.5);
    EXPECT_FALSE(v.dia.acima());
    // There is one entry per distinct tank code listed in tq, including tanks that never held
    // stock.
    ASSERT_EQ(v.tanques.size(), 6u);
    EXPECT_EQ(v.tanques[0].tanque, 1);
    EXPECT_DOUBLE_EQ(v.tanques[0].variacao.litros, -10);
    EXPECT_DOUBLE_EQ(v.tanques[0].variacao.base, 1500);
    EXPECT_TRUE(v.tanques[0].variacao.acima());
    // Tank 2 was measured at its book stock, so 0 litres, within the limit. Tank 3 has no measured
    // closing.
    EXPECT_EQ(v.tanques[1].variacao.situacao, SituacaoVariacao::DentroDoLimite);
    EXPECT_DOUBLE_EQ(v.tanques[1].variacao.base, 2000.5);
    EXPECT_EQ(v.tanques[2].variacao.situacao, SituacaoVariacao::SemFechamento);

    // Measured 1 240: 30 of 3 500,5 is 0,86 % of the day.
    v = VariacaoDoLancamento(diaDeDoisTanques(1240, 2000.5), LimiteVariacao{});
    EXPECT_TRUE(v.dia.acima());
    // The fields are date, fuel, litres and percent, separated by tabs: -30/3 500,5 = -0,857 %,
    // printed as -0,86.
    EXPECT_EQ(LinhaVariacao(v), "02/05/2024\t3\t-30\t-0,86");
    // Litres are listed to the ten-thousandth, without the noise of the sums.
    EXPECT_EQ(TextoGeral(24514.7 - 24702), "-187,299999999999");
    EXPECT_EQ(TextoLitros(24514.7 - 24702), "-187,3");

    // With the opening-stock base, receipts are left out: the day is 1 000 + 2 000,5 and tank 1 is
    // 1 000 instead of 1 500.
    LimiteVariacao abertura;
    abertura.base = BaseVariacao::EstoqueAbertura;
    v = VariacaoDoLancamento(diaDeDoisTanques(1240, 2000.5), abertura);
    EXPECT_DOUBLE_EQ(v.dia.base, 3000.5);
    EXPECT_DOUBLE_EQ(v.tanques[0].variacao.base, 1000);
}

TEST(Variacao, DiaSemFechamentoMedidoNaoEhComparado)
{
    // With no tank measured, neither the day nor any tank is compared, and the percent text is
    // empty.
    const VariacaoLancamento v = VariacaoDoLancamento(diaDeDoisTanques({}, {}), LimiteVariacao{});
    EXPECT_EQ(v.dia.situacao, SituacaoVariacao::SemFechamento);
    EXPECT_EQ(TextoPercentual(v.dia), "");
    for (const VariacaoTanque& t : v.tanques)
        EXPECT_EQ(t.variacao.situacao, SituacaoVariacao::SemFechamento);
}

TEST(Variacao, TanqueRepetidoContaUmaVez)
{
    LinhaMovimento l = diaDeDoisTanques(1260, 2000.5);
    // Tank 1 now also sits in slot 2. Only its first slot counts, so the tanks after it move up
    // and index 2 holds tank 4.
    l.tq[2] = 1;
    const VariacaoLancamento v = VariacaoDoLancamento(l, LimiteVariacao{});
    ASSERT_EQ(v.tanques.size(), 5u);
    EXPECT_EQ(v.tanques[2].tanque, 4);
}

// Tank 1 in use, tank 2 empty: opening 10 000, a sale of 1 000, the measured closing stock given.
QVariantMap diaDeUmTanque(std::optional<double> fechamento)
{
    // Tank 2 is listed but has no opening. When the day is measured, its closing is set to 0 so
    // the day's measured total equals tank 1's.
    QVariantMap c{{"TQ1", 1},         {"TQ2", 2},           {"Tanque_A1", 10000}, {"Vendas_TQ1", 1},
                  {"Abertura1", 5000}, {"Fechamento1", 6000}, {"Vendas_Pr1", 1}};
    if (fechamento) {
        c.insert("Tanque_F1", *fechamento);
        c.insert("Tanque_F2", 0);
        c.insert("Estoque_Fech", *fechamento);
    }
    return c;
}

class Periodo : public testing::Test
{
protected:
    // banco is declared before posto, so it exists when posto's initializer adds the station.
    test::TestDatabase banco;
    qint64 posto = banco.addStation("Posto Central");

    void SetUp() override
    {
        banco.addMovement(posto, 1, QDate(2024, 5, 1), diaDeUmTanque(8990));  // -10: 0,1 %
        banco.addMovement(posto, 1, QDate(2024, 5, 2), diaDeUmTanque(8930));  // -70: 0,7 %
        banco.addMovement(posto, 1, QDate(2024, 5, 3), diaDeUmTanque({}));     // not measured
        banco.addMovement(posto, 1, QDate(2024, 5, 4), diaDeUmTanque(9080));  // +80: 0,8 %
        // For fuel 2 the day is 8 000 against a book stock of 9 000: -1 000 litres, -10 %.
        banco.addMovement(posto, 2, QDate(2024, 5, 2), diaDeUmTanque(8000));  // another fuel
        banco.addMovement(posto, 1, QDate(2024, 6, 1), diaDeUmTanque(8000));  // after the period
    }

    // The period is all of May 2024 at the fixture's station with the default limit. Fuel 0 brings
    // the rows of every fuel, as the next test shows.
    std::vector<VariacaoLancamento> periodo(int combustivel)
    {
        return VariacoesDoPeriodo(banco.db(), {posto, combustivel, QDate(2024, 5, 1), QDate(2024, 5, 31)},
                                  LimiteVariacao{});
    }
};

TEST_F(Periodo, LinhasDoPostoECombustivelNoPeriodo)
{
    QStringList linhas;
    for (const VariacaoLancamento& v : periodo(0))
        if (v.dia.acima()) linhas << LinhaVariacao(v);
    // Rows come from both fuels, ordered by date, and the June day is left out.
    EXPECT_EQ(linhas, (QStringList{"02/05/2024\t1\t-70\t-0,70", "02/05/2024\t2\t-1000\t-10,00",
                                   "04/05/2024\t1\t80\t0,80"}));
    // Fuel 1 has four movements in May, the unmeasured 3rd among them.
    EXPECT_EQ(periodo(1).size(), 4u);
}

TEST_F(Periodo, SeriesDoGraficoETabela)
{
    const std::vector<VariacaoLancamento> v = periodo(1);
    // The unmeasured 3rd is left out of the points, so the running sum goes -10, -80, 0. With a
    // base of 10 000, each percent is the litres divided by 100.
    const GraficoVariacao g = MontaGrafico(v, LimiteVariacao{}, QDate(2024, 5, 1), QDate(2024, 5, 31));
    // Tank 2 never held anything.
    ASSERT_EQ(g.tanques.size(), 1u);
    const SerieTanque& s = g.tanques[0];
    EXPECT_EQ(s.tanque, 1);
    ASSERT_EQ(s.pontos.size(), 3u); // the 3rd of May was not measured
    const double litros[] = {-10, -70, 80};
    const double acumulado[] = {-10, -80, 0};
    const bool acima[] = {false, true, true};
    const QDate dias[] = {QDate(2024, 5, 1), QDate(2024, 5, 2), QDate(2024, 5, 4)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.pontos[i].data, dias[i]) << i;
        EXPECT_DOUBLE_EQ(s.pontos[i].litros, litros[i]) << i;
        EXPECT_DOUBLE_EQ(*s.pontos[i].percentual, litros[i] / 100) << i;
        EXPECT_DOUBLE_EQ(s.pontos[i].acumulado, acumulado[i]) << i;
        EXPECT_EQ(s.pontos[i].acima, acima[i]) << i;
    }
    // The minimum and maximum span only the plotted points: percents from -0,7 to 0,8, running
    // sums from -80 to 0.
    EXPECT_DOUBLE_EQ(g.minPercentual, -0.7);
    EXPECT_DOUBLE_EQ(g.maxPercentual, 0.8);
    EXPECT_DOUBLE_EQ(g.minAcumulado, -80);
    EXPECT_DOUBLE_EQ(g.maxAcumulado, 0);
    // The tooltip of a point shows its percent with two decimals and a comma.
    EXPECT_TRUE(DicaPonto(1, s.pontos[1]).contains("-0,70 %"));

    // The table keeps only the days over the limit, as text. The tanques column gives each tank's
    // percent.
    const std::vector<LinhaTabelaVariacao> t = TabelaVariacoes(v);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].data, "02/05/2024");
    EXPECT_EQ(t[0].litros, "-70");
    EXPECT_EQ(t[0].base, "10000");
    EXPECT_EQ(t[0].percentual, "-0,70");
    EXPECT_EQ(t[0].tanques, "TQ 1: -0,70 %");
    EXPECT_EQ(t[1].percentual, "0,80");
}

} // namespace
