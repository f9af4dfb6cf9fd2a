/*
 * Charts the daily stock variation of each tank for one station and fuel over a period, with the
 * days over the limit listed beneath. btMostrarClick checks the choices, reads the limit, and
 * fetches the period's entries and chart data into m_limite, m_lancamentos and m_grafico. desenha
 * builds a new chart from them, and preencheTabela fills the table and summary. Tooltips and both
 * exports read from those members and from the chart view, which is why PNG and PDF stay disabled
 * until the first Mostrar. The fuel list is reloaded whenever the station changes, using the
 * caption column that station uses.
 */
#include "movement/ui/VariacoesEstoque.h"

#include "core/Clock.h"
#include "core/Messages.h"
#include "data/DataModule.h"
#include "movement/ui/PaginaVariacoes.h"
#include "pages/ui/Saidas.h"
#include "sql/Dataset.h"
#include "widgets/Application.h"
#include "widgets/BuscaNaLista.h"
#include "widgets/Dialogs.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QSaveFile>
#include <QScatterSeries>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace rzt::ui {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Points are placed at noon, so that a day's point sits in the middle of its tick.
double msecs(const QDate& d)
{
    // ponto matches a hovered x against this same instant, so both must use noon.
    return double(QDateTime(d, QTime(12, 0)).toMSecsSinceEpoch());
}

QToolButton* botao(const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QToolButton;
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QDateEdit* novaData(const QString& nome, const QDate& data)
{
    auto* d = new QDateEdit(data);
    d->setObjectName(nome);
    d->setDisplayFormat(kFormatoData);
    d->setCalendarPopup(true);
    return d;
}

// A little room above and below the figures (at least `folgaMinima`), on round values.
void ajustaEixo(QValueAxis* eixo, double minimo, double maximo, double folgaMinima)
{
    // If the figures run from −0.3 to 0.5, the room is 0.064 on each side before nice numbers are
    // applied. If every value is equal, the minimum room keeps the range from being empty.
    const double folga = std::max((maximo - minimo) * 0.08, folgaMinima);
    eixo->setRange(minimo - folga, maximo + folga);
    eixo->applyNiceNumbers();
}

// Six colours, used in turn; a seventh tank takes the first colour again.
const QColor kCores[] = {QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd),
                         QColor(0xff, 0x7f, 0x0e), QColor(0x8c, 0x56, 0x4b), QColor(0x17, 0xbe, 0xcf)};

} // namespace

