/*
 * Turns a dot-matrix page into a printer byte stream. ComponePagina yields styled runs per line,
 * and muda emits only the off and on sequences needed between consecutive styles. pagina writes
 * lines up to the last one holding a run, then a form feed. inicioTrabalho holds the job-start
 * sequence, apart from the pages.
 */
#include "printing/EscP.h"

namespace rzt::escp {

namespace {

QByteArray bytes(std::initializer_list<int> valores)
{
    QByteArray b;
    for (int v : valores)
        b += char(v);
    return b;
}

void muda(QByteArray& saida, EstiloTexto de, EstiloTexto para)
{
    // When the style is unchanged, nothing is sent. Otherwise the old style is switched off before
    // the new one is switched on, so bold and condensed are never both active.
    if (de == para) return;
    if (de == EstiloTexto::Negrito) saida += negritoDesliga();
    if (de == EstiloTexto::Condensado) saida += condensadoDesliga();
    if (para == EstiloTexto::Negrito) saida += negritoLiga();
    if (para == EstiloTexto::Condensado) saida += condensadoLiga();
}

} // namespace

QByteArray negritoLiga()
{
    return bytes({27, 69});
}
QByteArray negritoDesliga()
{
    return bytes({27, 70});
}
QByteArray condensadoLiga()
{
    return bytes({27, 77, 27, 15});
}
QByteArray condensadoDesliga()
{
    return bytes({18, 27, 80});
}

QByteArray inicioTrabalho()
{
    return bytes({27, 64, 27, 50, 27, 67, 66, 18, 27, 80});
}

QByteArray pagina(const PaginaMatricial& p)
{
    QByteArray saida;
    saida.reserve(8192);
    int ultima = 0;
    const LinhasCompostas linhas = ComponePagina(p);
    // Finds the last line with any run. Trailing empty lines are not sent, because the form feed
    // ends the page.
    for (int l = 1; l <= PaginaMatricial::kLinhas; ++l)
        if (!linhas[std::size_t(l - 1)].empty()) ultima = l;
    for (int l = 1; l <= ultima; ++l) {
        // Each line starts from Normal, which matches the reset sent at the end of the previous
        // line.
        EstiloTexto atual = EstiloTexto::Normal;
        for (const Trecho& t : linhas[std::size_t(l - 1)]) {
            muda(saida, atual, t.estilo);
            atual = t.estilo;
            // Pages hold transliterated text: ASCII only.
            saida += t.texto.toLatin1();
        }
        muda(saida, atual, EstiloTexto::Normal);
        saida += "\r\n";
    }
    saida += char(12);
    return saida;
}

} // namespace rzt::escp
