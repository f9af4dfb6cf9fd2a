#include "sql/Dataset.h"

#include "sql/Database.h"
#include "sql/DatabaseImpl.h"
#include "sql/Functions.h"
#include "sql/SqlNames.h"
#include "sql/Storage.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <deque>

namespace rzt::sql {

namespace {

constexpr int kPage = 100;   // rows fetched at a time
constexpr int kWindow = 400; // rows kept around the current one (keyed paging)
constexpr int kForwardChunk = 100;

struct FieldInfo
{
    QString name;
    FieldType type = FieldType::Unknown;
    int width = 0;
    ValueHint hint = ValueHint::Unknown;
    QString baseColumn; // column of the edited table, empty when computed or from another table
};

struct Row
{
    QVariantList values; // visible fields
    QVariantList order;  // values of the order columns (keyed paging)
    QVariant rowid;
};

// One ORDER BY column of keyed paging; the last one is always the key.
struct KeyTerm
{
    QString sql; // qualified column
    bool descending = false;
};

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb) return na && nb;
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return comparePtbr(a.toString(), b.toString()) == 0;
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate ||
        a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        auto da = parseDate(a), db = parseDate(b);
        return da && db && da->date == db->date && da->time == db->time;
    }
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString) return x == y;
    return comparePtbr(a.toString(), b.toString()) == 0;
}

} // namespace

struct Dataset::Impl : CursorHolder
{
    Dataset* q;
    Database& db;
    QStringList lines;
    QVariantMap params;
    QStringList declared;

    // prepared
    bool prepared = false;
    quint64 preparedGeneration = 0; // the connection's schemaGeneration then
    TranslatedStatement translated;
    bool keyed = false;
    bool editable = false;
    QString table;      // edited table, schema spelling
    QString qualifier;  // how columns of it are qualified in the statement
    QString baseSelect; // SELECT ... FROM ... (visible + hidden columns), keyed and editable forms
    QString baseWhere;  // translated condition, empty when none
    QString forwardSql; // the statement read forward
    QList<KeyTerm> keyTerms;
    QList<FieldInfo> fields;
    int hiddenCount = 0;

    // state
    bool active = false;
    DatasetState state = DatasetState::Inactive;
    std::deque<Row> rows;
    int cur = -1;
    bool atStart = false, atEnd = false;
    bool bofFlag = true, eofFlag = true;
    std::unique_ptr<Statement> cursor;
    std::optional<int> countCache;

    // editing
    QVariantList buffer;
    QSet<int> changed;

    bool detached = false; // the connection object is gone

    Impl(Dataset* owner, Database& database) : q(owner), db(database) { db.impl().holders.append(this); }
    ~Impl() override
    {
        if (!detached) db.impl().holders.removeAll(this);
    }

    QString sqlText() const { return lines.join(QLatin1Char('\n')); }

    void releaseCursor() override
    {
        if (cursor) fetchForward(-1);
    }
    void connectionClosing() override { q->close(); }
    void connectionDestroyed() override
    {
        cursor.reset();
        detached = true;
    }

    // ---- preparation -------------------------------------------------

    void invalidate()
    {
        if (active) q->close();
        prepared = false;
    }

    void prepare()
    {
        if (prepared && preparedGeneration == db.impl().schemaGeneration) return;
        translated = db.impl().translated(sqlText());
        if (translated.kind != StatementKind::Select)
            throw DatabaseError(QStringLiteral("A instrução não é uma consulta: %1").arg(sqlText()));
        keyed = editable = false;
        keyTerms.clear();
        hiddenCount = 0;
        table.clear();
        const SchemaCache::Table* info =
            translated.simple ? db.impl().schema.find(translated.simple->table) : nullptr;
        if (info) {
            const SimpleSelect& s = *translated.simple;
            editable = true;
            table = info->name;
            qualifier = s.alias.isEmpty() ? identifier(table) : identifier(s.alias);
            QString keyColumn; // the integer key, which is the rowid
            for (const ColumnDef& c : info->columns)
                if (c.primaryKey && (c.type == AccessType::Integer || c.type == AccessType::AutoNumber))
                    keyColumn = c.name;
            int keyPks = 0;
            for (const ColumnDef& c : info->columns)
                keyPks += c.primaryKey ? 1 : 0;
            if (keyPks != 1) keyColumn.clear();
            const QString rowidSql = qualifier + QLatin1Char('.') +
                                     (keyColumn.isEmpty() ? QStringLiteral("rowid") : identifier(keyColumn));
            keyed = !s.limit;
            bool keyReached = false;
            for (const OrderTerm& t : s.orderBy) {
                if (t.column.isEmpty()) {
                    keyed = false;
                    break;
                }
                if (!keyColumn.isEmpty() && t.column.compare(keyColumn, Qt::CaseInsensitive) == 0) {
                    keyTerms.append({rowidSql, t.descending});
                    keyReached = true;
                    break;
                }
                keyTerms.append({qualifier + QLatin1Char('.') + identifier(t.column), t.descending});
            }
            if (!keyReached) keyTerms.append({rowidSql, false});
            QString select = QStringLiteral("SELECT ") + s.columnsSql + QStringLiteral(", ") + rowidSql +
                             QStringLiteral(" AS rzt_k");
            hiddenCount = 1;
            if (keyed) {
                for (int i = 0; i < keyTerms.size() - 1; ++i)
                    select += QStringLiteral(", %1 AS rzt_o%2").arg(keyTerms[i].sql).arg(i);
                hiddenCount += int(keyTerms.size()) - 1;
            }
            baseSelect = select + QStringLiteral(" FROM ") + s.fromSql;
            baseWhere = s.whereSql;
            if (!keyed) {
                QStringList order;
                for (const OrderTerm& t : s.orderBy)
                    order << t.sql + (t.descending ? QStringLiteral(" DESC") : QString());
                forwardSql =
                    baseSelect + (baseWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + baseWhere);
                if (!order.isEmpty())
                    forwardSql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
                if (s.limit) forwardSql += QStringLiteral(" LIMIT %1").arg(*s.limit);
            }
        } else
            forwardSql = translated.sql;
        readFields(keyed ? pageSql(true, nullptr, false, QString()) : forwardSql);
        prepared = true;
        preparedGeneration = db.impl().schemaGeneration;
    }

