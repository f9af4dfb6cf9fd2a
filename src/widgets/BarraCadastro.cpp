/*
 * Builds the register tool bar from the hints and actions it is given, lays its eleven buttons out
 * in three groups plus Fechar, and enables or disables them from a dataset's state and position.
 * The constructor fills m_botoes, which atualiza reads afterwards. Windows must call atualiza
 * again after each change of state or row.
 */
#include "widgets/BarraCadastro.h"

#include "sql/Dataset.h"
#include "widgets/Application.h"
#include "widgets/BotaoFerramenta.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace rzt::ui {

BarraCadastro::BarraCadastro(const Dicas& dicas, const Acoes& acoes, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("plBotoes"));
    // A button gets its hint only when the hint is non-empty, and a click connection only when the
    // action is non-empty, so an empty action leaves a button that does nothing. The action runs
    // inside guarded, so its exceptions reach the error box.
    const auto botao = [this](const char* nome, const QString& texto, QStyle::StandardPixmap icone,
                              const QString& dica, const std::function<void()>& acao) {
        QToolButton* b = novoBotaoFerramenta(this, nome, texto, icone);
        if (!dica.isEmpty())
            b->setToolTip(dica);
        if (acao) connect(b, &QToolButton::clicked, this, [acao] { guarded(acao); });
        return b;
    };
    BotoesCadastro& bt = m_botoes;
    bt.btIncluir =
        botao("btIncluir", QStringLiteral("&Incluir"), QStyle::SP_FileIcon, dicas.incluir, acoes.incluir);
    bt.btAlterar = botao("btAlterar", QStringLiteral("&Alterar"), QStyle::SP_FileDialogDetailedView,
                         dicas.alterar, acoes.alterar);
    bt.btExcluir =
        botao("btExcluir", QStringLiteral("&Excluir"), QStyle::SP_TrashIcon, dicas.excluir, acoes.excluir);
    bt.btProcura = botao("btProcura", QStringLiteral("&Procurar"), QStyle::SP_FileDialogContentsView,
                         dicas.procura, acoes.procura);
    bt.btGrava =
        botao("btGrava", QStringLiteral("&Grava"), QStyle::SP_DialogSaveButton, dicas.grava, acoes.grava);
    bt.btCancela = botao("btCancela", QStringLiteral("&Cancela"), QStyle::SP_DialogCancelButton,
                         dicas.cancela, acoes.cancela);
    bt.btPrimeiro = botao("btPrimeiro", QStringLiteral("Primeir&o"), QStyle::SP_MediaSkipBackward,
                          dicas.primeiro, acoes.primeiro);
    bt.btAnterior = botao("btAnterior", QStringLiteral("A&nterior"), QStyle::SP_MediaSeekBackward,
                          dicas.anterior, acoes.anterior);
    bt.btProximo = botao("btProximo", QStringLiteral("Próxi&mo"), QStyle::SP_MediaSeekForward, dicas.proximo,
                         acoes.proximo);
    bt.btUltimo =
        botao("btUltimo", QStringLiteral("&Último"), QStyle::SP_MediaSkipForward, dicas.ultimo, acoes.ultimo);
    bt.btRetorna = botao("btRetorna", QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton, dicas.retorna,
                         acoes.retorna);

    // The layout puts the edit commands first, then Grava and Cancela, then the four moves, with
    // 6-pixel gaps between groups; the stretch pushes Fechar to the right end.
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(2, 2, 2, 2);
    linha->setSpacing(0);
    for (QToolButton* b : {bt.btIncluir, bt.btAlterar, bt.btExcluir, bt.btProcura})
        linha->addWidget(b);
    linha->addSpacing(6);
    for (QToolButton* b : {bt.btGrava, bt.btCancela})
        linha->addWidget(b);
    linha->addSpacing(6);
    for (QToolButton* b : {bt.btPrimeiro, bt.btAnterior, bt.btProximo, bt.btUltimo})
        linha->addWidget(b);
    linha->addStretch(1);
    linha->addWidget(bt.btRetorna);

    // "&Último" makes Alt+Ú, which no keyboard here has: the plain letter
    // works as well, for the register window in front when several are open.
    QWidget* janela = parent ? parent : this;
    // The shortcut belongs to the window. When several register windows share one main window,
    // each of them has an Alt+U, so the ambiguous activation is handled as well.
    auto* altU = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), janela);
    QToolButton* btUltimo = bt.btUltimo;
    const auto ultimo = [btUltimo, janela] {
        // Inside an MDI area the window's parent is its QMdiSubWindow, which counts only when it
        // is the area's active sub-window; otherwise the window itself must be active.
        auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget());
        const bool naFrente = sub ? sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub
                                  : janela->isActiveWindow();
        if (naFrente && btUltimo->isEnabled())
            btUltimo->click();
    };
    connect(altU, &QShortcut::activated, btUltimo, ultimo);
    connect(altU, &QShortcut::activatedAmbiguously, btUltimo, ultimo);
}

void BarraCadastro::atualiza(sql::Dataset& tb)
{
    const BotoesCadastro& bt = m_botoes;
    // Example: a dataset that is neither editing nor inserting, on the first of three rows, gives
    // linha true and primeira true. Incluir, Fechar, Alterar, Excluir, Procurar, Próximo and
    // Último are on; Grava, Cancela, Primeiro and Anterior are off.
    const bool edita = tb.state() == sql::DatasetState::Edit || tb.state() == sql::DatasetState::Insert;
    // An inactive or empty dataset turns off every button that needs a current row, all four moves
    // included.
    const bool linha = tb.isActive() && !tb.isEmpty() && !edita;
    bt.btIncluir->setEnabled(!edita);
    bt.btRetorna->setEnabled(!edita);
    bt.btAlterar->setEnabled(linha);
    bt.btExcluir->setEnabled(linha);
    bt.btProcura->setEnabled(linha);
    bt.btGrava->setEnabled(edita);
    bt.btCancela->setEnabled(edita);
    const bool primeira = linha && tb.isFirstRow();
    const bool ultima = linha && tb.isLastRow();
    bt.btPrimeiro->setEnabled(linha && !primeira);
    bt.btAnterior->setEnabled(linha && !primeira);
    bt.btProximo->setEnabled(linha && !ultima);
    bt.btUltimo->setEnabled(linha && !ultima);
}

} // namespace rzt::ui
