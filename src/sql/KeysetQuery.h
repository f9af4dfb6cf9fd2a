#pragma once

// The statements that page through a select over one table by key: the rows
// before or after an anchor row in the select's order, with no OFFSET, so
// that a page costs the same on ten rows and on millions. Text only: nothing
// here touches a database (the row window runs the statements).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace rzt::sql {

// One ORDER BY column of keyed paging; the last one is always the key.
struct KeyTerm
{
    QString sql; // qualified column
    bool descending = false;
};

// A statement with the values of its :rzt_* parameters (the select's own
// parameters are bound by whoever runs it).
struct PageQuery
{
    QString sql;
    QVariantMap binds;
};

class KeysetQuery
{
public:
    KeysetQuery() = default;
    // select: "SELECT <columns> FROM <from>"; from: the FROM clause without
    // the word; where: the select's own condition without the word (may be
    // empty); terms: the order, ending with the key.
    KeysetQuery(QString select, QString from, QString where, QList<KeyTerm> terms);

    const QList<KeyTerm>& terms() const { return m_terms; }

    // Statements that give, run in turn until `limit` rows have come, the
    // rows after (forward) or before the anchor, nearest first; with
    // `inclusive` the anchor row itself comes first. Without an anchor: from
    // the first row, or from the last one backwards. An anchor holds the
    // values of the order terms, the key last.
    QList<PageQuery> pages(bool forward, const QVariantList* anchor, bool inclusive, int limit) const;

    // The order values of the row whose key is :rzt_key (whether it meets
    // the condition or not).
    QString orderValuesSql() const;
    // The number of rows that meet the condition.
    QString countSql() const;
    // The order values of the first row, in the select's order, that meets
    // the condition and every one of `conditions`.
    QString firstMatchSql(const QStringList& conditions) const;

private:
    enum class Phase { All, Values, Nulls };
    QString condition(bool forward, const QVariantList& anchor, bool inclusive, Phase phase,
                      QVariantMap& binds) const;
    PageQuery page(bool forward, const QVariantList* anchor, bool inclusive, Phase phase, int limit) const;
    QString orderBy(bool forward) const;
    QString termList() const;

    QString m_select, m_from, m_where;
    QList<KeyTerm> m_terms;
};

} // namespace rzt::sql