    void readFields(const QString& sql)
    {
        Statement st(db.impl(), sql);
        sqlite3_stmt* h = st.handle();
        const int n = sqlite3_column_count(h) - hiddenCount;
        fields.clear();
        for (int i = 0; i < n; ++i) {
            FieldInfo f;
            f.name = QString::fromUtf8(sqlite3_column_name(h, i));
            const char* originTable = sqlite3_column_table_name(h, i);
            const char* originColumn = sqlite3_column_origin_name(h, i);
            const SchemaCache::Table* t =
                originTable ? db.impl().schema.find(QString::fromUtf8(originTable)) : nullptr;
            bool typed = false;
            if (t && originColumn) {
                const QString col = QString::fromUtf8(originColumn);
                for (const ColumnDef& c : t->columns) {
                    if (c.name.compare(col, Qt::CaseInsensitive) != 0) continue;
                    f.type = fieldTypeOf(c.type);
                    f.width = (c.type == AccessType::Text || c.type == AccessType::FixedText)
                                  ? (c.width > 0 ? c.width : 255)
                                  : 0;
                    typed = true;
                    if (editable && t->name.compare(table, Qt::CaseInsensitive) == 0) f.baseColumn = c.name;
                }
            }
            if (!typed) f.type = fieldTypeFromDeclared(sqlite3_column_decltype(h, i));
            if (translated.resultHints.size() == n) f.hint = translated.resultHints[i];
            fields << f;
        }
    }

    // ---- fetching ----------------------------------------------------

    Row readRow(sqlite3_stmt* h) const
    {
        Row r;
        const int n = int(fields.size());
        r.values.reserve(n);
        for (int i = 0; i < n; ++i)
            r.values << readValue(h, i, fields[i].type, fields[i].hint);
        if (editable) {
            r.rowid = readRaw(h, n);
            for (int i = 1; i < hiddenCount; ++i)
                r.order << readRaw(h, n + i);
            r.order << r.rowid;
        }
        return r;
    }

