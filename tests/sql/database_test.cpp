// The connection: opening and creating files, transactions, the engine's
// errors in the user's words, and the stored form of values.

#include "core/Currency.h"
#include "sql/Database.h"
#include "sql/Functions.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace rzt::sql;
using rzt::test::failure;
using rzt::test::TestDatabase;

namespace {

// Tests the Database connection and the helper functions it uses. Opening tells apart a wrong
// password, a file that is not a database, a missing file and a file locked by another connection.
// Engine errors become DatabaseError, whose what() is the user message plus "\nDetalhe: " and the
// engine's own text. The tests also cover creating encrypted files, transactions with
// TransactionGuard, width and range checks, the types values come back in, and the functions
// accessFormat, parseDate, comparePtbr and likeMatch. digest hashes a file's bytes, so a test can
// show that failed opens left the file exactly as it was.
QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    // Hashing the whole content lets two states of the file be compared without keeping a copy of
    // it.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(Connection, OpenRefusesWhatIsNotOurDatabaseAndWritesNothing)
{
    TestDatabase t;
    t.db().close();
    const QString path = t.path();
    // Taken with the test's own connection closed, so only the opens below could change the file
    // before the final comparison.
    const QByteArray before = digest(path);

    QTemporaryDir dir;
    const QString plain = dir.filePath("texto.mdb");
    {
        QFile f(plain);
        f.open(QIODevice::WriteOnly);
        // A non-empty file that is not a database: the engine's "not a database" text is appended
        // as the detail.
        f.write(QByteArray(4096, 'x'));
    }
    const QString empty = dir.filePath("vazio.mdb");
    // A zero-length file gets the same message as a wrong password, but with no detail line, as
    // the expectation for this path shows.
    QFile(empty).open(QIODevice::WriteOnly);

    Database db;
    const std::string wrongPassword =
        "Senha do banco de dados incorreta ou arquivo não é um banco de dados do RZT: ";
    const std::string engine = "\nDetalhe: file is encrypted or is not a database";
    EXPECT_EQ(failure([&] { db.open(path, "outra senha"); }), wrongPassword + path.toStdString() + engine);
    EXPECT_EQ(failure([&] { db.open(plain, t.password()); }), wrongPassword + plain.toStdString() + engine);
    EXPECT_EQ(failure([&] { db.open(empty, t.password()); }), wrongPassword + empty.toStdString());
    // A missing path is reported as not found, and the next check makes sure open did not create
    // it.
    EXPECT_EQ(failure([&] { db.open(dir.filePath("nada.mdb"), t.password()); }),
              "Arquivo não encontrado: " + dir.filePath("nada.mdb").toStdString());
    EXPECT_FALSE(QFile::exists(dir.filePath("nada.mdb")));
    EXPECT_FALSE(db.isOpen());
    // An equal digest shows that none of the failed attempts wrote anything to the real database
    // file.
    EXPECT_EQ(digest(path), before);

    db.open(path, t.password());
    // After all those failures the same Database object still opens the file normally.
    EXPECT_EQ(db.scalar("SELECT Versao FROM Versao").toString(), "7.8.3.0");
}

// Another program writing holds the whole file for a moment: the first read
// waits for it, and one held for longer is reported as in use, not as a
// wrong password.
TEST(Connection, AFileInUseIsToldApartFromAWrongPassword)
{
    TestDatabase t;
    t.db().close();
    Database other;
    other.open(t.path(), t.password());
    // An exclusive transaction on a second connection holds the whole file until the ROLLBACK
    // below.
    other.executeNative("BEGIN EXCLUSIVE");

    Database db;
    // A wait shorter than the lock is held makes the open fail, and the expected text is the
    // in-use message, not the wrong-password one.
    db.setBusyTimeout(200);
    const std::string inUse = "O banco de dados está em uso por outro programa: " + t.path().toStdString() +
                              "\nDetalhe: database is locked";
    // The message names the path and carries the engine's "database is locked" as its detail.
    EXPECT_EQ(failure([&] { db.open(t.path(), t.password()); }), inUse);
    EXPECT_FALSE(db.isOpen());

    // released while the first read waits
    db.setBusyTimeout(Database::kBusyTimeoutMs);
    // The writer releases the lock after 300 ms while open is waiting with the default timeout, so
    // the open succeeds and failure() returns "(no error)".
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.executeNative("ROLLBACK");
    });
    EXPECT_EQ(failure([&] { db.open(t.path(), t.password()); }), "(no error)");
    // Joined only after the open returns, so the test never leaves the scope while the thread
    // still uses the second connection.
    writer.join();

    // a statement waits too, then says the same
    other.executeNative("BEGIN EXCLUSIVE");
    db.setBusyTimeout(200);
    try {
        db.execute("UPDATE Versao SET Versao = '1'");
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        // A statement that meets the lock raises a busy error whose message asks the user to retry
        // and does not name the path.
        EXPECT_TRUE(e.isBusy());
        EXPECT_EQ(e.message(),
                  "O banco de dados está em uso por outro programa. Tente de novo em instantes.");
        EXPECT_EQ(e.detail(), "database is locked");
    }
    other.executeNative("ROLLBACK");
    // Once the lock is released the same UPDATE runs, and execute returns the number of rows it
    // changed.
    EXPECT_EQ(db.execute("UPDATE Versao SET Versao = '1'"), 1);
}

