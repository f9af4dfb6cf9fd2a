/*
 * Tests the movement calculation: Calcula takes a row, its edit texts, a window state, a source of
 * earlier accumulated values and the previous figures, and returns the shown figures, the values
 * to write (gravacao), what it pre-filled and, on failure, the error, the step and the field.
 * FonteFixa answers the two accumulated-value lookups from fixed fields and records each same-day
 * query. linhaNova, bico and diaExemplo build rows, while textos and valores flatten results for
 * comparison. The order exercised is Calcula, then gravacao.aplicaEm, then Fechamento on typed
 * closing stocks, then Calcula again with the earlier preenchido.
 */
#include "movement/Calculos.h"
#include "sql/Errors.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rzt;

namespace {

// Earlier rows of the month as the two lookups would find them; records the
// questions asked.
class FonteFixa : public FonteValorAcumulado
{
public:
    // What the same-day lookup returns; diaAnterior is what the day-before lookup returns, and
    // both default to no row.
    std::optional<LancamentoAnterior> mesmoDia;
    std::optional<LancamentoAnterior> diaAnterior;
    // When set, the same-day lookup throws a DatabaseError whose text Calcula reports as the error
    // of step 6.
    bool falha = false;
    // Every same-day query, so tests can check the station, fuel, date, code and inserting flag
    // that Calcula sent.
    std::vector<ConsultaAcumulado> consultas;
    // ValorAcumulado asks the day-before lookup only when the same-day lookup finds no row, as the
    // cases expecting 0 show.
    int perguntasDiaAnterior = 0;

    // The query is recorded before the possible throw, so a failing lookup is still counted.
    std::optional<LancamentoAnterior> ultimoDoMesmoDia(const ConsultaAcumulado& c) override
    {
        consultas.push_back(c);
        if (falha) throw sql::DatabaseError(QStringLiteral("no such table: Dados"));
        return mesmoDia;
    }
    std::optional<LancamentoAnterior> ultimoDeDiaAnterior(const ConsultaAcumulado&) override
    {
        ++perguntasDiaAnterior;
        return diaAnterior;
    }
};

// A new row as Incluir leaves it: tanks 1 to 6 in slots 1 to 6, station 3,
// fuel 1, 10 March 2021.
LinhaMovimento linhaNova()
{
    LinhaMovimento l;
    // Slot k holds tank k+1, so in every test built on this row tank numbers are slot indices plus
    // one.
    for (int k = 0; k < kTanques; ++k)
        l.tq[k] = k + 1;
    l.posto = 3;
    l.combustivel = 1;
    l.data = QDate(2021, 3, 10);
    // Currency raw units are ten-thousandths; precoA is the cash price that lines of type 1 use.
    l.precoA = Currency::fromRaw(54990); // 5,499
    l.precoB = Currency::fromRaw(57000); // 5,70
    return l;
}

// Fills nozzle line j: the tank it draws from, the opening and closing meters, the calibration,
// and the price type, where 2.0 is credit (price B) and 1.0, 0.0 or empty is cash (price A).
void bico(LinhaMovimento& l, int j, double tanque, double abertura, double fechamento, double afericao = 0,
          Nulavel tipo = 1.0)
{
    l.vendasTQ[j] = tanque;
    l.abertura[j] = abertura;
    l.fechamento[j] = fechamento;
    l.afericoes[j] = afericao;
    l.vendasPr[j] = tipo;
}

// The worked day: tank 1 opens at 1 000, tank 2 at 2 000,5, nozzle line 1
// draws from tank 1 with meters 100 -> 350 and a calibration of 20.
LinhaMovimento diaExemplo()
{
    LinhaMovimento l = linhaNova();
    l.tanqueA[0] = 1000;
    l.tanqueA[1] = 2000.5;
    // Sale = 350 - 100 - 20 = 230 litres from tank 1.
    bico(l, 0, 1, 100, 350, 20);
    return l;
}

// Collects each Figura's display text, so a whole array compares as one QStringList.
QStringList textos(const auto& figuras)
{
    QStringList r;
    for (const Figura& f : figuras)
        r << f.texto;
    return r;
}

// Every slot must hold a value; an empty slot fails the expectation and is recorded as -999, so
// the vector still has N entries.
template <std::size_t N> std::vector<double> valores(const std::array<Nulavel, N>& a)
{
    std::vector<double> r;
    for (const Nulavel& n : a) {
        EXPECT_TRUE(n.has_value());
        r.push_back(n.value_or(-999));
    }
    return r;
}

} // namespace

