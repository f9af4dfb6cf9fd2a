/*
 * Builds a frameless splash dialog of fixed size that shows the logo inside a raised bevel. It is
 * centred on the primary screen and closes itself one second after it is constructed.
 */
#include "app/ui/Splash.h"

#include "app/ui/Artwork.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace rzt::ui {

TfrmSplash::TfrmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(550, 319);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(2);
    auto* inner = new QVBoxLayout(bevel);
    inner->setContentsMargins(4, 4, 4, 4);
    auto* picture = new QLabel(bevel);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(logoPixmap(QSize(530, 299)));
    inner->addWidget(picture);
    layout->addWidget(bevel);

    // Centring uses rect(), which is already valid because the size was fixed above. Without a
    // primary screen, the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(1000);
    // The single-shot timer starts in the constructor, so the second is counted from construction,
    // not from show() or exec(). When it fires, accept() ends the dialog with Accepted.
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
    timer->start();
}

} // namespace rzt::ui
