/*
 * Builds and runs single-row INSERT, UPDATE and DELETE statements on one table, addressing
 * existing rows by rowid; the table and column names pass through identifier, and values are bound
 * through numbered ?N parameters.
 */
#include "sql/RowWriter.h"

#include "sql/SqlNames.h"

#include <QStringList>

namespace rzt::sql {

RowWriter::RowWriter(Database::Impl& db, QString table) : m_db(db), m_table(identifier(table)) {}

qint64 RowWriter::insert(const QList<ColumnValue>& values)
{
    QStringList cols, marks;
    for (int i = 0; i < values.size(); ++i) {
        cols << identifier(values[i].column);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    // With no values, DEFAULT VALUES lets every column take its default.
    const QString sql =
        cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(m_table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    Statement st(m_db, sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i].value);
    st.step();
    // Reads the rowid of the connection's most recent insert.
    return sqlite3_last_insert_rowid(m_db.db);
}

void RowWriter::update(const QVariant& rowid, const QList<ColumnValue>& values)
{
    if (values.isEmpty()) return;
    QStringList sets;
    for (int i = 0; i < values.size(); ++i)
        sets << QStringLiteral("%1 = ?%2").arg(identifier(values[i].column)).arg(i + 1);
    // The rowid takes the parameter after the values: two values give "a = ?1, b = ?2" and "rowid
    // = ?3".
    Statement st(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                           .arg(m_table, sets.join(QStringLiteral(", ")))
                           .arg(values.size() + 1));
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i].value);
    st.bind(int(values.size()) + 1, rowid);
    st.step();
}

void RowWriter::remove(const QVariant& rowid)
{
    Statement st(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(m_table));
    st.bind(1, rowid);
    st.step();
}

} // namespace rzt::sql
