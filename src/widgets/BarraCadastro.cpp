#include "widgets/BarraCadastro.h"

#include "sql/Dataset.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace rzt::ui {

BarraCadastro::BarraCadastro(const Dicas& dicas, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("plBotoes"));
    const auto botao = [this](const char* nome, const QString& texto, QStyle::StandardPixmap icone,
                              const QString& dica) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        // The "&" letter of the caption is the button's Alt shortcut.
        b->setText(texto);
        b->setIcon(style()->standardIcon(icone));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(58);
        // Like speed buttons they never take the keyboard, so the control
        // being edited is still the one with the focus when they run.
        b->setFocusPolicy(Qt::NoFocus);
        if (!dica.isEmpty())
            b->setToolTip(dica);
        return b;
    };
    btIncluir = botao("btIncluir", QStringLiteral("&Incluir"), QStyle::SP_FileIcon, dicas.incluir);
    btAlterar = botao("btAlterar", QStringLiteral("&Alterar"), QStyle::SP_FileDialogDetailedView, dicas.alterar);
    btExcluir = botao("btExcluir", QStringLiteral("&Excluir"), QStyle::SP_TrashIcon, dicas.excluir);
    btProcura = botao("btProcura", QStringLiteral("&Procurar"), QStyle::SP_FileDialogContentsView, dicas.procura);
    btGrava = botao("btGrava", QStringLiteral("&Grava"), QStyle::SP_DialogSaveButton, dicas.grava);
    btCancela = botao("btCancela", QStringLiteral("&Cancela"), QStyle::SP_DialogCancelButton, dicas.cancela);
    btPrimeiro = botao("btPrimeiro", QStringLiteral("Primeir&o"), QStyle::SP_MediaSkipBackward, dicas.primeiro);
    btAnterior = botao("btAnterior", QStringLiteral("A&nterior"), QStyle::SP_MediaSeekBackward, dicas.anterior);
    btProximo = botao("btProximo", QStringLiteral("Próxi&mo"), QStyle::SP_MediaSeekForward, dicas.proximo);
    btUltimo = botao("btUltimo", QStringLiteral("&Último"), QStyle::SP_MediaSkipForward, dicas.ultimo);
    btRetorna = botao("btRetorna", QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton, dicas.retorna);

    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(2, 2, 2, 2);
    linha->setSpacing(0);
    for (QToolButton* b : {btIncluir, btAlterar, btExcluir, btProcura})
        linha->addWidget(b);
    linha->addSpacing(6);
    for (QToolButton* b : {btGrava, btCancela})
        linha->addWidget(b);
    linha->addSpacing(6);
    for (QToolButton* b : {btPrimeiro, btAnterior, btProximo, btUltimo})
        linha->addWidget(b);
    linha->addStretch(1);
    linha->addWidget(btRetorna);

    // "&Último" makes Alt+Ú, which no keyboard here has: the plain letter
    // works as well, for the register window in front when several are open.
    QWidget* janela = parent ? parent : this;
    auto* altU = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), janela);
    const auto ultimo = [this, janela] {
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
    const bool edita = tb.state() == sql::DatasetState::Edit || tb.state() == sql::DatasetState::Insert;
    const bool linha = tb.isActive() && !tb.isEmpty() && !edita;
    btIncluir->setEnabled(!edita);
    btRetorna->setEnabled(!edita);
    btAlterar->setEnabled(linha);
    btExcluir->setEnabled(linha);
    btProcura->setEnabled(linha);
    btGrava->setEnabled(edita);
    btCancela->setEnabled(edita);
    const bool primeira = linha && tb.isFirstRow();
    const bool ultima = linha && tb.isLastRow();
    btPrimeiro->setEnabled(linha && !primeira);
    btAnterior->setEnabled(linha && !primeira);
    btProximo->setEnabled(linha && !ultima);
    btUltimo->setEnabled(linha && !ultima);
}

} // namespace rzt::ui
