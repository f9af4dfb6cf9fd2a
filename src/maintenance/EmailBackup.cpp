/*
 * Builds the parts of a backup mail and passes them to xdg-email. The subject uses the customer's
 * name, taken from the setting or else from the database. The argument list is run through
 * launcher(), and its exit code decides the outcome.
 */
#include "maintenance/EmailBackup.h"

#include "core/Contato.h"
#include "core/Launcher.h"
#include "sql/Database.h"

#include <QFileInfo>

namespace rzt {

QString backupMailSubject(const QString& customer)
{
    return QStringLiteral("Backup do RZT - ") + customer;
}

QString customerName(const QString& databasePath, const QString& password)
{
    // A configured name wins; the database is opened only when the setting is empty or blank.
    const QString configured = Contato::cliente().trimmed();
    if (!configured.isEmpty()) return configured;
    try {
        sql::Database db;
        db.open(databasePath, password);
        const QString first = db.scalar(QStringLiteral("SELECT Nome FROM RZT ORDER BY Codigo")).toString();
        db.close();
        return first.trimmed();
    } catch (const std::exception&) {
        // The mail goes without a name rather than not at all.
        return {};
    }
}

QStringList xdgEmailArguments(const QString& address, const QString& subject, const QStringList& attachments)
{
    QStringList args{QStringLiteral("--subject"), subject};
    // Attachments are made absolute, so xdg-email gets paths that do not depend on the working
    // directory; the address goes last, after all options.
    for (const QString& file : attachments)
        args << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    args << address;
    return args;
}

MailHandOff handToMailProgram(const QString& address, const QString& subject, const QStringList& attachments)
{
    const QString program = launcher().findProgram(QStringLiteral("xdg-email"));
    if (program.isEmpty()) return MailHandOff::NoMailProgram;
    return launcher().run(program, xdgEmailArguments(address, subject, attachments)) == 0
               ? MailHandOff::Handed
               : MailHandOff::Failed;
}

} // namespace rzt
