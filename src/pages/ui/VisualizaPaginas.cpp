/*
 * A print preview window. On the left, a list model draws page thumbnails on demand and caches
 * them; in the centre, a scroll area holds FolhaDesenhada, which renders the current page into a
 * pixmap at the chosen zoom. Buttons, the page spin box, thumbnail clicks and page keys all go
 * through mostraPagina or aplicaZoom. mostraPagina clamps the index, redraws the sheet, moves the
 * thumbnail selection and refreshes the buttons and the page number. It blocks the selection and
 * spin-box signals while syncing them, so they do not call mostraPagina back.
 */
#include "pages/ui/VisualizaPaginas.h"

#include "widgets/AbreForm.h"
#include "widgets/Application.h"
#include "widgets/BotaoFerramenta.h"

#include <QAbstractListModel>
#include <QCache>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {

constexpr double kZoomMinimo = 0.25;
constexpr double kZoomMaximo = 4.0;
// Logical pixels of a millimetre at 100 %: the paper at its size on a screen of 96 dots per inch.
constexpr double kPixelsPorMm = 96 / 25.4;
constexpr int kLarguraMiniatura = 110;

// White paper with a grey edge, the page drawn on it.
QPixmap desenhaPapel(DocumentoImpresso& documento, int indice, double pixelsPorMm, qreal razao)
{
    const QSizeF papel = documento.papel(indice) * pixelsPorMm;
    // Sized in device pixels and tagged with the ratio, so it stays sharp on high-density screens.
    // At ratio 2, an A4 sheet at zoom 1 is about 1587 by 2245 pixels.
    QPixmap imagem((papel * razao).toSize());
    imagem.setDevicePixelRatio(razao);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    documento.desenha(p, indice, pixelsPorMm);
    // The edge is drawn after the page, so it lies over it. Without antialiasing it stays a crisp
    // single pixel, and the -1 keeps the right and bottom sides inside the pixmap.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    p.drawRect(QRectF(QPointF(0, 0), papel).adjusted(0, 0, -1, -1));
    return imagem;
}

} // namespace

// The thumbnails, drawn when the list shows them and kept for a while.
class MiniaturasPaginas : public QAbstractListModel
{
public:
    MiniaturasPaginas(DocumentoImpresso& documento, qreal razao, QObject* parent)
        : QAbstractListModel(parent), m_documento(documento), m_total(documento.totalPaginas()),
          m_razao(razao), m_cache(300)
    {
    }

    int rowCount(const QModelIndex& pai) const override { return pai.isValid() ? 0 : m_total; }

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (!indice.isValid() || indice.row() >= m_total) return {};
        // The caption is the 1-based page number.
        if (papel == Qt::DisplayRole) return QString::number(indice.row() + 1);
        if (papel != Qt::DecorationRole) return {};
        if (const QPixmap* pronta = m_cache.object(indice.row())) return *pronta;
        QPixmap miniatura;
        guarded([&] {
            // Pixels per millimetre that make the page 110 pixels wide. An A4 portrait page gets
            // about 0.524 px/mm and a height of about 156 px, which fits the 110 by 159 icon.
            const double escala = kLarguraMiniatura / m_documento.papel(indice.row()).width();
            miniatura = desenhaPapel(m_documento, indice.row(), escala, m_razao);
        });
        // The cache takes ownership of the new pixmap.
        m_cache.insert(indice.row(), new QPixmap(miniatura));
        return miniatura;
    }

private:
    DocumentoImpresso& m_documento;
    int m_total;
    qreal m_razao;
    // Mutable because thumbnails are drawn and cached from the const data().
    mutable QCache<int, QPixmap> m_cache;
};

FolhaDesenhada::FolhaDesenhada(DocumentoImpresso& documento, QWidget* parent)
    : QWidget(parent), m_documento(documento)
{
    setObjectName(QStringLiteral("folha"));
    setZoom(1.0);
}

QSizeF FolhaDesenhada::tamanhoPapel() const
{
    // With no page (-1), the size is measured by the first page's paper.
    return m_documento.papel(std::max(0, m_pagina)) * kPixelsPorMm;
}

void FolhaDesenhada::setPagina(int indice)
{
    m_pagina = indice;
    // Fixing the widget's size to paper times zoom lets the scroll area size its bars to the page.
    setFixedSize((tamanhoPapel() * m_zoom).toSize());
    redesenha();
}

void FolhaDesenhada::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, kZoomMinimo, kZoomMaximo);
    setFixedSize((tamanhoPapel() * m_zoom).toSize());
    redesenha();
}

