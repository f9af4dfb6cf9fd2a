/*
 * Builds SQL for keyset paging over a query whose order is a list of key terms, the last of which
 * is matched against :rzt_key when a row's order values are read. page() joins the base filter
 * and, when there is an anchor row's order values, the condition() predicate, then appends
 * orderBy() and LIMIT. pages() decides whether one statement is enough or the first column's
 * values and NULLs need separate statements. Anchor values bind as :rzt_aN for term N. countSql
 * and firstMatchSql reuse the same FROM and filter.
 */
#include "sql/KeysetQuery.h"

namespace rzt::sql {

KeysetQuery::KeysetQuery(QString select, QString from, QString where, QList<KeyTerm> terms)
    : m_select(std::move(select)), m_from(std::move(from)), m_where(std::move(where)),
      m_terms(std::move(terms))
{
}

// Rows after (or before) the anchor in the order, written so that NULL order
// values are neither skipped nor repeated (SQLite puts NULL first in
// ascending order). Reading a first column towards its NULLs takes two
// statements: its values (Phase::Values), then its NULLs (Phase::Nulls).
QString KeysetQuery::condition(bool forward, const QVariantList& anchor, bool inclusive, Phase phase,
                               QVariantMap& binds) const
{
    // Each alternative i keeps the terms before i equal to the anchor and moves term i past it.
    // For example, terms (name, id) ascending, anchor ('B', 7), read forward, give (name > :rzt_a0
    // OR (name = :rzt_a0 AND id > :rzt_a1)).
    QStringList alternatives;
    for (int i = 0; i < m_terms.size(); ++i) {
        QStringList parts;
        for (int j = 0; j < i; ++j) {
            const QString name = QStringLiteral("rzt_a%1").arg(j);
            if (anchor[j].isNull())
                parts << m_terms[j].sql + QStringLiteral(" IS NULL");
            else {
                parts << QStringLiteral("%1 = :%2").arg(m_terms[j].sql, name);
                binds.insert(name, anchor[j]);
            }
        }
        const QString name = QStringLiteral("rzt_a%1").arg(i);
        const bool null = anchor[i].isNull();
        // Going up, every non-NULL value passes a NULL anchor. Going down, smaller values or NULLs
        // come next, and nothing comes before a NULL anchor, so no step is added.
        const bool up = forward != m_terms[i].descending; // towards larger values
        QString step;
        if (up)
            step = null ? m_terms[i].sql + QStringLiteral(" IS NOT NULL")
                        : QStringLiteral("%1 > :%2").arg(m_terms[i].sql, name);
        else if (!null)
            step = QStringLiteral("(%1 < :%2 OR %1 IS NULL)").arg(m_terms[i].sql, name);
        if (!null) binds.insert(name, anchor[i]);
        if (!step.isEmpty())
            alternatives << (parts.isEmpty() ? step
                                             : QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) +
                                                   QStringLiteral(" AND ") + step + QLatin1Char(')'));
        // Inclusive adds the anchor row itself, equal on every term, so the page starts at the
        // anchor.
        if (inclusive && i == m_terms.size() - 1) {
            QStringList all = parts;
            all << QStringLiteral("%1 = :%2").arg(m_terms[i].sql, name);
            binds.insert(name, anchor[i]);
            alternatives << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
    }
    // When there is no alternative, "0" makes the condition match no rows.
    QString cond = alternatives.isEmpty()
                       ? QStringLiteral("0")
                       : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // a bound on the first column lets the engine start in its index
    const KeyTerm& first = m_terms.front();
    const bool up = forward != first.descending;
    // These prefixes only narrow what the alternatives already allow. Going down from a non-NULL
    // anchor, Phase::Values keeps first <= anchor, which excludes NULLs. Phase::Nulls keeps only
    // the NULLs, which follow the values. Phase::All adds no bound.
    if (anchor[0].isNull()) {
        if (!up) cond = first.sql + QStringLiteral(" IS NULL AND ") + cond;
    } else if (up)
        cond = QStringLiteral("%1 >= :rzt_a0 AND ").arg(first.sql) + cond;
    else if (phase == Phase::Values)
        cond = QStringLiteral("%1 <= :rzt_a0 AND ").arg(first.sql) + cond;
    else if (phase == Phase::Nulls)
        cond = first.sql + QStringLiteral(" IS NULL AND ") + cond;
    return cond;
}

QString KeysetQuery::orderBy(bool forward) const
{
    QStringList order;
    for (const KeyTerm& t : m_terms)
        order << t.sql + ((t.descending == forward) ? QStringLiteral(" DESC") : QString());
    return QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

QString KeysetQuery::termList() const
{
    QStringList cols;
    for (const KeyTerm& t : m_terms)
        cols << t.sql;
    return cols.join(QStringLiteral(", "));
}

PageQuery KeysetQuery::page(bool forward, const QVariantList* anchor, bool inclusive, Phase phase,
                            int limit) const
{
    PageQuery p;
    p.sql = m_select;
    QStringList where;
    if (!m_where.isEmpty()) where << QLatin1Char('(') + m_where + QLatin1Char(')');
    if (anchor) where << condition(forward, *anchor, inclusive, phase, p.binds);
    if (!where.isEmpty()) p.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    p.sql += orderBy(forward) + QStringLiteral(" LIMIT %1").arg(limit);
    return p;
}

QList<PageQuery> KeysetQuery::pages(bool forward, const QVariantList* anchor, bool inclusive, int limit) const
{
    // Without an anchor, one statement reads from the start of the order in the given direction.
    if (!anchor) return {page(forward, nullptr, false, Phase::All, limit)};
    const bool up = forward != m_terms.front().descending;
    // Going down from a non-NULL first value, that column's values come before its NULLs. The
    // caller therefore gets two statements, each with its own LIMIT.
    if (!up && !(*anchor)[0].isNull())
        return {page(forward, anchor, inclusive, Phase::Values, limit),
                page(forward, anchor, inclusive, Phase::Nulls, limit)};
    return {page(forward, anchor, inclusive, Phase::All, limit)};
}

QString KeysetQuery::orderValuesSql() const
{
    // Reads the order values of the row whose last term, the key, equals :rzt_key.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :rzt_key")
        .arg(termList(), m_from, m_terms.back().sql);
}

QString KeysetQuery::countSql() const
{
    // Counts the rows that pass the base filter only; no anchor applies here.
    QString sql = QStringLiteral("SELECT count(*) FROM ") + m_from;
    if (!m_where.isEmpty()) sql += QStringLiteral(" WHERE ") + m_where;
    return sql;
}

QString KeysetQuery::firstMatchSql(const QStringList& conditions) const
{
    // Reads the order values of the first row, in forward order, that passes the base filter and
    // every given condition.
    QStringList all = conditions;
    if (!m_where.isEmpty()) all.prepend(QLatin1Char('(') + m_where + QLatin1Char(')'));
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 LIMIT 1")
        .arg(termList(), m_from, all.join(QStringLiteral(" AND ")), orderBy(true));
}

} // namespace rzt::sql
