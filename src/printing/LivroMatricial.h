#pragma once

// The dot-matrix book as a sequence of pages: the opening term, one daily
// page per movement row in the query's order and the closing term, each part
// only when it is ticked. Pages are made one at a time, on request, in any
// order; nothing is kept but the row the query stands on. A job with no part
// ticked has no pages, and no empty page follows the last part.

#include "printing/LayoutMatricial.h"

namespace rzt {

class TdmPrincipal;

class LivroMatricial
{
public:
    // With all fuels and a term to print, the data module's fuel
    // descriptions are set again for the station as the terms name the
    // capacities (current names when the period starts on 01/01/2010).
    LivroMatricial(LivroPreparado& livro, TdmPrincipal& dm);

    int totalPaginas() const { return m_total; }
    // The page number printed on page `indice` (from 0) of the job.
    qint64 folha(int indice) const;
    PaginaMatricial pagina(int indice);

    const LivroPreparado& livro() const { return m_livro; }

private:
    enum class Parte { Abertura, Lancamento, Encerramento };
    std::pair<Parte, int> parte(int indice) const;
    void vaiParaLinha(int linha);

    LivroPreparado& m_livro;
    DadosTermos m_termos;
    std::optional<LeitorLancamentos> m_leitor;
    int m_total = 0;
    int m_linhaAtual = 0; // the query's row, from 0
};

} // namespace rzt
