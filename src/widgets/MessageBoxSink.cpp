/*
 * Turns a message request into a modal message box over the active window, with a
 * Portuguese-captioned button for each flag set in the request, added in the fixed order Yes, No,
 * OK, Cancel. It returns the button clicked, or an escape answer when the box was closed without
 * one.
 */
#include "widgets/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace rzt::ui {

namespace {

// Any icon value the switch does not list, None included, falls through to no icon.
QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageButton MessageBoxSink::show(const MessageRequest& r)
{
    // NoButton leaves only the buttons added below on the box.
    QMessageBox box(toQt(r.icon), r.title, r.text, QMessageBox::NoButton, QApplication::activeWindow());
    struct Choice { MessageButton button; const char* caption; QMessageBox::ButtonRole role; };
    const Choice choices[] = {
        {Yes, "&Sim", QMessageBox::YesRole},
        {No, "&Não", QMessageBox::NoRole},
        {Ok, "OK", QMessageBox::AcceptRole},
        {Cancel, "Cancelar", QMessageBox::RejectRole},
    };
    QList<QPair<QAbstractButton*, MessageButton>> added;
    for (const Choice& c : choices) {
        // The buttons field is a bit set: Yes | No adds "&Sim" and "&Não" and nothing else; the
        // ampersand marks the Alt letter.
        if (!(r.buttons & c.button))
            continue;
        QPushButton* b = box.addButton(QString::fromUtf8(c.caption), c.role);
        added.append({b, c.button});
        if (r.defaultButton == c.button)
            box.setDefaultButton(b);
    }
    // A request with no buttons still gets an OK button, so the box can be closed and
    // added.first() below always has an element.
    if (added.isEmpty())
        added.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), Ok});
    box.exec();
    for (const auto& [button, id] : added)
        if (box.clickedButton() == button)
            return id;
    // Closed with Esc or the title bar: the escape answer.
    if (r.buttons & Cancel)
        return Cancel;
    // Cancel wins over No, and No over the first button added: Yes | No closed with Esc answers
    // No, OK alone answers Ok.
    if (r.buttons & No)
        return No;
    return added.first().second;
}

} // namespace rzt::ui