TEST(Connection, EngineErrorsReachTheUserInPortuguese)
{
    // Each case pairs a name for the trace, a lambda that must throw, and the exact message and
    // detail expected.
    struct Case
    {
        const char* name;
        std::function<void(Database&)> provoke;
        const char* message;
        const char* detail;
    };
    // Every case runs on a fresh TestDatabase (see the loop), so settings like query_only or
    // max_page_count never reach the next case.
    const Case cases[] = {
        {"missing table", [](Database& db) { db.scalar("SELECT x FROM Nada"); },
         "A tabela Nada não existe no banco de dados.", "no such table: Nada"},
        {"missing column", [](Database& db) { db.scalar("SELECT Extra FROM Versao"); },
         "O campo Extra não existe.", "no such column: Extra"},
        {"repeated key",
         [](Database& db) { db.execute("INSERT INTO Tipos (Tipo_ID, Descricao) VALUES (1, 'x')"); },
         "Já existe um registro com o mesmo Tipo_ID.", "UNIQUE constraint failed: Tipos.Tipo_ID"},
        {"required field",
         [](Database& db) {
             db.execute("CREATE TABLE N (A integer NOT NULL)");
             db.execute("INSERT INTO N (A) VALUES (NULL)");
         },
         "O campo A precisa ser preenchido.", "NOT NULL constraint failed: N.A"},
        {"read-only",
         [](Database& db) {
             // query_only makes the connection refuse writes, and the engine reports it as a
             // read-only database.
             db.executeNative("PRAGMA query_only = 1");
             db.execute("UPDATE Versao SET Versao = '1'");
         },
         "O banco de dados não pode ser alterado: o arquivo ou a pasta só permite leitura.",
         "attempt to write a readonly database"},
        {"disk full",
         [](Database& db) {
             db.execute("CREATE TABLE G (P VarChar(250))");
             db.executeNative("PRAGMA max_page_count = 1"); // no more pages than now
             db.execute("INSERT INTO G (P) VALUES (:t)", {{"t", QString(250, 'x')}});
             // Each INSERT ... SELECT doubles the rows: 1, 2, 4, 8 and so on, each 250 characters
             // long. With no page to spare, the first insert that needs a new page fails, well
             // before 100 rounds.
             for (int i = 0; i < 100; ++i)
                 db.execute("INSERT INTO G (P) SELECT P FROM G");
         },
         "Não há espaço livre no disco para gravar no banco de dados.", "database or disk is full"},
        {"deep nesting in the engine",
         [](Database& db) { db.scalar("SELECT " + QString("NOT ").repeated(100) + "True"); },
         "A instrução SQL tem expressões aninhadas demais.", "parser stack overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t;
        try {
            c.provoke(t.db());
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
            // what() must always be the message and the detail joined, so callers that print only
            // what() still show both.
            EXPECT_EQ(e.what(), e.message() + "\nDetalhe: " + e.detail());
        }
    }
}

// A damaged page is reported as a damaged file, at the first read or later.
TEST(Connection, ADamagedFileSaysSo)
{
    TestDatabase t(TestDatabase::Content::Empty);
    t.db().execute("CREATE TABLE W (Id Counter PRIMARY KEY, P VarChar(200))");
    // One hundred rows of 200 characters fill several pages, so the damaged byte lands in table
    // data and not in the file header.
    for (int i = 0; i < 100; ++i)
        t.db().execute("INSERT INTO W (P) VALUES (:p)", {{"p", QString(200, QChar('a' + i % 26))}});
    t.db().close();
    {
        QFile f(t.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // XOR with a nonzero mask always changes the byte, whatever it held.
        bytes[bytes.size() - 500] = char(bytes[bytes.size() - 500] ^ 0x5a); // in the last page of W
        f.seek(0);
        f.write(bytes);
    }
    Database db;
    // The open succeeds because the damaged page is read only when the query reaches it.
    db.open(t.path(), t.password());
    try {
        db.scalar("SELECT count(P) FROM W");
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), "O arquivo do banco de dados está danificado. Restaure um backup.");
        // The detail is the engine's own text and is only required to be present.
        EXPECT_FALSE(e.detail().isEmpty());
    }
}

