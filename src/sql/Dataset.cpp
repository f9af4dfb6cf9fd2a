/*
 * Implements the dataset, a cursor over one Access-dialect query with field lookup and editing
 * through RowWriter. Impl registers itself as a cursor holder on the connection and translates and
 * prepares the query lazily. A query over one table known to the schema cache gets a hidden rowid
 * column; it is paged by keyset when it has no LIMIT and its ORDER BY names only columns. Every
 * other query is read forward. Position, the BOF/EOF flags and the edit state live in Impl, and
 * first, last, next, prior, locate, refresh, gotoKey and append all post or cancel a pending edit
 * before they move.
 */
#include "sql/Dataset.h"

#include "sql/Database.h"
#include "sql/DatasetImpl.h"
#include "sql/RowWriter.h"
#include "sql/SqlNames.h"
#include "sql/Storage.h"

namespace rzt::sql {

// ---- preparation -----------------------------------------------------------

Dataset::Impl::Impl(Dataset* owner, Database& database)
    : q(owner), db(database), window(database.impl(), params, [this](sqlite3_stmt* h) { return readRow(h); })
{
    // Registering lets the connection ask this dataset to release its cursor, or tell it about
    // closing and destruction.
    db.impl().holders.append(this);
}

Dataset::Impl::~Impl()
{
    // detached means the Database destructor has already run, so its holder list must not be
    // touched.
    if (!detached) db.impl().holders.removeAll(this);
}

void Dataset::Impl::connectionDestroyed()
{
    window.clear();
    detached = true;
}

void Dataset::Impl::invalidate()
{
    // An open dataset is closed, so rows read under the old text or parameters never stay visible;
    // the next open prepares again.
    if (active) q->close();
    prepared = false;
}

void Dataset::Impl::prepare()
{
    // The prepared form is reused only while the schema generation is the same. A structure
    // change, a rollback or a close forces a new translation.
    if (prepared && preparedGeneration == db.impl().schemaGeneration) return;
    translated = db.impl().translated(sqlText());
    if (translated.kind != StatementKind::Select)
        throw DatabaseError(QStringLiteral("A instrução não é uma consulta: %1").arg(sqlText()));
    editable = false;
    hiddenCount = 0;
    table.clear();
    // Only a simple SELECT whose table is in the schema cache becomes editable; joins, unknown
    // tables and other queries stay read-only.
    const SchemaCache::Table* info =
        translated.simple ? db.impl().schema.find(translated.simple->table) : nullptr;
    if (!info) {
        window.setForward(translated.sql, false);
        readFields(translated.sql);
    } else {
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
        // The integer key stands in for the rowid only when it is the table's only key column. For
        // example, a key on (Posto, Data) gives keyPks 2, so the plain rowid is used.
        if (keyPks != 1) keyColumn.clear();
        const QString rowidSql = qualifier + QLatin1Char('.') +
                                 (keyColumn.isEmpty() ? QStringLiteral("rowid") : identifier(keyColumn));
        // A LIMIT, or an ORDER BY term that is not a plain column, rules out keyset paging; the
        // query is then read forward with its own ORDER BY.
        bool keyed = !s.limit;
        QList<KeyTerm> keyTerms;
        bool keyReached = false;
        for (const OrderTerm& t : s.orderBy) {
            if (t.column.isEmpty()) {
                keyed = false;
                break;
            }
            // Terms stop at the key column because it is unique and later terms cannot change the
            // order. For example, ORDER BY Data, Codigo, Nome with key Codigo gives the terms
            // (Data, Codigo).
            if (!keyColumn.isEmpty() && t.column.compare(keyColumn, Qt::CaseInsensitive) == 0) {
                keyTerms.append({rowidSql, t.descending});
                keyReached = true;
                break;
            }
            keyTerms.append({qualifier + QLatin1Char('.') + identifier(t.column), t.descending});
        }
        // The rowid is added as a last tie-breaker, so each row has a distinct sort key. For
        // example, ORDER BY Data gives the terms (Data, rowid).
        if (!keyReached) keyTerms.append({rowidSql, false});
        // The hidden columns follow the visible ones. rzt_k is the rowid, and rzt_o0, rzt_o1 and
        // so on carry each term except the last, which is always the rowid or key already in
        // rzt_k. For the terms (Data, rowid) this adds "Data AS rzt_o0" and hiddenCount becomes 2.
        QString select = QStringLiteral("SELECT ") + s.columnsSql + QStringLiteral(", ") + rowidSql +
                         QStringLiteral(" AS rzt_k");
        hiddenCount = 1;
        if (keyed) {
            for (int i = 0; i < keyTerms.size() - 1; ++i)
                select += QStringLiteral(", %1 AS rzt_o%2").arg(keyTerms[i].sql).arg(i);
            hiddenCount += int(keyTerms.size()) - 1;
        }
        select += QStringLiteral(" FROM ") + s.fromSql;
        if (keyed) {
            window.setKeyed(KeysetQuery(select, s.fromSql, s.whereSql, keyTerms));
            // The fields are described from the SQL of a first page as the window builds it, so
            // their count and order match the rows it will read.
            readFields(window.query().pages(true, nullptr, false, RowWindow::kPage).front().sql);
        } else {
            QStringList order;
            for (const OrderTerm& t : s.orderBy)
                order << t.sql + (t.descending ? QStringLiteral(" DESC") : QString());
            QString forwardSql =
                select + (s.whereSql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + s.whereSql);
            if (!order.isEmpty())
                forwardSql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
            if (s.limit) forwardSql += QStringLiteral(" LIMIT %1").arg(*s.limit);
            // The forward text still carries rzt_k (hiddenCount 1), so edits can address rows by
            // rowid.
            window.setForward(forwardSql, true);
            readFields(forwardSql);
        }
    }
    prepared = true;
    preparedGeneration = db.impl().schemaGeneration;
}

void Dataset::Impl::readFields(const QString& sql)
{
    Statement st(db.impl(), sql);
    sqlite3_stmt* h = st.handle();
    // The hidden trailing columns are cut off, so fields holds only the columns the query asked
    // for.
    const int n = sqlite3_column_count(h) - hiddenCount;
    fields.clear();
    for (int i = 0; i < n; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(h, i));
        // For an expression column both origin names are null, and the type then falls back to the
        // declared type below.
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
                // A text column with no width in the schema is given 255.
                f.width = (c.type == AccessType::Text || c.type == AccessType::FixedText)
                              ? (c.width > 0 ? c.width : 255)
                              : 0;
                typed = true;
                // baseColumn is set only for columns of the edited table. Post and locate act on
                // those alone, and other columns are never written.
                if (editable && t->name.compare(table, Qt::CaseInsensitive) == 0) f.baseColumn = c.name;
            }
        }
        if (!typed) f.type = fieldTypeFromDeclared(sqlite3_column_decltype(h, i));
        // Hints are used only when their count equals the visible columns; otherwise every field
        // keeps its default hint.
        if (translated.resultHints.size() == n) f.hint = translated.resultHints[i];
        fields << f;
    }
}

