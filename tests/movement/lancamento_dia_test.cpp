#include "movement/Calculos.h"
#include "movement/LancamentoDia.h"
#include "movement/MovimentoBanco.h"
#include "sql/Dataset.h"
#include "support/DiaAnterior.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt;

namespace {

const QDate kDia(2023, 5, 10);

// Station `posto`, fuel 1: the day before of support/DiaAnterior.h, an
// earlier day, and around them rows that must not be taken.
class DiaAnteriorNoBanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        posto = banco.addStation(QStringLiteral("Posto Central"));
        outro = banco.addStation(QStringLiteral("Posto Norte"));
        banco.addMovement(posto, 1, kDia.addDays(-5),
                          {{"TQ1", 1},
                           {"Tanque_F1", 100},
                           {"Preco_A", 4.0},
                           {"Preco_B", 4.5},
                           {"Vendas_TQ1", 1},
                           {"Fechamento1", 11}});
        test::addDiaAnterior(banco, posto, 1, kDia.addDays(-1));
        // Later day, another fuel and another station: never the day before.
        banco.addMovement(posto, 1, kDia.addDays(1), {{"TQ1", 1}, {"Tanque_F1", 9999}, {"Preco_A", 9.0}});
        banco.addMovement(posto, 2, kDia, {{"TQ1", 1}, {"Tanque_F1", 8888}, {"Preco_A", 8.0}});
        banco.addMovement(outro, 1, kDia, {{"TQ1", 1}, {"Tanque_F1", 7777}, {"Preco_A", 7.0}});
    }

    ChaveLancamento chave(QDate data = kDia) const { return {posto, 1, data}; }

    test::TestDatabase banco;
    qint64 posto = 0;
    qint64 outro = 0;
};

} // namespace

TEST_F(DiaAnteriorNoBanco, TanqueTrazEstoqueEBicosDoDiaAnterior)
{
    const ValoresLinha valores = CarregaDiaAnterior(banco.db(), chave(), 1, QStringLiteral("Tanque_A1"));
    // Line 3 closed at 0 and line 4 draws from tank 2: neither is carried.
    const ValoresLinha esperado{
        {"Tanque_A1", 5000.0}, {"Abertura2", 123456.0}, {"Vendas_TQ2", 1.0}, {"Vendas_BQ2", 7.0}};
    EXPECT_EQ(valores, esperado);

    // The tank's own slot in the found row decides; the target column is the caller's.
    const ValoresLinha tanque2 = CarregaDiaAnterior(banco.db(), chave(), 2, QStringLiteral("Tanque_A5"));
    EXPECT_EQ(
        tanque2,
        (ValoresLinha{{"Tanque_A5", 800.0}, {"Abertura4", 777.0}, {"Vendas_TQ4", 2.0}, {"Vendas_BQ4", 9.0}}));
}

TEST_F(DiaAnteriorNoBanco, ProcuraAUltimaLinhaComOTanqueAteODia)
{
    // The day itself counts ("on or before").
    banco.addMovement(posto, 1, kDia, {{"TQ1", 1}, {"Tanque_F1", 4321}});
    EXPECT_EQ(CarregaDiaAnterior(banco.db(), chave(), 1, "Tanque_A1").value("Tanque_A1"), 4321.0);
    // Before the row of the day before, only the earlier one is there.
    EXPECT_EQ(
        CarregaDiaAnterior(banco.db(), chave(kDia.addDays(-2)), 1, "Tanque_A1"),
        (ValoresLinha{
            {"Tanque_A1", 100.0}, {"Abertura1", 11.0}, {"Vendas_TQ1", 1.0}, {"Vendas_BQ1", QVariant()}}));
    // A later row without the tank is passed over; the tank in slot 3 is read there.
    banco.addMovement(posto, 1, kDia,
                      {{"TQ1", 5}, {"TQ3", 2}, {"TQ4", 2}, {"Tanque_F3", 650}, {"Tanque_F4", 1}});
    EXPECT_EQ(CarregaDiaAnterior(banco.db(), chave(), 2, "Tanque_A2").value("Tanque_A2"), 650.0);
    // A tank no row has, or a key not yet complete, carries nothing.
    EXPECT_TRUE(CarregaDiaAnterior(banco.db(), chave(), 3, "Tanque_A3").isEmpty());
    EXPECT_TRUE(CarregaDiaAnterior(banco.db(), chave(kDia.addDays(-30)), 1, "Tanque_A1").isEmpty());
    EXPECT_TRUE(CarregaDiaAnterior(banco.db(), {posto, std::nullopt, kDia}, 1, "Tanque_A1").isEmpty());
}

