/*
 * Implements the connection to the encrypted SQLite file and the helpers that the layer's other
 * files share. Opening or creating a file applies the key, proves it with a first read or write,
 * registers the extra functions and loads the schema cache that the translator uses. Prepared
 * handles are lent out by SQLite text and handed back when a Statement is destroyed; translations
 * are cached by their Access text. A rollback or a close first tells the registered cursor holders
 * to let go. Changes of structure, rollbacks and closing all empty both caches; closing also bumps
 * the schema generation, and changes of structure and rollbacks bump it through schemaChanged.
 */
#include "sql/Database.h"

#include "sql/DatabaseImpl.h"
#include "sql/Ddl.h"
#include "sql/Functions.h"
#include "sql/SqlNames.h"
#include "sql/Storage.h"

#include <QFileInfo>

namespace rzt::sql {

// ---- schema -------------------------------------------------------------

void SchemaCache::load(sqlite3* db)
{
    // Reloading from scratch means that tables dropped since the last load disappear from the
    // cache.
    m_tables.clear();
    sqlite3_stmt* st = nullptr;
    // The ESCAPE makes the underscore literal, so only names that begin with "sqlite_" are
    // skipped.
    if (sqlite3_prepare_v2(db,
                           "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                           "'sqlite\\_%' ESCAPE '\\'",
                           -1, &st, nullptr) != SQLITE_OK)
        throwEngineError(db, sqlite3_errcode(db));
    QList<QPair<QString, QString>> tables;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.append({readRaw(st, 0).toString(), readRaw(st, 1).toString()});
    sqlite3_finalize(st);
    for (const auto& [name, sql] : tables) {
        Table t;
        t.name = name;
        // AUTOINCREMENT is found by searching the whole CREATE text, and the result is passed to
        // the mapping of each column.
        const bool autoIncrement = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        const QByteArray pragma = QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name)).toUtf8();
        if (sqlite3_prepare_v2(db, pragma.constData(), -1, &st, nullptr) != SQLITE_OK)
            throwEngineError(db, sqlite3_errcode(db));
        int keyColumns = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Column 5 of table_info is the column's place in the primary key, or 0 when it is not
            // part of it. Columns 1, 2 and 3 are the name, the declared type and the not-null
            // flag.
            const bool pk = sqlite3_column_int(st, 5) > 0;
            keyColumns += pk ? 1 : 0;
            t.columns << columnFromDeclaration(readRaw(st, 1).toString(), readRaw(st, 2).toString(),
                                               sqlite3_column_int(st, 3) != 0, pk, autoIncrement);
        }
        sqlite3_finalize(st);
        // With a key made of several columns, no single column is the rowid, so any column mapped
        // as AutoNumber becomes a plain Integer.
        if (keyColumns > 1)
            for (ColumnDef& c : t.columns)
                if (c.type == AccessType::AutoNumber) c.type = AccessType::Integer;
        // The key is lower case so lookups ignore case, while Table.name keeps the spelling stored
        // in the file for tableName.
        m_tables.insert(name.toLower(), t);
    }
}

const SchemaCache::Table* SchemaCache::find(const QString& table) const
{
    auto it = m_tables.constFind(table.toLower());
    return it == m_tables.constEnd() ? nullptr : &it.value();
}

std::optional<QList<ColumnDef>> SchemaCache::columns(const QString& table) const
{
    const Table* t = find(table);
    if (!t) return std::nullopt;
    return t->columns;
}

QString SchemaCache::tableName(const QString& table) const
{
    const Table* t = find(table);
    // A table that is not in the cache is returned exactly as it was given.
    return t ? t->name : table;
}

// ---- statements ---------------------------------------------------------

void Database::Impl::check(int rc) const
{
    // ROW and DONE are accepted so that the results of sqlite3_step can pass through the same
    // check.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throwEngineError(db, rc);
}

void Database::Impl::requireOpen() const
{
    if (!db) throw DatabaseError(QStringLiteral("O banco de dados não está aberto."));
}

