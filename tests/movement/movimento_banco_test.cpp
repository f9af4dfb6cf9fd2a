#include "movement/MovimentoBanco.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt;

namespace {

QVariantMap acumulado(double valor)
{
    return {{QStringLiteral("Valor_Acumulado"), valor}};
}

// One station and fuel across two months, plus rows that must never count:
// another fuel, another station and the same month of another year.
class ValorAcumuladoNoBanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        posto = banco.addStation(QStringLiteral("Posto Central"));
        outroPosto = banco.addStation(QStringLiteral("Posto Norte"));
        banco.addMovement(posto, 1, QDate(2021, 2, 27), acumulado(9000));
        banco.addMovement(posto, 1, QDate(2021, 3, 5), acumulado(300));
        banco.addMovement(posto, 1, QDate(2021, 3, 9), acumulado(500));
        primeiroDoDia = banco.addMovement(posto, 1, QDate(2021, 3, 10), acumulado(1000));
        segundoDoDia = banco.addMovement(posto, 1, QDate(2021, 3, 10), acumulado(1500.25));
        banco.addMovement(posto, 2, QDate(2021, 3, 10), acumulado(7));
        banco.addMovement(outroPosto, 1, QDate(2021, 3, 10), acumulado(8));
        banco.addMovement(posto, 1, QDate(2020, 3, 9), acumulado(42));
    }

    std::int64_t acumula(QDate data, std::optional<qint64> codigo, bool inserindo, int combustivel = 1)
    {
        ValorAcumuladoBanco fonte(banco.db());
        const ConsultaAcumulado c{int(posto), combustivel, data, codigo, inserindo};
        return ValorAcumulado(Currency::fromUnits(10), c, fonte).raw() / 10000;
    }

    test::TestDatabase banco;
    qint64 posto = 0;
    qint64 outroPosto = 0;
    qint64 primeiroDoDia = 0;
    qint64 segundoDoDia = 0;
};

} // namespace

TEST_F(ValorAcumuladoNoBanco, ContinuaDoLancamentoAnteriorDoMes)
{
    // The second row of the day continues from the first one.
    EXPECT_EQ(acumula(QDate(2021, 3, 10), segundoDoDia, false), 1010);
    // The first row of the day continues from the latest earlier day.
    EXPECT_EQ(acumula(QDate(2021, 3, 10), primeiroDoDia, false), 510);
    // A row being inserted comes after every row of its day.
    EXPECT_EQ(ValorAcumuladoBanco(banco.db())
                  .ultimoDoMesmoDia({int(posto), 1, QDate(2021, 3, 10), std::nullopt, true})
                  ->valorAcumulado,
              1500.25);
    EXPECT_EQ(acumula(QDate(2021, 3, 6), std::nullopt, true), 310);
    // The first row of a month stands alone: February and March 2020 do not count.
    EXPECT_EQ(acumula(QDate(2021, 3, 1), std::nullopt, true), 10);
    EXPECT_EQ(acumula(QDate(2021, 3, 20), std::nullopt, true, 5), 10);
}

TEST_F(ValorAcumuladoNoBanco, CalculaSobreUmaLinhaGravada)
{
    // The second row of 10 March: tank 1 opens at 1 000, one line sells 230.
    sql::Dataset dados(banco.db());
    dados.setSql(QStringLiteral("SELECT * FROM Dados ORDER BY Data, Codigo, Combustivel"));
    dados.open();
    ASSERT_TRUE(dados.gotoKey(segundoDoDia));
    dados.edit();
    const QVariantMap colunas{{"TQ1", 1},        {"TQ2", 2},         {"Tanque_A1", 1000},  {"Preco_A", 5.499},
                              {"Vendas_TQ1", 1}, {"Abertura1", 100}, {"Fechamento1", 350}, {"Afericoes1", 20},
                              {"Vendas_Pr1", 1}, {"Tanque_F2", 3.5}};
    for (auto it = colunas.constBegin(); it != colunas.constEnd(); ++it)
        dados.field(it.key()).setValue(it.value());
    ASSERT_EQ(EstadoDe(dados), EstadoLinha::Editando);

    const LinhaMovimento linha = LeLinhaMovimento(dados);
    EXPECT_EQ(linha.codigo, segundoDoDia);
    EXPECT_EQ(linha.precoA->raw(), 54990);
    EXPECT_FALSE(linha.precoB);
    EXPECT_FALSE(linha.tq[2]);

    ValorAcumuladoBanco fonte(banco.db());
    const ResultadoCalculo r =
        Calcula(linha, EdicoesDaLinha(linha), EstadoDe(dados), fonte, FigurasMovimento{});
    ASSERT_FALSE(r.erro) << r.erro->toStdString();
    EXPECT_EQ(r.figuras.valorVendas.texto, QStringLiteral("1264,77"));
    EXPECT_EQ(r.figuras.valorAcumulado.texto, QStringLiteral("2264,77")); // after the first row's 1 000

    AplicaGravacao(r.gravacao, dados);
    dados.field(QStringLiteral("Valor_Acumulado")).setValue(r.figuras.valorAcumulado.valor);
    dados.post();
    EXPECT_EQ(banco.rows(QStringLiteral("SELECT Tanque_F1, Tanque_F2, Tanque_F3, Estoque_Fech, Tanque_P1, "
                                        "Valor_Acumulado FROM Dados WHERE Codigo = :C"),
                         {{QStringLiteral("C"), segundoDoDia}}),
              QStringList({"770|0|0|770|0|2264.77"}));
}