    // Keyset condition: rows after (or before) the anchor in the dataset's
    // order, written so that NULL order values are neither skipped nor
    // repeated (SQLite puts NULL first in ascending order). `phase` selects
    // the non-NULL part ("value") or the NULL part ("null") of a first
    // column read towards its NULLs.
    QString keysetCondition(bool forward, const QVariantList& anchor, bool inclusive, const QString& phase,
                            QVariantMap& binds) const
    {
        QStringList alternatives;
        for (int i = 0; i < keyTerms.size(); ++i) {
            QStringList parts;
            for (int j = 0; j < i; ++j) {
                const QString name = QStringLiteral("rzt_a%1").arg(j);
                if (anchor[j].isNull())
                    parts << keyTerms[j].sql + QStringLiteral(" IS NULL");
                else {
                    parts << QStringLiteral("%1 = :%2").arg(keyTerms[j].sql, name);
                    binds.insert(name, anchor[j]);
                }
            }
            const QString name = QStringLiteral("rzt_a%1").arg(i);
            const bool null = anchor[i].isNull();
            const bool up = forward != keyTerms[i].descending; // towards larger values
            QString step;
            if (up)
                step = null ? keyTerms[i].sql + QStringLiteral(" IS NOT NULL")
                            : QStringLiteral("%1 > :%2").arg(keyTerms[i].sql, name);
            else if (!null)
                step = QStringLiteral("(%1 < :%2 OR %1 IS NULL)").arg(keyTerms[i].sql, name);
            if (!null) binds.insert(name, anchor[i]);
            if (!step.isEmpty())
                alternatives << (parts.isEmpty() ? step
                                                 : QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) +
                                                       QStringLiteral(" AND ") + step + QLatin1Char(')'));
            if (inclusive && i == keyTerms.size() - 1) {
                QStringList all = parts;
                all << QStringLiteral("%1 = :%2").arg(keyTerms[i].sql, name);
                binds.insert(name, anchor[i]);
                alternatives << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            }
        }
        QString cond = alternatives.isEmpty()
                           ? QStringLiteral("0")
                           : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        // a bound on the first column lets the engine start in its index
        const KeyTerm& first = keyTerms.front();
        const bool up = forward != first.descending;
        if (anchor[0].isNull()) {
            if (!up) cond = first.sql + QStringLiteral(" IS NULL AND ") + cond;
        } else if (up)
            cond = QStringLiteral("%1 >= :rzt_a0 AND ").arg(first.sql) + cond;
        else if (phase == QLatin1String("value"))
            cond = QStringLiteral("%1 <= :rzt_a0 AND ").arg(first.sql) + cond;
        else if (phase == QLatin1String("null"))
            cond = first.sql + QStringLiteral(" IS NULL AND ") + cond;
        return cond;
    }

    QString pageSql(bool forward, const QVariantList* anchor, bool inclusive, const QString& phase,
                    QVariantMap* binds = nullptr) const
    {
        QString sql = baseSelect;
        QStringList where;
        if (!baseWhere.isEmpty()) where << QLatin1Char('(') + baseWhere + QLatin1Char(')');
        if (anchor) {
            QVariantMap dummy;
            where << keysetCondition(forward, *anchor, inclusive, phase, binds ? *binds : dummy);
        }
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        QStringList order;
        for (const KeyTerm& t : keyTerms)
            order << t.sql + ((t.descending == forward) ? QStringLiteral(" DESC") : QString());
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        return sql + QStringLiteral(" LIMIT %1").arg(kPage);
    }

    void runPage(const QString& sql, const QVariantMap& binds, int limit, std::vector<Row>& out)
    {
        Statement st(db.impl(), sql);
        QVariantMap all = params;
        for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
            all.insert(it.key(), it.value());
        st.bindNamed(all);
        while (int(out.size()) < limit && st.step())
            out.push_back(readRow(st.handle()));
    }

    // Up to kPage rows from the anchor on, in the direction asked, in the
    // order of reading (reversed for backwards).
    std::vector<Row> fetchPage(bool forward, const QVariantList* anchor, bool inclusive, int limit = kPage)
    {
        std::vector<Row> out;
        if (!anchor) {
            runPage(pageSql(forward, nullptr, false, QString()), params, limit, out);
            return out;
        }
        const bool up = forward != keyTerms.front().descending;
        if (!up && !(*anchor)[0].isNull()) {
            // towards the NULLs of the first column: the values first, then the NULLs
            QVariantMap binds;
            const QString sql = pageSql(forward, anchor, inclusive, QStringLiteral("value"), &binds);
            runPage(sql, binds, limit, out);
            if (int(out.size()) < limit) {
                QVariantMap nullBinds;
                const QString nullSql =
                    pageSql(forward, anchor, inclusive, QStringLiteral("null"), &nullBinds);
                runPage(nullSql, nullBinds, limit, out);
            }
            return out;
        }
        QVariantMap binds;
        const QString sql = pageSql(forward, anchor, inclusive, QString(), &binds);
        runPage(sql, binds, limit, out);
        return out;
    }

    void loadFirst()
    {
        rows.clear();
        for (Row& r : fetchPage(true, nullptr, false))
            rows.push_back(std::move(r));
        atStart = true;
        atEnd = rows.size() < size_t(kPage);
        cur = rows.empty() ? -1 : 0;
    }

    void loadLast()
    {
        rows.clear();
        for (Row& r : fetchPage(false, nullptr, false))
            rows.push_front(std::move(r));
        atEnd = true;
        atStart = rows.size() < size_t(kPage);
        cur = int(rows.size()) - 1;
    }

    // The window around the row with these order values: that row (or the
    // next one after it when it is gone) becomes current.
    void positionAround(const QVariantList& anchor)
    {
        std::vector<Row> before = fetchPage(false, &anchor, false, kPage / 2);
        std::vector<Row> from = fetchPage(true, &anchor, true);
        rows.clear();
        for (auto it = before.rbegin(); it != before.rend(); ++it)
            rows.push_back(std::move(*it));
        for (Row& r : from)
            rows.push_back(std::move(r));
        atStart = before.size() < size_t(kPage / 2);
        atEnd = from.size() < size_t(kPage);
        if (rows.empty())
            cur = -1;
        else if (from.empty())
            cur = int(rows.size()) - 1;
        else
            cur = int(before.size());
    }

    bool fetchAfter()
    {
        if (atEnd || rows.empty()) return false;
        std::vector<Row> page = fetchPage(true, &rows.back().order, false);
        atEnd = page.size() < size_t(kPage);
        for (Row& r : page)
            rows.push_back(std::move(r));
        while (rows.size() > size_t(kWindow) && cur > 0) {
            rows.pop_front();
            --cur;
            atStart = false;
        }
        return !page.empty();
    }

    bool fetchBefore()
    {
        if (atStart || rows.empty()) return false;
        std::vector<Row> page = fetchPage(false, &rows.front().order, false);
        atStart = page.size() < size_t(kPage);
        for (Row& r : page) {
            rows.push_front(std::move(r));
            ++cur;
        }
        while (rows.size() > size_t(kWindow) && cur < int(rows.size()) - 1) {
            rows.pop_back();
            atEnd = false;
        }
        return !page.empty();
    }

    // Forward reading: `count` more rows (all when negative).
    void fetchForward(int count)
    {
        if (!cursor) return;
        int got = 0;
        while (count < 0 || got < count) {
            if (!cursor->step()) {
                cursor.reset();
                atEnd = true;
                break;
            }
            rows.push_back(readRow(cursor->handle()));
            ++got;
        }
    }

    void startForward()
    {
        rows.clear();
        cursor = std::make_unique<Statement>(db.impl(), forwardSql);
        cursor->bindNamed(params);
        atStart = true;
        atEnd = false;
        fetchForward(kForwardChunk);
        cur = rows.empty() ? -1 : 0;
    }

    bool ensureNext()
    {
        if (cur + 1 < int(rows.size())) return true;
        if (keyed)
            fetchAfter();
        else
            fetchForward(kForwardChunk);
        return cur + 1 < int(rows.size());
    }

    bool ensurePrior()
    {
        if (cur > 0) return true;
        if (keyed) fetchBefore();
        return cur > 0;
    }

    void reload()
    {
        countCache.reset();
        if (keyed)
            loadFirst();
        else
            startForward();
    }

    // Back on the row with this key after the rows changed.
    void restoreKey(const QVariant& rowid, int fallbackIndex)
    {
        countCache.reset();
        if (keyed) {
            QVariantList anchor;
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
        if (rowid.isValid() && editable) {
            for (int i = 0;; ++i) {
                if (i >= int(rows.size()) && !atEnd) fetchForward(kForwardChunk);
                if (i >= int(rows.size())) break;
                if (rows[i].rowid == rowid) {
                    cur = i;
                    return;
                }
            }
        }
        if (fallbackIndex >= 0) {
            while (fallbackIndex >= int(rows.size()) && !atEnd)
                fetchForward(kForwardChunk);
            cur = rows.empty() ? -1 : std::min(fallbackIndex, int(rows.size()) - 1);
        }
    }

    // The order values of the stored row with this key (in the dataset's
    // condition or not); false when there is no such row.
    bool orderValuesOf(const QVariant& rowid, QVariantList& out)
    {
        QStringList cols;
        for (const KeyTerm& t : keyTerms)
            cols << t.sql;
        Statement st(db.impl(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :rzt_key")
                                    .arg(cols.join(QStringLiteral(", ")), translated.simple->fromSql,
                                         keyTerms.back().sql));
        st.bindNamed({{QStringLiteral("rzt_key"), rowid}});
        if (!st.step()) return false;
        out.clear();
        for (int i = 0; i < keyTerms.size(); ++i)
            out << readRaw(st.handle(), i);
        return true;
    }

    // ---- state -------------------------------------------------------

    void requireActive() const
    {
        if (!active) throw DatabaseError(QStringLiteral("A consulta não está aberta."));
    }

    void checkBrowse()
    {
        if (state == DatasetState::Edit || state == DatasetState::Insert) {
            if (!changed.isEmpty())
                q->post();
            else
                q->cancel();
        }
    }

    void setState(DatasetState s)
    {
        if (state == s) return;
        state = s;
        Q_EMIT q->stateChanged();
    }

    const QVariantList* currentValues() const
    {
        if (state == DatasetState::Edit || state == DatasetState::Insert) return &buffer;
        if (cur >= 0 && cur < int(rows.size())) return &rows[cur].values;
        return nullptr;
    }

    QVariant fieldValue(int index) const
    {
        const QVariantList* v = currentValues();
        if (!v || index < 0 || index >= v->size()) return QVariant();
        return (*v)[index];
    }

    int indexOf(const QString& name) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    QVariant normalized(int index, const QVariant& v) const
    {
        const FieldInfo& f = fields[index];
        if (!v.isValid() || v.isNull()) return QVariant();
        const bool text = v.typeId() == QMetaType::QString;
        if (text && v.toString().isEmpty() && f.type != FieldType::Text) return QVariant();
        switch (f.type) {
        case FieldType::Text: {
            const QString s = v.toString();
            if (f.width > 0 && s.size() > f.width) throw DatabaseError(widthMessage(f.name, f.width));
            return s;
        }
        case FieldType::Currency: {
            const double d = v.userType() == qMetaTypeId<rzt::Currency>()
                                 ? v.value<rzt::Currency>().toDouble()
                                 : numberOrThrow(f, v);
            return rzt::Currency::fromDouble(d).toDouble();
        }
        case FieldType::Double:
            return v.userType() == qMetaTypeId<rzt::Currency>() ? v.value<rzt::Currency>().toDouble()
                                                                : numberOrThrow(f, v);
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::AutoNumber:
            return qint64(qRound64(numberOrThrow(f, v)));
        case FieldType::Boolean:
            return v.toBool();
        case FieldType::DateTime: {
            auto d = parseDate(v);
            if (!d)
                throw DatabaseError(
                    QStringLiteral("Data inválida para o campo %1: %2").arg(f.name, v.toString()));
            return d->hasTime ? QVariant(QDateTime(d->date, d->time)) : QVariant(d->date);
        }
        case FieldType::Unknown:
            break;
        }
        return v;
    }

    static double numberOrThrow(const FieldInfo& f, const QVariant& v)
    {
        if (v.typeId() == QMetaType::QString) {
            auto n = parseNumber(v.toString());
            if (!n)
                throw DatabaseError(
                    QStringLiteral("Valor inválido para o campo %1: %2").arg(f.name, v.toString()));
            return *n;
        }
        return v.toDouble();
    }
};

QString plainText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double: {
        const double d = v.toDouble();
        QString s = QString::number(d, 'g', 15);
        if (s.contains(QLatin1Char('e'))) {
            s = QString::number(d, 'f', 12);
            while (s.contains(QLatin1Char('.')) &&
                   (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
                s.chop(1);
        }
        return s;
    }
    default:
        return v.toString();
    }
}

// ---- Field --------------------------------------------------------------

QString Field::name() const
{
    return m_ds ? m_ds->d->fields[m_index].name : QString();
}
FieldType Field::type() const
{
    return m_ds ? m_ds->d->fields[m_index].type : FieldType::Unknown;
}
int Field::width() const
{
    return m_ds ? m_ds->d->fields[m_index].width : 0;
}
QVariant Field::value() const
{
    return m_ds ? m_ds->d->fieldValue(m_index) : QVariant();
}
bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::QString) return parseNumber(v.toString()).value_or(0.0);
    return v.toDouble();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::Double) return qRound64(v.toDouble());
    return v.toLongLong();
}

