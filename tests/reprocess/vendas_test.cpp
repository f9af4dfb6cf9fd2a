#include "BancoReprocesso.h"

using namespace rzt;
using rzt::test::BancoReprocesso;

namespace {

struct Bico
{
    int linha; // 1..9
    double tanque, bico, abertura, fechamento;
};

QVariantMap colunas(const QList<Bico>& bicos)
{
    QVariantMap m;
    for (const Bico& b : bicos) {
        m.insert(QStringLiteral("Vendas_TQ%1").arg(b.linha), b.tanque);
        m.insert(QStringLiteral("Vendas_BQ%1").arg(b.linha), b.bico);
        m.insert(QStringLiteral("Abertura%1").arg(b.linha), b.abertura);
        m.insert(QStringLiteral("Fechamento%1").arg(b.linha), b.fechamento);
    }
    return m;
}

struct Caso
{
    const char* nome;
    QList<test::LinhaCaso> linhas; // Abertura1|Fechamento1|Abertura2|Fechamento2 after the run
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

const QDate d1(2024, 3, 1);
const QDate d2(2024, 3, 2);

const QList<Caso> casos = {
    {"AberturaDoFechamentoAnteriorMantemADiferenca",
     {{1, d1, colunas({{1, 1, 2, 1000, 1500}}), "1000|1500|NULL|NULL"},
      {1, d2, colunas({{1, 1, 2, 1480, 1700}}), "1500|1720|NULL|NULL"}}},
    // 1000,5 and 1500,5 count as 1000 and 1500; 1502,5 and 1703,5 as 1502 and 1704.
    {"DecimaisArredondadosParaOPar",
     {{1, d1, colunas({{1, 1, 2, 1000.5, 1500.5}}), "1000.5|1500.5|NULL|NULL"},
      {1, d2, colunas({{1, 1, 2, 1502.5, 1703.5}}), "1500|1702|NULL|NULL"}}},
    {"SegundaLinhaDoMesmoBicoEncadeiaNaPrimeira",
     {{1, d1, colunas({{1, 1, 1, 100, 200}, {2, 1, 1, 500, 550}}), "100|200|200|250"}}},
    // A nozzle is its tank and number, on whatever line it appears.
    {"BicoEhTanqueENumero",
     {{1, d1, colunas({{1, 1, 1, 100, 200}, {2, 2, 1, 900, 950}}), "100|200|900|950"},
      {1, d2, colunas({{1, 2, 1, 960, 1000}, {2, 1, 1, 210, 260}}), "950|990|200|250"}}},
    {"OutroCombustivelComecaDeNovo",
     {{1, d1, colunas({{1, 1, 1, 100, 200}}), "100|200|NULL|NULL"},
      {3, d1, colunas({{1, 1, 1, 500, 600}}), "500|600|NULL|NULL"}}},
};

class Vendas : public BancoReprocesso, public ::testing::WithParamInterface<Caso>
{
};

} // namespace

TEST_P(Vendas, EncadeiaOsEncerrantes)
{
    confere(TipoReprocesso::Vendas, selecao({1, 3}, d1), GetParam().linhas,
            "Abertura1, Fechamento1, Abertura2, Fechamento2");
}

INSTANTIATE_TEST_SUITE_P(Casos, Vendas, ::testing::ValuesIn(casos),
                         [](const auto& info) { return std::string(info.param.nome); });

// A line without a nozzle number is never chained and takes a free entry
// in every row; once the nine are used, a nozzle seen for the first time
// finds no entry and is never chained either.
TEST_F(BancoReprocesso, LinhaSemBicoGastaAsEntradas)
{
    QList<qint64> codigos;
    for (int dia = 0; dia < 10; ++dia) {
        QList<Bico> bicos{{1, 1, 0, 10.0 * dia, 10.0 * dia + 5},
                          {2, 1, 1, 1000.0 + 2 * dia, 1001.0 + 2 * dia}};
        if (dia >= 8) bicos.append({3, 1, 3, 5000.0 + dia * 100, 5010.0 + dia * 100});
        codigos << linha(1, d1.addDays(dia), colunas(bicos));
    }
    ASSERT_EQ(roda(TipoReprocesso::Vendas, selecao({1}, d1)), FimReprocesso::Completo);
    // nozzle 1 (stored with gaps) chains from its base of day 1, 1000 -> 1001
    EXPECT_EQ(valores(codigos[9], "Abertura1, Fechamento1, Abertura2, Fechamento2, Abertura3, Fechamento3"),
              "90|95|1009|1010|5900|5910");
    EXPECT_EQ(valores(codigos[8], "Abertura3, Fechamento3"), "5800|5810");
}

// Only the meters are rewritten.
TEST_F(BancoReprocesso, VendasSoReescreveOsEncerrantes)
{
    QVariantMap dia2 = colunas({{1, 1, 2, 1480, 1700}});
    for (const auto& [coluna, valor] : {std::pair{"Afericoes1", 3.0}, std::pair{"Tanque_A1", 7.5},
                                        std::pair{"Preco_A", 5.499}, std::pair{"Valor_Acumulado", 12.0}})
        dia2.insert(QLatin1String(coluna), valor);
    linha(1, d1, colunas({{1, 1, 2, 1000, 1500}}));
    const qint64 segundo = linha(1, d2, dia2);
    const QString outras = "Afericoes1, Tanque_A1, Preco_A, Valor_Acumulado, Vendas_TQ1, Vendas_BQ1";
    const QString antes = valores(segundo, outras);
    ASSERT_EQ(roda(TipoReprocesso::Vendas, selecao({1}, d1)), FimReprocesso::Completo);
    EXPECT_EQ(valores(segundo, outras), antes);
    EXPECT_EQ(valores(segundo, "Abertura1, Fechamento1"), "1500|1720");
}