TfrmVariacoes::TfrmVariacoes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmVariacoes"));
    setWindowTitle(QStringLiteral("Variações de Estoque"));
    // Closing destroys the window, so the result shown is not kept.
    setAttribute(Qt::WA_DeleteOnClose);

    cblkPosto = new QComboBox;
    cblkPosto->setObjectName(QStringLiteral("cblkPosto"));
    cblkPosto->setMinimumWidth(280);
    lkCombustivel = new QComboBox;
    lkCombustivel->setObjectName(QStringLiteral("lkCombustivel"));
    lkCombustivel->setMinimumWidth(220);
    buscaAoDigitar(cblkPosto);
    buscaAoDigitar(lkCombustivel);
    const QDate hoje = clock().today();
    // The period starts as the current month up to today.
    dtInicial = novaData(QStringLiteral("dtInicial"), QDate(hoje.year(), hoje.month(), 1));
    dtFinal = novaData(QStringLiteral("dtFinal"), hoje);
    btMostrar = botao(QStringLiteral("btMostrar"), QStringLiteral("&Mostrar"),
                      QStringLiteral("Mostra as variações do período"));
    btPng = botao(QStringLiteral("btPng"), QStringLiteral("Exportar P&NG"),
                  QStringLiteral("Grava o gráfico numa imagem PNG"));
    btFechar = botao(QStringLiteral("btFechar"), QStringLiteral("&Fechar"), QStringLiteral("Fecha esta janela"));
    btPdf = botao(QStringLiteral("btPdf"), QStringLiteral("Exportar P&DF"),
                  QStringLiteral("Grava o gráfico e a tabela num arquivo PDF"));
    // No result yet, so nothing to export.
    btPng->setEnabled(false);
    btPdf->setEnabled(false);

    auto* selecao = new QHBoxLayout;
    const auto rotulado = [selecao](const QString& texto, QWidget* w) {
        auto* l = new QLabel(texto);
        // The buddy makes the label's Alt letter move focus to its field.
        l->setBuddy(w);
        selecao->addWidget(l);
        selecao->addWidget(w);
    };
    rotulado(QStringLiteral("&Posto"), cblkPosto);
    rotulado(QStringLiteral("&Combustível"), lkCombustivel);
    rotulado(QStringLiteral("D&e"), dtInicial);
    rotulado(QStringLiteral("&Até"), dtFinal);
    selecao->addWidget(btMostrar);
    selecao->addStretch();
    selecao->addWidget(btPng);
    selecao->addWidget(btPdf);
    selecao->addWidget(btFechar);

    chvGrafico = new QChartView;
    chvGrafico->setObjectName(QStringLiteral("chvGrafico"));
    chvGrafico->setRenderHint(QPainter::Antialiasing);
    chvGrafico->setMinimumSize(860, 380);
    chvGrafico->chart()->legend()->setAlignment(Qt::AlignBottom);

    lblResumo = new QLabel;
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    grdAcima = new QTableWidget(0, 5);
    grdAcima->setObjectName(QStringLiteral("grdAcima"));
    grdAcima->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Perdas e Sobras (L)"),
                                         QStringLiteral("Base (L)"), QStringLiteral("% da Base"),
                                         QStringLiteral("Tanques acima do limite")});
    grdAcima->horizontalHeader()->setStretchLastSection(true);
    grdAcima->verticalHeader()->hide();
    grdAcima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAcima->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAcima->setMinimumHeight(140);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(selecao);
    raiz->addWidget(chvGrafico, 3);
    raiz->addWidget(lblResumo);
    raiz->addWidget(grdAcima, 1);

    TdmPrincipal* dm = dmPrincipal();
    TdmPrincipal::abre(dm->qrPostos());
    // carregaCombustiveis walks qrPesqCombustiveis, so it must be open first.
    TdmPrincipal::abre(dm->qrPesqCombustiveis());
    listaPostos(cblkPosto, dm->qrPostos());
    // A station is chosen in advance only when the list has just one entry; otherwise Mostrar asks
    // for one.
    cblkPosto->setCurrentIndex(cblkPosto->count() == 1 ? 0 : -1);
    carregaCombustiveis();

    // Connected after the first fill, so setting the first index above does not reload the fuels a
    // second time.
    connect(cblkPosto, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { carregaCombustiveis(); }); });
    connect(btMostrar, &QToolButton::clicked, this, [this] { guarded([this] { btMostrarClick(); }); });
    connect(btPng, &QToolButton::clicked, this, [this] { guarded([this] { btPngClick(); }); });
    connect(btPdf, &QToolButton::clicked, this, [this] { guarded([this] { btPdfClick(); }); });
    connect(btFechar, &QToolButton::clicked, this, &QWidget::close);
    resize(sizeHint().expandedTo(QSize(980, 640)));
}

TfrmVariacoes::~TfrmVariacoes() = default;

QChart* TfrmVariacoes::chart() const
{
    return chvGrafico->chart();
}

void TfrmVariacoes::carregaCombustiveis()
{
    // With no station chosen, captions come from Descricao; otherwise CampoCombustivel names the
    // column that station uses.
    const QString campo = cblkPosto->currentIndex() >= 0
                              ? dmPrincipal()->CampoCombustivel(cblkPosto->currentData().toLongLong())
                              : QStringLiteral("Descricao");
    // The chosen fuel is kept by code across the reload. If that code is gone, findData gives −1
    // and nothing is selected.
    const QVariant atual = lkCombustivel->currentData();
    sql::Dataset& q = dmPrincipal()->qrPesqCombustiveis();
    lkCombustivel->clear();
    for (q.first(); !q.eof(); q.next()) {
        const qint64 codigo = q.value(QStringLiteral("Codigo")).toLongLong();
        // Code 0 is never listed.
        if (codigo != 0) lkCombustivel->addItem(q.value(campo).toString(), codigo);
    }
    // Puts the shared query back on its first row after the walk.
    q.first();
    lkCombustivel->setCurrentIndex(atual.isValid() ? lkCombustivel->findData(atual) : -1);
}

