#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace rzt::sql {

// Every failure of the database layer: opening, translating, preparing or
// running a statement, a missing declared field, a text too wide for its
// column. The message is meant for the user, in Portuguese; when the engine
// reported the failure its own text is kept as the detail, and what() gives
// both (the message, then "Detalhe: " and the engine's text on a line of
// its own).
class DatabaseError : public std::exception
{
public:
    explicit DatabaseError(QString message, int code = 0, QString detail = {});
    const QString& message() const noexcept { return m_message; }
    // The engine's own text, empty when the failure is ours.
    const QString& detail() const noexcept { return m_detail; }
    // SQLite result code when the engine reported the error, 0 otherwise.
    int code() const noexcept { return m_code; }
    // Another connection holds the file (SQLITE_BUSY or SQLITE_LOCKED).
    bool isBusy() const noexcept;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    int m_code;
    QString m_detail;
    QByteArray m_what;
};

// An error the engine reported (its result code and its message) in the
// user's words: the common result codes (disk full, file in use, read-only,
// damaged, not a database, input/output, no permission, no memory), missing
// tables and columns, and the constraints (our width and range checks,
// repeated keys, required fields). The engine's text becomes the detail;
// an error with no Portuguese form keeps the engine's text as its message.
DatabaseError engineError(int code, const QString& engineMessage);

// The message of a file that another program holds.
QString busyMessage();

} // namespace rzt::sql
