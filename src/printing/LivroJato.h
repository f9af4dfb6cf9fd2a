#pragma once

// The book on page printers as a document of pages (PartesDoLivro), for the
// preview, the printer and the PDF file. Every output builds its terms
// afresh from the prepared book, so nothing of an earlier output shows.

#include "pages/Documento.h"
#include "printing/LayoutJato.h"

namespace rzt {

class TdmPrincipal;

// A book with no part ticked has no page to show, print or write: the
// message says so. True when some part is ticked.
bool VerificaPartesJato(const SelecaoLivro& selecao);

class LivroJato : public DocumentoPaginas
{
public:
    // The capacity slots take the fuel descriptions the preparation set in
    // the data module.
    LivroJato(LivroPreparado& livro, const TdmPrincipal& dm);

    QString titulo() const override { return QStringLiteral("RZT"); }
    int totalPaginas() override { return m_partes.totalPaginas(); }
    Pagina pagina(int indice) override;

    qint64 folha(int indice) const { return m_partes.folha(indice); }
    const TermosJato& termos() const { return m_termos; }

private:
    PartesDoLivro m_partes;
    TermosJato m_termos;
};

} // namespace rzt
