/*
 * Previews the dot-matrix book one page at a time. FolhaMatricial is the sheet: it holds one
 * PaginaMatricial and a zoom, sizes itself to the paper times the zoom, and draws the page grid
 * between quarter-inch side margins. TfrmVisualizaMatricial puts the sheet in a scroll area under
 * a toolbar. Every page change goes through mostraPagina, which clamps the index, loads that page
 * from the book and calls atualizaBotoes to sync the buttons and the page spin box; zoom changes
 * go through aplicaZoom the same way. Keys reach teclaDePagina from keyPressEvent or from the
 * event filter, and button and key actions run inside guarded.
 */
#include "printing/ui/VisualizaMatricial.h"

#include "printing/DesenhoMatricial.h"
#include "printing/LivroMatricial.h"
#include "printing/ui/BotaoDeBarra.h"
#include "printing/ui/ImpressaoMatricial.h"
#include "widgets/AbreForm.h"
#include "widgets/Application.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {
// setZoom clamps to these limits, and atualizaBotoes disables the zoom buttons on reaching them.
constexpr double kZoomMinimo = 0.25;
constexpr double kZoomMaximo = 4.0;
} // namespace

FolhaMatricial::FolhaMatricial(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("folha"));
    setZoom(1.0);
}

QSizeF FolhaMatricial::tamanhoPapel()
{
    // 96 logical pixels per inch at zoom 1, so the sheet is 816 x 1056.
    return {8.5 * 96, 11.0 * 96};
}

void FolhaMatricial::setPagina(const PaginaMatricial& pagina)
{
    m_pagina = pagina;
    update();
}

void FolhaMatricial::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, kZoomMinimo, kZoomMaximo);
    // A fixed size makes the scroll area scroll instead of shrinking the sheet; zoom 0.5 gives 408
    // x 528.
    setFixedSize((tamanhoPapel() * m_zoom).toSize());
    update();
}

void FolhaMatricial::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    // Adjusted by -1 so the right and bottom edges of the border fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The grid is 8 inches wide: a quarter inch of paper each side.
    const double margem = 0.25 * 96 * m_zoom;
    // At zoom 1 the margin is 24 px, so the grid gets 768 of the 816 pixels of width.
    DesenhaPaginaMatricial(p, m_pagina, QRectF(margem, 0, width() - 2 * margem, height()));
}

