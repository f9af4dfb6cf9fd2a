/*
 * Builds the database layer's error object and turns the engine's result codes and messages into
 * Portuguese text for the user. engineError asks messageFor for a wording, chosen by the primary
 * result code and, for constraint and generic errors, by matching the engine's message. With no
 * wording, the engine's text stays the message. Otherwise the engine's text becomes the detail,
 * except after the width and range checks, whose message already says everything.
 */
#include "sql/Errors.h"

#include "sql/Storage.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace rzt::sql {

// what() is built once here and kept as UTF-8 bytes, because the pointer it returns must stay
// valid after the call. The detail goes on its own line only when it differs from the message.
DatabaseError::DatabaseError(QString message, int code, QString detail)
    : m_message(std::move(message)), m_code(code), m_detail(std::move(detail))
{
    QString what = m_message;
    if (!m_detail.isEmpty() && m_detail != m_message) what += QStringLiteral("\nDetalhe: ") + m_detail;
    m_what = what.toUtf8();
}

bool DatabaseError::isBusy() const noexcept
{
    // Extended result codes keep the primary code in the low eight bits, so extended busy and
    // locked codes count as busy too.
    const int primary = m_code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString busyMessage()
{
    return QStringLiteral("O banco de dados está em uso por outro programa.");
}

namespace {

// "Tabela.Coluna" as the engine names a column in a constraint message.
QString columnOf(const QString& qualified)
{
    // Keeps what follows the last dot, so "Clientes.Nome" gives "Nome"; a name with no dot comes
    // back whole.
    const qsizetype dot = qualified.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? qualified : qualified.mid(dot + 1);
}

// Returns an empty string where no wording is known, which engineError takes as the sign to keep
// the engine's text.
QString messageFor(int code, const QString& text)
{
    // The width and range checks are recognised by the text after "CHECK constraint failed:". The
    // greedy (.+) lets the column name hold colons, because the numbers are anchored to the end.
    static const QRegularExpression width(QStringLiteral(R"(CHECK constraint failed: largura:(.+):(\d+)$)"));
    static const QRegularExpression range(
        QStringLiteral(R"(CHECK constraint failed: faixa:(.+):(-?\d+):(-?\d+)$)"));
    static const QRegularExpression unique(QStringLiteral(R"(^UNIQUE constraint failed: (.+)$)"));
    static const QRegularExpression notNull(QStringLiteral(R"(^NOT NULL constraint failed: (.+)$)"));
    static const QRegularExpression noTable(QStringLiteral(R"(^no such table: (.+)$)"));
    static const QRegularExpression noColumn(QStringLiteral(R"(^no such column: (.+)$)"));
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT: {
        QRegularExpressionMatch m;
        if ((m = width.match(text)).hasMatch()) return widthMessage(m.captured(1), m.captured(2).toInt());
        if ((m = range.match(text)).hasMatch())
            return QStringLiteral("O campo %1 aceita valores de %2 a %3.")
                .arg(m.captured(1), m.captured(2), m.captured(3));
        if ((m = unique.match(text)).hasMatch()) {
            QStringList columns;
            // The engine lists each key column as Table.Column, separated by ", ". Each is cut to
            // its column name and joined with " e ", so a key on Nome and Cidade reads "Nome e
            // Cidade".
            for (const QString& c : m.captured(1).split(QStringLiteral(", ")))
                columns << columnOf(c);
            return QStringLiteral("Já existe um registro com o mesmo %1.")
                .arg(columns.join(QStringLiteral(" e ")));
        }
        if ((m = notNull.match(text)).hasMatch())
            return QStringLiteral("O campo %1 precisa ser preenchido.").arg(columnOf(m.captured(1)));
        // Any other constraint failure text gets one general message.
        return QStringLiteral("A alteração não respeita uma regra do banco de dados.");
    }
    case SQLITE_FULL:
        return QStringLiteral("Não há espaço livre no disco para gravar no banco de dados.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return busyMessage() + QStringLiteral(" Tente de novo em instantes.");
    case SQLITE_READONLY:
        return QStringLiteral(
            "O banco de dados não pode ser alterado: o arquivo ou a pasta só permite leitura.");
    case SQLITE_CORRUPT:
        return QStringLiteral("O arquivo do banco de dados está danificado. Restaure um backup.");
    case SQLITE_NOTADB:
        return QStringLiteral("Senha do banco de dados incorreta ou arquivo não é um banco de dados do RZT.");
    case SQLITE_IOERR:
        return QStringLiteral("Erro de leitura ou gravação no disco ao usar o banco de dados.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o arquivo do banco de dados.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Sem permissão para usar o arquivo do banco de dados.");
    case SQLITE_NOMEM:
        return QStringLiteral("Não há memória suficiente para concluir a operação no banco de dados.");
    case SQLITE_INTERRUPT:
        return QStringLiteral("A operação no banco de dados foi interrompida.");
    case SQLITE_ERROR: {
        QRegularExpressionMatch m;
        if ((m = noTable.match(text)).hasMatch())
            return QStringLiteral("A tabela %1 não existe no banco de dados.").arg(m.captured(1));
        if ((m = noColumn.match(text)).hasMatch())
            return QStringLiteral("O campo %1 não existe.").arg(m.captured(1));
        // The engine's text for too deep a nesting is compared whole.
        if (text == QLatin1String("parser stack overflow"))
            return QStringLiteral("A instrução SQL tem expressões aninhadas demais.");
        break;
    }
    default:
        break;
    }
    return {};
}

} // namespace

DatabaseError engineError(int code, const QString& engineMessage)
{
    const QString message = messageFor(code, engineMessage);
    // No wording: the engine's text becomes the message and there is no detail.
    if (message.isEmpty()) return DatabaseError(engineMessage, code);
    // our own width and range checks say all there is to say
    const bool ours = engineMessage.contains(QLatin1String("constraint failed: largura:")) ||
                      engineMessage.contains(QLatin1String("constraint failed: faixa:"));
    return DatabaseError(message, code, ours ? QString() : engineMessage);
}

} // namespace rzt::sql
