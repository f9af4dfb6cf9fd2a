/*
 * Carries out changes of table structure on a SQLite file. New and dropped tables and indexes run
 * as single statements. Column additions, type changes and drops are gathered by
 * PendingAlterations and written either as native ADD COLUMN statements or by rebuilding the table
 * into a fresh copy. runDdl handles one translated statement. runAlterations translates a list
 * that must all name one table, and writes the pending block whenever a statement depends on one
 * before it. Both run their work through inSavepoint, which rolls the savepoint back and rethrows
 * on any exception.
 */
#include "sql/Ddl.h"

#include "sql/SqlNames.h"
#include "sql/Storage.h"

#include <QSet>
#include <functional>
#include <sqlite3.h>

namespace rzt::sql {

namespace {

// Looks the table up in the schema cache and, when it is missing, throws with the engine's own "no
// such table" text under SQLITE_ERROR, so engineError gives it the same user message a failure
// from the engine would get.
const SchemaCache::Table& existingTable(Database::Impl& d, const QString& table)
{
    const SchemaCache::Table* t = d.schema.find(table);
    if (!t) throw engineError(SQLITE_ERROR, QStringLiteral("no such table: %1").arg(table));
    return *t;
}

// Names match without regard to case; returns the index of the first match or -1, which callers
// test with < 0 or >= 0.
int findColumn(const QList<ColumnDef>& cols, const QString& name)
{
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool isText(AccessType t)
{
    return t == AccessType::Text || t == AccessType::FixedText;
}

// The old value of a column converted to the new type, as Access converts it.
QString conversion(const ColumnDef& from, const ColumnDef& to)
{
    const QString c = quoted(from.name);
    // The same type, or text to text of either kind, copies the value unchanged; alter still runs
    // its width check for text targets.
    if (from.type == to.type || (isText(from.type) && isText(to.type))) return c;
    switch (to.type) {
    case AccessType::Text:
    case AccessType::FixedText:
        // Only Double and Currency go through rzt_cstr, which writes floats with a comma as
        // decimal point; other kinds keep their stored form when the column becomes text.
        return from.type == AccessType::Double || from.type == AccessType::Currency
                   ? QStringLiteral("rzt_cstr(%1)").arg(c)
                   : c;
    case AccessType::Double:
        return QStringLiteral("rzt_tonumber(%1)").arg(c);
    case AccessType::Currency:
        // The value is first read as a number, then rounded half to even at four decimals by
        // rzt_money; text that reads as no number becomes NULL in rzt_tonumber and stays NULL.
        return QStringLiteral("rzt_money(rzt_tonumber(%1))").arg(c);
    case AccessType::Byte:
    case AccessType::Integer:
    case AccessType::AutoNumber:
        // Every whole-number target rounds half to even through rzt_clng, so 2.5 becomes 2 and 3.5
        // becomes 4.
        return QStringLiteral("rzt_clng(%1)").arg(c);
    case AccessType::DateTime:
        return QStringLiteral("rzt_cdate(%1)").arg(c);
    case AccessType::Boolean:
        // NULL stays NULL and a non-zero number becomes 1; zero, and text that is no number
        // (rzt_tonumber gives NULL, and NULL <> 0 is not true), fall to the ELSE and become 0.
        return QStringLiteral("(CASE WHEN %1 IS NULL THEN NULL WHEN rzt_tonumber(%1) <> 0 THEN 1 ELSE 0 END)")
            .arg(c);
    }
    // Reached only for a target type the switch does not name; the value is then copied unchanged.
    return c;
}

// For queries whose first column is one integer; a query that returns no row counts as 0.
qint64 count(Database::Impl& d, const QString& sql)
{
    Statement st(d, sql);
    return st.step() ? sqlite3_column_int64(st.handle(), 0) : 0;
}

// While indexes are being read, columns briefly holds the index name as its first entry; it is
// taken off again before the column names are added.
struct IndexInfo
{
    QString sql;
    QStringList columns;
};

// Makes `table` anew with `columns`, each filled from the SQL in `sources`
// (an expression over the old table; empty for NULL), keeping its counter
// and the indexes whose columns are all still there.
void rebuild(Database::Impl& d, const QString& table, const QList<ColumnDef>& columns,
             const QStringList& sources)
{
    QList<IndexInfo> indexes;
    {
        // Indexes with NULL sql, the ones SQLite makes for table constraints, are left out; only
        // indexes with stored SQL are read and made again.
        Statement st(d, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                       "tbl_name = ?1 AND sql IS NOT NULL"));
        st.bind(1, table);
        while (st.step())
            indexes.append({readRaw(st.handle(), 1).toString(), {readRaw(st.handle(), 0).toString()}});
    }
    for (IndexInfo& ix : indexes) {
        const QString name = ix.columns.takeFirst();
        Statement st(d, QStringLiteral("PRAGMA index_info(%1)").arg(quoted(name)));
        while (st.step())
            ix.columns << readRaw(st.handle(), 2).toString();
    }
    QVariant sequence;
    // sqlite_sequence exists only once some table uses AUTOINCREMENT, so its presence is checked
    // before it is read; sequence stays invalid when the table has no counter.
    if (count(d, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")) > 0) {
        Statement st(d, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
        st.bind(1, table);
        if (st.step()) sequence = readRaw(st.handle(), 0);
    }

    // The new table is built under a suffixed name beside the old one and filled. The old table is
    // then dropped and the new one renamed into its place. Within the caller's savepoint, a
    // failure at any step leaves the old table as it was.
    const QString temp = table + QStringLiteral("_rzt_novo");
    d.exec(createTableSql(temp, columns));
    QStringList into, from;
    for (int i = 0; i < columns.size(); ++i) {
        // An empty source leaves the column out of the INSERT, so it takes what the new table
        // gives it: NULL unless a default is declared.
        if (sources[i].isEmpty()) continue;
        into << quoted(columns[i].name);
        from << sources[i];
    }
    // When no column has a source, no INSERT is written and the new table stays empty.
    if (!into.isEmpty())
        d.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(quoted(temp), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")),
                        quoted(table)));
    d.exec(QStringLiteral("DROP TABLE %1").arg(quoted(table)));
    d.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(temp), quoted(table)));
    // Dropping the old table removed its sqlite_sequence row, so the saved counter is written
    // back. max keeps a higher value the INSERT may already have put there, and when no row exists
    // the counter is inserted.
    if (sequence.isValid()) {
        Statement up(d, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"));
        up.bind(1, sequence);
        up.bind(2, table);
        up.step();
        if (sqlite3_changes(d.db) == 0) {
            Statement ins(d, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?2, ?1)"));
            ins.bind(1, sequence);
            ins.bind(2, table);
            ins.step();
        }
    }
    // An index is made again only if each of its columns is still in the table, matched without
    // regard to case. An index on a dropped column is lost, and one on a changed column is made
    // again from its original SQL.
    for (const IndexInfo& ix : indexes) {
        bool survives = true;
        for (const QString& c : ix.columns)
            survives = survives && findColumn(columns, c) >= 0;
        if (survives) d.exec(ix.sql);
    }
}

// The statements of a block that have not reached the file yet: the table
// as they leave it, the sources of its columns over the table as it is, and
// whether it must be rebuilt. A statement whose effect depends on an earlier
// one of the block (altering a column added or altered before, adding one
// dropped before, a counter numbered by the rowid) starts a new block.
class PendingAlterations
{
public:
    // Reads the table from the schema cache at once, so a missing table throws here.
    PendingAlterations(Database::Impl& d, const QString& table) : m_d(d) { reset(table); }

