/*
 * Draws a composed dot-matrix page onto a painter, one character per grid cell. The area is split
 * into kColunas by kLinhas cells, one monospace pixel size is chosen to fit a cell, and
 * ComponePagina supplies each line as styled runs that are drawn character by character at their
 * column. Painter state is saved and restored around the drawing.
 */
#include "printing/DesenhoMatricial.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace rzt {

void DesenhaPaginaMatricial(QPainter& p, const PaginaMatricial& pagina, const QRectF& area)
{
    const qreal coluna = area.width() / PaginaMatricial::kColunas;
    const qreal linha = area.height() / PaginaMatricial::kLinhas;
    // Liberation Mono advances 0.6 em: the largest size whose characters
    // fit both the column and the line.
    QFont fonte(QStringLiteral("Liberation Mono"));
    fonte.setStyleHint(QFont::Monospace);
    // Example: a 640-pixel-wide area over 80 columns gives 8-pixel columns, and 8 / 0.6 ≈ 13.3. A
    // 660-pixel-high area over 66 lines gives 10-pixel lines, and 10 × 0.95 = 9.5. The smaller
    // value wins, so the size is 9. The max keeps at least one pixel on tiny areas.
    fonte.setPixelSize(std::max(1, int(std::min(coluna / 0.6, linha * 0.95))));
    QFont negrito = fonte;
    negrito.setBold(true);
    // Baseline inside a line cell. It centres the span from ascent to descent, measured for the
    // painter's own device.
    const qreal base =
        (linha + QFontMetricsF(fonte, p.device()).ascent() - QFontMetricsF(fonte, p.device()).descent()) / 2;

    p.save();
    p.setPen(Qt::black);
    const LinhasCompostas linhas = ComponePagina(pagina);
    for (int l = 1; l <= PaginaMatricial::kLinhas; ++l) {
        const qreal y = area.top() + (l - 1) * linha + base;
        for (const Trecho& t : linhas[std::size_t(l - 1)]) {
            if (t.texto.trimmed().isEmpty()) continue;
            const bool condensado = t.estilo == EstiloTexto::Condensado;
            p.setFont(t.estilo == EstiloTexto::Negrito ? negrito : fonte);
            const qreal largura = condensado ? coluna / 2 : coluna;
            for (qsizetype i = 0; i < t.texto.size(); ++i) {
                if (t.texto[i] == QLatin1Char(' ')) continue;
                // meiaColuna counts half columns, so a run may start mid-cell. Condensed
                // characters advance by half a column each.
                const qreal x = area.left() + t.meiaColuna * coluna / 2 + i * largura;
                if (condensado) {
                    p.save();
                    p.translate(x, y);
                    p.scale(0.5, 1);
                    p.drawText(QPointF(0, 0), QString(t.texto[i]));
                    p.restore();
                } else {
                    p.drawText(QPointF(x, y), QString(t.texto[i]));
                }
            }
        }
    }
    p.restore();
}

} // namespace rzt
