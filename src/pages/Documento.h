#pragma once

// A document the outputs walk page by page: the preview, the printer and
// the PDF file ask for one page at a time, by its index (from 0), so a
// long document neither waits nor holds its pages before the first one
// shows or prints.

#include "pages/Pagina.h"

#include <QString>
#include <functional>
#include <stdexcept>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace rzt {

// A failure of an output (file, printer); the message is for the user.
class ErroImpressao : public std::runtime_error
{
public:
    explicit ErroImpressao(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// Called after each page with the pages done and the total; false stops the
// output (a file is then left as it was).
using Progresso = std::function<bool(int feitas, int total)>;

// Any document that can draw its pages.
class DocumentoImpresso
{
public:
    virtual ~DocumentoImpresso() = default;

    // The name of the print job and the title of the PDF file.
    virtual QString titulo() const = 0;
    virtual int totalPaginas() = 0;
    // The paper of a page, in millimetres (A4 portrait unless said).
    virtual QSizeF papel(int indice);
    // Draws page `indice` with the paper's corner at the painter's origin,
    // `pixelsPorMm` device pixels to a millimetre.
    virtual void desenha(QPainter& painter, int indice, double pixelsPorMm) = 0;
};

// A document whose pages are descriptions (Pagina): a layout implements
// pagina() and the drawing comes with it.
class DocumentoPaginas : public DocumentoImpresso
{
public:
    virtual Pagina pagina(int indice) = 0;
    void desenha(QPainter& painter, int indice, double pixelsPorMm) override;
};

// Sets the device's paper for the next page: the size in millimetres, the
// orientation from it (wider than high: landscape), no margins.
void AjustaPapel(QPagedPaintDevice& dispositivo, QSizeF papelMm);

// Draws pages `primeira` to `ultima` (indices; -1: the last page) on a paged
// device whose origin is the paper's corner (a PDF writer without margins, a
// printer in full-page mode), a new sheet for each; nothing at all when
// there is no page. `cancela` runs when the
// progress stops the output, before the painter ends (a printer aborts its
// job there). False when stopped; throws ErroImpressao when the device
// cannot be painted on.
bool DesenhaDocumento(DocumentoImpresso& documento, QPagedPaintDevice& dispositivo,
                      const Progresso& progresso = {}, int primeira = 0, int ultima = -1,
                      const std::function<void()>& cancela = {});

// The document as a PDF: A4 (or each page's paper), the fonts' subsets
// embedded, the document's title. False when the progress stopped it;
// throws ErroImpressao for a document without pages.
bool EscrevePdf(DocumentoImpresso& documento, QIODevice& saida, const Progresso& progresso = {});
// Writes a file through a temporary copy (QSaveFile): `escreve` fills it and
// says whether it finished; the file is replaced only then, else left as it
// was. False when `escreve` stopped; throws ErroImpressao when the file
// cannot be written.
bool GravaArquivo(const QString& arquivo, const std::function<bool(QIODevice&)>& escreve);

// To a file through a temporary copy: a file of that name is replaced only
// when the whole document was written; a stopped or failed output leaves
// it as it was. Throws ErroImpressao.
bool GravaPdf(DocumentoImpresso& documento, const QString& arquivo, const Progresso& progresso = {});

} // namespace rzt
