#pragma once

// The rows a dataset holds and its current row. A keyed select keeps a window
// of rows around the current one, fetched page by page through its keyset
// statements; any other select is read forward through one open statement
// as far as navigation needs. Internal to the dataset.

#include "sql/DatabaseImpl.h"
#include "sql/KeysetQuery.h"

#include <QVariant>
#include <QVariantList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rzt::sql {

struct Row
{
    QVariantList values; // visible fields
    QVariantList order;  // values of the order terms, the key last (editable selects)
    QVariant rowid;
};

// Reads the row a statement stands on.
using RowReader = std::function<Row(sqlite3_stmt*)>;

class RowWindow
{
public:
    static constexpr int kPage = 100;   // rows fetched at a time
    static constexpr int kWindow = 400; // rows kept around the current one (keyed)

    // `params` are the select's parameters, read at every fetch.
    RowWindow(Database::Impl& db, const QVariantMap& params, RowReader reader);

    // What to read: the keyset statements, or one statement read forward
    // (`byKey` says whether a forward read can find rows by their key).
    void setKeyed(KeysetQuery query);
    void setForward(QString sql, bool byKey);
    bool keyed() const { return m_keyed; }
    const KeysetQuery& query() const { return m_query; }

    // The first rows, the first one current.
    void reload();
    void clear();
    // Lets go of an open forward read, reading the rest of it first.
    void releaseCursor();
    // The connection went away with the read's statement.
    void abandonCursor();

    void loadFirst();
    void loadLast();
    // Reads a forward select to its end.
    void readAll();
    // Whether there is a row after / before the current one (fetching it).
    bool ensureNext();
    bool ensurePrior();
    // Keyed: the window around the row with these order values; that row (or
    // the next one after it when it is gone) becomes current.
    void positionAround(const QVariantList& anchor);
    // Back on the row with this key after the rows changed; else on the row
    // at `fallbackIndex`, else the first.
    void restoreKey(const QVariant& rowid, int fallbackIndex);
    // Moves to the row with this key; false (and the window may have moved)
    // when the select does not hold it.
    bool gotoKey(const QVariant& rowid);
    // The order values of the stored row with this key; false when there is
    // no such row.
    bool orderValuesOf(const QVariant& rowid, QVariantList& out);
    // Rows of the select; a count runs on a large keyed select.
    int count();
    void forgetCount() { m_count.reset(); }

    bool hasCurrent() const { return cur >= 0 && cur < int(rows.size()); }

    std::deque<Row> rows;
    int cur = -1;
    bool atStart = false, atEnd = false;

private:
    std::vector<Row> fetchPage(bool forward, const QVariantList* anchor, bool inclusive, int limit = kPage);
    bool fetchAfter();
    bool fetchBefore();
    // Forward reading: `count` more rows (all when negative).
    void fetchForward(int count);
    void startForward();

    Database::Impl& m_db;
    const QVariantMap& m_params;
    RowReader m_read;
    bool m_keyed = false;
    KeysetQuery m_query;
    QString m_forwardSql;
    bool m_byKey = false;
    std::unique_ptr<Statement> m_cursor;
    std::optional<int> m_count;
};

} // namespace rzt::sql
