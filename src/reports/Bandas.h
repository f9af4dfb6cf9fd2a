#pragma once

// A banded report on the page layer: a page header on every page, then for
// each group of rows a group header, one detail band per row and a group
// footer, and a page footer with "Página n de N". The pages are laid out in
// a first pass (only band heights are needed), so the footer knows the page
// count when a page is drawn; a page is drawn when it is asked for.
//
// A group is kept together on one page when it fits on one: if it does not
// fit below what the page already holds, it starts on the next. A group
// longer than a page runs on, its header printed again at the top of each
// following page so that the columns keep their headings. The bands are
// placed from the left margin; their drawings use millimetres from the
// band's top left corner.

#include "pages/Documento.h"

#include <QMarginsF>
#include <vector>

namespace rzt {

struct FormatoBandas
{
    QString titulo; // the document's name
    QSizeF papel = kA4Retrato;
    QMarginsF margens; // mm: left, top, right, bottom
    double cabecalhoPagina = 0;
    double cabecalhoGrupo = 0;
    double detalhe = 0;      // the height of a detail line unless alturaDetalhe says more
    double rodapeGrupo = 0;  // 0: no group footer
    double rodapePagina = 0;
    QRectF caixaNumeroPagina; // where "Página n de N" is centred, in the page footer
};

class RelatorioEmBandas : public DocumentoPaginas
{
public:
    explicit RelatorioEmBandas(FormatoBandas formato);

    QString titulo() const override { return m_formato.titulo; }
    QSizeF papel(int) override { return m_formato.papel; }
    int totalPaginas() override;
    Pagina pagina(int indice) override;

    const FormatoBandas& formato() const { return m_formato; }

    // The page footer's text.
    static QString TextoNumeroPagina(int pagina, int total);

protected:
    // The rows, from 0; a group starts at row 0 and wherever novoGrupo says.
    virtual int totalLinhas() const = 0;
    virtual bool novoGrupo(int linha) const = 0;
    virtual double alturaDetalhe(int) const { return m_formato.detalhe; }

    virtual void cabecalhoPagina(Pagina& p) = 0;
    virtual void cabecalhoGrupo(Pagina& p, int primeiraLinha) = 0;
    virtual void detalhe(Pagina& p, int linha, double altura) = 0;
    // The group of rows primeira to ultima, both included.
    virtual void rodapeGrupo(Pagina&, int /*primeira*/, int /*ultima*/) {}

private:
    enum class Banda { CabecalhoGrupo, Detalhe, RodapeGrupo };
    struct Colocacao
    {
        Banda banda;
        int linha;   // the detail's row; a group band's first row
        int ultima;  // a group footer's last row
        double topo; // mm from the paper's top
        double altura;
    };

    void paginar();

    FormatoBandas m_formato;
    bool m_paginado = false;
    std::vector<std::vector<Colocacao>> m_paginas;
};

// Rules of a band: vertical ones at each of `xs` from `topo` to `topo` +
// `altura`, and, when asked, a horizontal one under the band from the first
// to the last of `xs`.
void RegrasDaLinha(Pagina& p, const std::vector<double>& xs, double topo, double altura, bool linhaEmBaixo = true);

} // namespace rzt
