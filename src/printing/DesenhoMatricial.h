#pragma once

// A dot-matrix page drawn on any paint device (the preview, the graphic-mode
// printers): the 80 x 66 grid fitted to an area in Liberation Mono, bold
// characters heavier and condensed ones at half the width.

#include "printing/PaginaMatricial.h"

#include <QRectF>

class QPainter;

namespace rzt {

// Needs a QGuiApplication (fonts).
void DesenhaPaginaMatricial(QPainter& painter, const PaginaMatricial& pagina, const QRectF& area);

} // namespace rzt