void TfrmVariacoes::btMostrarClick()
{
    if (cblkPosto->currentIndex() < 0) {
        showMessage(QStringLiteral("Selecione o posto!"), kAtencao, MessageIcon::Information);
        cblkPosto->setFocus();
        return;
    }
    if (lkCombustivel->currentIndex() < 0) {
        showMessage(QStringLiteral("Selecione o Combustível!"), kAtencao, MessageIcon::Information);
        lkCombustivel->setFocus();
        return;
    }
    // The same date at both ends is allowed: a one-day period.
    if (dtFinal->date() < dtInicial->date()) {
        showMessage(QStringLiteral("A data final é anterior à inicial."), kAtencao, MessageIcon::Information);
        dtFinal->setFocus();
        return;
    }
    SelecaoVariacoes s;
    s.posto = cblkPosto->currentData().toLongLong();
    s.combustivel = lkCombustivel->currentData().toInt();
    s.de = dtInicial->date();
    s.ate = dtFinal->date();
    // The limit is read again on every Mostrar, so a change takes effect on the next one.
    m_limite = LeLimiteVariacao();
    m_lancamentos = VariacoesDoPeriodo(dmPrincipal()->Banco(), s, m_limite);
    m_grafico = MontaGrafico(m_lancamentos, m_limite, s.de, s.ate);
    desenha();
    preencheTabela();
    btPng->setEnabled(true);
    btPdf->setEnabled(true);
}

const PontoVariacao* TfrmVariacoes::ponto(int tanque, double x) const
{
    for (const SerieTanque& s : m_grafico.tanques)
        if (s.tanque == tanque)
            for (const PontoVariacao& p : s.pontos)
                if (std::abs(msecs(p.data) - x) < 1000) return &p;
    return nullptr;
}