TfrmVisualizaMatricial::TfrmVisualizaMatricial(LivroMatricial& livro, QWidget* parent)
    : QDialog(parent), m_livro(livro)
{
    setObjectName(QStringLiteral("frmVisualizaMatricial"));
    setWindowTitle(QStringLiteral("R.Z.T."));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(6, 4, 6, 4);
    // Each call creates a toolbar button, adds it to the bar and stores it in the member passed by
    // reference.
    const auto botao = [barra](QToolButton*& b, const char* nome, const QString& texto, const QString& dica,
                               QStyle::StandardPixmap icone) {
        b = BotaoDeBarra(barra, nome, texto, icone, dica);
    };
    botao(btPrimeira, "btPrimeira", QStringLiteral("Primeira"), QStringLiteral("Primeira página (Home)"),
          QStyle::SP_MediaSkipBackward);
    botao(btAnterior, "btAnterior", QStringLiteral("Anterior"), QStringLiteral("Página anterior (Page Up)"),
          QStyle::SP_MediaSeekBackward);
    sePagina = new QSpinBox;
    sePagina->setObjectName(QStringLiteral("sePagina"));
    sePagina->setMinimumWidth(70);
    // With tracking off, valueChanged fires when the user finishes typing or steps with the
    // arrows, not on every digit, so a page is not loaded for each keystroke.
    sePagina->setKeyboardTracking(false);
    // Click focus only, so keyboard focus stays on the scroll area and the page keys keep working.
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
    botao(btImprimir, "btImprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime o livro"),
          QStyle::SP_DialogApplyButton);
    botao(btFechar, "btFechar", QStringLiteral("&Fechar"), QStringLiteral("Fecha a visualização (Esc)"),
          QStyle::SP_DialogCloseButton);
    barra->addStretch();
    raiz->addLayout(barra);

    m_rolagem = new QScrollArea;
    m_rolagem->setObjectName(QStringLiteral("rolagem"));
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Both widgets would otherwise consume the page keys (the scroll area scrolls on Page
    // Up/Down), so the filter sees them first.
    m_rolagem->installEventFilter(this);
    sePagina->installEventFilter(this);
    folha = new FolhaMatricial;
    m_rolagem->setWidget(folha);
    raiz->addWidget(m_rolagem, 1);

    // Each button runs its action with this dialog as argument, inside guarded.
    const auto liga = [this](QToolButton* b, auto acao) {
        connect(b, &QToolButton::clicked, this, [this, acao] { guarded([this, acao] { acao(this); }); });
    };
    liga(btPrimeira, [](TfrmVisualizaMatricial* w) { w->mostraPagina(0); });
    liga(btAnterior, [](TfrmVisualizaMatricial* w) { w->mostraPagina(w->m_atual - 1); });
    liga(btProxima, [](TfrmVisualizaMatricial* w) { w->mostraPagina(w->m_atual + 1); });
    liga(btUltima, [](TfrmVisualizaMatricial* w) { w->mostraPagina(w->m_livro.totalPaginas() - 1); });
    liga(btZoomMenos, [](TfrmVisualizaMatricial* w) { w->zoomMenos(); });
    liga(btZoomMais, [](TfrmVisualizaMatricial* w) { w->zoomMais(); });
    liga(btLargura, [](TfrmVisualizaMatricial* w) { w->larguraDaPagina(); });
    liga(btInteira, [](TfrmVisualizaMatricial* w) { w->paginaInteira(); });
    liga(btImprimir, [](TfrmVisualizaMatricial* w) { w->imprime(); });
    connect(btFechar, &QToolButton::clicked, this, &QDialog::reject);
    // The spin box is 1-based and m_atual 0-based; re-entering the page already shown loads
    // nothing.
    connect(sePagina, &QSpinBox::valueChanged, this, [this](int v) {
        guarded([this, v] {
            if (v - 1 != m_atual) mostraPagina(v - 1);
        });
    });

    const int total = m_livro.totalPaginas();
    // With no pages the range is 0..0, which holds the value m_atual + 1 = 0 that atualizaBotoes
    // sets.
    sePagina->setRange(total > 0 ? 1 : 0, total);
    lblTotal->setText(QStringLiteral(" de %1").arg(total));
    resize(980, 720);
    // The width fit waits for showEvent, when the viewport has its real size.
    setWindowState(Qt::WindowMaximized);
    m_rolagem->setFocus();
    mostraPagina(0);
}

void TfrmVisualizaMatricial::mostraPagina(int indice)
{
    const int total = m_livro.totalPaginas();
    // An empty book shows a blank sheet with m_atual at -1, which disables navigation and
    // printing.
    if (total == 0) {
        m_atual = -1;
        folha->setPagina(PaginaMatricial());
        atualizaBotoes();
        return;
    }
    // Out-of-range requests stop at the ends: Page Down on page 9 of 10 asks for 10 and stays on
    // 9, Page Up on page 0 asks for -1 and stays on 0.
    indice = std::clamp(indice, 0, total - 1);
    folha->setPagina(m_livro.pagina(indice));
    m_atual = indice;
    // Each new page is shown from its top.
    m_rolagem->verticalScrollBar()->setValue(0);
    atualizaBotoes();
}

void TfrmVisualizaMatricial::atualizaBotoes()
{
    const int total = m_livro.totalPaginas();
    btPrimeira->setEnabled(m_atual > 0);
    btAnterior->setEnabled(m_atual > 0);
    // Next and Last need a current page below the last one; -1 disables them too.
    btProxima->setEnabled(m_atual >= 0 && m_atual < total - 1);
    btUltima->setEnabled(m_atual >= 0 && m_atual < total - 1);
    btImprimir->setEnabled(total > 0);
    // Blocked so that setting the number does not fire valueChanged back into mostraPagina.
    const QSignalBlocker bloqueio(sePagina);
    sePagina->setValue(m_atual + 1);
    // Exact comparison works because setZoom clamps to exactly these constants.
    btZoomMenos->setEnabled(folha->zoom() > kZoomMinimo);
    btZoomMais->setEnabled(folha->zoom() < kZoomMaximo);
}

