#pragma once

// The buttons of the printing and report windows' tool bars: caption under the icon,
// flat, and never taking the keyboard, so that the control being typed in
// keeps it (the "&" letter of the caption is the Alt shortcut).

#include <QString>
#include <QStyle>

class QBoxLayout;
class QToolButton;

namespace rzt::ui {

QToolButton* BotaoDeBarra(QBoxLayout* barra, const char* nome, const QString& texto,
                          QStyle::StandardPixmap icone, const QString& dica = {});

} // namespace rzt::ui