Currency Field::asCurrency() const
{
    return Currency::fromDouble(asFloat());
}

QDate Field::asDate() const
{
    auto d = parseDate(value());
    return d ? d->date : QDate();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return false;
    return v.toBool();
}

void Field::setValue(const QVariant& v)
{
    if (!m_ds) throw DatabaseError(QStringLiteral("Campo inválido."));
    Dataset::Impl& d = *m_ds->d;
    if (d.state != DatasetState::Edit && d.state != DatasetState::Insert)
        throw DatabaseError(QStringLiteral("A consulta não está em edição ou inclusão."));
    const FieldInfo& f = d.fields[m_index];
    if (f.baseColumn.isEmpty())
        throw DatabaseError(QStringLiteral("O campo %1 não pode ser alterado.").arg(f.name));
    const QVariant value = d.normalized(m_index, v);
    d.buffer[m_index] = value;
    d.changed.insert(m_index);
    Q_EMIT m_ds->fieldChanged(f.name);
}

void Field::clear()
{
    setValue(QVariant());
}

// ---- Dataset ------------------------------------------------------------

Dataset::Dataset(Database& db, QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this, db)) {}

Dataset::~Dataset()
{
    if (!d->detached)
        d->cursor.reset();
    else
        (void)d->cursor.release(); // its statement went with the connection
}