TEST_F(DiaAnteriorNoBanco, PrecosDaUltimaLinhaAteODia)
{
    const PrecosDoDia precos = PrecosAnteriores(banco.db(), chave());
    EXPECT_EQ(precos.precoA, Currency::fromRaw(54990));
    EXPECT_EQ(precos.precoB, Currency::fromRaw(57990));
    EXPECT_EQ(PrecosAnteriores(banco.db(), chave(kDia.addDays(1))).precoA, Currency::fromUnits(9));
    // Nothing before: both 0.
    const PrecosDoDia nada = PrecosAnteriores(banco.db(), chave(kDia.addDays(-30)));
    EXPECT_EQ(nada.precoA, Currency());
    EXPECT_EQ(nada.precoB, Currency());
    EXPECT_EQ(PrecosAnteriores(banco.db(), {posto, 3, kDia}).precoA, Currency());
}

TEST_F(DiaAnteriorNoBanco, UmaLinhaNuncaEhOSeuProprioDiaAnterior)
{
    const qint64 propria =
        banco.addMovement(posto, 1, kDia, {{"TQ1", 1}, {"Tanque_F1", 4321}, {"Preco_A", 6.0}});
    ChaveLancamento c = chave();
    c.codigo = propria;
    EXPECT_EQ(CarregaDiaAnterior(banco.db(), c, 1, "Tanque_A1").value("Tanque_A1"), 5000.0);
    EXPECT_EQ(PrecosAnteriores(banco.db(), c).precoA, Currency::fromRaw(54990));

    // The day holds this row only: no other row for it.
    EXPECT_FALSE(OutroLancamentoDoDia(banco.db(), c));
    const qint64 segunda = banco.addMovement(posto, 1, kDia);
    EXPECT_EQ(OutroLancamentoDoDia(banco.db(), c), segunda);
    c.codigo.reset(); // a new row: any row of the day is another
    EXPECT_EQ(OutroLancamentoDoDia(banco.db(), c), propria);
    EXPECT_FALSE(OutroLancamentoDoDia(banco.db(), chave(kDia.addDays(3))));
    EXPECT_TRUE(
        MensagemDiaRepetido("001 - Posto Central", "Gasolina C - Comum", kDia).contains("10/05/2023"));
}

TEST(VendaNegativa, PerguntaNomeiaOBicoEAVenda)
{
    LinhaMovimento l;
    l.vendasBQ[1] = 7;
    l.abertura[1] = 123456;
    l.fechamento[1] = 123156;
    l.afericoes[1] = 20;
    l.abertura[2] = 100; // closing meter not typed
    l.fechamento[3] = 50;
    l.abertura[3] = 50;
    EXPECT_FALSE(VendaNegativaDaLinha(l, 0));
    EXPECT_FALSE(VendaNegativaDaLinha(l, 3)); // zero is no negative sale
    const auto segunda = VendaNegativaDaLinha(l, 1);
    ASSERT_TRUE(segunda);
    EXPECT_EQ(segunda->venda, -320);
    EXPECT_EQ(PerguntaVendaNegativa(l, *segunda),
              QStringLiteral("O bico 7 (linha 2 de Volume Vendido) fica com venda negativa de -320 litros:\n"
                             "fechamento 123156, abertura 123456, aferições 20.\nConfirma assim mesmo?"));
    const auto terceira = VendaNegativaDaLinha(l, 2);
    ASSERT_TRUE(terceira);
    EXPECT_TRUE(PerguntaVendaNegativa(l, *terceira).contains(QStringLiteral("fechamento vazio")));
}

// Grava stores what the row's values give at that moment, not what the
// window showed before.
TEST(PreparaGravacao, FigurasDaLinhaComoEstaAgora)
{
    test::TestDatabase banco;
    const qint64 posto = banco.addStation(QStringLiteral("Posto"));
    banco.addMovement(posto, 1, kDia.addDays(-1), {{"Valor_Acumulado", 100.25}});
    LinhaMovimento l;
    l.posto = int(posto);
    l.combustivel = 1;
    l.data = kDia;
    l.precoA = Currency::fromUnits(6);
    l.tq = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    l.tanqueA[0] = 5000;
    l.vendasTQ[0] = 1;
    l.abertura[0] = 100;
    l.fechamento[0] = 330;
    l.tanqueF[1] = 7; // typed
    ValorAcumuladoBanco fonte(banco.db());
    const Gravacao g = PreparaGravacao(l, EstadoLinha::Inserindo, fonte, Preenchimento{});
    ASSERT_FALSE(g.erro);
    EXPECT_EQ(g.valores.value("Valor_Acumulado").toDouble(), 1480.25); // 230 x 6 + 100,25
    EXPECT_EQ(g.valores.value("Tanque_F1").toDouble(), 4770);
    EXPECT_FALSE(g.valores.contains("Tanque_F2"));
    EXPECT_EQ(g.valores.value("Estoque_Fech").toDouble(), 4777);
    EXPECT_EQ(g.valores.value("Tanque_P2").toDouble(), -7);
    EXPECT_EQ(g.valores.value("Vendas_Pr1").toInt(), 1);
    EXPECT_EQ(g.valores.value("Tanque_A2").toDouble(), 0);

    l.precoA = Currency::fromUnits(100000000000000); // beyond what the sale can be priced at
    const Gravacao caro = PreparaGravacao(l, EstadoLinha::Inserindo, fonte, Preenchimento{});
    ASSERT_TRUE(caro.erro);
    EXPECT_EQ(caro.campo, QStringLiteral("Preco_A"));
}