    // Decides whether t can join the block without the block being written first. An added column
    // whose name was dropped earlier in the block needs a new block. So does a column altered, or
    // added, earlier and now altered again. Once a non-native addition has closed the block, it
    // takes nothing more.
    bool accepts(const TranslatedStatement& t) const
    {
        if (m_closed) return false;
        if (t.kind == StatementKind::AlterAdd) {
            for (const ColumnDef& c : t.columns)
                if (m_dropped.contains(c.name.toLower())) return false;
            // A native addition only appends to m_nativeAfter, which runs after any rebuild, so it
            // can follow anything. A non-native one rebuilds the table, so it is taken only as the
            // first statement of a block.
            return m_empty || isNative(t);
        }
        if (t.kind == StatementKind::AlterColumn)
            return !m_touched.contains(t.columns.front().name.toLower());
        return true;
    }

    // Records t in the block's picture of the table without touching the file. Callers ask accepts
    // first, since add does not check it; any kind other than the three ALTER forms throws.
    void add(const TranslatedStatement& t)
    {
        m_empty = false;
        switch (t.kind) {
        case StatementKind::AlterAdd:
            addColumns(t);
            break;
        case StatementKind::AlterColumn:
            alter(t.columns.front());
            break;
        case StatementKind::AlterDrop:
            drop(t.dropColumns);
            break;
        default:
            throw DatabaseError(QStringLiteral("Só instruções ALTER TABLE formam um bloco."));
        }
    }

