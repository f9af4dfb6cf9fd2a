#pragma once

// One dot-matrix page: texts placed on a grid of 80 columns and 66 rows
// (both numbered from 1), each in a style. Nothing here knows the device:
// the outputs (ESC/P bytes, plain text, the listing, the preview and the
// graphic printers) read the placed texts or the composed lines.
//
// Normal and bold characters take one column; condensed ones half a column.
// A text placed later covers what was placed before it on the same cells;
// what falls beyond column 80 is not printed.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace rzt {

enum class EstiloTexto { Normal, Negrito, Condensado };

// "normal", "negrito" or "condensado".
QString NomeEstilo(EstiloTexto estilo);

// Accented letters become their plain letters, º and ª become o and a,
// line breaks and other control characters become blanks, and anything
// else outside ASCII becomes "?". One character for one, so lengths stay.
QString Translitera(const QString& texto);

struct TextoPosicionado
{
    int linha = 0;
    int coluna = 0; // where the first character lands
    EstiloTexto estilo = EstiloTexto::Normal;
    QString texto; // as printed (transliterated)

    bool operator==(const TextoPosicionado&) const = default;
};

class PaginaMatricial
{
public:
    static constexpr int kColunas = 80;
    static constexpr int kLinhas = 66;

    // At column `coluna`: the first character there.
    void imprime(int linha, int coluna, EstiloTexto estilo, const QString& texto);
    // Right-aligned before `coluna`: the last character in coluna - 1 (the
    // first no further left than column 1). Normal style.
    void imprimeDireita(int linha, int coluna, const QString& texto);
    // Centred on `coluna`: starts at coluna - length / 2 (at least 1).
    void imprimeCentro(int linha, int coluna, EstiloTexto estilo, const QString& texto);

    // The texts in the order they were placed; empty texts are not kept.
    const std::vector<TextoPosicionado>& textos() const { return m_textos; }

private:
    std::vector<TextoPosicionado> m_textos;
};

// A stretch of one printed line in one style. Positions are in half
// columns from the left edge (0 = the left half of column 1): a normal or
// bold character takes two, a condensed one.
struct Trecho
{
    int meiaColuna = 0;
    EstiloTexto estilo = EstiloTexto::Normal;
    QString texto;

    bool operator==(const Trecho&) const = default;
};

// The line as the printer receives it, left to right: consecutive stretches
// that cover it from column 1 to its last character that is not a blank.
// Cells nothing was placed on are normal blanks; half a column left over
// (after a condensed text of odd length, or a normal character half covered)
// is a condensed blank, so that every text starts where it was placed.
std::vector<Trecho> ComponeLinha(const PaginaMatricial& pagina, int linha);
// Every line of the page (index 0 is row 1), composed in one pass.
using LinhasCompostas = std::array<std::vector<Trecho>, PaginaMatricial::kLinhas>;
LinhasCompostas ComponePagina(const PaginaMatricial& pagina);

// The characters of a composed line, without styles.
QString TextoDaLinha(const std::vector<Trecho>& trechos);
// The 66 lines of the page as plain text (one character per printed
// character, so a condensed stretch reads in full).
QStringList TextoDaPagina(const PaginaMatricial& pagina);

} // namespace rzt