void FolhaDesenhada::redesenha()
{
    // Every page or zoom change renders the whole page again. At zoom 4, an A4 sheet is about 3175
    // by 4491 logical pixels.
    m_imagem = m_pagina < 0 ? QPixmap()
                            : desenhaPapel(m_documento, m_pagina, kPixelsPorMm * m_zoom, devicePixelRatioF());
    update();
}

void FolhaDesenhada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // No page leaves a blank white sheet.
    if (m_imagem.isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawPixmap(0, 0, m_imagem);
}

TfrmVisualizaPaginas::TfrmVisualizaPaginas(DocumentoImpresso& documento,
                                           std::function<void(QWidget*)> imprime, QWidget* parent)
    : QDialog(parent), m_documento(documento), m_imprime(std::move(imprime))
{
    setObjectName(QStringLiteral("frmVisualizaPaginas"));
    setWindowTitle(documento.titulo());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(6, 4, 6, 4);
    const auto botao = [this, barra](QToolButton*& b, const char* nome, const QString& texto,
                                     const QString& dica, QStyle::StandardPixmap icone) {
        b = novoBotaoFerramenta(this, nome, texto, icone, 64);
        b->setToolTip(dica);
        barra->addWidget(b);
    };
    botao(btMiniaturas, "btMiniaturas", QStringLiteral("Miniaturas"),
          QStringLiteral("Mostra ou esconde as miniaturas das páginas"), QStyle::SP_FileDialogListView);
    // Checkable and bound to the list's visibility below, so it shows and hides the thumbnails.
    btMiniaturas->setCheckable(true);
    btMiniaturas->setChecked(true);
    barra->addSpacing(16);
    botao(btPrimeira, "btPrimeira", QStringLiteral("Primeira"), QStringLiteral("Primeira página (Home)"),
          QStyle::SP_MediaSkipBackward);
    botao(btAnterior, "btAnterior", QStringLiteral("Anterior"), QStringLiteral("Página anterior (Page Up)"),
          QStyle::SP_MediaSeekBackward);
    sePagina = new QSpinBox;
    sePagina->setObjectName(QStringLiteral("sePagina"));
    sePagina->setMinimumWidth(70);
    // The page number is applied only on Enter or focus loss, not after each digit typed.
    sePagina->setKeyboardTracking(false);
    // Taking focus only on a click leaves the keyboard with the scroll area for page keys.
    sePagina->setFocusPolicy(Qt::ClickFocus);
    lblTotal = new QLabel;
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    barra->addWidget(sePagina);
    barra->addWidget(lblTotal);
    botao(btProxima, "btProxima", QStringLiteral("Próxima"), QStringLiteral("Próxima página (Page Down)"),
          QStyle::SP_MediaSeekForward);
    botao(btUltima, "btUltima", QStringLiteral("Última"), QStringLiteral("Última página (End)"),
          QStyle::SP_MediaSkipForward);
    barra->addSpacing(16);
    botao(btZoomMenos, "btZoomMenos", QStringLiteral("Diminuir"), QStringLiteral("Diminui o zoom (-)"),
          QStyle::SP_ArrowDown);
    botao(btZoomMais, "btZoomMais", QStringLiteral("Aumentar"), QStringLiteral("Aumenta o zoom (+)"),
          QStyle::SP_ArrowUp);
    botao(btLargura, "btLargura", QStringLiteral("Largura"), QStringLiteral("A largura da página na janela"),
          QStyle::SP_ToolBarHorizontalExtensionButton);
    botao(btInteira, "btInteira", QStringLiteral("Inteira"), QStringLiteral("A página inteira na janela"),
          QStyle::SP_TitleBarNormalButton);
    barra->addSpacing(16);
    botao(btImprimir, "btImprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime o documento"),
          QStyle::SP_DialogApplyButton);
    // Shown only when the caller gave a print action.
    btImprimir->setVisible(bool(m_imprime));
    botao(btFechar, "btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fecha a visualização (Esc)"),
          QStyle::SP_DialogCloseButton);
    barra->addStretch();
    raiz->addLayout(barra);

    m_miniaturas = new MiniaturasPaginas(documento, devicePixelRatioF(), this);
    lstMiniaturas = new QListView;
    lstMiniaturas->setObjectName(QStringLiteral("lstMiniaturas"));
    lstMiniaturas->setViewMode(QListView::IconMode);
    lstMiniaturas->setFlow(QListView::TopToBottom);
    lstMiniaturas->setWrapping(false);
    lstMiniaturas->setMovement(QListView::Static);
    lstMiniaturas->setUniformItemSizes(true);
    // Lays out the items in batches, and the uniform item sizes let the list skip measuring each
    // one.
    lstMiniaturas->setLayoutMode(QListView::Batched);
    lstMiniaturas->setSpacing(6);
    lstMiniaturas->setIconSize(QSize(kLarguraMiniatura, int(kLarguraMiniatura * 1.45)));
    lstMiniaturas->setFixedWidth(kLarguraMiniatura + 48);
    lstMiniaturas->setFocusPolicy(Qt::NoFocus);
    lstMiniaturas->setModel(m_miniaturas);

    m_rolagem = new QScrollArea;
    m_rolagem->setObjectName(QStringLiteral("rolagem"));
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Both filters route page keys through eventFilter.
    m_rolagem->installEventFilter(this);
    sePagina->installEventFilter(this);
    folha = new FolhaDesenhada(documento);
    m_rolagem->setWidget(folha);
    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    corpo->addWidget(lstMiniaturas);
    corpo->addWidget(m_rolagem, 1);
    raiz->addLayout(corpo, 1);

    // Each action gets the window and runs inside guarded.
    const auto liga = [this](QToolButton* b, auto acao) {
        connect(b, &QToolButton::clicked, this, [this, acao] { guarded([this, acao] { acao(this); }); });
    };
    liga(btPrimeira, [](TfrmVisualizaPaginas* w) { w->mostraPagina(0); });
    liga(btAnterior, [](TfrmVisualizaPaginas* w) { w->mostraPagina(w->paginaAtual() - 1); });
    liga(btProxima, [](TfrmVisualizaPaginas* w) { w->mostraPagina(w->paginaAtual() + 1); });
    liga(btUltima, [](TfrmVisualizaPaginas* w) { w->mostraPagina(w->m_documento.totalPaginas() - 1); });
    liga(btZoomMenos, [](TfrmVisualizaPaginas* w) { w->zoomMenos(); });
    liga(btZoomMais, [](TfrmVisualizaPaginas* w) { w->zoomMais(); });
    liga(btLargura, [](TfrmVisualizaPaginas* w) { w->larguraDaPagina(); });
    liga(btInteira, [](TfrmVisualizaPaginas* w) { w->paginaInteira(); });
    liga(btImprimir, [](TfrmVisualizaPaginas* w) { w->m_imprime(w); });
    connect(btMiniaturas, &QToolButton::toggled, lstMiniaturas, &QWidget::setVisible);
    connect(btFechar, &QToolButton::clicked, this, &QDialog::reject);
    connect(sePagina, &QSpinBox::valueChanged, this, [this](int v) {
        guarded([this, v] {
            // v is 1-based. The comparison skips a redraw when the value already names the current
            // page.
            if (v - 1 != paginaAtual()) mostraPagina(v - 1);
        });
    });
    connect(lstMiniaturas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                guarded([this, atual] {
                    // mostraPagina blocks these signals while it selects, so only the user's own
                    // changes reach this point.
                    if (atual.isValid() && atual.row() != paginaAtual()) mostraPagina(atual.row());
                });
            });

    const int total = m_documento.totalPaginas();
    // An empty document shows "0 de 0", with a range of 0 to 0.
    sePagina->setRange(total > 0 ? 1 : 0, total);
    lblTotal->setText(QStringLiteral(" de %1").arg(total));
    // The size used when the maximized window is restored.
    resize(980, 720);
    setWindowState(Qt::WindowMaximized);
    m_rolagem->setFocus();
    mostraPagina(0);
}