TEST(Calcula, DiaDeExemploDoLivro)
{
    LinhaMovimento linha = diaExemplo();
    FonteFixa fonte;
    // Neither lookup finds a row, so the accumulated value equals the value of sales. The book
    // stock is 3000,5 - 230 = 2770,5.
    const ResultadoCalculo r =
        Calcula(linha, EdicoesDaLinha(linha), EstadoLinha::Inserindo, fonte, FigurasMovimento{});
    ASSERT_FALSE(r.erro) << r.erro->toStdString();
    const FigurasMovimento& f = r.figuras;
    EXPECT_EQ(f.abertura.texto, QStringLiteral("3000,5"));
    EXPECT_EQ(f.totalRecebido.texto, QStringLiteral("0"));
    EXPECT_EQ(f.volumeDisponivel.texto, QStringLiteral("3000,5"));
    EXPECT_EQ(textos(f.vendas), QStringList({"230", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(f.vendasBico.texto, QStringLiteral("230"));
    EXPECT_EQ(f.valorVendas.texto, QStringLiteral("1264,77")); // 230 x 5,499
    EXPECT_EQ(f.valorAcumulado.texto, QStringLiteral("1264,77"));
    EXPECT_EQ(f.estoqueEscritural.texto, QStringLiteral("2770,5"));
    EXPECT_EQ(textos(f.estoqueTanque), QStringList({"770", "2000,5", "0", "0", "0", "0"}));
    EXPECT_EQ(f.estoqueFech.texto, QStringLiteral("2770,5"));
    EXPECT_EQ(f.perdas.texto, QStringLiteral("0"));
    // Never-typed closing stocks are pre-filled with each tank's book stock (tank 1: 1000 - 230 =
    // 770), so the closing total is 2770,5 and every loss is 0.
    EXPECT_EQ(valores(r.gravacao.tanqueF), std::vector<double>({770, 2000.5, 0, 0, 0, 0}));
    EXPECT_EQ(r.gravacao.estoqueFech, 2770.5);
    EXPECT_EQ(valores(r.gravacao.tanqueP), std::vector<double>({0, 0, 0, 0, 0, 0}));

    // The measured closing stocks are typed last.
    r.gravacao.aplicaEm(linha);
    EdicoesMovimento edicoes = EdicoesDaLinha(linha);
    // After aplicaEm, the pre-filled closing stock reads back as the edit text.
    EXPECT_EQ(edicoes.fechamentoTanque[1], QStringLiteral("2000,5"));
    edicoes.fechamentoTanque[0] = QStringLiteral("760");
    // Fechamento works from the typed texts and the previous figures: 760 + 2000,5 = 2760,5
    // closing and 2760,5 - 2770,5 = -10 losses. The per-tank loss is book minus measured, 770 -
    // 760 = 10, the opposite sign.
    const ResultadoCalculo fech = Fechamento(linha, edicoes, EstadoLinha::Inserindo, r.figuras);
    ASSERT_FALSE(fech.erro);
    EXPECT_EQ(fech.gravacao.estoqueFech, 2760.5);
    EXPECT_EQ(fech.figuras.estoqueFech.texto, QStringLiteral("2760,5"));
    EXPECT_EQ(fech.figuras.perdas.texto, QStringLiteral("-10"));
    EXPECT_EQ(valores(fech.gravacao.tanqueP), std::vector<double>({10, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(fech.gravacao.tanqueF[0]); // the typed value is already in the row
    EXPECT_EQ(fech.figuras.valorVendas.texto, QStringLiteral("1264,77"));

    // A later recomputation keeps the typed 760 and pre-fills only the slots
    // still holding what the first run pre-filled.
    fech.gravacao.aplicaEm(linha);
    // The typed 760 now sits in the row, differing from the 770 that the first run pre-filled.
    linha.tanqueF[0] = 760;
    bico(linha, 1, 2, 0, 1); // a litre sold from tank 2
    const ResultadoCalculo outra =
        Calcula(linha, edicoes, EstadoLinha::Inserindo, fonte, fech.figuras, r.preenchido);
    ASSERT_FALSE(outra.erro);
    EXPECT_FALSE(outra.gravacao.tanqueF[0]);
    EXPECT_EQ(outra.gravacao.tanqueF[1], 1999.5);
    EXPECT_EQ(outra.gravacao.estoqueFech, 2759.5);
    EXPECT_EQ(outra.gravacao.tanqueP[0], 10);
    EXPECT_EQ(outra.figuras.perdas.texto, QStringLiteral("-10"));
    // preenchido lists only the slots this run filled.
    EXPECT_FALSE(outra.preenchido[0]);
    EXPECT_EQ(outra.preenchido[1], 1999.5);

    // Without what was pre-filled, every slot is.
    const ResultadoCalculo todos = Calcula(linha, edicoes, EstadoLinha::Inserindo, fonte, fech.figuras);
    EXPECT_EQ(todos.gravacao.tanqueF[0], 770);
}

TEST(Calcula, FechamentoGuardadoNaoEhTrocadoAoCorrigir)
{
    // A stored day: tank 1 measured at 4 690 against a book stock of 4 700;
    // slot 2's closing stock was never stored.
    LinhaMovimento linha = linhaNova();
    linha.codigo = 8;
    linha.tanqueA[0] = 5000;
    bico(linha, 0, 1, 100, 400);
    linha.tanqueF[0] = 4690;
    linha.estoqueFech = 4690;
    FonteFixa fonte;
    // In Editando with an empty Preenchimento, the stored 4690 is kept and never-stored slot 2
    // gets its book stock 0. The loss is 5000 - 300 - 4690 = 10 per tank and 4690 - 4700 = -10
    // overall.
    const ResultadoCalculo r = Calcula(linha, EdicoesDaLinha(linha), EstadoLinha::Editando, fonte,
                                       FigurasMovimento{}, Preenchimento{});
    ASSERT_FALSE(r.erro);
    EXPECT_FALSE(r.gravacao.tanqueF[0]);
    EXPECT_EQ(r.gravacao.tanqueF[1], 0);
    EXPECT_EQ(r.gravacao.estoqueFech, 4690);
    EXPECT_EQ(r.gravacao.tanqueP[0], 10);
    EXPECT_EQ(r.figuras.perdas.texto, QStringLiteral("-10"));
}

TEST(Calcula, ValorForaDaFaixaParaNoPassoENomeiaOCampo)
{
    // Six opening stocks at the top of what an edit takes: their sum is no currency.
    LinhaMovimento linha = linhaNova();
    for (int k = 0; k < kTanques; ++k)
        linha.tanqueA[k] = 922337203685477.0;
    FonteFixa fonte;
    FigurasMovimento antes;
    antes.abertura = Figura::de(QStringLiteral("12"));
    ResultadoCalculo r = Calcula(linha, EdicoesDaLinha(linha), EstadoLinha::Editando, fonte, antes);
    ASSERT_TRUE(r.erro);
    EXPECT_TRUE(r.erro->contains(QStringLiteral("fora da faixa"))) << r.erro->toStdString();
    // Step 1 is the opening sum; it names the first tank's opening column, and the earlier
    // abertura text 12 is returned unchanged.
    EXPECT_EQ(r.passoInterrompido, 1);
    EXPECT_EQ(r.campoComErro, QStringLiteral("Tanque_A1"));
    EXPECT_EQ(r.figuras.abertura.texto, QStringLiteral("12"));

    // A price that, times the sale, goes beyond the range.
    LinhaMovimento caro = linhaNova();
    // Type 2.0 makes this line priced with precoPrazo, so 1000 litres times the huge price
    // overflows at step 5, the value of sales, naming Preco_B.
    bico(caro, 0, 1, 0, 1000, 0, 2.0);
    EdicoesMovimento edicoes = EdicoesDaLinha(caro);
    edicoes.precoPrazo = QStringLiteral("900.000.000.000.000");
    r = Calcula(caro, edicoes, EstadoLinha::Editando, fonte, FigurasMovimento{});
    ASSERT_TRUE(r.erro);
    EXPECT_EQ(r.passoInterrompido, 5);
    EXPECT_EQ(r.campoComErro, QStringLiteral("Preco_B"));
}

TEST(Calcula, NavegandoNaoEscreveNaLinha)
{
    LinhaMovimento linha = diaExemplo();
    FonteFixa fonte;
    linha.estoqueFech = 2760.5;
    linha.codigo = 41;
    ResultadoCalculo r =
        Calcula(linha, EdicoesDaLinha(linha), EstadoLinha::Navegando, fonte, FigurasMovimento{});
    ASSERT_FALSE(r.erro);
    EXPECT_TRUE(r.gravacao.vazia());
    EXPECT_EQ(r.figuras.estoqueFech.texto, QStringLiteral("2760,5"));
    // 2760,5 stored closing minus 2770,5 book stock.
    EXPECT_EQ(r.figuras.perdas.texto, QStringLiteral("-10"));
    ASSERT_EQ(fonte.consultas.size(), 1u);
    EXPECT_FALSE(fonte.consultas[0].inserindo);
    EXPECT_EQ(fonte.consultas[0].codigo, 41);

    // A row whose closing stock was never stored shows an empty item 7,
    // counted as 0.
    linha.estoqueFech.reset();
    r = Calcula(linha, EdicoesDaLinha(linha), EstadoLinha::Navegando, fonte, FigurasMovimento{});
    EXPECT_EQ(r.figuras.estoqueFech.texto, QString());
    // The empty closing counts as 0, so the losses are 0 - 2770,5.
    EXPECT_EQ(r.figuras.perdas.texto, QStringLiteral("-2770,5"));
}

TEST(Calcula, TiposDePrecoEVendaNegativa)
{
    LinhaMovimento linha = linhaNova();
    linha.tanqueA[0] = 5000;
    bico(linha, 0, 1, 0, 100, 0, 2.0);        // credit
    bico(linha, 1, 1, 0, 50, 0, 1.0);         // cash
    bico(linha, 2, 1, 0, 10, 0, 0.0);         // none chosen: cash
    bico(linha, 3, 1, 0, 1, 0, std::nullopt); // empty: cash
    bico(linha, 4, 1, 100, 90, 0, 2.0);       // meter below the opening: -10
    EdicoesMovimento edicoes = EdicoesDaLinha(linha);
    edicoes.precoVista = QStringLiteral("5,0000");
    edicoes.precoPrazo = QStringLiteral("6,0000");
    FonteFixa fonte;
    // Volume is 100 + 50 + 10 + 1 - 10 = 151. Value is 100 x 6 + 61 x 5 = 905, since the negative
    // line is priced at nothing.
    const ResultadoCalculo r = Calcula(linha, edicoes, EstadoLinha::Editando, fonte, FigurasMovimento{});
    ASSERT_FALSE(r.erro);
    EXPECT_EQ(r.figuras.vendas[4].texto, QStringLiteral("-10"));
    EXPECT_EQ(r.figuras.vendasBico.texto, QStringLiteral("151"));
    // 100 x 6 + (50 + 10 + 1) x 5; the negative line adds nothing.
    EXPECT_EQ(r.figuras.valorVendas.texto, QStringLiteral("905,00"));
    // The negative line still lowers the stock: 5000 - 151 = 4849.
    EXPECT_EQ(r.figuras.estoqueEscritural.texto, QStringLiteral("4849"));
    EXPECT_EQ(r.gravacao.tanqueF[0], 4849);

    // Prices are read only for lines with a positive sale.
    LinhaMovimento soNegativa = linhaNova();
    bico(soNegativa, 0, 1, 100, 90);
    EdicoesMovimento semPreco = EdicoesDaLinha(soNegativa);
    // The default type 1.0 would read this cash price, but the only sale is -10, so the unreadable
    // text never stops step 5.
    semPreco.precoVista = QStringLiteral("abc");
    EXPECT_FALSE(Calcula(soNegativa, semPreco, EstadoLinha::Editando, fonte, FigurasMovimento{}).erro);
}

TEST(Calcula, ArredondamentosQueSeguemParaOsPassosSeguintes)
{
    LinhaMovimento linha = linhaNova();
    linha.tanqueA[0] = 0.5;
    linha.tanqueA[1] = 0.53125;
    // Three lines of half a litre each: every line shows 1.
    bico(linha, 0, 1, 0, 0.5);
    bico(linha, 1, 1, 10, 10.5);
    bico(linha, 2, 2, 0.25, 0.75);
    // An invoice stored with decimals counts as the whole number its edit shows.
    linha.volRec[0] = 100.5;
    // The stored 100,5 goes into tank 1.
    linha.tanqRec[0] = 1;
    FonteFixa fonte;
    const ResultadoCalculo r =
        Calcula(linha, EdicoesDaLinha(linha), EstadoLinha::Inserindo, fonte, FigurasMovimento{});
    ASSERT_FALSE(r.erro);
    const FigurasMovimento& f = r.figuras;
    EXPECT_EQ(f.abertura.texto, QStringLiteral("1,0312")); // 1.03125, tie to even
    EXPECT_EQ(f.totalRecebido.texto, QStringLiteral("101"));
    EXPECT_EQ(f.volumeDisponivel.texto, QStringLiteral("102,0312"));
    EXPECT_EQ(textos(f.vendas).mid(0, 3), QStringList({"1", "1", "1"}));
    EXPECT_EQ(f.vendasBico.texto, QStringLiteral("3"));
    // 102,0312 - 3, both taken as shown.
    EXPECT_EQ(f.estoqueEscritural.texto, QStringLiteral("99,0312"));
    // Per tank, unrounded: 0.5 + 100.5 - 1 and 0.53125 - 0.5.
    EXPECT_EQ(textos(f.estoqueTanque).mid(0, 2), QStringList({"100", "0,0312"}));
    EXPECT_EQ(r.gravacao.tanqueF[1], 0.03125);
    EXPECT_EQ(r.gravacao.estoqueFech, 100.03125);
    // Never typed closing stocks show only the rounding differences.
    EXPECT_EQ(f.perdas.texto, QStringLiteral("1,00005"));
    // Tank 2: currency of its book stock minus currency of the edit's text.
    EXPECT_EQ(r.gravacao.tanqueP[1], 0.0);
}

TEST(Calcula, TextosDe15DigitosNaLeitura)
{
    LinhaMovimento linha = linhaNova();
    EdicoesMovimento edicoes;
    edicoes.aberturaTanque = {QStringLiteral("0,1"), QStringLiteral("0,2")};
    edicoes.volumeRecebido = {QStringLiteral("0,1"), QStringLiteral("0,2"), QString(), QStringLiteral("  ")};
    FonteFixa fonte;
    // Navegando sums the edit texts as doubles shown with 15 significant digits, so 0,1 + 0,2
    // prints 0,3. Empty and blank receipt texts add nothing.
    const ResultadoCalculo r = Calcula(linha, edicoes, EstadoLinha::Navegando, fonte, FigurasMovimento{});
    ASSERT_FALSE(r.erro);
    EXPECT_EQ(r.figuras.abertura.texto, QStringLiteral("0,3"));
    EXPECT_EQ(r.figuras.totalRecebido.texto, QStringLiteral("0,3"));
    EXPECT_EQ(r.figuras.volumeDisponivel.texto, QStringLiteral("0,6"));
    EXPECT_EQ(r.figuras.estoqueEscritural.texto, QStringLiteral("0,6"));
}

TEST(Calcula, TanquesForaDosSlotsERepetidos)
{
    // A receipt into tank 7, which no slot holds.
    LinhaMovimento fora = diaExemplo();
    fora.volRec[0] = 500;
    fora.tanqRec[0] = 7;
    FonteFixa fonte;
    ResultadoCalculo r =
        Calcula(fora, EdicoesDaLinha(fora), EstadoLinha::Inserindo, fonte, FigurasMovimento{});
    // The receipt counts in the total received and the book stock (3000,5 + 500 - 230 = 3270,5)
    // but in no slot's stock, so the closing total stays 2770,5 and the losses are -500.
    EXPECT_EQ(r.figuras.totalRecebido.texto, QStringLiteral("500"));
    EXPECT_EQ(r.figuras.estoqueEscritural.texto, QStringLiteral("3270,5"));
    EXPECT_EQ(textos(r.figuras.estoqueTanque).mid(0, 2), QStringList({"770", "2000,5"}));
    EXPECT_EQ(r.gravacao.estoqueFech, 2770.5);
    EXPECT_EQ(r.figuras.perdas.texto, QStringLiteral("-500"));

    // Tank 1 in two slots: each gets the combined figures of the number.
    LinhaMovimento repetido = linhaNova();
    repetido.tq[1] = 1;
    repetido.tanqueA[0] = 100;
    repetido.tanqueA[1] = 50;
    repetido.volRec[0] = 20;
    repetido.tanqRec[0] = 1;
    bico(repetido, 0, 1, 0, 30);
    // Both slots show 100 + 50 + 20 - 30 = 140. The closing total adds both slots (280), while the
    // book stock counts tank 1 once (140), giving losses of 140.
    r = Calcula(repetido, EdicoesDaLinha(repetido), EstadoLinha::Inserindo, fonte, FigurasMovimento{});
    EXPECT_EQ(textos(r.figuras.estoqueTanque).mid(0, 2), QStringList({"140", "140"}));
    EXPECT_EQ(r.gravacao.estoqueFech, 280);
    EXPECT_EQ(r.figuras.estoqueEscritural.texto, QStringLiteral("140"));
    EXPECT_EQ(r.figuras.perdas.texto, QStringLiteral("140"));

    // An empty tank number counts as 0 and gathers every line without a tank.
    LinhaMovimento semNumero = linhaNova();
    semNumero.tq[2].reset();
    bico(semNumero, 0, 0, 0, 8);
    // The line's own tank is emptied too, so it joins the number-0 tank.
    semNumero.vendasTQ[0].reset();
    // Third slot, with no opening stock and the 8-litre line drawn from it: 0 - 8.
    EXPECT_EQ(EstoqueEscrituralTanque(semNumero, 2), -8);
}

TEST(ValorAcumulado, MesmoDiaDiaAnteriorOuSoAsVendas)
{
    const Currency vendas = Currency::fromRaw(12647700);
    // The fields are station 3, fuel 1, the day, row code 41 and not inserting.
    ConsultaAcumulado c{3, 1, QDate(2021, 3, 10), 41, false};
    const struct
    {
        const char* nome;
        std::optional<LancamentoAnterior> mesmoDia;
        std::optional<LancamentoAnterior> diaAnterior;
        std::int64_t esperado;
        int perguntasDiaAnterior;
    } casos[] = {
        {"primeiro do mes", std::nullopt, std::nullopt, 12647700, 1},
        {"segundo do dia", LancamentoAnterior{QDate(2021, 3, 10), 1000.25},
         LancamentoAnterior{QDate(2021, 3, 9), 5}, 22650200, 0},
        {"dia anterior", std::nullopt, LancamentoAnterior{QDate(2021, 3, 9), 500}, 17647700, 1},
        {"acumulado vazio", LancamentoAnterior{QDate(2021, 3, 10), std::nullopt}, std::nullopt, 12647700, 0},
        {"outro mes", std::nullopt, LancamentoAnterior{QDate(2021, 2, 28), 500}, 12647700, 1},
    };
    // A same-day row adds its accumulated value (1264,77 + 1000,25 = 2265,02), even when that
    // value is empty. A day-before row adds only within the same month (1264,77 + 500 = 1764,77).
    for (const auto& caso : casos) {
        FonteFixa fonte;
        fonte.mesmoDia = caso.mesmoDia;
        fonte.diaAnterior = caso.diaAnterior;
        EXPECT_EQ(ValorAcumulado(vendas, c, fonte).raw(), caso.esperado) << caso.nome;
        EXPECT_EQ(fonte.perguntasDiaAnterior, caso.perguntasDiaAnterior) << caso.nome;
    }
}

TEST(ValorAcumulado, DadosDaJanelaNaConsulta)
{
    LinhaMovimento linha = diaExemplo();
    FonteFixa fonte;
    fonte.mesmoDia = LancamentoAnterior{linha.data, 100.1};
    const Figura vendas = Figura::de(QStringLiteral("1264,77"));
    EXPECT_EQ(CalculaValorAcumulado(vendas, linha, EstadoLinha::Inserindo, fonte).texto,
              QStringLiteral("1364,87"));
    ASSERT_EQ(fonte.consultas.size(), 1u);
    EXPECT_EQ(fonte.consultas[0].posto, 3);
    EXPECT_EQ(fonte.consultas[0].combustivel, 1);
    EXPECT_EQ(fonte.consultas[0].data, QDate(2021, 3, 10));
    EXPECT_TRUE(fonte.consultas[0].inserindo);

    // Without a station there is nothing to look up.
    linha.posto.reset();
    EXPECT_EQ(CalculaValorAcumulado(vendas, linha, EstadoLinha::Editando, fonte).texto,
              QStringLiteral("1264,77"));
    // No query was added for the row without a station.
    EXPECT_EQ(fonte.consultas.size(), 1u);
}

TEST(Calcula, FalhaParaNoPassoEGuardaAsFigurasAnteriores)
{
    LinhaMovimento linha = diaExemplo();
    FigurasMovimento antes;
    // vendas[8] survives the zeroing, so it can show which figures a failed run rewrites.
    ZeraFigurasNovoLancamento(antes);
    antes.vendas[8] = Figura::de(QStringLiteral("12"));
    antes.valorVendas = Figura::de(QStringLiteral("9,99"));
    FonteFixa fonte;

    // An opening stock that is not a number stops at once.
    EdicoesMovimento edicoes = EdicoesDaLinha(linha);
    edicoes.aberturaTanque[3] = QStringLiteral("12,5x");
    ResultadoCalculo r = Calcula(linha, edicoes, EstadoLinha::Inserindo, fonte, antes);
    ASSERT_TRUE(r.erro);
    EXPECT_TRUE(r.erro->contains(QStringLiteral("12,5x")));
    EXPECT_EQ(r.passoInterrompido, 1);
    // Step 1 failed, so abertura keeps the zeroed 0 and every later figure keeps its earlier text.
    EXPECT_EQ(r.figuras.abertura.texto, QStringLiteral("0"));
    EXPECT_EQ(r.figuras.vendas[8].texto, QStringLiteral("12"));
    EXPECT_TRUE(r.gravacao.vazia());

    // An empty price for a line with a sale stops at the value of sales.
    edicoes = EdicoesDaLinha(linha);
    edicoes.precoVista.clear();
    r = Calcula(linha, edicoes, EstadoLinha::Inserindo, fonte, antes);
    EXPECT_EQ(r.passoInterrompido, 5);
    EXPECT_EQ(r.figuras.vendasBico.texto, QStringLiteral("230"));
    // The sales step finished before step 5 failed, so all nine sales lines were rewritten, while
    // the value of sales and everything after keep their earlier texts.
    EXPECT_EQ(r.figuras.vendas[8].texto, QStringLiteral("0"));
    EXPECT_EQ(r.figuras.valorVendas.texto, QStringLiteral("9,99"));
    EXPECT_EQ(r.figuras.estoqueEscritural.texto, QStringLiteral("0"));
    EXPECT_TRUE(r.gravacao.vazia());

    // A database error in the accumulated value stops there too.
    fonte.falha = true;
    r = Calcula(linha, EdicoesDaLinha(linha), EstadoLinha::Inserindo, fonte, antes);
    EXPECT_EQ(r.passoInterrompido, 6);
    EXPECT_EQ(*r.erro, QStringLiteral("no such table: Dados"));
    // Step 5 completed, while the accumulated value keeps its earlier 0.
    EXPECT_EQ(r.figuras.valorVendas.texto, QStringLiteral("1264,77"));
    EXPECT_EQ(r.figuras.valorAcumulado.texto, QStringLiteral("0"));
    EXPECT_TRUE(r.gravacao.vazia());

    // A typed closing stock that is not a number: nothing is written.
    const ResultadoCalculo fech = Fechamento(linha, EdicoesMovimento{{}, {}, {}, {}, {QStringLiteral("7O0")}},
                                             EstadoLinha::Editando, antes);
    // The fifth member of the aggregate is the closing-stock texts; the first one cannot be read,
    // so Fechamento stops at its step 1.
    EXPECT_EQ(fech.passoInterrompido, 1);
    EXPECT_TRUE(fech.gravacao.vazia());
}

TEST(CalculaPerdasTanques, GravaAteOTanqueQueFalha)
{
    std::array<Figura, kTanques> escritural;
    for (int k = 0; k < kTanques; ++k)
        escritural[k] = Figura::de(QStringLiteral("100,5"));
    std::array<Nulavel, kTanques> perdas;
    // Only three texts are given; the rest are empty QStrings.
    const std::array<QString, kTanques> medidos = {QStringLiteral("100"), QString(), QStringLiteral("x")};
    EXPECT_THROW(CalculaPerdasTanques(escritural, medidos, perdas), ErroConversao);
    // Book 100,5 minus measured 100.
    EXPECT_EQ(perdas[0], 0.5);
    EXPECT_EQ(perdas[1], 100.5); // empty: the book stock stays
    EXPECT_EQ(perdas[2], 100.5); // failed: holds its book stock
    // The throw at the third slot ends the work before the fourth, so it stays empty.
    EXPECT_FALSE(perdas[3]);
}

TEST(Figuras, NovoLancamentoZeraSoOsSeisPrimeirosBicos)
{
    FigurasMovimento f;
    for (int j = 0; j < kBicos; ++j)
        f.vendas[j] = Figura::de(QStringLiteral("7"));
    f.vendasBico = f.valorVendas = Figura::de(QStringLiteral("7"));
    f.perdas = f.abertura = Figura::de(QStringLiteral("7"));
    ZeraFigurasNovoLancamento(f);
    EXPECT_EQ(textos(f.vendas), QStringList({"0", "0", "0", "0", "0", "0", "7", "7", "7"}));
    EXPECT_EQ(f.vendasBico.texto, QStringLiteral("7"));
    EXPECT_EQ(f.valorVendas.texto, QStringLiteral("7"));
    EXPECT_EQ(f.perdas.texto, QStringLiteral("0"));
    EXPECT_EQ(f.abertura.texto, QStringLiteral("0"));
}