// A cached handle is taken out of the cache while it is lent. Two live Statements with the same
// text therefore never share a handle; the second one prepares its own.
sqlite3_stmt* Database::Impl::acquire(const QString& sql)
{
    requireOpen();
    auto it = statements.find(sql);
    if (it != statements.end()) {
        sqlite3_stmt* st = it.value();
        statements.erase(it);
        return st;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK) throwEngineError(db, rc);
    // sqlite3_prepare_v2 succeeds with a null handle when the text holds only whitespace or
    // comments.
    if (!st) throw DatabaseError(QStringLiteral("Instrução vazia."));
    return st;
}

void Database::Impl::release(const QString& sql, sqlite3_stmt* stmt)
{
    // Resetting and clearing bindings before caching means the next borrower starts before the
    // first row, with every parameter NULL.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // The handle is finalized instead of cached when the connection is closed, when an idle copy
    // of the same text is already cached, or when 200 idle handles are held.
    if (!db || statements.contains(sql) || statements.size() >= 200) {
        sqlite3_finalize(stmt);
        return;
    }
    statements.insert(sql, stmt);
}

void Database::Impl::clearStatements()
{
    for (sqlite3_stmt* st : std::as_const(statements))
        sqlite3_finalize(st);
    statements.clear();
}

const TranslatedStatement& Database::Impl::translated(const QString& accessSql)
{
    auto it = translations.constFind(accessSql);
    if (it != translations.constEnd()) return it.value();
    // The cache is bounded by emptying it whole at 500 entries. The returned reference points into
    // the hash, so callers copy it before anything else can insert into or clear the hash.
    if (translations.size() >= 500) translations.clear();
    return translations.insert(accessSql, rzt::sql::translate(accessSql, schema)).value();
}

void Database::Impl::schemaChanged()
{
    ++schemaGeneration;
    // Translations depend on the schema, so they are dropped; the idle handles are finalized
    // before the schema is read again.
    translations.clear();
    clearStatements();
    schema.load(db);
}

void Database::Impl::releaseCursors()
{
    // The loop walks a copy, so it is unaffected if a holder adds itself to or removes itself from
    // the list during its call.
    const auto copy = holders;
    for (CursorHolder* h : copy)
        h->releaseCursor();
}

void Database::Impl::exec(const QString& sql)
{
    requireOpen();
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // sqlite3_exec's own message is preferred over the generic text for the code; sqlite3_free
        // accepts a null pointer.
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw engineError(rc, msg);
    }
}

// The handle is borrowed in the initializer, so a failed prepare throws before the Statement
// exists and the destructor never runs.
Statement::Statement(Database::Impl& db, const QString& sql) : m_db(db), m_sql(sql), m_stmt(db.acquire(sql))
{
}

Statement::~Statement()
{
    if (m_stmt) m_db.release(m_sql, m_stmt);
}

void Statement::bindNamed(const QVariantMap& values)
{
    const int n = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(m_stmt, i);
        if (!raw) continue;
        // Skipping the first character drops the ':' '@' or '$' prefix. Positional '?' parameters
        // have no name, so they stay NULL after sqlite3_clear_bindings.
        const QString name = QString::fromUtf8(raw + 1);
        // An exact match is tried first. Otherwise the case-blind scan takes the first key in map
        // order, so of "posto" and "Posto" the key that sorts first wins.
        auto exact = values.constFind(name);
        QVariant value;
        if (exact != values.constEnd())
            value = exact.value();
        else
            for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
                if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                    value = it.value();
                    break;
                }
            }
        // A parameter that is missing from the map is bound with an invalid QVariant.
        bindValue(m_db.db, m_stmt, i, value);
    }
}

void Statement::bind(int index, const QVariant& value)
{
    bindValue(m_db.db, m_stmt, index, value);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The extended code and the message are read before sqlite3_reset, because the reset can
    // change the connection's error state.
    const int code = sqlite3_extended_errcode(m_db.db);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db.db));
    sqlite3_reset(m_stmt);
    throw engineError(code, msg);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

// ---- connection ---------------------------------------------------------

