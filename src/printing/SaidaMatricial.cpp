/*
 * Sends the dot-matrix book to its outputs by asking LivroMatricial for one page at a time and
 * handing each page to a writer: ESC/P bytes, plain text or the tab-separated listing. The file
 * variants wrap the stream writers in GravaArquivo.
 */
#include "printing/SaidaMatricial.h"

#include "printing/EscP.h"

#include <QIODevice>

namespace rzt {

namespace {

QByteArray textoDaPagina(const PaginaMatricial& p)
{
    QByteArray b;
    // The texts were transliterated to ASCII when they were placed, so UTF-8 gives one byte per
    // character.
    for (const QString& linha : TextoDaPagina(p))
        b += linha.toUtf8() + '\n';
    return b;
}

} // namespace

bool EscreveEscP(LivroMatricial& livro, const std::function<void(const QByteArray&)>& escreve,
                 const Progresso& progresso)
{
    escreve(escp::inicioTrabalho());
    const int total = livro.totalPaginas();
    for (int i = 0; i < total; ++i) {
        escreve(escp::pagina(livro.pagina(i)));
        // Progress is reported after each page, as (1, total) up to (total, total). A false answer
        // stops before the next page, after the current page's bytes have already been handed out.
        if (progresso && !progresso(i + 1, total)) return false;
    }
    return true;
}

bool GravaEscP(LivroMatricial& livro, const QString& arquivo, const Progresso& progresso)
{
    return GravaArquivo(arquivo, [&](QIODevice& f) {
        return EscreveEscP(
            livro, [&f](const QByteArray& b) { f.write(b); }, progresso);
    });
}

bool EscreveTexto(LivroMatricial& livro, QIODevice& saida, const Progresso& progresso)
{
    const int total = livro.totalPaginas();
    for (int i = 0; i < total; ++i) {
        // The form feed goes only between pages, never before the first page or after the last.
        if (i > 0) saida.write("\f");
        saida.write(textoDaPagina(livro.pagina(i)));
        // As in EscreveEscP, progress is reported after each page has been written.
        if (progresso && !progresso(i + 1, total)) return false;
    }
    return true;
}

bool GravaTexto(LivroMatricial& livro, const QString& arquivo, const Progresso& progresso)
{
    return GravaArquivo(arquivo, [&](QIODevice& f) { return EscreveTexto(livro, f, progresso); });
}

void EscreveItens(LivroMatricial& livro, QIODevice& saida)
{
    // No progress callback here: every page is always listed, numbered from 1.
    for (int i = 0; i < livro.totalPaginas(); ++i) {
        const PaginaMatricial pagina = livro.pagina(i);
        for (const TextoPosicionado& t : pagina.textos())
            saida.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                            .arg(i + 1)
                            .arg(t.linha)
                            .arg(t.coluna)
                            .arg(NomeEstilo(t.estilo), t.texto)
                            .toUtf8());
    }
}

} // namespace rzt
