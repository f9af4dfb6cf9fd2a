#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace rzt::ui {

// The program's picture (splash, main window background, about box), drawn
// at the size asked for.
QPixmap logoPixmap(const QSize& size);
// The program's icon: the fuel drop on its own.
QIcon programIcon();

} // namespace rzt::ui