Database& Dataset::database() const
{
    return d->db;
}

void Dataset::setSql(const QString& text)
{
    d->invalidate();
    d->lines = text.split(QLatin1Char('\n'));
}

void Dataset::clearSql()
{
    d->invalidate();
    d->lines.clear();
}

void Dataset::addSql(const QString& line)
{
    d->invalidate();
    d->lines << line;
}

QString Dataset::sql() const
{
    return d->sqlText();
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    for (auto it = d->params.begin(); it != d->params.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    }
    d->params.insert(name, value);
}

QVariant Dataset::param(const QString& name) const
{
    for (auto it = d->params.constBegin(); it != d->params.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return QVariant();
}

void Dataset::clearParams()
{
    d->params.clear();
}

void Dataset::declareFields(const QStringList& names)
{
    d->declared = names;
}

void Dataset::prepare()
{
    d->prepare();
}

void Dataset::open()
{
    if (d->active) return;
    d->prepare();
    for (const QString& name : std::as_const(d->declared))
        if (d->indexOf(name) < 0)
            throw DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(name));
    d->reload();
    d->active = true;
    d->bofFlag = true;
    d->eofFlag = d->rows.empty();
    d->setState(DatasetState::Browse);
    Q_EMIT afterOpen();
    Q_EMIT afterScroll();
}

