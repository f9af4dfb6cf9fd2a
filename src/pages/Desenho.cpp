#include "pages/Desenho.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <memory>
#include <vector>

namespace rzt {

namespace {

constexpr double kMmPorPonto = 25.4 / 72.0;
// Fonts are measured at this many pixels to the em, where rounding and
// hinting do not show, and scaled to the size asked for.
constexpr int kPixelsReferencia = 1000;

QFont fonteBase(const Fonte& f)
{
    QFont q(FamiliaImpressa(f.familia));
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

struct Metricas
{
    Fonte fonte;
    QFontMetricsF metricas;
    double mmPorPixel;
    // Widths of the texts measured so far: the labels of a layout repeat on
    // every page. Dropped when it grows past kLimiteLarguras.
    QHash<QString, double> larguras;
};

constexpr qsizetype kLimiteLarguras = 4096;

// Kept for the whole run (reachable, never freed: fonts outlive nothing
// here). A layout uses a handful of fonts, so a list searched from the
// font used last is quicker than hashing a key for every text.
Metricas& metricas(const Fonte& f)
{
    static auto* cache = new std::vector<std::unique_ptr<Metricas>>;
    static Metricas* ultima = nullptr;
    if (ultima && ultima->fonte == f) return *ultima;
    for (const auto& m : *cache)
        if (m->fonte == f) return *(ultima = m.get());
    QFont q = fonteBase(f);
    q.setPixelSize(kPixelsReferencia);
    cache->push_back(std::make_unique<Metricas>(
        Metricas{f, QFontMetricsF(q), f.pontos * kMmPorPonto / kPixelsReferencia, {}}));
    return *(ultima = cache->back().get());
}

// The longest start of `palavra` that fits `largura` (at least one character).
qsizetype cabeNaLargura(const QString& palavra, const Fonte& fonte, double largura)
{
    qsizetype n = 1;
    while (n < palavra.size() && LarguraTexto(palavra.left(n + 1), fonte) <= largura)
        ++n;
    return n;
}

void quebraParagrafo(const QString& paragrafo, const Fonte& fonte, double largura, QStringList& linhas)
{
    const qsizetype antes = linhas.size();
    QString atual;
    bool temPalavra = false;
    qsizetype i = 0;
    const qsizetype n = paragrafo.size();
    while (i < n) {
        const qsizetype inicioBrancos = i;
        while (i < n && paragrafo[i] == QLatin1Char(' '))
            ++i;
        const QString brancos = paragrafo.mid(inicioBrancos, i - inicioBrancos);
        const qsizetype inicioPalavra = i;
        while (i < n && paragrafo[i] != QLatin1Char(' '))
            ++i;
        QString palavra = paragrafo.mid(inicioPalavra, i - inicioPalavra);
        if (palavra.isEmpty()) break; // blanks at the end
        const QString candidata = atual + brancos + palavra;
        if (LarguraTexto(candidata, fonte) <= largura) {
            atual = candidata;
            temPalavra = true;
            continue;
        }
        if (temPalavra) {
            linhas << atual; // the blanks at the break go
            atual.clear();
            temPalavra = false;
        } else {
            atual += brancos; // the paragraph's indent stays
        }
        // A word wider than the memo is cut where it reaches the edge.
        while (!palavra.isEmpty() && LarguraTexto(atual + palavra, fonte) > largura) {
            const qsizetype corte = cabeNaLargura(atual + palavra, fonte, largura) - atual.size();
            if (corte > 0) {
                linhas << atual + palavra.left(corte);
                palavra = palavra.mid(corte);
            } else {
                linhas << atual;
            }
            atual.clear();
        }
        if (!palavra.isEmpty()) {
            atual += palavra;
            temPalavra = true;
        }
    }
    if (temPalavra || linhas.size() == antes) linhas << atual;
}

// The device font of a layout font when `pixelsPorMm` pixels make a
// millimetre on a device of that resolution.
QFont fonteNoDispositivo(const Fonte& f, double pixelsPorMm, int dpi)
{
    QFont q = fonteBase(f);
    q.setPointSizeF(f.pontos * pixelsPorMm * 25.4 / dpi);
    return q;
}

class Desenhista
{
public:
    Desenhista(QPainter& p, double pixelsPorMm)
        : m_p(p), m_px(pixelsPorMm), m_dpi(p.device() ? p.device()->logicalDpiY() : 96)
    {
        // Texts and rules are all black: the pen changes only its width.
        m_p.setPen(Qt::black);
    }

    void operator()(const TextoPagina& t)
    {
        usaFonte(t.fonte);
        const double largura = t.alinhamento == Alinhamento::Esquerda ? 0 : LarguraTexto(t.texto, t.fonte);
        double x = t.caixa.left();
        if (t.alinhamento == Alinhamento::Centro)
            x = t.caixa.center().x() - largura / 2;
        else if (t.alinhamento == Alinhamento::Direita)
            x = t.caixa.right() - largura;
        m_p.drawText(QPointF(x, t.caixa.top() + AscendenteTexto(t.fonte)) * m_px, t.texto);
    }

    void operator()(const MemoPagina& m)
    {
        usaFonte(m.fonte);
        const QStringList linhas = QuebraMemo(m.texto, m.fonte, m.caixa.width());
        const qsizetype cabem = std::min<qsizetype>(linhas.size(), LinhasQueCabem(m.fonte, m.caixa.height()));
        const double passo = AlturaLinha(m.fonte);
        for (qsizetype i = 0; i < cabem; ++i) {
            const TextoPagina linha{
                QRectF(m.caixa.left(), m.caixa.top() + double(i) * passo, m.caixa.width(), passo), linhas[i],
                m.fonte, m.alinhamento};
            (*this)(linha);
        }
    }

    void operator()(const LinhaPagina& l)
    {
        usaCaneta(l.espessura);
        m_p.drawLine(QLineF(l.linha.p1() * m_px, l.linha.p2() * m_px));
    }

    void operator()(const RetanguloPagina& r)
    {
        const QRectF caixa(r.caixa.topLeft() * m_px, r.caixa.size() * m_px);
        if (r.fundo.isValid()) m_p.fillRect(caixa, r.fundo);
        if (r.espessura <= 0) return;
        usaCaneta(r.espessura);
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(caixa);
    }

private:
    void usaFonte(const Fonte& f)
    {
        if (m_temFonte && f == m_fonte) return;
        m_fonte = f;
        m_temFonte = true;
        const auto it = std::find_if(m_fontes.begin(), m_fontes.end(),
                                     [&f](const std::pair<Fonte, QFont>& par) { return par.first == f; });
        m_p.setFont(it != m_fontes.end()
                        ? it->second
                        : m_fontes.emplace_back(f, fonteNoDispositivo(f, m_px, m_dpi)).second);
    }

    void usaCaneta(double espessura)
    {
        if (espessura == m_espessura) return;
        m_espessura = espessura;
        m_p.setPen(
            QPen(Qt::black, espessura * kMmPorPonto * m_px, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    }

    QPainter& m_p;
    double m_px;
    int m_dpi;
    Fonte m_fonte;
    bool m_temFonte = false;
    std::vector<std::pair<Fonte, QFont>> m_fontes; // the device fonts made so far
    double m_espessura = -1;
};

} // namespace

QString FamiliaImpressa(const QString& familia)
{
    static const QHash<QString, QString> gemeas{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")}};
    return gemeas.value(familia.toLower(), familia);
}

double LarguraTexto(const QString& texto, const Fonte& fonte)
{
    Metricas& m = metricas(fonte);
    if (const auto it = m.larguras.constFind(texto); it != m.larguras.constEnd()) return *it;
    if (m.larguras.size() >= kLimiteLarguras) m.larguras.clear();
    const double largura = m.metricas.horizontalAdvance(texto) * m.mmPorPixel;
    m.larguras.insert(texto, largura);
    return largura;
}

double AscendenteTexto(const Fonte& fonte)
{
    const Metricas& m = metricas(fonte);
    return m.metricas.ascent() * m.mmPorPixel;
}

double AlturaTexto(const Fonte& fonte)
{
    const Metricas& m = metricas(fonte);
    return m.metricas.height() * m.mmPorPixel;
}

double AlturaLinha(const Fonte& fonte)
{
    const Metricas& m = metricas(fonte);
    return m.metricas.lineSpacing() * m.mmPorPixel;
}

QStringList QuebraMemo(const QString& texto, const Fonte& fonte, double largura)
{
    QStringList linhas;
    if (texto.isEmpty()) return linhas;
    QString t = texto;
    t.remove(QLatin1Char('\r'));
    for (const QString& paragrafo : t.split(QLatin1Char('\n')))
        quebraParagrafo(paragrafo, fonte, largura, linhas);
    return linhas;
}

int LinhasQueCabem(const Fonte& fonte, double altura)
{
    // The last line needs its own height, not the spacing to a next one.
    const double folga = 0.01;
    if (altura + folga < AlturaTexto(fonte)) return 0;
    return 1 + int((altura + folga - AlturaTexto(fonte)) / AlturaLinha(fonte));
}

double AlturaMemo(const QString& texto, const Fonte& fonte, double largura)
{
    const qsizetype n = QuebraMemo(texto, fonte, largura).size();
    return n == 0 ? 0 : double(n - 1) * AlturaLinha(fonte) + AlturaTexto(fonte);
}

void DesenhaPagina(QPainter& painter, const Pagina& pagina, double pixelsPorMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Desenhista desenha(painter, pixelsPorMm);
    for (const ItemPagina& item : pagina.itens())
        std::visit(desenha, item);
    painter.restore();
}

} // namespace rzt