void TfrmVisualizaMatricial::aplicaZoom(double zoom)
{
    folha->setZoom(zoom);
    atualizaBotoes();
}

void TfrmVisualizaMatricial::zoomMais()
{
    // Steps of 1.25: 1.0, 1.25, 1.5625; going back down divides by the same factor.
    aplicaZoom(folha->zoom() * 1.25);
}
void TfrmVisualizaMatricial::zoomMenos()
{
    aplicaZoom(folha->zoom() / 1.25);
}

void TfrmVisualizaMatricial::larguraDaPagina()
{
    const int barraVertical = m_rolagem->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is reserved whether or not it shows, plus 8 px slack; a 1000 px
    // viewport with a 17 px bar gives (1000 - 17 - 8) / 816 ≈ 1.19.
    aplicaZoom((m_rolagem->viewport()->width() - barraVertical - 8) / FolhaMatricial::tamanhoPapel().width());
}

void TfrmVisualizaMatricial::paginaInteira()
{
    const QSizeF papel = FolhaMatricial::tamanhoPapel();
    const QSize area = m_rolagem->viewport()->size() - QSize(8, 8);
    // The smaller ratio lets the whole page fit; a 1000 x 700 viewport gives min(992/816,
    // 692/1056) ≈ 0.655.
    aplicaZoom(std::min(area.width() / papel.width(), area.height() / papel.height()));
}

void TfrmVisualizaMatricial::imprime()
{
    // Prints the whole book, not only the page shown.
    ImprimeMatricial(this, m_livro);
}

void TfrmVisualizaMatricial::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show fits the width; later shows keep the user's zoom.
    if (m_ajustarAoMostrar) {
        m_ajustarAoMostrar = false;
        larguraDaPagina();
    }
}

bool TfrmVisualizaMatricial::teclaDePagina(int tecla)
{
    // Returns true when the key was one of these and was acted on; other keys stay with the
    // caller.
    switch (tecla) {
    case Qt::Key_PageDown:
        mostraPagina(m_atual + 1);
        return true;
    case Qt::Key_PageUp:
        mostraPagina(m_atual - 1);
        return true;
    case Qt::Key_Home:
        mostraPagina(0);
        return true;
    case Qt::Key_End:
        mostraPagina(m_livro.totalPaginas() - 1);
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
bool TfrmVisualizaMatricial::eventFilter(QObject* objeto, QEvent* e)
{
    // Only key presses on the scroll area and the page spin box are intercepted.
    if (e->type() == QEvent::KeyPress && (objeto == m_rolagem || objeto == sePagina)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // In the spin box these keys are left to its own editing; Page Up and Page Down still turn
        // pages there.
        if (objeto == sePagina && (tecla == Qt::Key_Home || tecla == Qt::Key_End || tecla == Qt::Key_Minus ||
                                   tecla == Qt::Key_Plus))
            return QDialog::eventFilter(objeto, e);
        bool tratada = false;
        guarded([this, tecla, &tratada] { tratada = teclaDePagina(tecla); });
        if (tratada) return true;
    }
    return QDialog::eventFilter(objeto, e);
}

void TfrmVisualizaMatricial::keyPressEvent(QKeyEvent* e)
{
    bool tratada = false;
    guarded([this, e, &tratada] { tratada = teclaDePagina(e->key()); });
    // Keys not used here go on to QDialog, which handles Esc among others.
    if (!tratada) QDialog::keyPressEvent(e);
}

void VisualizaMatricial(QWidget* parent, LivroMatricial& livro)
{
    // A window of an earlier book may still wait for its deletion.
    delete frmVisualizaMatricial.data();
    // The dialog keeps a reference to livro, so the book must outlive the window.
    AbreForm(frmVisualizaMatricial, true,
             [parent, &livro] { return new TfrmVisualizaMatricial(livro, parent); });
}

} // namespace rzt::ui
