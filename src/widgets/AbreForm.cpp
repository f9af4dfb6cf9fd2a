/*
 * Helpers for opening windows either inside a registered host (g_host) or as plain top-level
 * windows; dialogParent, showModal and showModeless each check that host first.
 */
#include "widgets/AbreForm.h"

#include <QEvent>
#include <QEventLoop>
#include <QMdiSubWindow>

namespace rzt::ui {

namespace {
MdiHost* g_host = nullptr;
}

MdiHost* mdiHost() { return g_host; }
void setMdiHost(MdiHost* host) { g_host = host; }

QWidget* dialogParent(QWidget* from)
{
    if (g_host)
        if (QWidget* w = g_host->hostWindow()) return w;
    // Without a host, dialogs are parented to the top-level window of from, or to none.
    return from ? from->window() : nullptr;
}

int showModal(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        return dialog->exec();
    // The guard tells whether w still exists after the loop, since its destruction also ends the
    // wait.
    QPointer<QWidget> guard(w);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window that only hides (not destroyed on close) also ends the wait.
    struct HideWatcher : QObject
    {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide)
                loop->quit();
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    w->installEventFilter(&watcher);
    loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
    // Windows that are not dialogs give no result code, so 0 is returned.
    return 0;
}

void showModeless(QWidget* w)
{
    if (g_host) {
        g_host->showChild(w);
        return;
    }
    if (w->isMinimized() || w->isMaximized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace rzt::ui