TfrmVisualizaPaginas::~TfrmVisualizaPaginas() = default;

void TfrmVisualizaPaginas::mostraPagina(int indice)
{
    const int total = m_documento.totalPaginas();
    // Out-of-range requests stop at the ends: with 5 pages, 7 becomes 4 and -1 becomes 0. With
    // none, the index is -1.
    indice = total == 0 ? -1 : std::clamp(indice, 0, total - 1);
    folha->setPagina(indice);
    m_rolagem->verticalScrollBar()->setValue(0);
    if (indice >= 0) {
        // Without the blocker, setCurrentIndex would fire currentChanged and call mostraPagina
        // again.
        const QSignalBlocker bloqueio(lstMiniaturas->selectionModel());
        const QModelIndex item = m_miniaturas->index(indice);
        lstMiniaturas->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        lstMiniaturas->scrollTo(item);
    }
    atualizaBotoes();
}

void TfrmVisualizaPaginas::atualizaBotoes()
{
    const int total = m_documento.totalPaginas();
    const int atual = paginaAtual();
    btPrimeira->setEnabled(atual > 0);
    btAnterior->setEnabled(atual > 0);
    // At the last page, or with no page (-1), forward navigation is disabled.
    btProxima->setEnabled(atual >= 0 && atual < total - 1);
    btUltima->setEnabled(atual >= 0 && atual < total - 1);
    btImprimir->setEnabled(total > 0);
    // Blocked so that setValue does not fire valueChanged and turn the page again. With no page,
    // the value is 0.
    const QSignalBlocker bloqueio(sePagina);
    sePagina->setValue(atual + 1);
    btZoomMenos->setEnabled(folha->zoom() > kZoomMinimo);
    btZoomMais->setEnabled(folha->zoom() < kZoomMaximo);
}

