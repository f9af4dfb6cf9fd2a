/*
 * Builds a flat tool-bar button with its caption under a 24-pixel standard icon and a minimum
 * width of 64. It adds the button to the given layout and returns it so the caller can connect it.
 */
#include "pages/ui/BotaoDeBarra.h"

#include <QApplication>
#include <QBoxLayout>
#include <QToolButton>

namespace rzt::ui {

QToolButton* BotaoDeBarra(QBoxLayout* barra, const char* nome, const QString& texto,
                          QStyle::StandardPixmap icone, const QString& dica)
{
    // Created without a parent: the layout gives it one through the widget the layout is set on.
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    if (!dica.isEmpty()) b->setToolTip(dica);
    b->setIcon(QApplication::style()->standardIcon(icone));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(64);
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
}

} // namespace rzt::ui
