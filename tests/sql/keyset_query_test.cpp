// The keyset statements alone: run on a plain in-memory table (no database
// file, no dataset), every page from every anchor must be exactly the rows
// next to it in the order, with repeated values and NULLs in the order
// columns.

#include "sql/KeysetQuery.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace rzt::sql;

namespace {

// One row of T as the test keeps it in memory; a null QVariant in a or b stands for SQL NULL, so
// the C++ side can order rows the way SQLite does.
struct Item
{
    qint64 k;
    QVariant a, b;
};

// Holds table T in an in-memory SQLite database and keeps the same rows in items, so each test can
// build the expected order in C++ and compare it with what the generated statements return.
class Memory
{
public:
    Memory()
    {
        sqlite3_open(":memory:", &m_db);
        exec("CREATE TABLE T (k INTEGER PRIMARY KEY, a INTEGER, b TEXT)");
        // The fixed seed gives the same 60 rows on every run, so a failing anchor can be
        // reproduced. Each of a and b is NULL when bounded(4) returns 0, about one row in four.
        // Otherwise a is 0 to 3 and b is one of three one-letter strings, so ties and NULLs are
        // frequent in both order columns.
        QRandomGenerator rng(7);
        for (qint64 k = 1; k <= 60; ++k) {
            Item it{k, rng.bounded(4) ? QVariant(rng.bounded(4)) : QVariant(),
                    rng.bounded(4) ? QVariant(QString(QChar('p' + rng.bounded(3)))) : QVariant()};
            // The values go into the SQL text itself, with NULL spelled out and b quoted, so the
            // table holds exactly what items holds.
            exec(QStringLiteral("INSERT INTO T VALUES (%1, %2, %3)")
                     .arg(k)
                     .arg(it.a.isNull() ? "NULL" : it.a.toString())
                     .arg(it.b.isNull() ? "NULL" : "'" + it.b.toString() + "'"));
            items.push_back(it);
        }
    }
    ~Memory() { sqlite3_close(m_db); }

