#include "widgets/BotaoFerramenta.h"

#include <QToolButton>

namespace rzt::ui {

QToolButton* novoBotaoFerramenta(QWidget* pai, const char* nome, const QString& texto,
                                 QStyle::StandardPixmap icone, int larguraMinima)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(larguraMinima);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace rzt::ui
