#pragma once

// A printed page described without its device: texts in boxes, wrapped
// memos, lines and rectangles, all in millimetres from the top left corner
// of the paper; font sizes and line widths in points. A layout fills one page
// at a time; the outputs (PDF, printer, preview) draw it (Desenho.h).
//
// Texts are drawn on one line from the top of their box and are never cut:
// a text wider than its box runs past it on the side its alignment leaves
// free (a left-aligned one to the right, a centred one to both sides around
// the box's centre, a right-aligned one to the left). A memo wraps its text
// at blanks within the box's width and shows the lines that fit its height.

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

namespace rzt {

inline constexpr QSizeF kA4Retrato{210.0, 297.0};
inline constexpr QSizeF kA4Paisagem{297.0, 210.0};

// Lines and frames take 0.75 pt unless a layout says otherwise.
inline constexpr double kEspessuraPadrao = 0.75;

enum class Alinhamento { Esquerda, Centro, Direita };

struct Fonte
{
    QString familia = QStringLiteral("Arial"); // as the layout names it; see FamiliaImpressa
    double pontos = 10;
    bool negrito = false;
    bool italico = false;

    bool operator==(const Fonte&) const = default;
};

// Shorthands for the layouts: Arial of that size, bold or not.
inline Fonte Arial(double pontos, bool negrito = false)
{
    return {QStringLiteral("Arial"), pontos, negrito, false};
}

struct TextoPagina
{
    QRectF caixa;
    QString texto;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
};

struct MemoPagina
{
    QRectF caixa;
    QString texto; // paragraphs separated by '\n'
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
};

struct LinhaPagina
{
    QLineF linha;
    double espessura = kEspessuraPadrao;
};

struct RetanguloPagina
{
    QRectF caixa;
    double espessura = kEspessuraPadrao; // 0: no frame
    QColor fundo;                        // invalid: not filled
};

using ItemPagina = std::variant<TextoPagina, MemoPagina, LinhaPagina, RetanguloPagina>;

class Pagina
{
public:
    explicit Pagina(QSizeF papel = kA4Retrato) : m_papel(papel) {}

    QSizeF papel() const { return m_papel; }

    // Where the coordinates given to the methods below start, in
    // millimetres from the paper's corner: a layout sets it to the corner
    // of its margins, or of a band, and places items inside.
    void setOrigem(QPointF origem) { m_origem = origem; }
    QPointF origem() const { return m_origem; }

    // Empty texts are not kept: they leave no ink.
    void texto(const QRectF& caixa, const QString& texto, const Fonte& fonte,
               Alinhamento alinhamento = Alinhamento::Esquerda);
    void memo(const QRectF& caixa, const QString& texto, const Fonte& fonte,
              Alinhamento alinhamento = Alinhamento::Esquerda);
    void linha(QPointF de, QPointF ate, double espessura = kEspessuraPadrao);
    void linhaHorizontal(double topo, double x1, double x2, double espessura = kEspessuraPadrao)
    {
        linha({x1, topo}, {x2, topo}, espessura);
    }
    void linhaVertical(double esquerda, double y1, double y2, double espessura = kEspessuraPadrao)
    {
        linha({esquerda, y1}, {esquerda, y2}, espessura);
    }
    void retangulo(const QRectF& caixa, double espessura = kEspessuraPadrao, const QColor& fundo = {});

    // Items in the order they were placed (later ones drawn over earlier
    // ones), in paper coordinates.
    const std::vector<ItemPagina>& itens() const { return m_itens; }

    // The one-line texts (not the memos), for tests and listings.
    std::vector<const TextoPagina*> textos() const;
    // The first text equal to `texto`, or nullptr.
    const TextoPagina* procura(const QString& texto) const;

private:
    QRectF noPapel(const QRectF& r) const { return r.translated(m_origem); }

    QSizeF m_papel;
    QPointF m_origem;
    std::vector<ItemPagina> m_itens;
};

} // namespace rzt