Row Dataset::Impl::readRow(sqlite3_stmt* h) const
{
    Row r;
    const int n = int(fields.size());
    r.values.reserve(n);
    for (int i = 0; i < n; ++i)
        r.values << readValue(h, i, fields[i].type, fields[i].hint);
    if (editable) {
        // Position n is rzt_k, and order collects the rzt_o values followed by the rowid, one per
        // keyset term. In a forward query hiddenCount is 1, so order is just the rowid.
        r.rowid = readRaw(h, n);
        for (int i = 1; i < hiddenCount; ++i)
            r.order << readRaw(h, n + i);
        r.order << r.rowid;
    }
    return r;
}

// ---- state -----------------------------------------------------------------

void Dataset::Impl::requireActive() const
{
    if (!active) throw DatabaseError(QStringLiteral("A consulta não está aberta."));
}

void Dataset::Impl::checkBrowse()
{
    // Leaving a row with a pending edit posts it when any field changed and cancels it otherwise,
    // so moving never leaves Edit or Insert open.
    if (state == DatasetState::Edit || state == DatasetState::Insert) {
        if (!changed.isEmpty())
            q->post();
        else
            q->cancel();
    }
}

void Dataset::Impl::setState(DatasetState s)
{
    // stateChanged is emitted only on a real change of state.
    if (state == s) return;
    state = s;
    Q_EMIT q->stateChanged();
}

const QVariantList* Dataset::Impl::currentValues() const
{
    // While editing or inserting, reads see the edit buffer and not the stored row.
    if (state == DatasetState::Edit || state == DatasetState::Insert) return &buffer;
    if (window.hasCurrent()) return &window.rows[window.cur].values;
    return nullptr;
}

QVariant Dataset::Impl::fieldValue(int index) const
{
    const QVariantList* v = currentValues();
    // With no current row, or an index out of range, a null QVariant is returned instead of an
    // exception.
    if (!v || index < 0 || index >= v->size()) return QVariant();
    return (*v)[index];
}

