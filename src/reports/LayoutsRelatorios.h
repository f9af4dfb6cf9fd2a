#pragma once

// The pages of the three summary reports from their rows: fuel balance
// (A4 landscape, blank zeros, no totals), sales and receipts (A4 portrait,
// with group totals). Each is a banded report (Bandas.h).

#include "reports/Bandas.h"
#include "reports/Relatorios.h"

#include <memory>

namespace rzt {

// A cell of a band: left and width in mm from the band's left edge.
struct Celula
{
    double esquerda;
    double largura;
    double direita() const { return esquerda + largura; }
};

// The vertical rules between cells: one at the band's left edge, one halfway
// across each gap between neighbouring cells, and one closing the last cell
// as far from it as the first cell is from the edge (at most `largura`).
std::vector<double> RegrasEntreCelulas(const std::vector<Celula>& celulas, double largura);

class RelatorioSaldo : public RelatorioEmBandas
{
public:
    explicit RelatorioSaldo(LinhasSaldo linhas);

protected:
    int totalLinhas() const override { return int(m_linhas.size()); }
    bool novoGrupo(int linha) const override;
    void cabecalhoPagina(Pagina& p) override;
    void cabecalhoGrupo(Pagina& p, int primeira) override;
    void detalhe(Pagina& p, int linha, double altura) override;

private:
    LinhasSaldo m_linhas;
};

class RelatorioVendas : public RelatorioEmBandas
{
public:
    explicit RelatorioVendas(LinhasVenda linhas);

protected:
    int totalLinhas() const override { return int(m_linhas.size()); }
    bool novoGrupo(int linha) const override;
    void cabecalhoPagina(Pagina& p) override;
    void cabecalhoGrupo(Pagina& p, int primeira) override;
    void detalhe(Pagina& p, int linha, double altura) override;
    void rodapeGrupo(Pagina& p, int primeira, int ultima) override;

private:
    LinhasVenda m_linhas;
};

class RelatorioRecebimentos : public RelatorioEmBandas
{
public:
    explicit RelatorioRecebimentos(LinhasRecebimento linhas);

protected:
    int totalLinhas() const override { return int(m_linhas.size()); }
    bool novoGrupo(int linha) const override;
    // Taller when the invoice's number or remark wraps in its cell.
    double alturaDetalhe(int linha) const override;
    void cabecalhoPagina(Pagina& p) override;
    void cabecalhoGrupo(Pagina& p, int primeira) override;
    void detalhe(Pagina& p, int linha, double altura) override;
    void rodapeGrupo(Pagina& p, int primeira, int ultima) override;

private:
    LinhasRecebimento m_linhas;
};

// The report of the rows' kind.
std::unique_ptr<RelatorioEmBandas> NovoRelatorio(LinhasDoRelatorio linhas);

} // namespace rzt
