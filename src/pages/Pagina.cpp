/*
 * Records drawing items on a page in placement order, moving every box and line from
 * origin-relative coordinates to paper coordinates when it is placed. Changing the origin later
 * does not move items already placed. textos and procura scan the recorded one-line texts in that
 * same order.
 */
#include "pages/Pagina.h"

namespace rzt {

void Pagina::texto(const QRectF& caixa, const QString& texto, const Fonte& fonte, Alinhamento alinhamento)
{
    if (texto.isEmpty()) return;
    // The box is translated now, so the origin in effect at this call fixes the item's position.
    m_itens.emplace_back(TextoPagina{noPapel(caixa), texto, fonte, alinhamento});
}

void Pagina::memo(const QRectF& caixa, const QString& texto, const Fonte& fonte, Alinhamento alinhamento)
{
    if (texto.isEmpty()) return;
    m_itens.emplace_back(MemoPagina{noPapel(caixa), texto, fonte, alinhamento});
}

void Pagina::linha(QPointF de, QPointF ate, double espessura)
{
    // Both ends get the same offset that noPapel gives boxes.
    m_itens.emplace_back(LinhaPagina{QLineF(de + m_origem, ate + m_origem), espessura});
}

void Pagina::retangulo(const QRectF& caixa, double espessura, const QColor& fundo)
{
    m_itens.emplace_back(RetanguloPagina{noPapel(caixa), espessura, fundo});
}

// The pointers point into m_itens, so placing another item can reallocate the vector and leave
// them dangling.
std::vector<const TextoPagina*> Pagina::textos() const
{
    std::vector<const TextoPagina*> r;
    for (const ItemPagina& item : m_itens)
        if (const auto* t = std::get_if<TextoPagina>(&item)) r.push_back(t);
    return r;
}

// Memos are not searched, and the comparison is exact.
const TextoPagina* Pagina::procura(const QString& texto) const
{
    for (const ItemPagina& item : m_itens)
        if (const auto* t = std::get_if<TextoPagina>(&item); t && t->texto == texto) return t;
    return nullptr;
}

} // namespace rzt