TEST(Connection, CreateRefusesAnExistingFileAndEncrypts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Dados.mdb");
    Database db;
    db.create(path, "segredo");
    db.execute("CREATE TABLE Versao (Versao varchar(10))");
    db.execute("INSERT INTO Versao VALUES ('1.0.0.0')");
    db.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file does not start with the plain engine header, and the stored version text cannot be
    // found in the raw bytes: the content is encrypted.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("1.0.0.0"));
    // create never overwrites: a second call on the same path throws and leaves the file as it is.
    EXPECT_EQ(failure([&] { db.create(path, "segredo"); }), "O arquivo já existe: " + path.toStdString());
}

TEST(Connection, TransactionsCommitAndRollBack)
{
    TestDatabase t;
    auto& db = t.db();
    db.beginTransaction();
    EXPECT_TRUE(db.inTransaction());
    // Transactions do not nest, so a second begin throws while one is open.
    EXPECT_EQ(failure([&] { db.beginTransaction(); }), "Já existe uma transação em andamento.");
    db.execute("UPDATE Versao SET Versao = '9'");
    db.rollback();
    EXPECT_EQ(db.scalar("SELECT Versao FROM Versao").toString(), "7.8.3.0");
    {
        // The guard is destroyed without commit, which rolls back both the data change and the
        // ALTER TABLE.
        TransactionGuard guard(db);
        db.execute("UPDATE Versao SET Versao = '8'");
        db.execute("ALTER TABLE Versao ADD Extra integer");
    } // not committed: both undone
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar("SELECT Versao FROM Versao").toString(), "7.8.3.0");
    // The missing column shows that the structure change was undone along with the data.
    EXPECT_EQ(failure([&] { db.scalar("SELECT Extra FROM Versao"); }),
              "O campo Extra não existe.\nDetalhe: no such column: Extra");
    {
        TransactionGuard guard(db);
        db.execute("UPDATE Versao SET Versao = '7.9.0.0'");
        // Only an explicit commit keeps the guarded changes.
        guard.commit();
    }
    EXPECT_EQ(db.scalar("SELECT Versao FROM Versao").toString(), "7.9.0.0");
}