int Dataset::Impl::indexOf(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---- Dataset ---------------------------------------------------------------

Dataset::Dataset(Database& db, QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this, db)) {}

Dataset::~Dataset()
{
    // Only a detached dataset, whose connection is gone, is told to abandon its cursor here.
    if (d->detached) d->window.abandonCursor();
}

Database& Dataset::database() const
{
    return d->db;
}

void Dataset::setSql(const QString& text)
{
    d->invalidate();
    // The text is stored line by line. Every change of text invalidates the dataset, closing it if
    // open, so the next open prepares the new text.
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
    // Names are matched without case, so setting "posto" replaces the value of an existing "Posto"
    // and keeps the stored spelling.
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
    // Declared names are checked at every open, so a query that lacks an expected field fails here
    // with that field's name.
    for (const QString& name : std::as_const(d->declared))
        if (d->indexOf(name) < 0)
            throw DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(name));
    d->window.reload();
    d->active = true;
    d->bofFlag = true;
    // Right after opening, bof is always true and eof is true only when the result is empty.
    d->eofFlag = d->window.rows.empty();
    d->setState(DatasetState::Browse);
    Q_EMIT afterOpen();
    Q_EMIT afterScroll();
}

void Dataset::close()
{
    if (!d->active) return;
    d->window.clear();
    d->buffer.clear();
    d->changed.clear();
    d->active = false;
    d->bofFlag = d->eofFlag = true;
    d->setState(DatasetState::Inactive);
    Q_EMIT afterClose();
}

bool Dataset::isActive() const
{
    return d->active;
}

int Dataset::execSql()
{
    // execSql does not prepare or open the dataset; it sends the current text and parameters
    // straight to Database::execute.
    return d->db.execute(sql(), d->params);
}

// ---- navigation ------------------------------------------------------------

void Dataset::first()
{
    d->requireActive();
    d->checkBrowse();
    RowWindow& w = d->window;
    // A keyed window that already holds the start of the result is not reloaded; a forward window
    // reads a row only when it has none loaded.
    if (w.keyed()) {
        if (!w.atStart) w.loadFirst();
    } else if (w.rows.empty())
        w.ensureNext();
    w.cur = w.rows.empty() ? -1 : 0;
    d->bofFlag = true;
    d->eofFlag = w.rows.empty();
    Q_EMIT afterScroll();
}

void Dataset::last()
{
    d->requireActive();
    d->checkBrowse();
    RowWindow& w = d->window;
    if (w.keyed()) {
        // A forward window must read every remaining row to reach the last one, while a keyed
        // window jumps there with loadLast.
        if (!w.atEnd) w.loadLast();
    } else
        w.readAll();
    w.cur = int(w.rows.size()) - 1;
    d->eofFlag = true;
    d->bofFlag = w.rows.empty();
    Q_EMIT afterScroll();
}

void Dataset::next()
{
    d->requireActive();
    d->checkBrowse();
    // When there is no next row, or no row at all, only eof is raised; cur stays where it was and
    // afterScroll is not emitted.
    if (d->window.cur >= 0 && d->window.ensureNext()) {
        ++d->window.cur;
        d->bofFlag = d->eofFlag = false;
        Q_EMIT afterScroll();
    } else
        d->eofFlag = true;
}

