#pragma once

#include <QPixmap>
#include <QSize>

namespace rzt::ui {

// The program's picture (splash, main window background, about box), drawn
// at the size asked for.
QPixmap logoPixmap(const QSize& size);

} // namespace rzt::ui
