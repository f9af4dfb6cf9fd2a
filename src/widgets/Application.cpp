/*
 * Sends exceptions raised by window handlers to the general error box. guarded wraps a single
 * handler, and notify catches whatever still escapes any event delivery.
 */
#include "widgets/Application.h"

#include "core/Messages.h"
#include "core/ProgramExit.h"

namespace rzt::ui {

void reportError(const std::exception& e)
{
    showMessage(QString::fromUtf8(e.what()), QStringLiteral("Erro"), MessageIcon::Error);
}

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

RztApplication::RztApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool RztApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(e);
    } catch (const ProgramExit& exit) {
        // A ProgramExit ends the event loop with its code instead of showing a message.
        QApplication::exit(exit.code);
    }
    return false;
}

} // namespace rzt::ui
