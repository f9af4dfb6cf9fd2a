#pragma once

#include <QApplication>
#include <functional>

namespace rzt::ui {

// Shows an error that a window did not handle in the general error box and
// ends the command; the window's row and state stay as they were.
void reportError(const std::exception& e);

// Runs a window's handler; an error it raises goes to the general error box.
// Every handler connected to a button, menu or field event runs through it,
// so that no exception crosses the toolkit's event loop.
void guarded(const std::function<void()>& handler);

// The application object; as a last line it also catches what escaped a handler.
class RztApplication : public QApplication
{
public:
    RztApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace rzt::ui
