#pragma once

// Handing a backup to the user's mail program, addressed to the support
// mailbox: the desktop's xdg-email opens a new message with the archive
// attached, for the user to review and send.

#include <QString>
#include <QStringList>

namespace rzt {

// "Backup do RZT - " and the customer's name.
QString backupMailSubject(const QString& customer);

// The customer's name for the subject: the setting [Contato] Cliente, else
// the name of the first station of the database at databasePath (opened
// only to read it; empty when it cannot be read).
QString customerName(const QString& databasePath, const QString& password);

// xdg-email's arguments, passed as a list (no shell), so that names with
// blanks or quotes arrive as they are.
QStringList xdgEmailArguments(const QString& address, const QString& subject, const QStringList& attachments);

enum class MailHandOff {
    Handed,        // the mail program took the message
    NoMailProgram, // xdg-email is not installed
    Failed,        // xdg-email could not start or ended with an error
};

// Runs xdg-email through rzt::launcher() and waits for it.
MailHandOff handToMailProgram(const QString& address, const QString& subject, const QStringList& attachments);

} // namespace rzt
