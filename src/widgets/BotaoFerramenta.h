#pragma once

// The buttons of the windows' own tool bars (register, searches): picture
// above the caption, flat until the mouse is over them. The "&" letter of the
// caption is underlined and is the button's Alt key. They never take the
// keyboard, so the control being edited keeps it while they run.

#include <QStyle>

class QToolButton;
class QWidget;

namespace rzt::ui {

QToolButton* novoBotaoFerramenta(QWidget* pai, const char* nome, const QString& texto,
                                 QStyle::StandardPixmap icone, int larguraMinima = 58);

} // namespace rzt::ui
