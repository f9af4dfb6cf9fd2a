#pragma once

// Opening windows. Every window of the program has one global reference
// (a QPointer, cleared by itself when the window is destroyed) and is opened
// through AbreForm: created when the reference is empty, then shown modally
// (the caller waits) or as an MDI child of the main window (an existing one
// comes back to its normal size and to the front).

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace rzt::ui {

// Where MDI children go; set by the main window.
class MdiHost
{
public:
    virtual ~MdiHost() = default;
    virtual void showChild(QWidget* w) = 0;
    // The window that owns the MDI children: parent of the modal windows they open.
    virtual QWidget* hostWindow() = 0;
};
MdiHost* mdiHost();
void setMdiHost(MdiHost* host);

// Parent for a modal window opened from `from`: the main window when there is
// one, so that the dialog is centred on it, else `from`'s own window.
QWidget* dialogParent(QWidget* from);

// Shows a window modally and returns when it closes. Dialogs run exec();
// other widgets run a local event loop while they are visible.
int showModal(QWidget* w);
// Shows a window as an MDI child (or a plain top-level window when there is
// no main window, as in tests), restoring it from minimised or maximised.
void showModeless(QWidget* w);

template <class T, class Factory>
T* AbreForm(QPointer<T>& reference, bool modal, Factory create)
{
    if (!reference) {
        reference = create();
        reference->setAttribute(Qt::WA_DeleteOnClose);
    }
    T* w = reference;
    if (modal)
        showModal(w);
    else
        showModeless(w);
    return reference;
}

template <class T>
T* AbreForm(QPointer<T>& reference, bool modal)
{
    return AbreForm(reference, modal, [] { return new T(); });
}

} // namespace rzt::ui