    // Writes the block into the file and starts an empty one.
    void apply()
    {
        // The rebuild uses the columns as they stood at the last markRebuild. Columns added
        // natively since then follow by ALTER TABLE ADD COLUMN, which isNative keeps to columns
        // without a primary key, NOT NULL or AutoNumber.
        if (m_rebuild) rebuild(m_d, m_table, m_rebuildColumns, m_rebuildSources);
        for (const ColumnDef& c : m_nativeAfter)
            m_d.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                         .arg(quoted(m_table), columnDeclaration(c, false)));
        // The schema cache is told of the change before reset reads the table back through it, so
        // the next block starts from the table as written.
        m_d.schemaChanged();
        reset(m_table);
    }

private:
    // One column that is a primary key, NOT NULL or AutoNumber makes the whole statement
    // non-native.
    static bool isNative(const TranslatedStatement& t)
    {
        for (const ColumnDef& c : t.columns)
            if (c.primaryKey || c.notNull || c.type == AccessType::AutoNumber) return false;
        return true;
    }

    // Starts an empty block over the table as the cache gives it. m_table takes the stored
    // spelling of the name, and each column's source is its own quoted name.
    void reset(const QString& table)
    {
        const SchemaCache::Table& t = existingTable(m_d, table);
        m_table = t.name;
        m_columns = t.columns;
        m_sources.clear();
        for (const ColumnDef& c : m_columns)
            m_sources << quoted(c.name);
        m_touched.clear();
        m_dropped.clear();
        m_nativeAfter.clear();
        m_rebuild = false;
        m_closed = false;
        m_empty = true;
    }

    // The table as it is now must be rebuilt into the columns so far.
    void markRebuild()
    {
        m_rebuild = true;
        m_rebuildColumns = m_columns;
        m_rebuildSources = m_sources;
        // Native additions recorded before this point are already in the snapshot, so they leave
        // the list and arrive through the rebuild instead.
        m_nativeAfter.clear();
    }

    // Duplicate names are checked without regard to case against the pending columns, including
    // ones added earlier in the block, and throw before anything is written. An AutoNumber column
    // takes the old rowid as its values; other new columns have no source.
    void addColumns(const TranslatedStatement& t)
    {
        const bool native = isNative(t);
        for (const ColumnDef& c : t.columns) {
            if (findColumn(m_columns, c.name) >= 0)
                throw DatabaseError(QStringLiteral("duplicate column name: %1").arg(c.name));
            m_columns << c;
            m_sources << (c.type == AccessType::AutoNumber ? QStringLiteral("rowid") : QString());
            m_touched.insert(c.name.toLower());
            if (native) m_nativeAfter << c;
        }
        // A non-native addition snapshots the table with the new columns for a rebuild and closes
        // the block, so the next statement starts another.
        if (!native) {
            markRebuild();
            m_closed = true;
        }
    }

    // The name and primary-key flag always come from the existing column, so an alteration cannot
    // rename the column or change the key. When nothing else differs, the column is only marked
    // touched and no rebuild is made.
    void alter(ColumnDef wanted)
    {
        const int at = findColumn(m_columns, wanted.name);
        if (at < 0) throw engineError(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(wanted.name));
        const ColumnDef old = m_columns[at];
        wanted.name = old.name;
        wanted.primaryKey = old.primaryKey;
        m_touched.insert(old.name.toLower());
        if (wanted == old) return;
        // Only a column that is already AutoNumber may stay AutoNumber; turning any other column
        // into one throws.
        if (wanted.type == AccessType::AutoNumber && old.type != AccessType::AutoNumber)
            throw DatabaseError(
                QStringLiteral("Não é possível transformar o campo %1 em numeração automática.")
                    .arg(old.name));
        const QString conv = conversion(old, wanted);
        // Before a column becomes text, the old values are converted with the same expression the
        // rebuild will use, and their lengths are measured. A width of 0 or less means 255. For
        // example, a 300-character value going into Text with no width throws widthMessage for
        // that column.
        if (isText(wanted.type)) {
            const int width = wanted.width > 0 ? wanted.width : 255;
            if (count(m_d, QStringLiteral("SELECT count(*) FROM %1 WHERE length(%2) > %3")
                               .arg(quoted(m_table), conv)
                               .arg(width)) > 0)
                throw DatabaseError(widthMessage(old.name, width));
        }
        // The conversion becomes the column's source, which the rebuild's INSERT ... SELECT reads
        // over the old table.
        m_columns[at] = wanted;
        m_sources[at] = conv;
        markRebuild();
    }

    // Each name leaves the pending columns and their sources together, so the two lists stay
    // aligned by index. A name not found throws the engine's "no such column" text. Dropping every
    // column throws.
    void drop(const QStringList& names)
    {
        for (const QString& name : names) {
            const int at = findColumn(m_columns, name);
            if (at < 0) throw engineError(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(name));
            m_dropped.insert(m_columns[at].name.toLower());
            m_columns.removeAt(at);
            m_sources.removeAt(at);
        }
        if (m_columns.isEmpty())
            throw DatabaseError(QStringLiteral("A tabela %1 não pode ficar sem campos.").arg(m_table));
        markRebuild();
    }

