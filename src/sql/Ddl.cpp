#include "sql/Ddl.h"

#include "sql/SqlNames.h"
#include "sql/Storage.h"

#include <sqlite3.h>

namespace rzt::sql {

namespace {

const SchemaCache::Table& existingTable(Database::Impl& d, const QString& table)
{
    const SchemaCache::Table* t = d.schema.find(table);
    if (!t) throw engineError(SQLITE_ERROR, QStringLiteral("no such table: %1").arg(table));
    return *t;
}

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
    if (from.type == to.type || (isText(from.type) && isText(to.type))) return c;
    switch (to.type) {
    case AccessType::Text:
    case AccessType::FixedText:
        return from.type == AccessType::Double || from.type == AccessType::Currency
                   ? QStringLiteral("rzt_cstr(%1)").arg(c)
                   : c;
    case AccessType::Double:
        return QStringLiteral("rzt_tonumber(%1)").arg(c);
    case AccessType::Currency:
        return QStringLiteral("rzt_money(rzt_tonumber(%1))").arg(c);
    case AccessType::Byte:
    case AccessType::Integer:
    case AccessType::AutoNumber:
        return QStringLiteral("rzt_clng(%1)").arg(c);
    case AccessType::DateTime:
        return QStringLiteral("rzt_cdate(%1)").arg(c);
    case AccessType::Boolean:
        return QStringLiteral("(CASE WHEN %1 IS NULL THEN NULL WHEN rzt_tonumber(%1) <> 0 THEN 1 ELSE 0 END)")
            .arg(c);
    }
    return c;
}

qint64 count(Database::Impl& d, const QString& sql)
{
    Statement st(d, sql);
    return st.step() ? sqlite3_column_int64(st.handle(), 0) : 0;
}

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
    if (count(d, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")) > 0) {
        Statement st(d, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
        st.bind(1, table);
        if (st.step()) sequence = readRaw(st.handle(), 0);
    }

    const QString temp = table + QStringLiteral("_rzt_novo");
    d.exec(createTableSql(temp, columns));
    QStringList into, from;
    for (int i = 0; i < columns.size(); ++i) {
        if (sources[i].isEmpty()) continue;
        into << quoted(columns[i].name);
        from << sources[i];
    }
    if (!into.isEmpty())
        d.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(quoted(temp), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")),
                        quoted(table)));
    d.exec(QStringLiteral("DROP TABLE %1").arg(quoted(table)));
    d.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(temp), quoted(table)));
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
    for (const IndexInfo& ix : indexes) {
        bool survives = true;
        for (const QString& c : ix.columns)
            survives = survives && findColumn(columns, c) >= 0;
        if (survives) d.exec(ix.sql);
    }
}

void alterAdd(Database::Impl& d, const TranslatedStatement& t)
{
    const SchemaCache::Table& table = existingTable(d, t.table);
    QList<ColumnDef> all = table.columns;
    bool native = true;
    for (const ColumnDef& c : t.columns) {
        if (findColumn(all, c.name) >= 0)
            throw DatabaseError(QStringLiteral("duplicate column name: %1").arg(c.name));
        all << c;
        native = native && !c.primaryKey && !c.notNull && c.type != AccessType::AutoNumber;
    }
    if (native) {
        for (const ColumnDef& c : t.columns)
            d.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                       .arg(quoted(table.name), columnDeclaration(c, false)));
        return;
    }
    QStringList sources;
    for (const ColumnDef& c : table.columns)
        sources << quoted(c.name);
    for (const ColumnDef& c : t.columns)
        sources << (c.type == AccessType::AutoNumber ? QStringLiteral("rowid") : QString());
    rebuild(d, table.name, all, sources);
}

void alterColumn(Database::Impl& d, const TranslatedStatement& t)
{
    const SchemaCache::Table& table = existingTable(d, t.table);
    ColumnDef wanted = t.columns.front();
    const int at = findColumn(table.columns, wanted.name);
    if (at < 0) throw engineError(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(wanted.name));
    const ColumnDef old = table.columns[at];
    wanted.name = old.name;
    wanted.primaryKey = old.primaryKey;
    if (wanted == old) return;
    if (wanted.type == AccessType::AutoNumber && old.type != AccessType::AutoNumber)
        throw DatabaseError(
            QStringLiteral("Não é possível transformar o campo %1 em numeração automática.").arg(old.name));
    const QString conv = conversion(old, wanted);
    if (isText(wanted.type)) {
        const int width = wanted.width > 0 ? wanted.width : 255;
        if (count(d, QStringLiteral("SELECT count(*) FROM %1 WHERE length(%2) > %3")
                         .arg(quoted(table.name), conv)
                         .arg(width)) > 0)
            throw DatabaseError(widthMessage(old.name, width));
    }
    QList<ColumnDef> columns = table.columns;
    columns[at] = wanted;
    QStringList sources;
    for (int i = 0; i < columns.size(); ++i)
        sources << (i == at ? conv : quoted(columns[i].name));
    rebuild(d, table.name, columns, sources);
}

void alterDrop(Database::Impl& d, const TranslatedStatement& t)
{
    const SchemaCache::Table& table = existingTable(d, t.table);
    QList<ColumnDef> columns = table.columns;
    for (const QString& name : t.dropColumns) {
        const int at = findColumn(columns, name);
        if (at < 0) throw engineError(SQLITE_ERROR, QStringLiteral("no such column: %1").arg(name));
        columns.removeAt(at);
    }
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("A tabela %1 não pode ficar sem campos.").arg(table.name));
    QStringList sources;
    for (const ColumnDef& c : columns)
        sources << quoted(c.name);
    rebuild(d, table.name, columns, sources);
}

} // namespace

void runDdl(Database::Impl& d, const TranslatedStatement& t)
{
    d.requireOpen();
    d.releaseCursors();
    d.clearStatements();
    d.exec(QStringLiteral("SAVEPOINT rzt_ddl"));
    try {
        switch (t.kind) {
        case StatementKind::CreateTable:
            if (d.schema.find(t.table))
                throw DatabaseError(QStringLiteral("table %1 already exists").arg(t.table));
            d.exec(createTableSql(t.table, t.columns));
            break;
        case StatementKind::AlterAdd:
            alterAdd(d, t);
            break;
        case StatementKind::AlterColumn:
            alterColumn(d, t);
            break;
        case StatementKind::AlterDrop:
            alterDrop(d, t);
            break;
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
        d.exec(QStringLiteral("RELEASE rzt_ddl"));
    } catch (...) {
        sqlite3_exec(d.db, "ROLLBACK TO rzt_ddl", nullptr, nullptr, nullptr);
        sqlite3_exec(d.db, "RELEASE rzt_ddl", nullptr, nullptr, nullptr);
        d.schemaChanged();
        throw;
    }
    d.schemaChanged();
}

} // namespace rzt::sql