TEST(Storage, WidthsAndRangesAreCheckedInTheUsersWords)
{
    TestDatabase t;
    auto& db = t.db();
    // The width check fails before the engine sees the row, so unlike engine errors this message
    // has no detail line.
    EXPECT_EQ(failure([&] { db.execute("INSERT INTO RZT (Nome, Estado) VALUES ('X', 'GOI')"); }),
              "O campo Estado aceita no máximo 2 caracteres.");
    // The range check gives the allowed bounds in the message, 0 to 255 for this field.
    EXPECT_EQ(failure([&] { db.execute("UPDATE ConfigImp SET MargemDir = 300"); }),
              "O campo MargemDir aceita valores de 0 a 255.");
    // widths count characters, not bytes
    EXPECT_EQ(db.execute("INSERT INTO RZT (Nome, Estado) VALUES ('X', 'ÇÃ')"), 1);
}

TEST(Storage, ValuesComeBackInTheirTypes)
{
    TestDatabase t;
    auto& db = t.db();
    // Currency::fromRaw(51234) reads back below as 5.1234: the raw value carries four decimal
    // places.
    const qint64 id = t.addMovement(1, 7, QDate(2024, 3, 1),
                                    {{"Preco_A", QVariant::fromValue(rzt::Currency::fromRaw(51234))},
                                     {"Tanque_A1", 2000.5},
                                     {"NF1", "123"}});
    db.execute("UPDATE ConfigImp SET ImpPrecoComb = :v", {{"v", true}});
    // Dates come back as QDate, not as the stored text.
    EXPECT_EQ(db.scalar("SELECT Data FROM Dados").typeId(), QMetaType::QDate);
    EXPECT_EQ(db.scalar("SELECT Data FROM Dados").toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(db.scalar("SELECT Codigo FROM Dados").toLongLong(), id);
    EXPECT_EQ(db.scalar("SELECT Preco_A FROM Dados").toDouble(), 5.1234);
    // NF1 stays a QString even though "123" looks like a number.
    EXPECT_EQ(db.scalar("SELECT NF1 FROM Dados").typeId(), QMetaType::QString);
    EXPECT_EQ(db.scalar("SELECT ImpPrecoComb FROM ConfigImp").typeId(), QMetaType::Bool);
    EXPECT_TRUE(db.scalar("SELECT ImpPrecoComb FROM ConfigImp").toBool());
    // cDate reads the day-first text 31/12/2009 as 31 December 2009.
    EXPECT_EQ(db.scalar("SELECT cDate('31/12/2009')").toDate(), QDate(2009, 12, 31));
    // a date with a time keeps it; midnight is a plain date
    db.execute("UPDATE Versao SET DataSite = :d", {{"d", QDateTime(QDate(2024, 5, 6), QTime(10, 30))}});
    EXPECT_EQ(db.scalar("SELECT DataSite FROM Versao").toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(10, 30)));
    db.execute("UPDATE Versao SET DataSite = :d", {{"d", QDateTime(QDate(2024, 5, 6), QTime(0, 0))}});
    // t.rows shows the stored text: at midnight the time is dropped and only the date is stored.
    EXPECT_EQ(t.rows("SELECT DataSite FROM Versao"), QStringList({"2024-05-06"}));
}