    Database::Impl& m_d;
    QString m_table;
    // m_columns[i] is filled from m_sources[i], an SQL expression over the table as it is in the
    // file; an empty source means NULL.
    QList<ColumnDef> m_columns;
    QStringList m_sources;
    QSet<QString> m_touched; // lower-case names
    // Lower-case names dropped in this block; adding one of them again needs a new block.
    QSet<QString> m_dropped;
    // Set by markRebuild, together with the snapshot in the next two fields; native additions made
    // later are not part of that snapshot.
    bool m_rebuild = false;
    QList<ColumnDef> m_rebuildColumns;
    QStringList m_rebuildSources;
    QList<ColumnDef> m_nativeAfter; // added after the rebuild point, without one
    // Set after a non-native addition; accepts then refuses every statement.
    bool m_closed = false;
    // True until the first add after reset; a non-native addition is accepted only then.
    bool m_empty = true;
};

// Runs a change of structure inside a savepoint, so that it joins the
// caller's transaction or makes one of its own, and leaves nothing half done.
void inSavepoint(Database::Impl& d, const std::function<void()>& work)
{
    // Cursors and cached statements are released before the savepoint opens and any structure is
    // changed.
    d.releaseCursors();
    d.clearStatements();
    d.exec(QStringLiteral("SAVEPOINT rzt_ddl"));
    try {
        work();
        d.exec(QStringLiteral("RELEASE rzt_ddl"));
    } catch (...) {
        // The cleanup calls sqlite3_exec directly and ignores its result, so a failure here cannot
        // replace the exception being rethrown. RELEASE is needed after ROLLBACK TO, because
        // ROLLBACK TO leaves the savepoint open.
        sqlite3_exec(d.db, "ROLLBACK TO rzt_ddl", nullptr, nullptr, nullptr);
        sqlite3_exec(d.db, "RELEASE rzt_ddl", nullptr, nullptr, nullptr);
        // The schema cache is told of a change on failure too, since blocks applied before the
        // failure called schemaChanged for structure the rollback has now undone.
        d.schemaChanged();
        throw;
    }
    d.schemaChanged();
}

} // namespace

// Each ALTER form runs as a block of one statement. CREATE TABLE checks the schema cache first and
// throws for a name that exists. DROP TABLE, CREATE INDEX and DROP INDEX go to the engine as
// given, the index forms as the SQL in t.sql. Any other kind does nothing.
void runDdl(Database::Impl& d, const TranslatedStatement& t)
{
    d.requireOpen();
    inSavepoint(d, [&] {
        switch (t.kind) {
        case StatementKind::CreateTable:
            if (d.schema.find(t.table))
                throw DatabaseError(QStringLiteral("table %1 already exists").arg(t.table));
            d.exec(createTableSql(t.table, t.columns));
            break;
        case StatementKind::AlterAdd:
        case StatementKind::AlterColumn:
        case StatementKind::AlterDrop: {
            PendingAlterations one(d, t.table);
            one.add(t);
            one.apply();
            break;
        }
        case StatementKind::DropTable:
            d.exec(QStringLiteral("DROP TABLE %1").arg(identifier(t.table)));
            break;
        case StatementKind::CreateIndex:
        case StatementKind::DropIndex:
            d.exec(t.sql);
            break;
        default:
            break;
        }
    });
}

// All statements are translated against the schema as it is before any of them runs; an empty list
// returns without opening a savepoint.
void runAlterations(Database& db, const QStringList& accessSql)
{
    Database::Impl& d = db.impl();
    d.requireOpen();
    QList<TranslatedStatement> statements;
    for (const QString& s : accessSql)
        statements << translate(s, d.schema);
    if (statements.isEmpty()) return;
    inSavepoint(d, [&] {
        PendingAlterations block(d, statements.front().table);
        for (const TranslatedStatement& t : statements) {
            // Names are compared in the spelling the cache stores, so the same table written in
            // another case still belongs to the block; a missing table throws through
            // existingTable.
            if (existingTable(d, t.table).name != existingTable(d, statements.front().table).name)
                throw DatabaseError(QStringLiteral("Um bloco de alterações muda uma só tabela."));
            // A statement the block cannot take makes it write first; the block then reads the
            // table back, so the statement sees what the earlier ones did.
            if (!block.accepts(t)) block.apply();
            block.add(t);
        }
        // Writes the last block, which holds at least the final statement.
        block.apply();
    });
}

} // namespace rzt::sql