namespace {

QString notADatabase(const QString& path)
{
    return QStringLiteral("Senha do banco de dados incorreta ou arquivo não é um banco de dados do RZT: %1")
        .arg(path);
}

// A wrong key reads as a file that is not a database; a file another
// program holds (still, after the busy timeout) is said to be in use.
DatabaseError firstReadError(sqlite3* db, int rc, const QString& path)
{
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
    const DatabaseError error = engineError(rc, detail);
    // Busy is tested before NOTADB, so a locked file is reported as in use and not as a wrong
    // password.
    if (error.isBusy())
        return DatabaseError(QStringLiteral("O banco de dados está em uso por outro programa: %1").arg(path),
                             rc, detail);
    // Masking with 0xff turns an extended code into its primary code, so every NOTADB variant
    // takes this branch.
    if ((rc & 0xff) == SQLITE_NOTADB) return DatabaseError(notADatabase(path), rc, detail);
    return DatabaseError(
        QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(path, error.message()), rc,
        detail);
}

void applyKey(sqlite3* db, const QString& password)
{
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database()
{
    // The destructor must not throw, so any error from closing is swallowed.
    try {
        close();
    } catch (...) {
    }
    // After closing, holders learn that the connection itself is gone. Dataset::Impl then marks
    // itself detached and does not touch this list again.
    for (CursorHolder* h : std::as_const(d->holders))
        h->connectionDestroyed();
}

void Database::open(const QString& path, const QString& password)
{
    close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(QStringLiteral("Arquivo não encontrado: %1").arg(path));
    // an empty file would open as an empty database
    if (info.size() == 0) throw DatabaseError(notADatabase(path));
    sqlite3* db = nullptr;
    // The flags leave out SQLITE_OPEN_CREATE, so a path that disappeared after the check fails
    // instead of becoming a new empty file.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // The handle must be closed even when the open failed, to free it; sqlite3_close also
        // accepts null.
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(path, msg),
                            rc);
    }
    try {
        applyKey(db, password);
        // The busy timeout is set before the probe, so a file held by another program is retried
        // for busyTimeoutMs before firstReadError reports it as in use.
        sqlite3_busy_timeout(db, d->busyTimeoutMs);
        // the key is checked by the first read of the file
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw firstReadError(db, rc, path);
        registerFunctions(db);
        sqlite3_exec(db, "PRAGMA cache_size = -16000", nullptr, nullptr, nullptr);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    // The members are set only after every step above has succeeded, so a failed open leaves the
    // object closed, as the close() at the start made it.
    d->db = db;
    d->path = path;
    d->schema.load(db);
}

void Database::create(const QString& path, const QString& password)
{
    close();
    // An existing path is refused, so create can never overwrite a file or attach a key to one.
    if (QFileInfo::exists(path)) throw DatabaseError(QStringLiteral("O arquivo já existe: %1").arg(path));
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(path, msg),
                            rc);
    }
    try {
        applyKey(db, password);
        sqlite3_busy_timeout(db, d->busyTimeoutMs);
        // writes the first page, so that the file exists encrypted at once
        rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
        registerFunctions(db);
        sqlite3_exec(db, "PRAGMA cache_size = -16000", nullptr, nullptr, nullptr);
    } catch (...) {
        sqlite3_close(db);
        // The new file is deleted on failure, so nothing is left at the path and a later create is
        // not refused.
        QFile::remove(path);
        throw;
    }
    d->db = db;
    d->path = path;
    d->schema.load(db);
}

void Database::close()
{
    if (!d->db) return;
    // Holders are told while the handle is still valid, so they can give up their statements
    // before the connection goes away.
    const auto copy = d->holders;
    for (CursorHolder* h : copy)
        h->connectionClosing();
    d->clearStatements();
    d->translations.clear();
    d->schema.clear();
    ++d->schemaGeneration;
    if (!sqlite3_get_autocommit(d->db)) sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
    // sqlite3_close_v2 delays the real close while statements are still unfinalized, instead of
    // failing with SQLITE_BUSY.
    sqlite3_close_v2(d->db);
    d->db = nullptr;
    d->path.clear();
}

void Database::setBusyTimeout(int milliseconds)
{
    d->busyTimeoutMs = milliseconds;
    // The value is kept even while closed, so the next open or create applies it.
    if (d->db) sqlite3_busy_timeout(d->db, milliseconds);
}

bool Database::isOpen() const
{
    return d->db != nullptr;
}
QString Database::path() const
{
    return d->path;
}
sqlite3* Database::handle() const
{
    return d->db;
}
qint64 Database::lastInsertId() const
{
    return d->db ? sqlite3_last_insert_rowid(d->db) : 0;
}