void Dataset::close()
{
    if (!d->active) return;
    d->cursor.reset();
    d->rows.clear();
    d->cur = -1;
    d->buffer.clear();
    d->changed.clear();
    d->active = false;
    d->bofFlag = d->eofFlag = true;
    d->countCache.reset();
    d->setState(DatasetState::Inactive);
    Q_EMIT afterClose();
}

bool Dataset::isActive() const
{
    return d->active;
}

int Dataset::execSql()
{
    return d->db.execute(sql(), d->params);
}

void Dataset::first()
{
    d->requireActive();
    d->checkBrowse();
    if (d->keyed) {
        if (!d->atStart) d->loadFirst();
    } else if (d->rows.empty())
        d->fetchForward(kForwardChunk);
    d->cur = d->rows.empty() ? -1 : 0;
    d->bofFlag = true;
    d->eofFlag = d->rows.empty();
    Q_EMIT afterScroll();
}

void Dataset::last()
{
    d->requireActive();
    d->checkBrowse();
    if (d->keyed) {
        if (!d->atEnd) d->loadLast();
    } else
        d->fetchForward(-1);
    d->cur = int(d->rows.size()) - 1;
    d->eofFlag = true;
    d->bofFlag = d->rows.empty();
    Q_EMIT afterScroll();
}

void Dataset::next()
{
    d->requireActive();
    d->checkBrowse();
    if (d->cur >= 0 && d->ensureNext()) {
        ++d->cur;
        d->bofFlag = d->eofFlag = false;
        Q_EMIT afterScroll();
    } else
        d->eofFlag = true;
}

void Dataset::prior()
{
    d->requireActive();
    d->checkBrowse();
    if (d->cur >= 0 && d->ensurePrior()) {
        --d->cur;
        d->bofFlag = d->eofFlag = false;
        Q_EMIT afterScroll();
    } else
        d->bofFlag = true;
}

bool Dataset::bof() const
{
    return d->bofFlag;
}
bool Dataset::eof() const
{
    return d->eofFlag;
}
bool Dataset::isEmpty() const
{
    return d->rows.empty();
}

bool Dataset::isFirstRow() const
{
    return d->rows.empty() || (d->cur == 0 && d->atStart);
}

bool Dataset::isLastRow()
{
    if (d->rows.empty()) return true;
    return !d->ensureNext();
}

int Dataset::recordCount()
{
    d->requireActive();
    if (!d->keyed) {
        d->fetchForward(-1);
        return int(d->rows.size());
    }
    if (d->atStart && d->atEnd) return int(d->rows.size());
    if (!d->countCache) {
        QString sql = QStringLiteral("SELECT count(*) FROM ") + d->translated.simple->fromSql;
        if (!d->baseWhere.isEmpty()) sql += QStringLiteral(" WHERE ") + d->baseWhere;
        Statement st(d->db.impl(), sql);
        st.bindNamed(d->params);
        d->countCache = st.step() ? sqlite3_column_int(st.handle(), 0) : 0;
    }
    return *d->countCache;
}

