/*
 * Builds the tool bars of the maintenance windows: a fixed bar with 24-pixel icons and the text
 * under them, and buttons whose shortcut is the Alt key of their caption.
 */
#include "maintenance/ui/BarraDeBotoes.h"

#include <QAction>
#include <QKeySequence>
#include <QToolBar>

namespace rzt::ui {

QToolBar* barraDeBotoes(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    return bar;
}

QAction* botaoDaBarra(QToolBar* bar, const QString& name, const QString& caption, QStyle::StandardPixmap icon,
                      QSize minimum)
{
    auto* a = bar->addAction(bar->style()->standardIcon(icon), caption);
    a->setObjectName(name);
    // Example: the caption "  &Excluir  " gives the tool tip "Excluir".
    a->setToolTip(QString(caption).remove(QLatin1Char('&')).trimmed());
    // Tool buttons show the text without its '&': the Alt key is given here.
    a->setShortcut(QKeySequence::mnemonic(caption));
    // The minimum size goes on the button Qt made for the action, since the action itself has no
    // size; with no such widget only the action is named.
    if (QWidget* button = bar->widgetForAction(a)) {
        button->setObjectName(name);
        button->setMinimumSize(minimum);
    }
    return a;
}

} // namespace rzt::ui
