/*
 * Builds the head of the search windows: a framed bar with Pesquisar at the left and Fechar at the
 * right, each running its action through guarded. It also builds the navy hint label, which the
 * window places itself.
 */
#include "widgets/BarraPesquisa.h"

#include "widgets/Application.h"
#include "widgets/BotaoFerramenta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace rzt::ui {

BarraPesquisa::BarraPesquisa(QWidget* janela, std::function<void()> pesquisar, std::function<void()> fechar)
    : QFrame(janela)
{
    setObjectName(QStringLiteral("plBotoes"));
    setFrameShape(QFrame::StyledPanel);
    // Width 70 replaces the default minimum of 58 from novoBotaoFerramenta.
    btPesquisar = novoBotaoFerramenta(this, "btPesquisar", QStringLiteral("&Pesquisar"),
                                      QStyle::SP_FileDialogContentsView, 70);
    btFechar =
        novoBotaoFerramenta(this, "btFechar", QStringLiteral("&Fechar"), QStyle::SP_DialogCloseButton, 70);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(2, 2, 2, 2);
    linha->addWidget(btPesquisar);
    linha->addStretch(1);
    linha->addWidget(btFechar);
    connect(btPesquisar, &QToolButton::clicked, this, [pesquisar] { guarded(pesquisar); });
    connect(btFechar, &QToolButton::clicked, this, [fechar] { guarded(fechar); });
}

QLabel* novaDicaPesquisa(QWidget* pai)
{
    auto* dica =
        new QLabel(QStringLiteral("Dica: Clique duas vezes com o mouse sobre o  Posto desejado ou tecle "
                                  "ENTER para ir para o registro desejado."),
                   pai);
    dica->setObjectName(QStringLiteral("lblDica"));
    dica->setContentsMargins(4, 0, 0, 0);
    // Only the label's own palette changes, so the navy colour does not reach the other widgets of
    // pai.
    QPalette azul = dica->palette();
    azul.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    dica->setPalette(azul);
    return dica;
}

} // namespace rzt::ui
