/*
 * Holds a dataset's rows and its current index in one of two modes, chosen by setKeyed or
 * setForward. Keyed mode fetches pages of KeysetQuery statements anchored on the order values of
 * the row at one edge of the deque, and trims the far edge toward kWindow rows. Forward mode keeps
 * one Statement open in m_cursor and only appends, so the deque always begins at the select's
 * first row.
 */
#include "sql/RowWindow.h"

#include "sql/Storage.h"

namespace rzt::sql {

RowWindow::RowWindow(Database::Impl& db, const QVariantMap& params, RowReader reader)
    : m_db(db), m_params(params), m_read(std::move(reader))
{
}

void RowWindow::setKeyed(KeysetQuery query)
{
    // Switching mode drops the other mode's source, so reload and restoreKey never read a
    // statement left over from the previous select.
    m_keyed = true;
    m_query = std::move(query);
    m_forwardSql.clear();
}

void RowWindow::setForward(QString sql, bool byKey)
{
    m_keyed = false;
    m_query = KeysetQuery();
    m_forwardSql = std::move(sql);
    m_byKey = byKey;
}

// atStart and atEnd are left as they were; reload or a load call sets them again.
void RowWindow::clear()
{
    m_cursor.reset();
    rows.clear();
    cur = -1;
    m_count.reset();
}

void RowWindow::releaseCursor()
{
    // fetchForward(-1) steps to the end, and the failing step is what resets m_cursor.
    if (m_cursor) fetchForward(-1);
}

// Gives up ownership without destroying the Statement object, because its statement no longer
// belongs to a live connection.
void RowWindow::abandonCursor()
{
    (void)m_cursor.release(); // its statement went with the connection
}

void RowWindow::reload()
{
    m_count.reset();
    if (m_keyed)
        loadFirst();
    else
        startForward();
}

std::vector<Row> RowWindow::fetchPage(bool forward, const QVariantList* anchor, bool inclusive, int limit)
{
    std::vector<Row> out;
    for (const PageQuery& page : m_query.pages(forward, anchor, inclusive, limit)) {
        // A later statement only runs while rows are still missing: with limit 100, a first
        // statement that yields 60 rows leaves 40 for the next one.
        if (int(out.size()) >= limit) break;
        Statement st(m_db, page.sql);
        QVariantMap all = m_params;
        // QMap::insert replaces an existing key, so a :rzt_* value overrides a select parameter of
        // the same name.
        for (auto it = page.binds.constBegin(); it != page.binds.constEnd(); ++it)
            all.insert(it.key(), it.value());
        st.bindNamed(all);
        while (int(out.size()) < limit && st.step())
            out.push_back(m_read(st.handle()));
    }
    return out;
}

void RowWindow::loadFirst()
{
    rows.clear();
    for (Row& r : fetchPage(true, nullptr, false))
        rows.push_back(std::move(r));
    atStart = true;
    // A short first page means the select has no more rows; exactly kPage rows leaves atEnd false
    // until a later fetch comes back short.
    atEnd = rows.size() < size_t(kPage);
    cur = rows.empty() ? -1 : 0;
}

void RowWindow::loadLast()
{
    rows.clear();
    // Backward pages arrive nearest first, that is last row first, so pushing each one to the
    // front restores the select's order.
    for (Row& r : fetchPage(false, nullptr, false))
        rows.push_front(std::move(r));
    atEnd = true;
    atStart = rows.size() < size_t(kPage);
    cur = int(rows.size()) - 1;
}

void RowWindow::positionAround(const QVariantList& anchor)
{
    // Up to 50 rows before the anchor, nearest first, and up to 100 from the anchor itself, which
    // is why before is walked in reverse.
    std::vector<Row> before = fetchPage(false, &anchor, false, kPage / 2);
    std::vector<Row> from = fetchPage(true, &anchor, true);
    rows.clear();
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        rows.push_back(std::move(*it));
    for (Row& r : from)
        rows.push_back(std::move(r));
    atStart = before.size() < size_t(kPage / 2);
    atEnd = from.size() < size_t(kPage);
    // cur = before.size() lands on the anchor row, or on the row after it when the anchor is gone;
    // with nothing at or after it, the last row becomes current.
    if (rows.empty())
        cur = -1;
    else if (from.empty())
        cur = int(rows.size()) - 1;
    else
        cur = int(before.size());
}

bool RowWindow::fetchAfter()
{
    if (atEnd || rows.empty()) return false;
    std::vector<Row> page = fetchPage(true, &rows.back().order, false);
    atEnd = page.size() < size_t(kPage);
    for (Row& r : page)
        rows.push_back(std::move(r));
    // Trims from the front while cur stays in range: 400 rows with cur 399 plus a page of 100
    // makes 500, and dropping 100 leaves cur at 299.
    while (rows.size() > size_t(kWindow) && cur > 0) {
        rows.pop_front();
        --cur;
        atStart = false;
    }
    return !page.empty();
}

bool RowWindow::fetchBefore()
{
    if (atStart || rows.empty()) return false;
    std::vector<Row> page = fetchPage(false, &rows.front().order, false);
    atStart = page.size() < size_t(kPage);
    // Each row pushed in front shifts the current row back by one index.
    for (Row& r : page) {
        rows.push_front(std::move(r));
        ++cur;
    }
    // Rows after the current one are dropped until the deque is back to kWindow or the current row
    // is last.
    while (rows.size() > size_t(kWindow) && cur < int(rows.size()) - 1) {
        rows.pop_back();
        atEnd = false;
    }
    return !page.empty();
}

void RowWindow::fetchForward(int count)
{
    if (!m_cursor) return;
    int got = 0;
    // A negative count reads until the statement ends; reaching the end frees the cursor and marks
    // atEnd.
    while (count < 0 || got < count) {
        if (!m_cursor->step()) {
            m_cursor.reset();
            atEnd = true;
            break;
        }
        rows.push_back(m_read(m_cursor->handle()));
        ++got;
    }
}

void RowWindow::startForward()
{
    rows.clear();
    m_cursor = std::make_unique<Statement>(m_db, m_forwardSql);
    m_cursor->bindNamed(m_params);
    atStart = true;
    atEnd = false;
    fetchForward(kPage);
    cur = rows.empty() ? -1 : 0;
}

void RowWindow::readAll()
{
    fetchForward(-1);
}

bool RowWindow::ensureNext()
{
    if (cur + 1 < int(rows.size())) return true;
    if (m_keyed)
        fetchAfter();
    else
        fetchForward(kPage);
    return cur + 1 < int(rows.size());
}

bool RowWindow::ensurePrior()
{
    if (cur > 0) return true;
    // A forward read keeps every row from the first, so only keyed mode can fetch rows before the
    // window.
    if (m_keyed) fetchBefore();
    return cur > 0;
}

void RowWindow::restoreKey(const QVariant& rowid, int fallbackIndex)
{
    m_count.reset();
    if (m_keyed) {
        QVariantList anchor;
        // The key's order values come from the stored row, so a row that moved in the order is
        // still found; failing that, the order values of the row at fallbackIndex in the old
        // window are used as the anchor.
        if (rowid.isValid() && orderValuesOf(rowid, anchor)) {
            positionAround(anchor);
            return;
        }
        if (fallbackIndex >= 0 && fallbackIndex < int(rows.size())) {
            positionAround(rows[fallbackIndex].order);
            return;
        }
        loadFirst();
        return;
    }
    startForward();
    // A forward read has no anchor: it restarts and scans from the first row, reading a page more
    // each time the scan reaches the end of what is held.
    if (rowid.isValid() && m_byKey) {
        for (int i = 0;; ++i) {
            if (i >= int(rows.size()) && !atEnd) fetchForward(kPage);
            if (i >= int(rows.size())) break;
            if (rows[i].rowid == rowid) {
                cur = i;
                return;
            }
        }
    }
    if (fallbackIndex >= 0) {
        while (fallbackIndex >= int(rows.size()) && !atEnd)
            fetchForward(kPage);
        // The index is clamped to the rows read: a fallbackIndex of 250 on a select of 180 rows
        // makes row 179 current.
        cur = rows.empty() ? -1 : std::min(fallbackIndex, int(rows.size()) - 1);
    }
}

bool RowWindow::gotoKey(const QVariant& rowid)
{
    if (m_keyed) {
        QVariantList anchor;
        if (!orderValuesOf(rowid, anchor)) return false;
        positionAround(anchor);
        // orderValuesSql ignores the select's condition, so a row outside the select still yields
        // an anchor; positionAround then lands on a neighbour and the rowid check fails.
        return hasCurrent() && rows[cur].rowid == rowid;
    }
    for (int i = 0;; ++i) {
        if (i >= int(rows.size()) && !atEnd) fetchForward(kPage);
        if (i >= int(rows.size())) return false;
        if (rows[i].rowid == rowid) {
            cur = i;
            return true;
        }
    }
}

bool RowWindow::orderValuesOf(const QVariant& rowid, QVariantList& out)
{
    Statement st(m_db, m_query.orderValuesSql());
    st.bindNamed({{QStringLiteral("rzt_key"), rowid}});
    if (!st.step()) return false;
    out.clear();
    // The order terms are the statement's leading columns, read in term order with the key last,
    // matching Row::order.
    for (int i = 0; i < m_query.terms().size(); ++i)
        out << readRaw(st.handle(), i);
    return true;
}

int RowWindow::count()
{
    if (!m_keyed) {
        fetchForward(-1);
        return int(rows.size());
    }
    // When both ends are held, the deque is the whole select and no count statement runs.
    if (atStart && atEnd) return int(rows.size());
    if (!m_count) {
        Statement st(m_db, m_query.countSql());
        st.bindNamed(m_params);
        // The count is cached until reload, restoreKey or forgetCount resets it; a statement that
        // yields no row counts as 0.
        m_count = st.step() ? sqlite3_column_int(st.handle(), 0) : 0;
    }
    return *m_count;
}

} // namespace rzt::sql
