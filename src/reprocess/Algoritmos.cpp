/*
 * Three state machines that each rewrite some columns of one movement row per call, keeping across
 * calls only what the next row of the same fuel needs: a table of tank balances, a table of nozzle
 * meters, or a monthly running sum. Callers must feed rows of one station in fuel, date and Codigo
 * order, because each machine starts its state again only when the fuel number differs from the
 * previous row's. Tank, nozzle and price-type numbers are read through NumeroInteiro, so the exact
 * comparisons between table entries and row values work on whole numbers.
 */
#include "reprocess/Algoritmos.h"

#include <cmath>

namespace rzt {

namespace {

double v(const Nulavel& n)
{
    // A null column counts as zero in every sum and comparison below.
    return n.value_or(0.0);
}

// Whether the row starts another fuel; remembers it.
bool trocouCombustivel(std::optional<int>& lembrado, const LinhaMovimento& l)
{
    // A null fuel is read as fuel 0; the first row of a run always counts as a change because
    // nothing is remembered yet.
    const int combustivel = l.combustivel.value_or(0);
    if (lembrado && *lembrado == combustivel) return false;
    lembrado = combustivel;
    return true;
}

} // namespace

double NumeroInteiro(const Nulavel& valor)
{
    // nearbyint follows the rounding mode, which is to nearest, ties to even
    return std::nearbyint(v(valor));
}

// ---------------------------------------------------------------------------

TabelaTanques::Procura TabelaTanques::procura(double tanque, int quantas)
{
    // Entries are claimed in order and never freed until zera, so a matching entry always sits
    // before the first free one; stopping at the first free entry cannot miss a match.
    for (int i = 0; i < quantas; ++i) {
        Entrada& e = m_entradas[i];
        if (e.tanque == tanque) return {&e, true};
        if (e.tanque == 0) {
            e.tanque = tanque;
            return {&e, false};
        }
    }
    // Every scanned entry holds another tank: the caller gets a null entry and drops that receipt,
    // sale or opening.
    return {};
}

double TabelaTanques::soma() const
{
    double s = 0;
    // All nine entries are summed, including the last three that only receipts and sales reach, so
    // their balances count in Estoque_Fech.
    for (const Entrada& e : m_entradas)
        s += e.saldo;
    return s;
}

void ReprocessoSaldos::linha(LinhaMovimento& l)
{
    // A new fuel empties the table, so its first row's openings are taken from its own Tanque_A
    // columns by the next loop.
    if (trocouCombustivel(m_combustivel, l)) m_tabela.zera();
    auto& entradas = m_tabela.entradas();
    std::array<double, kTanques> tq{};
    for (int k = 0; k < kTanques; ++k)
        tq[k] = NumeroInteiro(l.tq[k]);

    // Openings from the chain: the last of the first six entries holding
    // the slot's tank gives its opening stock.
    for (int i = 0; i < kTanques; ++i)
        for (int e = 0; e < TabelaTanques::kPrimeiras; ++e)
            if (entradas[e].tanque == tq[i]) l.tanqueA[i] = entradas[e].saldo;

    // Openings into the chain: a tank not yet in the table (or held there
    // with nothing in it) takes the slot's opening stock.
    for (int s = 0; s < kTanques; ++s) {
        if (v(l.tanqueA[s]) == 0) continue;
        const TabelaTanques::Procura p = m_tabela.procura(tq[s], TabelaTanques::kPrimeiras);
        if (!p.entrada || (p.jaEra && p.entrada->saldo != 0)) continue;
        p.entrada->saldo += v(l.tanqueA[s]);
    }

    for (int k = 0; k < kNotas; ++k) {
        const double tanque = NumeroInteiro(l.tanqRec[k]);
        if (tanque == 0) continue;
        // Receipts and sales scan all nine entries, so a tank not in any slot still gets an entry
        // and a balance, up to nine tanks per fuel.
        if (auto* e = m_tabela.procura(tanque, TabelaTanques::kEntradas).entrada) e->saldo += v(l.volRec[k]);
    }

    for (int j = 0; j < kBicos; ++j) {
        const double tanque = NumeroInteiro(l.vendasTQ[j]);
        if (tanque == 0) continue;
        // The sale is subtracted unrounded, exactly as VendaBico computes it, zero and negative
        // sales included.
        if (auto* e = m_tabela.procura(tanque, TabelaTanques::kEntradas).entrada) e->saldo -= VendaBico(l, j);
    }

    // Closings: with a balance of 1000 and a stored difference of 12, Tanque_F becomes 988 and the
    // entry keeps 988, which the next row of that tank then takes as its opening.
    for (int n = 0; n < kTanques; ++n) {
        bool achou = false;
        for (int e = 0; e < TabelaTanques::kPrimeiras; ++e) {
            if (entradas[e].tanque != tq[n]) continue;
            achou = true;
            if (m_zeraPerdas) {
                l.tanqueF[n] = entradas[e].saldo;
                l.tanqueP[n] = 0.0;
            } else {
                const double fechamento = entradas[e].saldo - v(l.tanqueP[n]);
                l.tanqueF[n] = fechamento;
                entradas[e].saldo = fechamento;
            }
        }
        // A slot whose tank has no entry among the first six keeps no difference.
        if (!achou) l.tanqueP[n] = 0.0;
    }

    l.estoqueFech = m_tabela.soma();
}

// ---------------------------------------------------------------------------

void ReprocessoVendas::linha(LinhaReprocesso& r)
{
    LinhaMovimento& l = r.movimento;
    if (trocouCombustivel(m_combustivel, l))
        for (Bico& b : m_bicos)
            b.tanque = b.bico = 0;

    for (int j = 0; j < kBicos; ++j) {
        const double tanque = NumeroInteiro(l.vendasTQ[j]);
        const double bico = NumeroInteiro(r.vendasBQ[j]);
        const double abertura = NumeroInteiro(l.abertura[j]);
        const double fechamento = NumeroInteiro(l.fechamento[j]);
        Bico* achado = nullptr;
        // A line with tank 0 or nozzle 0 never matches an entry; with a tank but nozzle 0 it may
        // still claim one below, which no later line can match.
        if (tanque != 0 && bico != 0)
            for (Bico& b : m_bicos)
                if (b.tanque == tanque && b.bico == bico) {
                    achado = &b;
                    break;
                }
        if (achado) {
            achado->abertura = achado->fechamento;
            // A nozzle whose previous closing was 5000, on a line opening at 4990 and closing at
            // 5100, is rewritten to open at 5000 and close at 5110, keeping the line's 110 of
            // difference.
            achado->fechamento = (fechamento - abertura) + achado->abertura;
            l.abertura[j] = achado->abertura;
            l.fechamento[j] = achado->fechamento;
        } else if (tanque != 0) {
            // A first-met nozzle stores the line's own rounded meters as its base; with all nine
            // entries taken the line is not tracked.
            for (Bico& b : m_bicos)
                if (b.tanque == 0) {
                    b = Bico{tanque, bico, abertura, fechamento};
                    break;
                }
        }
    }
}

// ---------------------------------------------------------------------------

double ValorVendasLinha(const LinhaMovimento& l)
{
    // A null price counts as zero, so lines of that price add nothing.
    const double precoA = l.precoA ? l.precoA->toDouble() : 0.0;
    const double precoB = l.precoB ? l.precoB->toDouble() : 0.0;
    double valor = 0;
    for (int j = 0; j < kBicos; ++j)
        valor += VendaBico(l, j) * (NumeroInteiro(l.vendasPr[j]) == 1 ? precoA : precoB);
    return valor;
}

void ReprocessoAcumulado::linha(LinhaMovimento& l)
{
    // Both a fuel change and a month or year change start the sum from zero; the second test also
    // catches the first row, since m_mes starts at 0.
    if (trocouCombustivel(m_combustivel, l)) m_soma = 0;
    if (l.data.month() != m_mes || l.data.year() != m_ano) {
        m_soma = 0;
        m_mes = l.data.month();
        m_ano = l.data.year();
    }
    m_soma += ValorVendasLinha(l);
    l.valorAcumulado = m_soma;
}

} // namespace rzt
