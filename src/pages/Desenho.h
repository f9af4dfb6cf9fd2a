#pragma once

// Measuring and drawing a page (Pagina.h). Widths and wraps are taken from
// the fonts' own metrics in millimetres, not from a device, so the preview,
// the printer and the PDF break a memo at the same words and place an
// aligned text at the same spot. Everything here needs a QGuiApplication.

#include "pages/Pagina.h"

#include <QStringList>

class QFont;
class QPainter;

namespace rzt {

// The family a layout's font is printed in: the metric twins of the Windows
// fonts (Arial -> Liberation Sans, Times New Roman -> Liberation Serif,
// Courier New -> Liberation Mono); any other family as it is.
QString FamiliaImpressa(const QString& familia);

// In millimetres.
double LarguraTexto(const QString& texto, const Fonte& fonte);
double AscendenteTexto(const Fonte& fonte); // from the top of a line to its baseline
double AlturaTexto(const Fonte& fonte);     // ascent and descent
double AlturaLinha(const Fonte& fonte);     // from one line of a memo to the next

// The lines of a memo `largura` mm wide: each paragraph (split at '\n') is
// broken at blanks, as many words on a line as fit; the blanks at a break
// are dropped, the others kept (a paragraph's leading blanks too); a word
// wider than the memo is cut where it reaches the edge. An empty paragraph
// is an empty line; an empty text has no lines.
QStringList QuebraMemo(const QString& texto, const Fonte& fonte, double largura);
// How many lines of that font fit in `altura` mm.
int LinhasQueCabem(const Fonte& fonte, double altura);
// The height the memo's lines take.
double AlturaMemo(const QString& texto, const Fonte& fonte, double largura);

// Draws the page with its paper's top left corner at the painter's origin,
// `pixelsPorMm` device pixels to a millimetre (the device's dots per inch
// / 25.4 to draw at the paper's size; more or less to zoom). Black on
// whatever is there: the caller paints the paper.
void DesenhaPagina(QPainter& painter, const Pagina& pagina, double pixelsPorMm);

} // namespace rzt