TEST(Functions, FormatFollowsAccessWithBrazilianSeparators)
{
    const struct
    {
        QVariant value;
        const char* format;
        const char* expected;
    } cases[] = {
        {7, "000", "007"},
        {1234, "000", "1234"},
        {2770.5, "0", "2771"},
        {2770.5, "0.00", "2770,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0.5, "#,##0.00", "0,50"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {2.675, "0.00", "2,68"},
        {0.25, "0%", "25%"},
        {3, "0.00;(0.00)", "3,00"},
        {-3, "0.00;(0.00)", "(3,00)"},
        {QDate(2024, 3, 5), "dd/mm/yyyy", "05/03/2024"},
        {"2024-03-05", "mm", "03"},
        {"2024-03-05", "yyyy", "2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7)), "dd/mm/yyyy hh:mm", "05/03/2024 14:07"},
        {12.5, "", "12,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // An empty format becomes an invalid QVariant, that is no format at all, and 12.5 then
        // prints with a decimal comma.
        const QVariant fmt =
            QByteArray(c.format).isEmpty() ? QVariant() : QVariant(QString::fromUtf8(c.format));
        // The 2.675 case matters because the double holds slightly less than 2.675. Rounding the
        // binary value directly would give 2,67, so the expected 2,68 requires decimal rounding.
        // The 2770.5 case shows a half rounding up, to 2771.
        EXPECT_EQ(accessFormat(c.value, fmt).toString().toStdString(), c.expected);
    }
    // A null value yields an invalid result instead of the format applied to zero.
    EXPECT_FALSE(accessFormat(QVariant(), QString("000")).isValid());
}

TEST(Functions, DatesAreReadFromBrazilianAndIsoText)
{
    EXPECT_EQ(parseDate(QString("05/03/2024"))->date, QDate(2024, 3, 5));
    EXPECT_EQ(parseDate(QString("2024-03-05"))->date, QDate(2024, 3, 5));
    // Single-digit day and month are accepted, and iso() writes the full date and time with
    // seconds.
    EXPECT_EQ(parseDate(QString("5/3/2024 10:20"))->iso(), "2024-03-05 10:20:00");
    // 31 February is refused rather than rolled into March.
    EXPECT_FALSE(parseDate(QString("31/02/2024")).has_value());
    EXPECT_FALSE(parseDate(QString("amanhã")).has_value());
    // Counting days from 30 December 1899: 45292 reaches 1 January 2024, and 64 more days give 5
    // March.
    EXPECT_EQ(parseDate(QVariant(45356.0))->date, QDate(2024, 3, 5)); // day serial
}

TEST(Functions, CollationAndLike)
{
    // Case is ignored but accents are not, so the accented and unaccented O differ.
    EXPECT_EQ(comparePtbr(u"óleo diesel", u"Óleo Diesel"), 0);
    EXPECT_NE(comparePtbr(u"Oleo Diesel", u"Óleo Diesel"), 0);
    EXPECT_LT(comparePtbr(u"Álcool", u"Etanol"), 0);
    // A leading space sorts before letters, and an accented capital A still sorts before E.
    EXPECT_LT(comparePtbr(u" Todos Combustíveis", u"Etanol"), 0);
    EXPECT_TRUE(likeMatch(u"Óleo Diesel S-10", u"óleo%"));
    // Matching ignores case; _ stands for exactly one character and % for any run, including an
    // empty one.
    EXPECT_TRUE(likeMatch(u"NF-1234", u"nf-_2%4"));
    EXPECT_FALSE(likeMatch(u"Oleo", u"óleo%"));
    // The pattern must cover the whole text, so "ab" does not match "abc".
    EXPECT_FALSE(likeMatch(u"abc", u"ab"));

    // the fast path for plain ASCII must agree with the collator
    TestDatabase t(TestDatabase::Content::Empty);
    auto& db = t.db();
    db.execute("CREATE TABLE W (Id Counter PRIMARY KEY, P VarChar(20))");
    // The words mix case, spaces, punctuation, digits, an empty string and accents, so both the
    // plain-ASCII path and the collator are used.
    const char* words[] = {"b", "B", "a b", "ab", "a-b", "A1", "a", "", "Zebra", "zé", "Ze", "10", "9", "á"};
    for (const char* w : words)
        db.execute("INSERT INTO W (P) VALUES (:p)", {{"p", QString::fromUtf8(w)}});
    // Id as the second term gives rows that compare equal, such as "b" and "B", a fixed order.
    QStringList sorted = t.rows("SELECT P FROM W ORDER BY P, Id");
    QStringList expected = sorted;
    // A stable sort by comparePtbr leaves the list unchanged only if the database's ORDER BY
    // agrees with comparePtbr on every pair.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& x, const QString& y) { return comparePtbr(x, y) < 0; });
    EXPECT_EQ(sorted, expected);
}

} // namespace