void TfrmVariacoes::desenha()
{
    // A new chart is built each time and only replaces the shown one at the end.
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("%1 — %2, de %3 a %4")
                        .arg(cblkPosto->currentText(), lkCombustivel->currentText(),
                             m_grafico.de.toString(kFormatoData), m_grafico.ate.toString(kFormatoData)));
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* eixoX = new QDateTimeAxis;
    eixoX->setFormat(QStringLiteral("dd/MM"));
    // From midnight of the first day to 23:59 of the last, so the noon points sit inside the axis.
    eixoX->setRange(QDateTime(m_grafico.de, QTime(0, 0)), QDateTime(m_grafico.ate, QTime(23, 59)));
    // Days plus 2, at most 12: a three-day period (two days apart) gets 4 ticks, and a month gets
    // 12.
    eixoX->setTickCount(std::min<qint64>(m_grafico.de.daysTo(m_grafico.ate) + 2, 12));
    auto* eixoPct = new QValueAxis;
    eixoPct->setTitleText(QStringLiteral("Variação diária (% da base)"));
    eixoPct->setLabelFormat(QStringLiteral("%.2f"));
    // The percentage axis has at least 0.01 of room and the litres axis at least 10.
    ajustaEixo(eixoPct, m_grafico.minPercentual, m_grafico.maxPercentual, 0.01);
    auto* eixoAcum = new QValueAxis;
    eixoAcum->setTitleText(QStringLiteral("Acumulado no período (L)"));
    eixoAcum->setLabelFormat(QStringLiteral("%.0f"));
    ajustaEixo(eixoAcum, m_grafico.minAcumulado, m_grafico.maxAcumulado, 10);
    chart->addAxis(eixoX, Qt::AlignBottom);
    chart->addAxis(eixoPct, Qt::AlignLeft);
    chart->addAxis(eixoAcum, Qt::AlignRight);
    // Each series is added to the chart before its axes are attached, because a series can attach
    // only axes of its own chart; the axes were added just above for the same reason.
    const auto liga = [&](QAbstractSeries* s, QValueAxis* y) {
        chart->addSeries(s);
        s->attachAxis(eixoX);
        s->attachAxis(y);
    };

    // The band of the limit, across the whole period.
    auto* teto = new QLineSeries;
    auto* piso = new QLineSeries;
    // Two points per line, at midnight of the first day and midnight after the last, make flat
    // lines at ±limite across every day.
    for (const QDate& d : {m_grafico.de, m_grafico.ate.addDays(1)}) {
        const double x = double(QDateTime(d, QTime(0, 0)).toMSecsSinceEpoch());
        teto->append(x, m_grafico.limite);
        piso->append(x, -m_grafico.limite);
    }
    auto* faixa = new QAreaSeries(teto, piso);
    faixa->setName(QStringLiteral("Limite ± %1 %").arg(TextoGeral(m_grafico.limite)));
    faixa->setColor(QColor(0x2c, 0xa0, 0x2c, 40));
    faixa->setBorderColor(QColor(0x2c, 0xa0, 0x2c, 160));
    liga(faixa, eixoPct);

    // One marker series holds every tank's days over the limit, so its hover handler has to find
    // the tank itself.
    auto* acima = new QScatterSeries;
    acima->setName(QStringLiteral("Acima do limite"));
    acima->setColor(QColor(0xd6, 0x27, 0x28));
    acima->setMarkerSize(13);
    int cor = 0;
    for (const SerieTanque& s : m_grafico.tanques) {
        const QColor c = kCores[cor++ % std::size(kCores)];
        auto* diaria = new QLineSeries;
        diaria->setName(QStringLiteral("TQ %1").arg(s.tanque));
        diaria->setPointsVisible(true);
        diaria->setColor(c);
        auto* acumulada = new QLineSeries;
        acumulada->setName(QStringLiteral("TQ %1 acumulado").arg(s.tanque));
        QPen tracejado(c, 1.5, Qt::DashLine);
        acumulada->setPen(tracejado);
        for (const PontoVariacao& p : s.pontos) {
            // A day with no percentage is left off the daily line, but the running total gets a
            // point every day.
            if (p.percentual) diaria->append(msecs(p.data), *p.percentual);
            if (p.acima) acima->append(msecs(p.data), *p.percentual);
            acumulada->append(msecs(p.data), p.acumulado);
        }
        liga(diaria, eixoPct);
        liga(acumulada, eixoAcum);
        // Copied by value, because the lambda outlives the loop variable s.
        const int tanque = s.tanque;
        for (QXYSeries* serie : {static_cast<QXYSeries*>(diaria), static_cast<QXYSeries*>(acumulada)})
            connect(serie, &QXYSeries::hovered, this, [this, tanque](const QPointF& pt, bool sobre) {
                // Shows the tank's tooltip while the pointer is over a known point, and hides it
                // otherwise.
                const PontoVariacao* p = sobre ? ponto(tanque, pt.x()) : nullptr;
                if (p)
                    QToolTip::showText(QCursor::pos(), DicaPonto(tanque, *p), chvGrafico);
                else
                    QToolTip::hideText();
            });
    }
    liga(acima, eixoPct);
    connect(acima, &QXYSeries::hovered, this, [this](const QPointF& pt, bool sobre) {
        if (!sobre) return QToolTip::hideText();
        // Several tanks can have markers on the same day, so the marker's height is compared with
        // each tank's percentage to tell which one is under the pointer.
        for (const SerieTanque& s : m_grafico.tanques)
            if (const PontoVariacao* p = ponto(s.tanque, pt.x()); p && p->acima && p->percentual &&
                                                                  std::abs(*p->percentual - pt.y()) < 1e-9)
                return QToolTip::showText(QCursor::pos(), DicaPonto(s.tanque, *p), chvGrafico);
    });

    QChart* antigo = chvGrafico->chart();
    // setChart gives up ownership of the previous chart, so it is deleted here together with its
    // series and axes.
    chvGrafico->setChart(chart);
    delete antigo;
}

