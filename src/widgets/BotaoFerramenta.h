#pragma once

// The buttons of the windows' own tool bars (register, searches): picture
// above the caption, flat until the mouse is over them. The "&" letter of the
// caption is underlined and is the button's Alt key. They never take the
// keyboard, so the control being edited keeps it while they run.

#include <QSize>
#include <QStyle>

class QAction;
class QToolBar;
class QToolButton;
class QWidget;

namespace rzt::ui {

QToolButton* novoBotaoFerramenta(QWidget* pai, const char* nome, const QString& texto,
                                 QStyle::StandardPixmap icone, int larguraMinima = 58);

// The same buttons as actions of a tool bar ("ToolBar1", fixed in place):
// the caption keeps its "&" letter underlined, and that letter is the Alt
// key of the button (and of the action, when triggered from code).
QToolBar* novaBarraFerramentas(QWidget* pai);
QAction* novaAcaoNaBarra(QToolBar* barra, const QString& nome, const QString& texto,
                         QStyle::StandardPixmap icone, QSize minimo);

} // namespace rzt::ui