bool Dataset::locate(const QVariantMap& fieldValues)
{
    d->requireActive();
    d->checkBrowse();
    if (fieldValues.isEmpty()) return false;
    QList<int> indexes;
    bool allBase = true;
    for (auto it = fieldValues.constBegin(); it != fieldValues.constEnd(); ++it) {
        const int i = d->indexOf(it.key());
        if (i < 0) throw DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(it.key()));
        indexes << i;
        allBase = allBase && !d->fields[i].baseColumn.isEmpty();
    }
    if (d->keyed && allBase) {
        QStringList cols, conds;
        QVariantMap binds = d->params;
        for (const KeyTerm& t : d->keyTerms)
            cols << t.sql;
        int k = 0;
        for (auto it = fieldValues.constBegin(); it != fieldValues.constEnd(); ++it, ++k) {
            const FieldInfo& f = d->fields[indexes[k]];
            const QString col = d->qualifier + QLatin1Char('.') + identifier(f.baseColumn);
            const QVariant v = it.value().isValid() && !it.value().isNull()
                                   ? d->normalized(indexes[k], it.value())
                                   : QVariant();
            if (!v.isValid())
                conds << col + QStringLiteral(" IS NULL");
            else {
                conds << QStringLiteral("%1 = :rzt_l%2").arg(col).arg(k);
                binds.insert(QStringLiteral("rzt_l%1").arg(k), v);
            }
        }
        if (!d->baseWhere.isEmpty()) conds.prepend(QLatin1Char('(') + d->baseWhere + QLatin1Char(')'));
        QStringList order;
        for (const KeyTerm& t : d->keyTerms)
            order << t.sql + (t.descending ? QStringLiteral(" DESC") : QString());
        Statement st(d->db.impl(),
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                         .arg(cols.join(QStringLiteral(", ")), d->translated.simple->fromSql,
                              conds.join(QStringLiteral(" AND ")), order.join(QStringLiteral(", "))));
        st.bindNamed(binds);
        if (!st.step()) return false;
        QVariantList anchor;
        for (int i = 0; i < d->keyTerms.size(); ++i)
            anchor << readRaw(st.handle(), i);
        st.reset();
        d->positionAround(anchor);
    } else {
        auto matches = [&](const Row& r) {
            int k = 0;
            for (auto it = fieldValues.constBegin(); it != fieldValues.constEnd(); ++it, ++k)
                if (!sameValue(r.values[indexes[k]], it.value())) return false;
            return true;
        };
        // scan from the first row; the old position comes back when nothing matches
        const QVariant oldKey = key();
        const int oldCur = d->cur;
        if (d->keyed && !d->atStart) d->loadFirst();
        int i = 0;
        bool found = false;
        for (;;) {
            if (i >= int(d->rows.size())) {
                d->cur = int(d->rows.size()) - 1;
                if (d->cur < 0 || !d->ensureNext()) break;
                i = d->cur + 1;
            }
            if (matches(d->rows[i])) {
                found = true;
                break;
            }
            ++i;
        }
        if (!found) {
            if (d->keyed)
                d->restoreKey(oldKey, -1);
            else
                d->cur = oldCur;
            return false;
        }
        d->cur = i;
    }
    d->bofFlag = d->eofFlag = false;
    Q_EMIT afterScroll();
    return true;
}

void Dataset::refresh()
{
    d->requireActive();
    d->checkBrowse();
    const QVariant k = d->cur >= 0 && d->cur < int(d->rows.size()) ? d->rows[d->cur].rowid : QVariant();
    if (d->keyed && d->cur >= 0 && d->cur < int(d->rows.size())) {
        const QVariantList anchor = d->rows[d->cur].order;
        d->countCache.reset();
        d->positionAround(anchor);
    } else
        d->restoreKey(k, d->cur);
    d->bofFlag = d->cur <= 0;
    d->eofFlag = d->rows.empty();
    Q_EMIT afterScroll();
}

int Dataset::fieldCount() const
{
    return int(d->fields.size());
}
QString Dataset::fieldName(int index) const
{
    return d->fields.value(index).name;
}
int Dataset::fieldIndex(const QString& name) const
{
    return d->indexOf(name);
}
bool Dataset::hasField(const QString& name) const
{
    return d->indexOf(name) >= 0;
}

Field Dataset::field(int index)
{
    if (index < 0 || index >= d->fields.size())
        throw DatabaseError(QStringLiteral("Campo %1 não existe na consulta").arg(index));
    return Field(this, index);
}

Field Dataset::field(const QString& name)
{
    const int i = d->indexOf(name);
    if (i < 0) throw DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(name));
    return Field(this, i);
}

QVariant Dataset::value(const QString& name) const
{
    const int i = d->indexOf(name);
    if (i < 0) throw DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(name));
    return d->fieldValue(i);
}

bool Dataset::isEditable() const
{
    return d->editable;
}
DatasetState Dataset::state() const
{
    return d->state;
}

void Dataset::edit()
{
    d->requireActive();
    if (d->state == DatasetState::Edit || d->state == DatasetState::Insert) return;
    if (!d->editable) throw DatabaseError(QStringLiteral("Esta consulta não pode ser alterada."));
    if (d->cur < 0) throw DatabaseError(QStringLiteral("Não há registro para alterar."));
    d->buffer = d->rows[d->cur].values;
    d->changed.clear();
    d->setState(DatasetState::Edit);
}

void Dataset::append()
{
    d->requireActive();
    if (!d->editable) throw DatabaseError(QStringLiteral("Esta consulta não pode ser alterada."));
    d->checkBrowse();
    d->buffer = QVariantList();
    for (int i = 0; i < d->fields.size(); ++i)
        d->buffer << QVariant();
    d->changed.clear();
    d->setState(DatasetState::Insert);
    Q_EMIT afterScroll();
}