void TfrmVisualizaPaginas::aplicaZoom(double zoom)
{
    folha->setZoom(zoom);
    atualizaBotoes();
}

void TfrmVisualizaPaginas::zoomMais()
{
    // Steps of 1.25 from 1.0 go 1.25, 1.5625, ... 3.815. The next step, 4.768, is clamped to 4.0,
    // which then disables this button.
    aplicaZoom(folha->zoom() * 1.25);
}

void TfrmVisualizaPaginas::zoomMenos()
{
    aplicaZoom(folha->zoom() / 1.25);
}

void TfrmVisualizaPaginas::larguraDaPagina()
{
    const int barraVertical = m_rolagem->verticalScrollBar()->sizeHint().width();
    // Leaves room for the vertical bar that a tall page brings, plus 8 pixels. With a viewport
    // 1000 pixels wide and a 15-pixel bar, an A4 sheet gets 977 / 793.7, about 1.23.
    aplicaZoom((m_rolagem->viewport()->width() - barraVertical - 8) / folha->tamanhoPapel().width());
}

void TfrmVisualizaPaginas::paginaInteira()
{
    const QSizeF papel = folha->tamanhoPapel();
    const QSize area = m_rolagem->viewport()->size() - QSize(8, 8);
    // The smaller ratio makes both the width and the height fit.
    aplicaZoom(std::min(area.width() / papel.width(), area.height() / papel.height()));
}

void TfrmVisualizaPaginas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Fits the width on the first show only, once the window has its shown size; later shows keep
    // the user's zoom.
    if (m_ajustarAoMostrar) {
        m_ajustarAoMostrar = false;
        larguraDaPagina();
    }
}

// True when the key turned a page or changed the zoom. Other keys return false and go on to the
// default handling.
bool TfrmVisualizaPaginas::teclaDePagina(int tecla)
{
    switch (tecla) {
    case Qt::Key_PageDown:
        mostraPagina(paginaAtual() + 1);
        return true;
    case Qt::Key_PageUp:
        mostraPagina(paginaAtual() - 1);
        return true;
    case Qt::Key_Home:
        mostraPagina(0);
        return true;
    case Qt::Key_End:
        mostraPagina(m_documento.totalPaginas() - 1);
        return true;
    case Qt::Key_Plus:
        zoomMais();
        return true;
    case Qt::Key_Minus:
        zoomMenos();
        return true;
    default:
        return false;
    }
}

// The page keys turn pages also where the scroll area or the page number
// would take them.
bool TfrmVisualizaPaginas::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (objeto == m_rolagem || objeto == sePagina)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // In the page number, these keys keep their editing meaning (cursor to start or end,
        // typing a sign), while Page Up and Page Down turn pages instead of stepping the value.
        if (objeto == sePagina && (tecla == Qt::Key_Home || tecla == Qt::Key_End || tecla == Qt::Key_Minus ||
                                   tecla == Qt::Key_Plus))
            return QDialog::eventFilter(objeto, e);
        bool tratada = false;
        guarded([this, tecla, &tratada] { tratada = teclaDePagina(tecla); });
        if (tratada) return true;
    }
    return QDialog::eventFilter(objeto, e);
}

void TfrmVisualizaPaginas::keyPressEvent(QKeyEvent* e)
{
    bool tratada = false;
    guarded([this, e, &tratada] { tratada = teclaDePagina(e->key()); });
    // Keys not handled here, such as Esc closing the dialog, reach QDialog.
    if (!tratada) QDialog::keyPressEvent(e);
}

void VisualizaPaginas(QWidget* parent, DocumentoImpresso& documento, std::function<void(QWidget*)> imprime)
{
    // A window of an earlier document may still wait for its deletion.
    delete frmVisualizaPaginas.data();
    // The factory holds `imprime` by reference and moves from it, so it has to run before this
    // call returns. The document must outlive the window.
    AbreForm(frmVisualizaPaginas, true, [parent, &documento, &imprime] {
        return new TfrmVisualizaPaginas(documento, std::move(imprime), parent);
    });
}

} // namespace rzt::ui