void TfrmVariacoes::preencheTabela()
{
    // Rebuilt from the stored entries; the PDF does the same, so screen and paper list the same
    // days.
    const std::vector<LinhaTabelaVariacao> linhas = TabelaVariacoes(m_lancamentos);
    grdAcima->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        const LinhaTabelaVariacao& l = linhas[size_t(i)];
        const QString textos[] = {l.data, l.litros, l.base, l.percentual, l.tanques};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            // The litres, base and percentage columns are right-aligned.
            if (c >= 1 && c <= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdAcima->setItem(i, c, item);
        }
    }
    grdAcima->resizeColumnsToContents();
    // Set again after resizing the columns, so the last column still fills the rest of the width.
    grdAcima->horizontalHeader()->setStretchLastSection(true);
    QString resumo;
    // One of three summaries: no entries at all, entries with none over the limit, or the count of
    // days over it.
    if (m_lancamentos.empty())
        resumo = QStringLiteral("Nenhum lançamento no período.");
    else if (linhas.empty())
        resumo = QStringLiteral("Nenhum dia acima do limite de %1 do %2 em %3 lançamentos.")
                     .arg(TextoLimite(m_limite), NomeDaBase(m_limite.base))
                     .arg(m_lancamentos.size());
    else
        resumo = QStringLiteral("%1 dia(s) acima do limite de %2 do %3 em %4 lançamentos:")
                     .arg(linhas.size())
                     .arg(TextoLimite(m_limite), NomeDaBase(m_limite.base))
                     .arg(m_lancamentos.size());
    lblResumo->setText(resumo);
}

void TfrmVariacoes::btPngClick()
{
    const QString arquivo = fileDialogs().saveFileName(
        this, QStringLiteral("Exportar gráfico"), QStringLiteral("variacoes.png"),
        QStringLiteral("Imagens PNG (*.png)"));
    if (arquivo.isEmpty()) return;
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
    // untouched.
    QSaveFile f(arquivo);
    // The PNG is the view as grabbed from the screen, at screen resolution.
    if (!f.open(QIODevice::WriteOnly) || !chvGrafico->grab().save(&f, "PNG") || !f.commit()) {
        showMessage(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()),
                    QStringLiteral("Erro"), MessageIcon::Error);
        return;
    }
}

QImage TfrmVariacoes::imagemDoGrafico(int largura, int altura) const
{
    // The image starts white so that the exported chart has a white background.
    QImage imagem(largura, altura, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The scene is drawn again at the paper's resolution, not enlarged from the screen.
    chvGrafico->render(&p, QRectF(0, 0, largura, altura), chvGrafico->viewport()->rect(), Qt::KeepAspectRatio);
    return imagem;
}

void TfrmVariacoes::btPdfClick()
{
    DadosPaginaVariacoes dados;
    // Subtitle and summary come from the chart title and the label, so the PDF shows the last
    // result that was displayed.
    dados.titulo = windowTitle();
    dados.subtitulo = chart()->title();
    dados.resumo = lblResumo->text();
    dados.linhas = TabelaVariacoes(m_lancamentos);
    // 200 dots per inch over the chart's box.
    const auto pontos = [](double mm) { return int(mm / 25.4 * 200); };
    // 180 mm × 105 mm at 200 dpi gives 180 / 25.4 × 200 = 1417 pixels by 826 pixels after
    // truncation.
    DocumentoVariacoes documento(dados, imagemDoGrafico(pontos(kCaixaGrafico.width()), pontos(kCaixaGrafico.height())));
    try {
        SalvaPdf(this, documento, QStringLiteral("Exportar PDF"), QStringLiteral("variacoes.pdf"));
    } catch (const ErroImpressao& e) {
        showMessage(QString::fromStdString(e.what()), QStringLiteral("Erro"), MessageIcon::Error);
    }
}

} // namespace rzt::ui
