// Feeds arbitrary text to the SQL layer as one Access-dialect statement:
// the tokenizer, the parser, the emitter and, when it translates, the
// statement itself on a small encrypted database with the layer's functions
// (inside a transaction that is rolled back). Besides the sanitizers it
// checks that nothing but DatabaseError escapes and that the database is as
// it was afterwards.

#include "sql/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>

namespace {

using rzt::sql::Database;
using rzt::sql::DatabaseError;

int g_steps = 0;

// A statement that runs too long (a cross join of cross joins) is stopped.
int progress(void*)
{
    return ++g_steps > 2000 ? 1 : 0;
}

struct Place
{
    QTemporaryDir root{QFileInfo(QStringLiteral("/dev/shm")).isDir()
                           ? QStringLiteral("/dev/shm/rzt-fuzz-sql-XXXXXX")
                           : QDir::tempPath() + "/rzt-fuzz-sql-XXXXXX"};
    Database db;

    Place()
    {
        db.create(root.filePath(QStringLiteral("Dados.mdb")), QStringLiteral("fuzz"));
        db.execute("CREATE TABLE T (Id Counter PRIMARY KEY, Nome VarChar(20), Valor Double, Preco Currency, "
                   "Qtd integer, Dia date, Ok Logical, B Byte)");
        db.execute("CREATE TABLE U (Id integer PRIMARY KEY, TId integer, Obs VarChar(10))");
        db.execute("CREATE TABLE K (A integer, B VarChar(5), CONSTRAINT pk PRIMARY KEY (A, B))");
        db.execute("INSERT INTO T (Nome, Valor, Preco, Qtd, Dia, Ok, B) VALUES ('Alfa', 1.5, 5.1234, 10, "
                   "#3/01/2024#, True, 7)");
        db.execute(
            "INSERT INTO T (Nome, Valor, Qtd, Dia, Ok) VALUES ('Álcool', NULL, 3, #12/31/2009#, False)");
        db.execute("INSERT INTO T (Nome, Valor, Qtd) VALUES (NULL, -4.25, 0)");
        db.execute("INSERT INTO U (Id, TId, Obs) VALUES (1, 1, 'um')");
        db.execute("INSERT INTO U (Id, TId, Obs) VALUES (2, 9, 'órfão')");
        db.execute("INSERT INTO K (A, B) VALUES (1, 'x')");
        sqlite3_progress_handler(db.handle(), 1000, progress, nullptr);
    }

    QString fingerprint()
    {
        g_steps = 0;
        return db.scalar("SELECT Format(count(*), '0') & '/' & Format(Sum(Qtd), '0') FROM T").toString() +
               db.scalar("SELECT Format(count(*), '0') FROM U").toString() +
               db.scalar("SELECT Format(count(*), '0') FROM K").toString();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Place place;
    static const QString before = place.fingerprint();
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        place.db.translate(sql);
    } catch (const DatabaseError&) {
        return 0;
    }
    g_steps = 0;
    place.db.beginTransaction();
    try {
        place.db.execute(sql);
    } catch (const DatabaseError&) {
    }
    place.db.rollback();
    if (place.fingerprint() != before) std::abort();
    return 0;
}