TEST(TanquesDaLinha, RepetidoEExistente)
{
    const std::array<Nulavel, kTanques> tq{1.0, 2.0, 3.0, std::nullopt, 5.0, 2.0};
    EXPECT_TRUE(TanqueRepetido(tq, 0, 2));  // slots 2 and 6 hold it
    EXPECT_TRUE(TanqueRepetido(tq, 1, 2));  // slot 6 besides its own
    EXPECT_FALSE(TanqueRepetido(tq, 0, 1)); // only its own slot
    EXPECT_FALSE(TanqueRepetido(tq, 0, 0)); // an empty slot is no tank 0
    EXPECT_TRUE(TanqueExiste(tq, 5));
    EXPECT_FALSE(TanqueExiste(tq, 7));
    EXPECT_FALSE(TanqueExiste(tq, 0));
}

TEST(AjustesDeGravacao, AberturasVaziasEBicosSemTipo)
{
    LinhaMovimento l;
    l.tanqueA = {1000.0, 0.0, std::nullopt, std::nullopt, 2.5, 7.0};
    // type, closing meter -> gets type 1?
    const struct
    {
        Nulavel tipo;
        Nulavel fechamento;
        bool vista;
    } bicos[kBicos] = {
        {std::nullopt, 350.0, true}, {0.0, 350.0, true},
        {2.0, 350.0, false},         {1.0, 350.0, false},
        {std::nullopt, 0.5, false}, // rounds to 0 (ties to even)
        {std::nullopt, 1.5, true},   {std::nullopt, std::nullopt, false},
        {0.0, -3.0, true},           {0.0, 0.0, false},
    };
    for (int i = 0; i < kBicos; ++i) {
        l.vendasPr[i] = bicos[i].tipo;
        l.fechamento[i] = bicos[i].fechamento;
    }
    const ValoresLinha v = AjustesDeGravacao(l);
    ValoresLinha esperado{{"Tanque_A3", 0.0}, {"Tanque_A4", 0.0}};
    for (int i = 0; i < kBicos; ++i)
        if (bicos[i].vista) esperado.insert(QStringLiteral("Vendas_Pr%1").arg(i + 1), 1);
    EXPECT_EQ(v, esperado);
}

TEST(AjustesDeGravacao, AplicadosAoBanco)
{
    test::TestDatabase banco;
    const qint64 posto = banco.addStation(QStringLiteral("Posto"));
    banco.addMovement(posto, 1, kDia, {{"Tanque_A1", 10}, {"Fechamento1", 99}, {"Tanque_F1", 3}});
    sql::Dataset dados(banco.db());
    dados.setSql(QStringLiteral("SELECT * FROM Dados ORDER BY Data, Codigo, Combustivel"));
    dados.open();
    dados.edit();
    AplicaValores(AjustesDeGravacao(LeLinhaMovimento(dados)), dados);
    AplicaValores({{"Tanque_F1", QVariant()}}, dados);
    dados.post();
    EXPECT_EQ(
        banco.rows("SELECT Tanque_A1, Tanque_A2, Tanque_A6, Vendas_Pr1, Vendas_Pr2, Tanque_F1 FROM Dados"),
        QStringList{"10|0|0|1|NULL|NULL"});
}

TEST(FormataTanque, MilharEParenteses)
{
    const std::pair<double, const char*> casos[] = {
        {0, "0"},    {7, "7"},           {1234, "1.234"}, {1234567.5, "1.234.568"},
        {-5, "(5)"}, {-1234, "(1.234)"}, {-0.4, "0"},     {999.5, "1.000"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(FormataTanque(valor), QString::fromUtf8(texto)) << valor;
}
