#pragma once

// The three row-by-row recomputations over stored movement rows, free of the
// database: each takes the rows of one station in the order of fuel, date and
// Codigo, one at a time, and rewrites some of their columns in place.
//
//   ReprocessoSaldos    the tank stock chain: Tanque_A, Tanque_F, Tanque_P,
//                       Estoque_Fech
//   ReprocessoVendas    the meter chain of each nozzle: Abertura, Fechamento
//   ReprocessoAcumulado the month's running value of sales: Valor_Acumulado
//
// Each keeps the working state of one run and starts that state again when
// the fuel changes.

#include "movement/Calculos.h"

#include <array>
#include <optional>

namespace rzt {

// A stored row as the recomputations read it: the movement columns plus the
// nozzle numbers (Vendas_BQj), which only the meter chain needs.
struct LinhaReprocesso
{
    LinhaMovimento movimento;
    std::array<Nulavel, kBicos> vendasBQ;
};

// A tank, nozzle or price-type number read as a whole number: rounded to the
// nearest integer, ties to even; null reads as 0.
double NumeroInteiro(const Nulavel& valor);

// ---------------------------------------------------------------------------
// Stock chain.

// Nine entries of a tank number (0 = free) and its balance in litres.
class TabelaTanques
{
public:
    static constexpr int kEntradas = 9;
    static constexpr int kPrimeiras = 6; // the entries the tank slots reach

    struct Entrada
    {
        double tanque = 0;
        double saldo = 0;
    };

    struct Procura
    {
        Entrada* entrada = nullptr; // nullptr when every entry scanned holds another tank
        bool jaEra = false;         // the entry held this tank before the scan
    };

    void zera() { m_entradas = {}; }
    // Scans the first `quantas` entries in order: an entry holding `tanque`
    // is used; a free entry met first is claimed for it.
    Procura procura(double tanque, int quantas);
    // The balances of all nine entries.
    double soma() const;
    std::array<Entrada, kEntradas>& entradas() { return m_entradas; }
    const std::array<Entrada, kEntradas>& entradas() const { return m_entradas; }

private:
    std::array<Entrada, kEntradas> m_entradas{};
};

class ReprocessoSaldos
{
public:
    // zeraPerdas: "Ignorar e zerar perdas e sobras".
    explicit ReprocessoSaldos(bool zeraPerdas) : m_zeraPerdas(zeraPerdas) {}

    // Openings from the previous closing of each tank, receipts and sales
    // into the balances, closings corrected by the stored per-tank
    // difference (or made equal to the book stock, with it zeroed), and
    // Estoque_Fech as the sum of every balance of the fuel so far.
    void linha(LinhaMovimento& l);
    const TabelaTanques& tabela() const { return m_tabela; }

private:
    bool m_zeraPerdas;
    std::optional<int> m_combustivel;
    TabelaTanques m_tabela;
};

// ---------------------------------------------------------------------------
// Meter chain.

class ReprocessoVendas
{
public:
    static constexpr int kEntradas = 9;

    struct Bico
    {
        double tanque = 0; // 0 = free
        double bico = 0;
        double abertura = 0;
        double fechamento = 0;
    };

    // For each nozzle line: a nozzle met before (same tank and nozzle)
    // opens at its previous closing and closes at that opening plus the
    // line's own difference, in whole numbers; a nozzle met for the first
    // time claims a free entry as its base and the line is left alone.
    void linha(LinhaReprocesso& l);
    const std::array<Bico, kEntradas>& bicos() const { return m_bicos; }

private:
    std::optional<int> m_combustivel;
    std::array<Bico, kEntradas> m_bicos{};
};

// ---------------------------------------------------------------------------
// Running value of the month.

// The value of sales of a row as the running value counts it: every nozzle
// line's unrounded sale (zero and negative ones too) times the cash price
// when its price type is 1 and the credit price otherwise.
double ValorVendasLinha(const LinhaMovimento& l);

class ReprocessoAcumulado
{
public:
    // Valor_Acumulado := the running sum of the row values, started again
    // with each fuel and with each calendar month (month and year).
    void linha(LinhaMovimento& l);

private:
    std::optional<int> m_combustivel;
    int m_mes = 0;
    int m_ano = 0;
    double m_soma = 0;
};

} // namespace rzt