void Dataset::prior()
{
    d->requireActive();
    d->checkBrowse();
    // prior mirrors next: when there is no earlier row only bof is raised and the position stays.
    if (d->window.cur >= 0 && d->window.ensurePrior()) {
        --d->window.cur;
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
    return d->window.rows.empty();
}

bool Dataset::isFirstRow() const
{
    // The row must be first in the whole result and not just at index 0 of a loaded page, which is
    // why atStart is also required.
    return d->window.rows.empty() || (d->window.cur == 0 && d->window.atStart);
}

bool Dataset::isLastRow()
{
    if (d->window.rows.empty()) return true;
    // ensureNext may fetch a row to answer, so this method is not const.
    return !d->window.ensureNext();
}

int Dataset::recordCount()
{
    d->requireActive();
    return d->window.count();
}

bool Dataset::locate(const QVariantMap& fieldValues)
{
    d->requireActive();
    d->checkBrowse();
    if (fieldValues.isEmpty()) return false;
    RowWindow& w = d->window;
    QList<int> indexes;
    bool allBase = true;
    for (auto it = fieldValues.constBegin(); it != fieldValues.constEnd(); ++it) {
        const int i = d->indexOf(it.key());
        if (i < 0) throw DatabaseError(QStringLiteral("Campo %1 não encontrado na consulta").arg(it.key()));
        indexes << i;
        allBase = allBase && !d->fields[i].baseColumn.isEmpty();
    }
    // When the window is keyed and every searched field belongs to the table, the engine finds the
    // first match; otherwise rows are compared one by one in memory.
    if (w.keyed() && allBase) {
        // the engine finds the first match; the window is placed around it
        QStringList conds;
        QVariantMap binds = d->params;
        int k = 0;
        for (auto it = fieldValues.constBegin(); it != fieldValues.constEnd(); ++it, ++k) {
            const FieldInfo& f = d->fields[indexes[k]];
            const QString col = d->qualifier + QLatin1Char('.') + identifier(f.baseColumn);
            // Null or invalid values become IS NULL, because = NULL never matches. Other values
            // are normalized to the stored form and bound as rzt_l0, rzt_l1 and so on next to the
            // dataset's own parameters. For example, {Codigo: 5, Nome: null} gives "Codigo =
            // :rzt_l0" and "Nome IS NULL".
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
        Statement st(d->db.impl(), w.query().firstMatchSql(conds));
        st.bindNamed(binds);
        if (!st.step()) return false;
        QVariantList anchor;
        // The first columns of the match are its values for the keyset terms, and the window is
        // placed around that anchor.
        for (int i = 0; i < w.query().terms().size(); ++i)
            anchor << readRaw(st.handle(), i);
        st.reset();
        w.positionAround(anchor);
    } else {
        auto matches = [&](const Row& r) {
            int k = 0;
            for (auto it = fieldValues.constBegin(); it != fieldValues.constEnd(); ++it, ++k)
                if (!sameValue(r.values[indexes[k]], it.value())) return false;
            return true;
        };
        // scan from the first row; the old position comes back when nothing matches
        const QVariant oldKey = key();
        // The old position is kept so that a failed search can bring it back.
        const int oldCur = w.cur;
        if (w.keyed() && !w.atStart) w.loadFirst();
        int i = 0;
        bool found = false;
        for (;;) {
            // Past the loaded rows, cur goes to the last row so ensureNext can fetch one more, and
            // the scan resumes just after it. The loop ends when nothing more can be fetched.
            if (i >= int(w.rows.size())) {
                w.cur = int(w.rows.size()) - 1;
                if (w.cur < 0 || !w.ensureNext()) break;
                i = w.cur + 1;
            }
            if (matches(w.rows[i])) {
                found = true;
                break;
            }
            ++i;
        }
        // For a keyed window the old rowid is looked up again; for a forward window only cur is
        // restored, and the rows fetched during the scan stay loaded.
        if (!found) {
            if (w.keyed())
                w.restoreKey(oldKey, -1);
            else
                w.cur = oldCur;
            return false;
        }
        w.cur = i;
    }
    d->bofFlag = d->eofFlag = false;
    Q_EMIT afterScroll();
    return true;
}

void Dataset::refresh()
{
    d->requireActive();
    d->checkBrowse();
    RowWindow& w = d->window;
    // A keyed window reloads around the current row's order values and drops the cached count.
    // Otherwise restoreKey looks for the same rowid, with the old index as fallback.
    if (w.keyed() && w.hasCurrent()) {
        const QVariantList anchor = w.rows[w.cur].order;
        w.forgetCount();
        w.positionAround(anchor);
    } else
        w.restoreKey(w.hasCurrent() ? w.rows[w.cur].rowid : QVariant(), w.cur);
    d->bofFlag = w.cur <= 0;
    d->eofFlag = w.rows.empty();
    Q_EMIT afterScroll();
}

bool Dataset::gotoKey(const QVariant& key)
{
    d->requireActive();
    d->checkBrowse();
    // Only editable datasets have row keys; a non-editable dataset or an invalid key returns false
    // without moving.
    if (!d->editable || !key.isValid()) return false;
    if (!d->window.gotoKey(key)) return false;
    d->bofFlag = d->eofFlag = false;
    Q_EMIT afterScroll();
    return true;
}

QVariant Dataset::key() const
{
    // During Insert there is no stored row yet, so key() is null.
    if (!d->editable || d->state == DatasetState::Insert || !d->window.hasCurrent()) return QVariant();
    return d->window.rows[d->window.cur].rowid;
}

// ---- fields ----------------------------------------------------------------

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
    // Index checks throw here, unlike fieldName, which gives an empty name for a bad index.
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

// ---- editing ---------------------------------------------------------------

bool Dataset::isEditable() const
{
    return d->editable;
}
DatasetState Dataset::state() const
{
    return d->state;
}
bool Dataset::isModified() const
{
    return !d->changed.isEmpty();
}

void Dataset::edit()
{
    d->requireActive();
    // Calling edit again while editing or inserting keeps the current buffer and its changes.
    if (d->state == DatasetState::Edit || d->state == DatasetState::Insert) return;
    if (!d->editable) throw DatabaseError(QStringLiteral("Esta consulta não pode ser alterada."));
    if (d->window.cur < 0) throw DatabaseError(QStringLiteral("Não há registro para alterar."));
    // The buffer starts as a copy of the stored row, so fields that are not touched read as
    // before.
    d->buffer = d->window.rows[d->window.cur].values;
    d->changed.clear();
    d->setState(DatasetState::Edit);
}

void Dataset::append()
{
    d->requireActive();
    if (!d->editable) throw DatabaseError(QStringLiteral("Esta consulta não pode ser alterada."));
    // A pending edit is settled before the empty buffer replaces it, so it cannot be lost.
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
    // Outside Edit or Insert, post does nothing and beforePost is not emitted.
    if (d->state != DatasetState::Edit && d->state != DatasetState::Insert) return;
    Q_EMIT beforePost();
    Impl& x = *d;
    RowWriter writer(x.db.impl(), x.table);
    QList<ColumnValue> values;
    QVariant rowid;
    if (x.state == DatasetState::Insert) {
        for (int i = 0; i < x.fields.size(); ++i) {
            const QVariant& v = x.buffer[i];
            // On insert, null values and fields that do not belong to the table are left out of
            // the column list.
            if (x.fields[i].baseColumn.isEmpty() || !v.isValid() || v.isNull()) continue;
            values << ColumnValue{x.fields[i].baseColumn, v};
        }
        rowid = QVariant(writer.insert(values));
    } else {
        rowid = x.window.rows[x.window.cur].rowid;
        // An update writes only the fields marked as changed that belong to the table; the others
        // keep their stored values.
        for (int i : std::as_const(x.changed))
            if (!x.fields[i].baseColumn.isEmpty()) values << ColumnValue{x.fields[i].baseColumn, x.buffer[i]};
        writer.update(rowid, values);
    }
    const int fallback = x.window.cur;
    x.buffer.clear();
    x.changed.clear();
    // The window is placed again by the written row's rowid, with the old index as fallback, so
    // the cursor follows the row wherever it now falls.
    x.window.restoreKey(rowid, fallback);
    x.bofFlag = x.window.cur <= 0 && x.window.atStart;
    x.eofFlag = x.window.rows.empty();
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
    // Deleting a row that is still being inserted just discards the insert; nothing is written.
    if (d->state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (!d->editable) throw DatabaseError(QStringLiteral("Esta consulta não pode ser alterada."));
    RowWindow& w = d->window;
    if (w.cur < 0) throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    // Posting a pending edit may move the cursor (the row can leave the
    // condition or change its place): the row deleted is the one current now.
    const Row removed = w.rows[w.cur];
    d->checkBrowse();
    QVariantList anchor = removed.order;
    // For a keyed window the anchor is read again from the stored row, so it reflects the values
    // after the post above.
    if (w.keyed()) w.orderValuesOf(removed.rowid, anchor); // its place after the post
    RowWriter(d->db.impl(), d->table).remove(removed.rowid);
    // The cached count is dropped because the result now holds one row fewer.
    w.forgetCount();
    if (w.keyed()) {
        w.positionAround(anchor);
    } else {
        // In a forward window the row is removed from memory, and a row removed before cur shifts
        // cur down by one.
        for (int i = 0; i < int(w.rows.size()); ++i) {
            if (w.rows[i].rowid == removed.rowid) {
                w.rows.erase(w.rows.begin() + i);
                if (i < w.cur) --w.cur;
                break;
            }
        }
        // If cur now points past the loaded rows, one more row is fetched; if none comes, cur
        // moves to the new last row, or to -1 when the result is empty.
        if (w.cur >= int(w.rows.size()) && !w.ensureNext()) w.cur = int(w.rows.size()) - 1;
    }
    // bof holds only at the first row of the whole result, and eof only when no rows are left.
    d->bofFlag = w.cur <= 0 && w.atStart;
    d->eofFlag = w.rows.empty();
    Q_EMIT afterDelete();
    Q_EMIT afterScroll();
}

} // namespace rzt::sql
