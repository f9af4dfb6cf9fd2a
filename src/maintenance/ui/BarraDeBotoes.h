#pragma once

// The tool bar of the maintenance windows: large buttons with the text under
// the icon, each reached by the Alt key of its caption.

#include <QSize>
#include <QStyle>

class QAction;
class QToolBar;
class QWidget;

namespace rzt::ui {

QToolBar* barraDeBotoes(QWidget* parent);

// A button named `name` (the action and its button), at least `minimum` in
// size and wider where the font needs it.
QAction* botaoDaBarra(QToolBar* bar, const QString& name, const QString& caption, QStyle::StandardPixmap icon,
                      QSize minimum);

} // namespace rzt::ui
