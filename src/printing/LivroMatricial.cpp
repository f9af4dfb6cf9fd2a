/*
 * Builds the dot-matrix book's pages on demand. The constructor copies from the prepared book
 * everything the opening and closing terms print, and pagina maps a job index to a term or a daily
 * page through PartesDoLivro. papel and desenha serve the preview, drawing each page inside the
 * side margins of a Letter sheet.
 */
#include "printing/LivroMatricial.h"

#include "data/DataModule.h"
#include "printing/DesenhoMatricial.h"
#include "sql/Dataset.h"

#include <algorithm>

namespace rzt {

LivroMatricial::LivroMatricial(LivroPreparado& livro, TdmPrincipal& dm) : m_partes(livro)
{
    const SelecaoLivro& s = livro.selecao;
    m_termos.posto = livro.dadosPosto;
    m_termos.distribuidoras = livro.distribuidoras;
    m_termos.numeracao = livro.numeracao;
    m_termos.ordem = s.ordem;
    m_termos.dataInicial = livro.dataInicial;
    m_termos.dataFinal = livro.dataFinal;
    // umCombustivel tells the terms whether they speak of one fuel or of all. In the one-fuel case
    // only that fuel's capacity is listed, and its code is kept within 0 to 16 before it indexes
    // the capacities.
    m_termos.umCombustivel = livro.combustivel.has_value();
    if (livro.combustivel) {
        m_termos.capacidades.append(
            {s.textoCombustivel,
             livro.dadosPosto.capacidade[std::size_t(std::clamp(*livro.combustivel, 0, 16))]});
    } else if (s.abertura || s.fechamento) {
        dm.DefineCombustiveis(livro.posto, livro.dataInicial < QDate(2010, 1, 1));
        for (int codigo : kOrdemCapacidadesMatricial)
            m_termos.capacidades.append(
                {dm.descricao(codigo), livro.dadosPosto.capacidade[std::size_t(codigo)]});
    }
}

PaginaMatricial LivroMatricial::pagina(int indice)
{
    // parte gives the part that page indice falls in and, for a daily page, the movement row it
    // shows.
    const auto [p, linha] = m_partes.parte(indice);
    switch (p) {
    case ParteLivro::Abertura:
        return TermoMatricial(m_termos, Termo::Abertura, folha(indice));
    case ParteLivro::Lancamento:
        return LancamentoMatricial(m_partes.registro(linha), m_partes.livro().config, folha(indice));
    // Any part other than the opening term or a daily page is drawn as the closing term.
    default:
        return TermoMatricial(m_termos, Termo::Encerramento, folha(indice));
    }
}

namespace {
constexpr double kPolegada = 25.4;
} // namespace

// Every page has the same size, whatever the index: 215.9 by 279.4 mm.
QSizeF LivroMatricial::papel(int)
{
    return {8.5 * kPolegada, 11 * kPolegada};
}

void LivroMatricial::desenha(QPainter& painter, int indice, double pixelsPorMm)
{
    const QSizeF folha = papel(indice);
    // A quarter-inch margin of 6.35 mm on each side leaves 215.9 - 12.7 = 203.2 mm, eight inches,
    // for the grid. At 4 pixels per mm the grid starts at x = 25.4 and is 812.8 pixels wide, with
    // no top margin.
    const double margem = kPolegada / 4;
    DesenhaPaginaMatricial(painter, pagina(indice),
                           QRectF(margem * pixelsPorMm, 0, (folha.width() - 2 * margem) * pixelsPorMm,
                                  folha.height() * pixelsPorMm));
}

} // namespace rzt