void Database::beginTransaction()
{
    d->requireOpen();
    // BEGIN IMMEDIATE takes the write lock at once, so a file held by another program fails here
    // rather than at the first write.
    if (inTransaction()) throw DatabaseError(QStringLiteral("Já existe uma transação em andamento."));
    d->exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::commit()
{
    d->requireOpen();
    if (!inTransaction()) throw DatabaseError(QStringLiteral("Não há transação em andamento."));
    d->exec(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    d->requireOpen();
    // Rollback outside a transaction does nothing, so the guard and error paths can call it
    // without checking first.
    if (!inTransaction()) return;
    // Cursors are released first, so no dataset keeps a statement running across the ROLLBACK.
    d->releaseCursors();
    d->exec(QStringLiteral("ROLLBACK"));
    // a rolled-back change of structure leaves the cache behind the file
    d->schemaChanged();
}

bool Database::inTransaction() const
{
    return d->db && !sqlite3_get_autocommit(d->db);
}

int Database::execute(const QString& accessSql, const QVariantMap& params)
{
    d->requireOpen();
    // A copy is taken because the cache entry can be dropped by schemaChanged or the 500-entry
    // limit while the statement runs.
    const TranslatedStatement t = d->translated(accessSql);
    switch (t.kind) {
    case StatementKind::Select:
    case StatementKind::Insert:
    case StatementKind::Update:
    // The four kinds of DML run as one prepared statement; every other kind is DDL and goes to
    // runDdl.
    case StatementKind::Delete: {
        Statement st(*d, t.sql);
        st.bindNamed(params);
        // Stepping until DONE drains a SELECT and throws away its rows.
        while (st.step()) {
        }
        // sqlite3_changes counts the rows changed by the last INSERT, UPDATE or DELETE on this
        // connection; a SELECT reports 0.
        return t.kind == StatementKind::Select ? 0 : sqlite3_changes(d->db);
    }
    default:
        runDdl(*d, t);
        return 0;
    }
}

QVariant Database::scalar(const QString& accessSql, const QVariantMap& params)
{
    d->requireOpen();
    const TranslatedStatement t = d->translated(accessSql);
    if (t.kind != StatementKind::Select)
        throw DatabaseError(QStringLiteral("A instrução não é uma consulta: %1").arg(accessSql));
    Statement st(*d, t.sql);
    st.bindNamed(params);
    if (!st.step()) return QVariant();
    // The declared type is null for an expression column. The translator's first result hint, when
    // there is one, guides the mapping.
    FieldType type = fieldTypeFromDeclared(sqlite3_column_decltype(st.handle(), 0));
    return readValue(st.handle(), 0, type,
                     t.resultHints.isEmpty() ? ValueHint::Unknown : t.resultHints.front());
}

const SchemaProvider& Database::schema() const
{
    return d->schema;
}

TranslatedStatement Database::translate(const QString& accessSql) const
{
    return rzt::sql::translate(accessSql, d->schema);
}

void Database::executeNative(const QString& sqliteSql)
{
    d->exec(sqliteSql);
    // Only the first six characters are compared after trimming, so CREATE TABLE, CREATE INDEX,
    // DROP and ALTER in any case all refresh the cache.
    const QString head = sqliteSql.trimmed().left(6).toUpper();
    if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP")) ||
        head.startsWith(QLatin1String("ALTER")))
        d->schemaChanged();
}

// ---- guard --------------------------------------------------------------

TransactionGuard::TransactionGuard(Database& db) : m_db(db)
{
    // The transaction begins in the constructor, so a guard created inside an open transaction
    // throws and leaves the outer transaction untouched.
    m_db.beginTransaction();
}

TransactionGuard::~TransactionGuard()
{
    // The destructor can run during stack unwinding, so rollback errors are swallowed.
    if (!m_done) {
        try {
            m_db.rollback();
        } catch (...) {
        }
    }
}

void TransactionGuard::commit()
{
    m_db.commit();
    // m_done is set only after COMMIT succeeds, so a failed commit is still rolled back by the
    // destructor.
    m_done = true;
}

} // namespace rzt::sql
