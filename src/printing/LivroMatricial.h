#pragma once

// The dot-matrix book as a sequence of pages (PartesDoLivro). Pages are made
// one at a time, on request, in any order; nothing is kept but the row the
// query stands on. No empty page follows the last part. As a document it is
// drawn on Letter paper, the 8-inch grid a quarter inch from each edge (the
// preview).

#include "pages/Documento.h"
#include "printing/LayoutMatricial.h"

namespace rzt {

class TdmPrincipal;

class LivroMatricial : public DocumentoImpresso
{
public:
    // With all fuels and a term to print, the data module's fuel
    // descriptions are set again for the station as the terms name the
    // capacities (current names when the period starts on 01/01/2010).
    LivroMatricial(LivroPreparado& livro, TdmPrincipal& dm);

    QString titulo() const override { return QStringLiteral("R.Z.T."); }
    int totalPaginas() override { return m_partes.totalPaginas(); }
    QSizeF papel(int indice) override;
    void desenha(QPainter& painter, int indice, double pixelsPorMm) override;
    // The page number printed on page `indice` (from 0) of the job.
    qint64 folha(int indice) const { return m_partes.folha(indice); }
    PaginaMatricial pagina(int indice);

    const LivroPreparado& livro() const { return m_partes.livro(); }

private:
    PartesDoLivro m_partes;
    DadosTermos m_termos;
};

} // namespace rzt