void Dataset::post()
{
    if (d->state != DatasetState::Edit && d->state != DatasetState::Insert) return;
    Q_EMIT beforePost();
    Impl& x = *d;
    const QString table = identifier(x.table);
    QVariant rowid;
    if (x.state == DatasetState::Insert) {
        QStringList cols, marks;
        QList<QVariant> values;
        for (int i = 0; i < x.fields.size(); ++i) {
            const QVariant& v = x.buffer[i];
            if (x.fields[i].baseColumn.isEmpty() || !v.isValid() || v.isNull()) continue;
            cols << identifier(x.fields[i].baseColumn);
            marks << QStringLiteral("?%1").arg(values.size() + 1);
            values << v;
        }
        const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(table, cols.join(QStringLiteral(", ")),
                                                      marks.join(QStringLiteral(", ")));
        Statement st(x.db.impl(), sql);
        for (int i = 0; i < values.size(); ++i)
            st.bind(i + 1, values[i]);
        st.step();
        rowid = QVariant(qint64(sqlite3_last_insert_rowid(x.db.handle())));
    } else {
        rowid = x.rows[x.cur].rowid;
        QStringList sets;
        QList<QVariant> values;
        for (int i : std::as_const(x.changed)) {
            if (x.fields[i].baseColumn.isEmpty()) continue;
            sets << QStringLiteral("%1 = ?%2").arg(identifier(x.fields[i].baseColumn)).arg(values.size() + 1);
            values << x.buffer[i];
        }
        if (!sets.isEmpty()) {
            Statement st(x.db.impl(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                          .arg(table, sets.join(QStringLiteral(", ")))
                                          .arg(values.size() + 1));
            for (int i = 0; i < values.size(); ++i)
                st.bind(i + 1, values[i]);
            st.bind(int(values.size()) + 1, rowid);
            st.step();
        }
    }
    const int fallback = x.cur;
    x.buffer.clear();
    x.changed.clear();
    x.restoreKey(rowid, fallback);
    x.bofFlag = x.cur <= 0 && x.atStart;
    x.eofFlag = x.rows.empty();
    x.setState(DatasetState::Browse);
    Q_EMIT afterPost();
    Q_EMIT afterScroll();
}

void Dataset::cancel()
{
    if (d->state != DatasetState::Edit && d->state != DatasetState::Insert) return;
    d->buffer.clear();
    d->changed.clear();
    d->setState(DatasetState::Browse);
    Q_EMIT afterCancel();
    Q_EMIT afterScroll();
}

void Dataset::remove()
{
    d->requireActive();
    if (d->state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (!d->editable) throw DatabaseError(QStringLiteral("Esta consulta não pode ser alterada."));
    if (d->cur < 0) throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    // Posting a pending edit may move the cursor (the row can leave the
    // condition or change its place): the row deleted is the one current now.
    const Row removed = d->rows[d->cur];
    d->checkBrowse();
    QVariantList anchor = removed.order;
    if (d->keyed) d->orderValuesOf(removed.rowid, anchor); // its place after the post
    {
        Statement st(d->db.impl(),
                     QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(identifier(d->table)));
        st.bind(1, removed.rowid);
        st.step();
    }
    d->countCache.reset();
    if (d->keyed) {
        d->positionAround(anchor);
    } else {
        for (int i = 0; i < int(d->rows.size()); ++i) {
            if (d->rows[i].rowid == removed.rowid) {
                d->rows.erase(d->rows.begin() + i);
                if (i < d->cur) --d->cur;
                break;
            }
        }
        if (d->cur >= int(d->rows.size()) && !d->ensureNext()) d->cur = int(d->rows.size()) - 1;
    }
    d->bofFlag = d->cur <= 0 && d->atStart;
    d->eofFlag = d->rows.empty();
    Q_EMIT afterDelete();
    Q_EMIT afterScroll();
}

bool Dataset::isModified() const
{
    return !d->changed.isEmpty();
}

QVariant Dataset::key() const
{
    if (!d->editable || d->state == DatasetState::Insert || d->cur < 0 || d->cur >= int(d->rows.size()))
        return QVariant();
    return d->rows[d->cur].rowid;
}

bool Dataset::gotoKey(const QVariant& key)
{
    d->requireActive();
    d->checkBrowse();
    if (!d->editable || !key.isValid()) return false;
    if (d->keyed) {
        QVariantList anchor;
        if (!d->orderValuesOf(key, anchor)) return false;
        d->positionAround(anchor);
        if (d->cur < 0 || d->rows[d->cur].rowid != key) {
            return false;
        }
    } else {
        int i = 0;
        for (;; ++i) {
            if (i >= int(d->rows.size()) && !d->atEnd) d->fetchForward(kForwardChunk);
            if (i >= int(d->rows.size())) return false;
            if (d->rows[i].rowid == key) break;
        }
        d->cur = i;
    }
    d->bofFlag = d->eofFlag = false;
    Q_EMIT afterScroll();
    return true;
}

} // namespace rzt::sql
