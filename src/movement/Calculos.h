#pragma once

// The arithmetic of one movement row (one station, fuel and day), free of
// widgets: every figure the entry window shows, as the exact text it shows,
// and the values the recomputation writes back to the row.
//
// How the window uses it:
//   - it keeps a FigurasMovimento (the captions of its figure labels) and
//     shows its texts;
//   - on every recomputation it hands the row's stored values
//     (LinhaMovimento), the texts of the edits the figures read
//     (EdicoesMovimento), the row state and the figures it shows now;
//   - it shows the returned figures, writes the returned values to the row
//     (ResultadoCalculo::gravacao) and, when the run stopped on a text that is
//     not a number or on a database error, shows ResultadoCalculo::erro.
//
// Figures are held as the text a label shows; a later step that needs a
// figure reads that text back (Figura::valor), so the whole-litre rounding
// of the sales, the four-decimal rounding of the opening stock and of the
// per-tank stocks and the 15-digit texts carry into the following steps.

#include "movement/Conversoes.h"
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace rzt {

// A numeric column that may be null; null counts as 0 wherever the
// arithmetic reads a stored value.
using Nulavel = std::optional<double>;

inline constexpr int kTanques = 6; // tank slots TQ1..TQ6
inline constexpr int kNotas = 4;   // invoice slots 1..4
inline constexpr int kBicos = 9;   // nozzle lines 1..9

// The stored values of a Dados row that the calculations read. Arrays are
// indexed from 0: tq[0] is TQ1.
struct LinhaMovimento
{
    std::optional<qint64> codigo; // Codigo; empty while the row is being inserted
    std::optional<int> posto;     // Posto, the station chosen
    std::optional<int> combustivel;
    QDate data; // Data; invalid when empty
    std::optional<Currency> precoA;
    std::optional<Currency> precoB;

    std::array<Nulavel, kTanques> tq;      // TQk, tank number in slot k
    std::array<Nulavel, kTanques> tanqueA; // Tanque_Ak, measured opening stock
    std::array<Nulavel, kTanques> tanqueF; // Tanque_Fk, measured closing stock
    std::array<Nulavel, kTanques> tanqueP; // Tanque_Pk, book minus measured

    std::array<Nulavel, kNotas> volRec;  // Vol_Reci
    std::array<Nulavel, kNotas> tanqRec; // Tanq_Reci, receiving tank number

    std::array<Nulavel, kBicos> vendasTQ;   // Vendas_TQj, tank the line draws from
    std::array<Nulavel, kBicos> vendasBQ;   // Vendas_BQj, nozzle number
    std::array<Nulavel, kBicos> vendasPr;   // Vendas_Prj, price type (1 cash, 2 credit, 0 none)
    std::array<Nulavel, kBicos> abertura;   // Aberturaj, opening meter
    std::array<Nulavel, kBicos> fechamento; // Fechamentoj, closing meter
    std::array<Nulavel, kBicos> afericoes;  // Afericoesj, calibration

    Nulavel estoqueFech;    // Estoque_Fech
    Nulavel valorAcumulado; // Valor_Acumulado
};

// The texts of the window's edits that the figures read, exactly as the
// edits show them (pt_BR). A window whose edits show the row's values can
// build them with EdicoesDaLinha.
struct EdicoesMovimento
{
    std::array<QString, kTanques> aberturaTanque;   // opening stock edits (Tanque_Ak), free text
    std::array<QString, kNotas> volumeRecebido;     // invoice volume edits (Vol_Reci), format "0"
    QString precoVista;                             // "Preço à Vista" (Preco_A), four decimals
    QString precoPrazo;                             // "Preço a Prazo" (Preco_B), four decimals
    std::array<QString, kTanques> fechamentoTanque; // measured closing stock edits (Tanque_Fk), free text
};

// How the edits show a stored value: free numeric edits the general float
// text, whole-number edits format "0", the price edits four decimals with
// thousands points; null shows as empty text.
QString TextoEdicaoLivre(Nulavel valor);
QString TextoEdicaoInteira(Nulavel valor);
QString TextoEdicaoPreco(std::optional<Currency> valor);
EdicoesMovimento EdicoesDaLinha(const LinhaMovimento& linha);

enum class EstadoLinha {
    Navegando, // browsing: nothing is written to the row
    Editando,  // an existing row in edit (Alterar)
    Inserindo  // a new row (Incluir)
};

// One figure as its label shows it and the number that text reads back as
// (empty text reads as 0).
struct Figura
{
    QString texto = QStringLiteral("0");
    double valor = 0;

    // Throws ErroConversao when the text is neither empty nor a number.
    static Figura de(const QString& texto);
};

// The figure labels of the entry window.
struct FigurasMovimento
{
    Figura abertura;                            // lblAbertura, item 3.1, currency text
    Figura totalRecebido;                       // lblTotalRecebido, general float text
    Figura volumeDisponivel;                    // lblVolumeDisponivel, general float text
    std::array<Figura, kBicos> vendas;          // lblVendas1..9, format "0"
    Figura vendasBico;                          // lblVendasBico, item 5.7, format "0"
    Figura valorVendas;                         // lblValorVendas, item 10, format "0.00"
    Figura valorAcumulado;                      // lblValorAcum, item 10.2, format "0.00"
    Figura estoqueEscritural;                   // lblEstoqueEsc, item 6, general float text
    std::array<Figura, kTanques> estoqueTanque; // txtTQFechaC1..6, currency text
    Figura estoqueFech = Figura{QString(), 0};  // lblEstFech, item 7: Estoque_Fech, empty when null
    Figura perdas;                              // lblPerdas, item 8, general float text
};

// What a new row (Incluir) shows: "0" in lblAbertura, lblTotalRecebido,
// lblVolumeDisponivel, lblVendas1..6, lblEstoqueEsc, lblValorAcum and
// lblPerdas; the other figures keep their texts.
void ZeraFigurasNovoLancamento(FigurasMovimento& figuras);

// Values the recomputation writes to the row; an engaged value is written,
// an empty one leaves the column as it is.
struct GravacaoMovimento
{
    std::array<Nulavel, kTanques> tanqueF; // Tanque_Fk
    Nulavel estoqueFech;                   // Estoque_Fech
    std::array<Nulavel, kTanques> tanqueP; // Tanque_Pk

    bool vazia() const;
    void aplicaEm(LinhaMovimento& linha) const;
};

// Per slot, the book stock last pre-filled as the measured closing stock
// (Tanque_Fk) while the row is being edited; empty where the slot holds a
// closing stock that was typed or stored with the row.
using Preenchimento = std::array<Nulavel, kTanques>;

struct ResultadoCalculo
{
    FigurasMovimento figuras;
    GravacaoMovimento gravacao;
    // The slots this run pre-filled, to hand to the next run.
    Preenchimento preenchido;
    // When a step met a text that is not a number, a value beyond the
    // currency range or a database error: the message for the user, the step
    // (1 to 10 for Calcula, 1 to 4 for Fechamento) and, when one edit is at
    // fault, its column. Figures of that step and the later ones keep the
    // texts they had; the values written before the failure are in `gravacao`.
    std::optional<QString> erro;
    int passoInterrompido = 0;
    QString campoComErro;
};

// ---------------------------------------------------------------------------
// Accumulated value of the month.

// The key of the lookup: station, fuel and date as the window shows them,
// the row's Codigo, and whether the row is being inserted (then there is no
// Codigo and every row of the same day counts as earlier).
struct ConsultaAcumulado
{
    int posto = 0;
    int combustivel = 0;
    QDate data;
    std::optional<qint64> codigo;
    bool inserindo = false;
};

struct LancamentoAnterior
{
    QDate data;
    Nulavel valorAcumulado;
};

// Where earlier rows of the month come from (the database in the program,
// a table in tests).
class FonteValorAcumulado
{
public:
    virtual ~FonteValorAcumulado() = default;
    // The last (by date, then Codigo) row of the same station, fuel and day
    // created before this one; any row of the day when inserting.
    virtual std::optional<LancamentoAnterior> ultimoDoMesmoDia(const ConsultaAcumulado& consulta) = 0;
    // The last row of the same station and fuel dated earlier in the same
    // month and year.
    virtual std::optional<LancamentoAnterior> ultimoDeDiaAnterior(const ConsultaAcumulado& consulta) = 0;
};

// valorVendas plus the stored Valor_Acumulado of the latest earlier row of
// the same day; failing that, of the latest row of an earlier day of the
// month; failing that, valorVendas alone.
Currency ValorAcumulado(Currency valorVendas, const ConsultaAcumulado& consulta, FonteValorAcumulado& fonte);

// ---------------------------------------------------------------------------
// The steps. Each throws ErroConversao on an edit or figure text that is not
// a number, and the accumulated value lets the source's errors through.

// Sale of nozzle line j (0-based): closing - opening - calibration, unrounded.
double VendaBico(const LinhaMovimento& linha, int j);
// Book closing stock of the tank in slot k (0-based): the opening stocks of
// every slot holding the same tank number, plus its receipts, minus the
// unrounded sales of the lines drawing from it.
double EstoqueEscrituralTanque(const LinhaMovimento& linha, int k);
// Its opening stock (Tanque_Aj of every slot j holding the tank number) and
// its available volume (that opening plus the receipts into the tank).
double AberturaTanque(const LinhaMovimento& linha, int k);
double DisponivelTanque(const LinhaMovimento& linha, int k);

// 1: the opening-stock edits summed (empty counts 0), to currency.
Figura CalculaAbertura(const EdicoesMovimento& edicoes);
// 2: the invoice-volume edits summed (empty counts 0).
Figura CalculaRecebido(const EdicoesMovimento& edicoes);
// 3: total received plus opening stock.
Figura CalculaVolumeDisponivel(const Figura& totalRecebido, const Figura& abertura);

struct VendasBico
{
    std::array<Figura, kBicos> linhas; // each line's sale, whole litres
    Figura total;                      // the sum of the rounded lines
};
// 4: sales per line and at the nozzles.
VendasBico CalculaVendasBico(const LinhaMovimento& linha);

// 5: each line with a positive rounded sale times the credit price (type 2)
// or the cash price (any other type); prices are read only for such lines.
Figura CalculaValorVendas(const LinhaMovimento& linha, const EdicoesMovimento& edicoes,
                          const std::array<Figura, kBicos>& vendas);

// 6: the value of sales accumulated in the month. Without a station, fuel or
// date there is nothing to look up and the value of sales stands alone.
Figura CalculaValorAcumulado(const Figura& valorVendas, const LinhaMovimento& linha, EstadoLinha estado,
                             FonteValorAcumulado& fonte);

// 7: available volume minus sales at the nozzles.
Figura CalculaEstoqueEscritural(const Figura& volumeDisponivel, const Figura& vendasBico);

struct EstoqueTanques
{
    std::array<double, kTanques> escritural; // B(k), unrounded
    std::array<Figura, kTanques> figuras;    // txtTQFechaCk: B(k) to currency
    double soma = 0;                         // B(1) + ... + B(6)
};
// 8 (per-tank part): book stock of every slot.
EstoqueTanques CalculaTanques(const LinhaMovimento& linha);

// 9: Tanque_Pk = the currency of txtTQFechaCk minus, when the measured edit
// is not empty, the currency of its text. Writes slot by slot into tanqueP,
// so a text that is not a number leaves the earlier slots written and the
// failing slot holding its book stock.
void CalculaPerdasTanques(const std::array<Figura, kTanques>& estoqueTanque,
                          const std::array<QString, kTanques>& fechamentoTanque,
                          std::array<Nulavel, kTanques>& tanqueP);

// Losses and gains (item 8): measured closing stock minus book stock.
Figura CalculaPerdas(const Figura& estoqueFech, const Figura& estoqueEscritural);
// The label showing Estoque_Fech.
Figura FiguraEstoqueFech(Nulavel estoqueFech);

// The whole recomputation, run after navigation, after a save and on leaving
// an opening-stock, meter, calibration, price or (with a tank set)
// invoice-volume edit. While editing or inserting it pre-fills the measured
// closing stocks with the book stocks and writes Tanque_Fk, Estoque_Fech
// (the sum of the six closing stocks) and Tanque_Pk.
//
// Given `preenchido` (what the previous run of this edit pre-filled), a slot
// is pre-filled only when it is empty or still holds its pre-filled value:
// a closing stock typed, or stored with the row, is never replaced. Without
// it every slot is pre-filled.
ResultadoCalculo Calcula(const LinhaMovimento& linha, const EdicoesMovimento& edicoes, EstadoLinha estado,
                         FonteValorAcumulado& fonte, const FigurasMovimento& atuais,
                         const std::optional<Preenchimento>& preenchido = std::nullopt);

// Run on leaving a measured closing-stock edit: Estoque_Fech becomes the sum
// of the typed closing stocks, Tanque_Pk is recomputed, and the losses and
// gains follow. The edits hold what the user typed.
ResultadoCalculo Fechamento(const LinhaMovimento& linha, const EdicoesMovimento& edicoes, EstadoLinha estado,
                            const FigurasMovimento& atuais);

} // namespace rzt
