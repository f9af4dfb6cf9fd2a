#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace rzt::sql {

// Every failure of the database layer: opening, translating, preparing or
// running a statement, a missing declared field, a text too wide for its
// column. The message is meant for the user (Portuguese where it is ours,
// the engine's own text where the engine reports it).
class DatabaseError : public std::exception
{
public:
    explicit DatabaseError(QString message, int code = 0)
        : m_message(std::move(message)), m_code(code), m_what(m_message.toUtf8())
    {
    }
    const QString& message() const noexcept { return m_message; }
    // SQLite result code when the engine reported the error, 0 otherwise.
    int code() const noexcept { return m_code; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    int m_code;
    QByteArray m_what;
};

} // namespace rzt::sql
