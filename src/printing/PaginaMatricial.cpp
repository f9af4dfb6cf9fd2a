/*
 * Places texts on a dot-matrix page and composes its lines. imprime and its aligned variants
 * transliterate each text and append it, so textos() keeps the placement order. Composition then
 * lays the texts of a row, in that order, over 160 half-column cells, with later texts overwriting
 * earlier ones. It turns the cells into styled stretches (Trecho) that fill the line from the left
 * edge. The plain-text helpers join those stretches.
 */
#include "printing/PaginaMatricial.h"

#include <algorithm>
#include <array>

namespace rzt {

QString NomeEstilo(EstiloTexto estilo)
{
    switch (estilo) {
    case EstiloTexto::Negrito:
        return QStringLiteral("negrito");
    case EstiloTexto::Condensado:
        return QStringLiteral("condensado");
    default:
        return QStringLiteral("normal");
    }
}

namespace {

// Maps one character to a printable ASCII one. Control characters and DEL become a blank, and the
// listed punctuation and ordinal signs become their nearest ASCII. A letter with a canonical
// decomposition becomes its base letter when that is ASCII (é to e, ç to c). Anything else becomes
// '?'.
QChar simples(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7f) return QLatin1Char(' ');
    if (u < 0x7f) return c;
    switch (u) {
    case u'º':
    case u'°':
        return QLatin1Char('o');
    case u'ª':
        return QLatin1Char('a');
    case u'\u2018':
    case u'\u2019':
        return QLatin1Char('\'');
    case u'\u201c':
    case u'\u201d':
        return QLatin1Char('"');
    case u'\u2013':
    case u'\u2014':
        return QLatin1Char('-');
    case u'\u00a0':
        return QLatin1Char(' ');
    default:
        break;
    }
    if (c.decompositionTag() == QChar::Canonical) {
        const QChar base = c.decomposition().at(0);
        if (base.unicode() >= 0x20 && base.unicode() < 0x7f) return base;
    }
    return QLatin1Char('?');
}

} // namespace

QString Translitera(const QString& texto)
{
    const auto simplesJa = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; };
    // When every character is already printable ASCII, the text is returned as it is, without
    // building a new string.
    if (std::all_of(texto.cbegin(), texto.cend(), simplesJa)) return texto;
    // The result has exactly one character per input character, and the loop below fills every
    // slot.
    QString r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        r[i] = simples(texto[i]);
    return r;
}

void PaginaMatricial::imprime(int linha, int coluna, EstiloTexto estilo, const QString& texto)
{
    // Empty texts are dropped here, so they never reach textos() or the listing.
    if (texto.isEmpty()) return;
    m_textos.push_back({linha, coluna, estilo, Translitera(texto)});
}

void PaginaMatricial::imprimeDireita(int linha, int coluna, const QString& texto)
{
    // For example, coluna 20 and "123" start at 17 and end in column 19. "abcdef" at coluna 4
    // would start at 1 and run to column 6.
    imprime(linha, std::max(1, coluna - int(texto.size())), EstiloTexto::Normal, texto);
}

void PaginaMatricial::imprimeCentro(int linha, int coluna, EstiloTexto estilo, const QString& texto)
{
    // Integer division: at coluna 40, a text of 10 characters starts at 35 and one of 9 characters
    // starts at 36.
    imprime(linha, std::max(1, coluna - int(texto.size()) / 2), estilo, texto);
}

