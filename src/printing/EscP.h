#pragma once

// Dot-matrix pages as the bytes an Epson-compatible printer takes (ESC/P):
//
//   job start   ESC @ (initialise), ESC 2 (six lines per inch), ESC C 66
//               (page length of 66 lines), DC2 ESC P (10 characters per inch)
//   bold        ESC E ... ESC F
//   condensed   ESC M SI (20 characters per inch) ... DC2 ESC P
//   line end    CR LF, always back in normal style
//   page end    FF, after the page's last line that holds anything
//
// Characters are ASCII (the pages hold transliterated text); anything else
// is sent as "?".

#include "printing/PaginaMatricial.h"

#include <QByteArray>

namespace rzt::escp {

QByteArray inicioTrabalho();
QByteArray pagina(const PaginaMatricial& pagina);

// The control sequences, for whoever needs to name them.
QByteArray negritoLiga();
QByteArray negritoDesliga();
QByteArray condensadoLiga();
QByteArray condensadoDesliga();

} // namespace rzt::escp
