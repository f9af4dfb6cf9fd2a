#pragma once

// The words of a PDF file with their boxes, as poppler's pdftotext -bbox
// finds them (Debian poppler-utils), in millimetres from each page's top
// left corner; and the page count and fonts as pdfinfo and pdffonts report
// them. For tests of what was drawn where.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace rzt::test {

struct PalavraPdf
{
    int pagina = 0; // from 1
    QString texto;
    QRectF caixa; // mm
};

class PalavrasPdf
{
public:
    // Runs pdftotext; erro() says what went wrong.
    explicit PalavrasPdf(const QString& arquivo);

    const QString& erro() const { return m_erro; }
    int paginas() const { return m_paginas; }
    QList<PalavraPdf> daPagina(int pagina) const;
    // The words of a page joined by blanks in reading order.
    QString texto(int pagina) const;

    // The run of consecutive words of the page that reads `frase` (its
    // words separated by single blanks), as one box; an empty box when the
    // page has no such run. `aPartir` skips the runs that end above that top.
    QRectF procura(int pagina, const QString& frase, double aPartir = 0) const;
    // How many runs of the page read `frase`.
    int conta(int pagina, const QString& frase) const;

private:
    QList<QRectF> ocorrencias(int pagina, const QString& frase) const;

    QList<PalavraPdf> m_palavras;
    int m_paginas = 0;
    QString m_erro;
};

// pdfinfo's "Pages:" of a file; -1 when it cannot tell.
int PaginasPdf(const QString& arquivo);
// pdffonts' table of a file (names, types, embedded...).
QString FontesPdf(const QString& arquivo);

} // namespace rzt::test
