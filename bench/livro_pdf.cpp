// The page-printer book of one year for six fuels (about 2,190 daily pages)
// written as PDF from the database, as the PDF button or rzt-cli livro --pdf
// does it; and, in the same run, QPdfWriter drawing the same number of texts,
// lines and frames per page with no layout logic (one daily page's drawing
// replayed on every page). Target: the book at least half as fast as that
// raw drawing.

#include "LivroDoAno.h"

#include "pages/Desenho.h"
#include "printing/LivroJato.h"
#include "sql/Dataset.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <cstdio>
#include <ctime>
#include <variant>

using namespace rzt;

namespace {

// One page's primitives in the device's pixels, ready to be drawn again.
struct Replay
{
    struct Texto
    {
        QPointF ponto;
        QString texto;
        QFont fonte;
    };
    std::vector<Texto> textos;
    std::vector<QLineF> linhas;
    std::vector<QRectF> caixas;
    double espessura = 0;
};

// The items of `pagina` flattened once (memos as their lines) at the
// resolution of the PDF writer.
Replay paraReplay(const Pagina& pagina, double px, int dpi)
{
    Replay r;
    const auto fonte = [dpi, px](const Fonte& f) {
        QFont q(FamiliaImpressa(f.familia));
        q.setBold(f.negrito);
        q.setPointSizeF(f.pontos * px * 25.4 / dpi);
        return q;
    };
    const auto texto = [&](QRectF caixa, const QString& s, const Fonte& f) {
        r.textos.push_back({QPointF(caixa.left(), caixa.top() + AscendenteTexto(f)) * px, s, fonte(f)});
    };
    for (const ItemPagina& item : pagina.itens()) {
        if (const auto* t = std::get_if<TextoPagina>(&item)) {
            texto(t->caixa, t->texto, t->fonte);
        } else if (const auto* m = std::get_if<MemoPagina>(&item)) {
            const QStringList linhas = QuebraMemo(m->texto, m->fonte, m->caixa.width());
            for (qsizetype i = 0; i < linhas.size(); ++i)
                texto(m->caixa.translated(0, double(i) * AlturaLinha(m->fonte)), linhas[i], m->fonte);
        } else if (const auto* l = std::get_if<LinhaPagina>(&item)) {
            r.linhas.emplace_back(l->linha.p1() * px, l->linha.p2() * px);
            r.espessura = l->espessura * 25.4 / 72 * px;
        } else if (const auto* c = std::get_if<RetanguloPagina>(&item)) {
            r.caixas.emplace_back(c->caixa.topLeft() * px, c->caixa.size() * px);
        }
    }
    return r;
}

// `paginas` pages of the same drawing: the raw cost of the PDF writer.
qint64 desenhaCru(const Replay& r, int paginas)
{
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&saida);
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF());
    QPainter p(&pdf);
    for (int i = 0; i < paginas; ++i) {
        if (i > 0) pdf.newPage();
        p.setPen(QPen(Qt::black, r.espessura));
        for (const QLineF& l : r.linhas)
            p.drawLine(l);
        for (const QRectF& c : r.caixas)
            p.drawRect(c);
        for (const Replay::Texto& t : r.textos) {
            if (p.font() != t.fonte) p.setFont(t.fonte);
            p.drawText(t.ponto, t.texto);
        }
    }
    p.end();
    return saida.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::LivroDoAno ano;
    TdmPrincipal* dm = ano.dm.get();
    const SelecaoLivro& s = ano.selecao;
    RecordingMessageSink& mensagens = ano.mensagens;

    for (int rodada = 1; rodada <= 3; ++rodada) {
        QElapsedTimer relogio;
        relogio.start();
        const std::clock_t cpu = std::clock();
        sql::Dataset tb(dm->Banco());
        auto livro = PreparaLivro(*dm, tb, s);
        if (!livro) {
            std::printf("nenhum livro: %s\n", qPrintable(mensagens.texts().join(QLatin1Char(' '))));
            return 1;
        }
        const double msConsulta = double(relogio.nsecsElapsed()) / 1e6;
        LivroJato jato(*livro, *dm);
        QBuffer saida;
        saida.open(QIODevice::WriteOnly);
        EscrevePdf(jato, saida);
        const double msLivro = double(relogio.nsecsElapsed()) / 1e6;
        const double cpuLivro = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        const int paginas = jato.totalPaginas();

        // The layout alone: every page described, none drawn.
        relogio.restart();
        std::size_t itens = 0;
        for (int i = 0; i < paginas; ++i)
            itens += jato.pagina(i).itens().size();
        const double msLeiaute = double(relogio.nsecsElapsed()) / 1e6;

        const Pagina amostra = jato.pagina(1);
        const double px = 1200 / 25.4;
        const Replay replay = paraReplay(amostra, px, 1200);
        relogio.restart();
        const std::clock_t cpuCru0 = std::clock();
        const qint64 bytesCru = desenhaCru(replay, paginas);
        const double msCru = double(relogio.nsecsElapsed()) / 1e6;
        const double cpuCru = double(std::clock() - cpuCru0) * 1000.0 / CLOCKS_PER_SEC;

        // On a shared machine the wall clock counts other people's work too;
        // the processor time is this program's alone.
        std::printf(
            "rodada %d: livro de %d páginas (%lld linhas de movimento) em %.0f ms (processador %.0f ms; "
            "%.2f ms por página), %.1f MiB; a consulta %.0f ms, o leiaute sem desenho %.0f ms (%zu itens)\n",
            rodada, paginas, livro->numeracao.linhas, msLivro, cpuLivro, msLivro / paginas,
            double(saida.size()) / 1048576.0, msConsulta, msLeiaute, itens);
        std::printf(
            "          desenho cru das mesmas %d páginas (%zu textos, %zu linhas, %zu caixas cada) em "
            "%.0f ms (processador %.0f ms), %.1f MiB\n",
            paginas, replay.textos.size(), replay.linhas.size(), replay.caixas.size(), msCru, cpuCru,
            double(bytesCru) / 1048576.0);
        std::printf(
            "          livro / desenho cru: %.2f pelo relógio, %.2f pelo processador; meta: no máximo 2\n",
            msLivro / msCru, cpuLivro / cpuCru);
    }
    return 0;
}
