#pragma once

// Where the dot-matrix pages go: ESC/P bytes (to a file or any sink), plain
// text pages, and the listing of placed texts. Each output asks the book for
// one page at a time.

#include "pages/Documento.h"
#include "printing/LivroMatricial.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace rzt {

// The job's bytes, handed out in pieces: the job start, then one piece per
// page. False when the progress stopped it.
bool EscreveEscP(LivroMatricial& livro, const std::function<void(const QByteArray&)>& escreve,
                 const Progresso& progresso = {});
// The bytes to a file, replaced only when the whole book was written.
// Throws ErroImpressao; false when the progress stopped it.
bool GravaEscP(LivroMatricial& livro, const QString& arquivo, const Progresso& progresso = {});

// The pages as plain text: 66 lines each, a form feed between pages.
bool EscreveTexto(LivroMatricial& livro, QIODevice& saida, const Progresso& progresso = {});
bool GravaTexto(LivroMatricial& livro, const QString& arquivo, const Progresso& progresso = {});

// One line per placed text that is not empty: the page (from 1), the row,
// the column of its first character, the style and the text, separated by
// tabs.
void EscreveItens(LivroMatricial& livro, QIODevice& saida);

} // namespace rzt