namespace {

constexpr int kMeias = PaginaMatricial::kColunas * 2;

// One half column of a line: empty, a condensed character, or one half of
// a normal or bold character (the texts' index and the character's place
// tell whether both halves are still of the same character).
struct Meia
{
    enum Parte : char { Vazia, Inteira, Esquerda, Direita } parte = Vazia;
    EstiloTexto estilo = EstiloTexto::Normal;
    QChar c;
    // Index in textos() of the placed text the half came from; -1 while the half is empty.
    int dono = -1;
};

using Meias = std::array<Meia, kMeias>;

void poe(Meias& meias, const TextoPosicionado& tp, int dono)
{
    // A text whose first column is below 1 is dropped whole, not clipped.
    if (tp.coluna < 1) return;
    // Column c starts at half (c - 1) * 2, so column 80 is halves 158 and 159.
    int m = (tp.coluna - 1) * 2;
    for (qsizetype i = 0; i < tp.texto.size() && m < kMeias; ++i) {
        if (tp.estilo == EstiloTexto::Condensado) {
            meias[std::size_t(m++)] = {Meia::Inteira, tp.estilo, tp.texto[i], dono};
        } else {
            meias[std::size_t(m++)] = {Meia::Esquerda, tp.estilo, tp.texto[i], dono};
            if (m < kMeias) meias[std::size_t(m++)] = {Meia::Direita, tp.estilo, tp.texto[i], dono};
        }
    }
}

std::vector<Trecho> trechos(const Meias& meias)
{
    // fim is one past the last half that holds a non-blank character. Trailing blanks and empty
    // cells are never sent, and a line with no such half gives no stretches.
    int fim = 0;
    for (int m = 0; m < kMeias; ++m)
        if (meias[std::size_t(m)].parte != Meia::Vazia && meias[std::size_t(m)].c != QLatin1Char(' '))
            fim = m + 1;

    std::vector<Trecho> r;
    std::array<QChar, kMeias> texto;
    int n = 0;
    // Appends one character to the current stretch. Whenever the style changes it first copies the
    // finished stretch out of the shared buffer, then opens a new stretch that starts at half
    // meia.
    const auto poeTrecho = [&](int meia, EstiloTexto estilo, QChar c) {
        if (r.empty() || r.back().estilo != estilo) {
            if (!r.empty()) r.back().texto = QString(texto.data(), n);
            r.push_back({meia, estilo, QString()});
            n = 0;
        }
        texto[std::size_t(n++)] = c;
    };
    for (int m = 0; m < fim;) {
        const Meia& a = meias[std::size_t(m)];
        const Meia* b = m + 1 < kMeias ? &meias[std::size_t(m + 1)] : nullptr;
        // A left half followed by the right half of the same text is one whole normal or bold
        // character, taking two halves.
        if (a.parte == Meia::Esquerda && b && b->parte == Meia::Direita && b->dono == a.dono) {
            poeTrecho(m, a.estilo, a.c);
            m += 2;
        } else if (a.parte == Meia::Inteira) {
            poeTrecho(m, a.estilo, a.c);
            m += 1;
        } else if (a.parte == Meia::Vazia && m % 2 == 0 && b && b->parte == Meia::Vazia) {
            poeTrecho(m, EstiloTexto::Normal, QLatin1Char(' '));
            m += 2;
        } else {
            poeTrecho(m, EstiloTexto::Condensado, QLatin1Char(' '));
            m += 1;
        }
    }
    // The last open stretch still needs its characters copied from the buffer.
    if (!r.empty()) r.back().texto = QString(texto.data(), n);
    return r;
}

} // namespace

std::vector<Trecho> ComponeLinha(const PaginaMatricial& pagina, int linha)
{
    Meias meias{};
    const auto& textos = pagina.textos();
    // Texts are laid in placement order, so a later text wins on shared cells.
    for (int t = 0; t < int(textos.size()); ++t)
        if (textos[std::size_t(t)].linha == linha) poe(meias, textos[std::size_t(t)], t);
    return trechos(meias);
}

LinhasCompostas ComponePagina(const PaginaMatricial& pagina)
{
    // The texts of each row in the order they were placed, in one pass.
    const auto& textos = pagina.textos();
    std::vector<int> ordem(textos.size());
    for (int t = 0; t < int(ordem.size()); ++t)
        ordem[std::size_t(t)] = t;
    // stable_sort keeps the placement order inside each row. Each row therefore composes exactly
    // as ComponeLinha would, while the list of texts is read only once.
    std::stable_sort(ordem.begin(), ordem.end(), [&textos](int a, int b) {
        return textos[std::size_t(a)].linha < textos[std::size_t(b)].linha;
    });
    LinhasCompostas linhas;
    for (std::size_t i = 0; i < ordem.size();) {
        const int linha = textos[std::size_t(ordem[i])].linha;
        Meias meias{};
        for (; i < ordem.size() && textos[std::size_t(ordem[i])].linha == linha; ++i)
            poe(meias, textos[std::size_t(ordem[i])], ordem[i]);
        // Rows outside 1 to 66 are composed but not kept, and rows with no text stay empty.
        if (linha >= 1 && linha <= PaginaMatricial::kLinhas) linhas[std::size_t(linha - 1)] = trechos(meias);
    }
    return linhas;
}

QString TextoDaLinha(const std::vector<Trecho>& trechos)
{
    QString s;
    for (const Trecho& t : trechos)
        s += t.texto;
    return s;
}

QStringList TextoDaPagina(const PaginaMatricial& pagina)
{
    QStringList linhas;
    // Always 66 strings, with an empty string for each blank row.
    for (const std::vector<Trecho>& linha : ComponePagina(pagina))
        linhas << TextoDaLinha(linha);
    return linhas;
}

} // namespace rzt