    void exec(const QString& sql)
    {
        ASSERT_EQ(sqlite3_exec(m_db, sql.toUtf8(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // The keys the statements give, run in turn until `limit` rows came.
    QList<qint64> run(const QList<PageQuery>& pages, int limit)
    {
        // Keys gather across all the given statements in turn; a later statement only adds rows
        // while fewer than limit have come, so the result never exceeds limit keys.
        QList<qint64> keys;
        for (const PageQuery& p : pages) {
            sqlite3_stmt* st = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(m_db, p.sql.toUtf8(), -1, &st, nullptr), SQLITE_OK)
                << p.sql.toStdString();
            for (auto it = p.binds.constBegin(); it != p.binds.constEnd(); ++it) {
                // Each bind name gets a ':' prefix to find its named parameter. QString values are
                // bound as text, with SQLITE_TRANSIENT so SQLite copies the temporary UTF-8
                // buffer, and every other value as a 64-bit integer.
                const int i = sqlite3_bind_parameter_index(st, (":" + it.key()).toUtf8());
                if (it.value().typeId() == QMetaType::QString)
                    sqlite3_bind_text(st, i, it.value().toString().toUtf8(), -1, SQLITE_TRANSIENT);
                else
                    sqlite3_bind_int64(st, i, it.value().toLongLong());
            }
            // The size check comes before sqlite3_step, so no further row is fetched once limit
            // keys are in; only column 0, the key, is read.
            while (keys.size() < limit && sqlite3_step(st) == SQLITE_ROW)
                keys << sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        return keys;
    }

    std::vector<Item> items;

private:
    sqlite3* m_db = nullptr;
};

// SQLite's order: NULL before any value.
int compare(const QVariant& x, const QVariant& y)
{
    // When either side is NULL the result is the difference of the not-null flags. For x NULL and
    // y 5 that is 0 - 1 = -1; with both NULL it is 0, so NULLs tie with each other.
    if (x.isNull() || y.isNull()) return int(!x.isNull()) - int(!y.isNull());
    if (x.typeId() == QMetaType::QString) return QString::compare(x.toString(), y.toString());
    return x.toLongLong() < y.toLongLong() ? -1 : x.toLongLong() > y.toLongLong() ? 1 : 0;
}

TEST(KeysetQuery, EveryPageHoldsTheRowsNextToItsAnchor)
{
    Memory m;
    struct Order
    {
        const char* name;
        bool aDesc, bDesc, kDesc;
    };
    const Order orders[] = {
        {"a, b, k", false, false, false},
        {"a DESC, b, k", true, false, false},
        {"a, b DESC, k DESC", false, true, true},
        {"a DESC, b DESC, k", true, true, false},
    };
    const int limit = 7;
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        std::vector<Item> sorted = m.items;
        // Mirrors the ORDER BY: a, then b, with the direction of each flag, and k last. Because k
        // is unique, this is a total order and expected has exactly one right answer.
        std::sort(sorted.begin(), sorted.end(), [&](const Item& x, const Item& y) {
            if (int c = compare(x.a, y.a)) return o.aDesc ? c > 0 : c < 0;
            if (int c = compare(x.b, y.b)) return o.bDesc ? c > 0 : c < 0;
            return o.kDesc ? x.k > y.k : x.k < y.k;
        });
        QList<qint64> expected;
        for (const Item& it : sorted)
            expected << it.k;
        // T.k <> 0 holds for every key from 1 to 60, so all rows qualify and expected spans the
        // whole table.
        const KeysetQuery q("SELECT T.k FROM T", "T", "T.k <> 0",
                            {{"T.a", o.aDesc}, {"T.b", o.bDesc}, {"T.k", o.kDesc}});

        EXPECT_EQ(m.run(q.pages(true, nullptr, false, limit), limit), expected.mid(0, limit));
        // Going backward with no anchor yields the last rows, nearest to the end first. For 60
        // rows and a limit of 7, that is positions 53 to 59 reversed.
        QList<qint64> tail = expected.mid(expected.size() - limit);
        std::reverse(tail.begin(), tail.end());
        EXPECT_EQ(m.run(q.pages(false, nullptr, false, limit), limit), tail);

        for (int i = 0; i < int(sorted.size()); ++i) {
            SCOPED_TRACE(i);
            const QVariantList anchor{sorted[i].a, sorted[i].b, sorted[i].k};
            // Exclusive anchor: the rows just after position i. Near the end the slice shrinks; i
            // = 58 leaves only one key.
            EXPECT_EQ(m.run(q.pages(true, &anchor, false, limit), limit), expected.mid(i + 1, limit));
            // Inclusive anchor: the page starts with the anchor row itself.
            EXPECT_EQ(m.run(q.pages(true, &anchor, true, limit), limit), expected.mid(i, limit));
            // The up to seven rows before i, listed nearest first. For i = 3 that is positions 2,
            // 1 and 0; for i = 0 it is empty.
            QList<qint64> before = expected.mid(std::max(0, i - limit), std::min(i, limit));
            std::reverse(before.begin(), before.end());
            EXPECT_EQ(m.run(q.pages(false, &anchor, false, limit), limit), before);
        }
    }
}

TEST(KeysetQuery, CountAndLookupsKeepTheSelectsCondition)
{
    Memory m;
    // Order is b descending, then k. The condition drops the rows whose a is NULL.
    const KeysetQuery q("SELECT T.k FROM T", "T", "T.a IS NOT NULL", {{"T.b", true}, {"T.k", false}});
    int withA = 0;
    for (const Item& it : m.items)
        withA += it.a.isNull() ? 0 : 1;
    // countSql runs as a single statement with no binds, and its first column must equal the
    // number of rows whose a is not NULL.
    EXPECT_EQ(m.run({{q.countSql(), {}}}, 1), QList<qint64>{withA});

    // the order values of a row are found whether it meets the condition or not
    const Item& noA =
        *std::find_if(m.items.begin(), m.items.end(), [](const Item& it) { return it.a.isNull(); });
    // Wrapping the lookup in SELECT k FROM (...) needs a k column in its result. The key is bound
    // as rzt_key, and a row that fails the condition must still be returned.
    EXPECT_EQ(m.run({{"SELECT k FROM (" + q.orderValuesSql() + ")", {{"rzt_key", noA.k}}}}, 1),
              QList<qint64>{noA.k});

    // the first match in the order: the largest b, then the smallest key, among rows with a
    const Item* best = nullptr;
    // Searches by hand, among rows with a = 2, for the largest b, where any non-NULL b beats NULL
    // under compare, and breaks ties on the smallest k. This matches the query's order, restricted
    // by the extra T.a = 2 condition.
    for (const Item& it : m.items)
        if (!it.a.isNull() && it.a.toInt() == 2 &&
            (!best || compare(it.b, best->b) > 0 || (compare(it.b, best->b) == 0 && it.k < best->k)))
            best = &it;
    // Stops the test if, with seed 7, no row has a = 2.
    ASSERT_TRUE(best);
    EXPECT_EQ(m.run({{"SELECT k FROM (" + q.firstMatchSql({"T.a = 2"}) + ")", {}}}, 1),
              QList<qint64>{best->k});
}

} // namespace
