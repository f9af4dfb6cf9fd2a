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

// A banded report of the rows of one of the queries.
template <class Linha> class RelatorioDeLinhas : public RelatorioEmBandas
{
public:
    RelatorioDeLinhas(FormatoBandas formato, std::vector<Linha> linhas)
        : RelatorioEmBandas(std::move(formato)), m_linhas(std::move(linhas))
    {
    }

protected:
    int totalLinhas() const override { return int(m_linhas.size()); }
    const Linha& linha(int i) const { return m_linhas[std::size_t(i)]; }

    std::vector<Linha> m_linhas;
};

class RelatorioSaldo : public RelatorioDeLinhas<LinhaSaldo>
{
public:
    explicit RelatorioSaldo(LinhasSaldo linhas);

protected:
    bool novoGrupo(int i) const override;
    void cabecalhoPagina(Pagina& p) override;
    void cabecalhoGrupo(Pagina& p, int primeira) override;
    void detalhe(Pagina& p, int i, double altura) override;
};

class RelatorioVendas : public RelatorioDeLinhas<LinhaVenda>
{
public:
    explicit RelatorioVendas(LinhasVenda linhas);

protected:
    bool novoGrupo(int i) const override;
    void cabecalhoPagina(Pagina& p) override;
    void cabecalhoGrupo(Pagina& p, int primeira) override;
    void detalhe(Pagina& p, int i, double altura) override;
    void rodapeGrupo(Pagina& p, int primeira, int ultima) override;
};

class RelatorioRecebimentos : public RelatorioDeLinhas<LinhaRecebimento>
{
public:
    explicit RelatorioRecebimentos(LinhasRecebimento linhas);

protected:
    bool novoGrupo(int i) const override;
    // Taller when the invoice's number or remark wraps in its cell.
    double alturaDetalhe(int i) const override;
    void cabecalhoPagina(Pagina& p) override;
    void cabecalhoGrupo(Pagina& p, int primeira) override;
    void detalhe(Pagina& p, int i, double altura) override;
    void rodapeGrupo(Pagina& p, int primeira, int ultima) override;
};

// The report of the rows' kind.
std::unique_ptr<RelatorioEmBandas> NovoRelatorio(LinhasDoRelatorio linhas);

} // namespace rzt
