/*
 * Runs the page-by-page output of a document. GravaPdf passes a writer to GravaArquivo, which
 * opens a QSaveFile. EscrevePdf builds a QPdfWriter at 1200 dots per inch on that file and hands
 * it to DesenhaDocumento. DesenhaDocumento sets each page's paper with AjustaPapel, then has the
 * document draw the page at the device's pixels per millimetre.
 */
#include "pages/Documento.h"

#include "pages/Desenho.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace rzt {

namespace {

// Positions are kept to 1/1200 inch in the file.
constexpr int kResolucaoPdf = 1200;

} // namespace

QSizeF DocumentoImpresso::papel(int)
{
    return kA4Retrato;
}

void DocumentoPaginas::desenha(QPainter& painter, int indice, double pixelsPorMm)
{
    DesenhaPagina(painter, pagina(indice), pixelsPorMm);
}

void AjustaPapel(QPagedPaintDevice& dispositivo, QSizeF papelMm)
{
    const bool paisagem = papelMm.width() > papelMm.height();
    // QPageSize gets the portrait measures and landscape is carried by the orientation: 297 x 210
    // becomes 210 x 297 with Landscape.
    const QPageSize tamanho(paisagem ? papelMm.transposed() : papelMm, QPageSize::Millimeter);
    const QPageLayout::Orientation orientacao = paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QPageLayout atual = dispositivo.pageLayout();
    // When the layout already matches, the device's layout is left untouched, so a run of pages on
    // the same paper changes nothing.
    if (atual.pageSize().isEquivalentTo(tamanho) && atual.orientation() == orientacao &&
        atual.margins().isNull())
        return;
    dispositivo.setPageLayout(QPageLayout(tamanho, orientacao, QMarginsF(), QPageLayout::Millimeter));
}

bool DesenhaDocumento(DocumentoImpresso& documento, QPagedPaintDevice& dispositivo,
                      const Progresso& progresso, int primeira, int ultima,
                      const std::function<void()>& cancela)
{
    const int total = documento.totalPaginas();
    // A negative or too large `ultima` means the last page: with 5 pages, `primeira` 2 and
    // `ultima` -1, pages 2 to 4 are drawn, 3 in all.
    if (ultima < 0 || ultima >= total) ultima = total - 1;
    primeira = std::max(primeira, 0);
    const int paginas = std::max(0, ultima - primeira + 1);
    if (paginas == 0) return true;
    // The first page's paper is set before the painter begins; each later page's paper is set
    // before newPage opens its sheet.
    AjustaPapel(dispositivo, documento.papel(primeira));
    QPainter painter;
    if (!painter.begin(&dispositivo))
        throw ErroImpressao(
            QStringLiteral("Não foi possível começar a impressão de %1.").arg(documento.titulo()));
    // For the PDF writer at 1200 dpi this is about 47.24 pixels to a millimetre.
    const double pixelsPorMm = dispositivo.logicalDpiX() / 25.4;
    for (int i = primeira; i <= ultima; ++i) {
        if (i > primeira) {
            AjustaPapel(dispositivo, documento.papel(i));
            dispositivo.newPage();
        }
        documento.desenha(painter, i, pixelsPorMm);
        if (progresso && !progresso(i - primeira + 1, paginas)) {
            if (cancela) cancela();
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

bool EscrevePdf(DocumentoImpresso& documento, QIODevice& saida, const Progresso& progresso)
{
    if (documento.totalPaginas() == 0)
        throw ErroImpressao(QStringLiteral("%1: não há páginas a gravar.").arg(documento.titulo()));
    QPdfWriter pdf(&saida);
    pdf.setResolution(kResolucaoPdf);
    pdf.setTitle(documento.titulo());
    pdf.setCreator(QStringLiteral("R.Z.T. - Zertandel"));
    return DesenhaDocumento(documento, pdf, progresso);
}

bool GravaArquivo(const QString& arquivo, const std::function<bool(QIODevice&)>& escreve)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw ErroImpressao(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(arquivo, f.errorString()));
    // A stopped writer discards the temporary copy, so the existing file stays as it was.
    if (!escreve(f)) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit())
        throw ErroImpressao(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
    return true;
}

bool GravaPdf(DocumentoImpresso& documento, const QString& arquivo, const Progresso& progresso)
{
    return GravaArquivo(arquivo, [&](QIODevice& f) { return EscrevePdf(documento, f, progresso); });
}

} // namespace rzt
