/*
 * Lays out the variations report as A4 portrait pages in millimetres. Page 0 holds the title,
 * subtitle, a framed box for the chart, the summary and the start of the table; later pages
 * continue the table from kInicioTabelaN. totalPaginas and pagina use the same row counts from
 * linhasNaPagina, so the two must change together. desenha lets the base class draw the page and
 * then, on page 0 only, paints the chart image into the box.
 */
#include "movement/ui/PaginaVariacoes.h"

#include <QPainter>

namespace rzt::ui {

namespace {

constexpr double kMargem = 15;
constexpr double kLinha = 5;         // height of a table row
constexpr double kFimDaTabela = 282; // the last row ends above this
constexpr double kInicioTabela1 = kCaixaGrafico.bottom() + 14;
constexpr double kInicioTabelaN = 32;

int linhasNaPagina(double inicio)
{
    // Truncates, then takes one row off for the header. From 32 mm: (282 − 32) / 5 = 50, so 49
    // rows. From the first page's start (137 + 14 = 151 mm): 26.2 becomes 26, so 25 rows.
    return int((kFimDaTabela - inicio) / kLinha) - 1; // one row is the header
}

struct Coluna
{
    const char* titulo;
    double largura;
    Alinhamento alinhamento;
};
constexpr Coluna kColunas[] = {{"Data", 24, Alinhamento::Esquerda},
                               {"Perdas e Sobras (L)", 34, Alinhamento::Direita},
                               {"Base (L)", 30, Alinhamento::Direita},
                               {"% da Base", 22, Alinhamento::Direita},
                               {"Tanques acima do limite", 70, Alinhamento::Esquerda}};

void linhaDaTabela(Pagina& p, double topo, const QStringList& textos, const Fonte& fonte)
{
    double x = kMargem;
    // The five widths add up to 180 mm, the same width as the header fill and the row rules. A
    // missing text prints as an empty cell.
    for (int c = 0; c < 5; ++c) {
        const Coluna& col = kColunas[c];
        // Each cell is inset 1 mm on both sides and 0.8 mm from the top of the row.
        p.texto(QRectF(x + 1, topo + 0.8, col.largura - 2, kLinha), textos.value(c), fonte, col.alinhamento);
        x += col.largura;
    }
}

} // namespace

DocumentoVariacoes::DocumentoVariacoes(DadosPaginaVariacoes dados, QImage grafico)
    : m_dados(std::move(dados)), m_grafico(std::move(grafico))
{}

int DocumentoVariacoes::totalPaginas()
{
    const int resto = int(m_dados.linhas.size()) - linhasNaPagina(kInicioTabela1);
    // A negative or zero remainder means every row fits on page 0, and an empty table still gives
    // one page.
    if (resto <= 0) return 1;
    const int porPagina = linhasNaPagina(kInicioTabelaN);
    // Rounds up. With 100 rows, 75 are left after page 0, and (75 + 48) / 49 = 2, so there are 3
    // pages.
    return 1 + (resto + porPagina - 1) / porPagina;
}

Pagina DocumentoVariacoes::pagina(int indice)
{
    Pagina p(kA4Retrato);
    p.texto(QRectF(kMargem, 12, 180, 8), m_dados.titulo, Arial(14, true));
    p.texto(QRectF(kMargem, 20, 180, 6), m_dados.subtitulo, Arial(10));
    p.texto(QRectF(kMargem, 286, 180, 5), QStringLiteral("Página %1 de %2").arg(indice + 1).arg(totalPaginas()),
            Arial(8), Alinhamento::Direita);
    double topo = kInicioTabelaN;
    int primeira = 0;
    int quantas = linhasNaPagina(kInicioTabelaN);
    if (indice == 0) {
        p.retangulo(kCaixaGrafico, 0.5);
        p.texto(QRectF(kMargem, kCaixaGrafico.bottom() + 4, 180, 6), m_dados.resumo, Arial(10));
        topo = kInicioTabela1;
        quantas = linhasNaPagina(kInicioTabela1);
    } else {
        // Page 1 starts at row 25, page 2 at row 74, and so on.
        primeira = linhasNaPagina(kInicioTabela1) + (indice - 1) * quantas;
    }
    const int ultima = std::min<int>(int(m_dados.linhas.size()), primeira + quantas);
    // A page with no rows of its own gets only the heading, without a table header.
    if (ultima <= primeira) return p;
    QStringList titulos;
    for (const Coluna& c : kColunas)
        titulos << QString::fromUtf8(c.titulo);
    p.retangulo(QRectF(kMargem, topo, 180, kLinha), 0.5, QColor(0xe8, 0xe8, 0xe8));
    linhaDaTabela(p, topo, titulos, Arial(9, true));
    for (int i = primeira; i < ultima; ++i) {
        topo += kLinha;
        const LinhaTabelaVariacao& l = m_dados.linhas[size_t(i)];
        linhaDaTabela(p, topo, {l.data, l.litros, l.base, l.percentual, l.tanques}, Arial(9));
        p.linhaHorizontal(topo + kLinha, kMargem, kMargem + 180, 0.25);
    }
    return p;
}

void DocumentoVariacoes::desenha(QPainter& painter, int indice, double pixelsPorMm)
{
    DocumentoPaginas::desenha(painter, indice, pixelsPorMm);
    // The chart is drawn straight onto the device, so the box is turned from millimetres into
    // pixels. The image is fitted to 98% of the box, keeps its aspect ratio and is centred.
    if (indice != 0 || m_grafico.isNull()) return;
    const QRectF caixa(kCaixaGrafico.x() * pixelsPorMm, kCaixaGrafico.y() * pixelsPorMm,
                       kCaixaGrafico.width() * pixelsPorMm, kCaixaGrafico.height() * pixelsPorMm);
    const QSizeF tamanho = QSizeF(m_grafico.size()).scaled(caixa.size() * 0.98, Qt::KeepAspectRatio);
    painter.drawImage(QRectF(caixa.center() - QPointF(tamanho.width(), tamanho.height()) / 2, tamanho), m_grafico);
}

} // namespace rzt::ui
