/*
 * Lays out and draws a banded report. paginar runs once, on the first call to totalPaginas or
 * pagina, and records for each page the bands it holds with their tops and heights, using only the
 * heights the subclass reports. pagina then replays one page's list, moving the origin to each
 * band's top and calling the subclass's drawing hook for it, and writes the page number in the
 * footer. Because the layout is kept in m_paginas and m_paginado is never reset, row changes after
 * the first call are not seen.
 */
#include "reports/Bandas.h"

#include <stdexcept>

namespace rzt {

RelatorioEmBandas::RelatorioEmBandas(FormatoBandas formato) : m_formato(std::move(formato)) {}

QString RelatorioEmBandas::TextoNumeroPagina(int pagina, int total)
{
    return QStringLiteral("Página %1 de %2").arg(pagina).arg(total);
}

int RelatorioEmBandas::totalPaginas()
{
    paginar();
    return int(m_paginas.size());
}

void RelatorioEmBandas::paginar()
{
    if (m_paginado) return;
    m_paginado = true;
    const FormatoBandas& f = m_formato;
    // With A4 (297 mm), top and bottom margins of 10, a page header of 20 and a page footer of 10:
    // bands start at 30, end at 277, and 247 mm are usable.
    const double topoBandas = f.margens.top() + f.cabecalhoPagina;
    const double limite = f.papel.height() - f.margens.bottom() - f.rodapePagina;
    const double util = limite - topoBandas;

    std::vector<Colocacao> atual;
    double y = topoBandas;
    const auto novaPagina = [&] {
        m_paginas.push_back(std::move(atual));
        atual.clear();
        y = topoBandas;
    };
    const auto coloca = [&](Banda banda, int linha, int ultima, double altura) {
        atual.push_back({banda, linha, ultima, y, altura});
        y += altura;
    };
    // A band that does not fit below goes to the next page, under its group's header again.
    const auto colocaNoGrupo = [&](Banda banda, int linha, int primeira, int ultima, double altura) {
        // A break only happens when more than the repeated group header is already on the page, so
        // a band taller than the page is placed anyway instead of breaking endlessly; 1e-9 absorbs
        // rounding.
        if (y + altura > limite + 1e-9 && y > topoBandas + f.cabecalhoGrupo + 1e-9) {
            novaPagina();
            coloca(Banda::CabecalhoGrupo, primeira, ultima, f.cabecalhoGrupo);
        }
        coloca(banda, linha, ultima, altura);
    };

    const int n = totalLinhas();
    for (int primeira = 0; primeira < n;) {
        // A group runs from primeira up to the next row where novoGrupo is true, or to the end.
        int fim = primeira + 1;
        while (fim < n && !novoGrupo(fim))
            ++fim;
        const int ultima = fim - 1;
        double alturaGrupo = f.cabecalhoGrupo + f.rodapeGrupo;
        for (int i = primeira; i < fim; ++i)
            alturaGrupo += alturaDetalhe(i);
        const bool cabeNumaPagina = alturaGrupo <= util + 1e-9;
        // With the numbers above, a 60 mm group at y 200 ends at 260 and stays; at y 230 it would
        // end at 290, so it starts a new page. A group too long for any page breaks only when even
        // its header and first row do not fit.
        if (!atual.empty() && ((cabeNumaPagina && y + alturaGrupo > limite + 1e-9) ||
                               y + f.cabecalhoGrupo + alturaDetalhe(primeira) > limite + 1e-9))
            novaPagina();
        coloca(Banda::CabecalhoGrupo, primeira, ultima, f.cabecalhoGrupo);
        for (int i = primeira; i < fim; ++i)
            colocaNoGrupo(Banda::Detalhe, i, primeira, ultima, alturaDetalhe(i));
        // The footer is placed like a detail, so it may carry over to a new page under a repeated
        // header.
        if (f.rodapeGrupo > 0) colocaNoGrupo(Banda::RodapeGrupo, primeira, primeira, ultima, f.rodapeGrupo);
        primeira = fim;
    }
    // No rows give no pages, and pagina then throws for any index.
    if (!atual.empty()) m_paginas.push_back(std::move(atual));
}

Pagina RelatorioEmBandas::pagina(int indice)
{
    paginar();
    if (indice < 0 || indice >= int(m_paginas.size())) throw std::out_of_range("report page out of range");
    const FormatoBandas& f = m_formato;
    Pagina p(f.papel);
    const double esquerda = f.margens.left();
    p.setOrigem({esquerda, f.margens.top()});
    // The page header is drawn with the origin at the top-left margin, before any band.
    cabecalhoPagina(p);
    for (const Colocacao& c : m_paginas[std::size_t(indice)]) {
        p.setOrigem({esquerda, c.topo});
        switch (c.banda) {
        case Banda::CabecalhoGrupo:
            cabecalhoGrupo(p, c.linha);
            break;
        case Banda::Detalhe:
            detalhe(p, c.linha, c.altura);
            break;
        case Banda::RodapeGrupo:
            rodapeGrupo(p, c.linha, c.ultima);
            break;
        }
    }
    // The footer's origin is the top of the page-footer area; the page number is 1-based, e.g. the
    // third of five pages reads "Página 3 de 5".
    p.setOrigem({esquerda, f.papel.height() - f.margens.bottom() - f.rodapePagina});
    p.texto(f.caixaNumeroPagina, TextoNumeroPagina(indice + 1, int(m_paginas.size())), Arial(10),
            Alinhamento::Centro);
    return p;
}

void RegrasDaLinha(Pagina& p, const std::vector<double>& xs, double topo, double altura, bool linhaEmBaixo)
{
    for (double x : xs)
        p.linhaVertical(x, topo, topo + altura);
    // The horizontal line uses the first and last x, and is skipped when xs is empty.
    if (linhaEmBaixo && !xs.empty()) p.linhaHorizontal(topo + altura, xs.front(), xs.back());
}

} // namespace rzt
