// Datasets: paging by key, navigation, editing, locate and refresh.

#include "sql/Database.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace rzt::sql;
using rzt::test::TestDatabase;
using rzt::test::failure;

namespace {

// Tests Dataset, a cursor over a query that can move forward and back, count rows, jump to a key,
// locate by values, edit rows and refresh. walkForward and walkBackward read one integer field
// over the whole dataset in opposite directions and return both results in forward order, so they
// can be compared with a reference list directly. The Paging fixture fills 900 random rows with
// repeated values and NULLs, and fullScan gives the reference order from a separate query. The
// Editing fixture adds three stations that are out of name order and counts the afterScroll and
// stateChanged signals.
QList<qint64> walkForward(Dataset& ds, const QString& field = "Id")
{
    QList<qint64> ids;
    // The loop relies on eof becoming true only after next() moves past the last row.
    for (ds.first(); !ds.eof(); ds.next())
        ids << ds.field(field).asInteger();
    return ids;
}

QList<qint64> walkBackward(Dataset& ds, const QString& field = "Id")
{
    QList<qint64> ids;
    for (ds.last(); !ds.bof(); ds.prior())
        ids.prepend(ds.field(field).asInteger());
    return ids;
}

// Several hundred rows whose order columns repeat and hold NULLs.
class Paging : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& db = t.db();
        db.execute("CREATE TABLE P (Id Counter PRIMARY KEY, A integer, B VarChar(5), C date)");
        // A fixed seed produces the same 900 rows on every run.
        QRandomGenerator rng(20240301);
        // The guard wraps all 900 inserts in one transaction, committed once after the loop.
        TransactionGuard tx(db);
        const QVariant words[] = {QVariant(), "x", "Y", "z", "á"};
        for (int i = 0; i < 900; ++i) {
            // A value of 0 for a becomes NULL, c below 5 gives a NULL date, and the first word is
            // NULL, so all three order columns hold NULLs and repeats.
            const int a = rng.bounded(7);
            const int c = rng.bounded(40);
            db.execute("INSERT INTO P (A, B, C) VALUES (:a, :b, :c)",
                       {{"a", a == 0 ? QVariant() : QVariant(a)},
                        {"b", words[rng.bounded(5)]},
                        {"c", c < 5 ? QVariant() : QVariant(QDate(2024, 1, 1).addDays(c))}});
        }
        tx.commit();
    }
    // The same order read in one go, with the key as the last term.
    QList<qint64> fullScan(const QString& order)
    {
        Dataset ds(t.db());
        ds.setSql("SELECT DISTINCT Id, A, B, C FROM P WHERE Id > 0 ORDER BY " + order);
        ds.open();
        return walkForward(ds);
    }
    TestDatabase t{TestDatabase::Content::Empty};
};

TEST_F(Paging, KeysetPagesMatchAFullScanWithNullsAndRepeatedValues)
{
    // Each pair is the dataset's own order and the order it is expected to match once ties are
    // broken by Id. "A, B" is compared with "A, B, Id". An order already ending in Id is
    // unchanged, and no order at all means key order.
    const std::pair<QString, QString> orders[] = {
        {"A, B", "A, B, Id"},
        {"A DESC, B", "A DESC, B, Id"},
        {"B DESC, C, Id DESC", "B DESC, C, Id DESC"},
        {"C DESC", "C DESC, Id"},
        {"", "Id"},
    };
    for (const auto& [order, full] : orders) {
        SCOPED_TRACE(order.toStdString());
        const QList<qint64> expected = fullScan(full);
        // Checking the count first makes sure the comparisons below cover every row.
        ASSERT_EQ(expected.size(), 900);
        Dataset ds(t.db());
        ds.setSql("SELECT * FROM P" + (order.isEmpty() ? QString() : " ORDER BY " + order));
        ds.open();
        EXPECT_EQ(walkForward(ds), expected);
        EXPECT_EQ(walkBackward(ds), expected);
        EXPECT_EQ(ds.recordCount(), 900);
        // from the middle both ways
        const qint64 middle = expected[450];
        ASSERT_TRUE(ds.gotoKey(middle));
        EXPECT_EQ(ds.field("Id").asInteger(), middle);
        QList<qint64> around;
        for (int i = 0; i < 150; ++i)
            ds.prior();
        for (int i = 0; i < 300; ++i) {
            around << ds.field("Id").asInteger();
            ds.next();
        }
        EXPECT_EQ(around, expected.mid(300, 300));
    }
}

TEST_F(Paging, LocateFindsTheFirstMatchInTheDatasetsOrder)
{
    Dataset ds(t.db());
    ds.setSql("SELECT * FROM P ORDER BY C DESC, A");
    ds.open();
    const QList<qint64> expected = fullScan("C DESC, A, Id");
    Dataset check(t.db());
    check.setSql("SELECT DISTINCT Id, A, B, C FROM P WHERE B = 'Y' AND A IS NULL ORDER BY C DESC, A, Id");
    check.open();
    ASSERT_FALSE(check.isEmpty());
    const qint64 first = check.field("Id").asInteger();
    // "y" finds rows holding "Y" because text is compared as the database compares it, and an
    // invalid QVariant matches NULL.
    EXPECT_TRUE(ds.locate({{"B", "y"}, {"A", QVariant()}})); // text compared as the database does
    EXPECT_EQ(ds.field("Id").asInteger(), first);
    ds.next();
    // locate makes the match the current row, so next() moves to the row that follows it in the
    // full order.
    EXPECT_EQ(ds.field("Id").asInteger(), expected[expected.indexOf(first) + 1]);
    EXPECT_FALSE(ds.locate({{"B", "nada"}}));
    // A locate that finds nothing leaves the current row where it was.
    EXPECT_EQ(ds.field("Id").asInteger(), expected[expected.indexOf(first) + 1]);
}

class Editing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stations are inserted out of name order, so the order by Nome differs from key
        // order.
        t.addStation("Bravo", "SP");
        t.addStation("Delta", "GO");
        t.addStation("Alfa", "MG");
        ds.setSql("SELECT * FROM RZT\nORDER BY Nome");
        // The counters are connected before open, so the signals sent by open are counted too.
        QObject::connect(&ds, &Dataset::afterScroll, [this] { ++scrolls; });
        QObject::connect(&ds, &Dataset::stateChanged, [this] { ++stateChanges; });
    }
    QStringList names()
    {
        QStringList n;
        for (ds.first(); !ds.eof(); ds.next())
            n << ds.field("Nome").asString();
        return n;
    }
    TestDatabase t;
    Dataset ds{t.db()};
    int scrolls = 0, stateChanges = 0;
};

TEST_F(Editing, NavigationFlagsFollowTheDataset)
{
    ds.open();
    // Opening sends exactly one afterScroll, for the first row.
    EXPECT_EQ(scrolls, 1);
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.field("Nome").asString(), "Alfa");
    // prior() on the first row stays there, and bof remains true.
    ds.prior();
    EXPECT_TRUE(ds.bof());
    ds.next();
    ds.next();
    EXPECT_FALSE(ds.bof());
    // On the last row isLastRow is true but eof is not, because eof needs a move past the end.
    EXPECT_TRUE(ds.isLastRow());
    EXPECT_FALSE(ds.eof());
    ds.next();
    EXPECT_TRUE(ds.eof());
    // A move past the end sets eof but keeps the last row current.
    EXPECT_EQ(ds.field("Nome").asString(), "Delta");
    EXPECT_EQ(ds.recordCount(), 3);

    Dataset empty(t.db());
    empty.setSql("SELECT * FROM RZT WHERE Codigo < 0");
    empty.open();
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.isEmpty());
    // On an empty dataset a field reads as null rather than throwing.
    EXPECT_TRUE(empty.field("Nome").isNull());
}

TEST_F(Editing, AppendPostsOnlyTheFieldsSetAndShowsTheStoredRowInOrder)
{
    ds.open();
    ds.append();
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    ds.field("Nome").setValue("Charlie");
    ds.field("Estado").setValue("RJ");
    // The width check runs at setValue, so the bad value never reaches post.
    EXPECT_EQ(failure([&] { ds.field("Estado").setValue("RJX"); }),
              "O campo Estado aceita no máximo 2 caracteres.");
    ds.post();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(ds.field("Nome").asString(), "Charlie");
    // The new row stays current after post, with key 4 from the counter after the three existing
    // rows.
    EXPECT_EQ(ds.key().toLongLong(), 4);
    EXPECT_TRUE(ds.field("Cidade").isNull());
    // The position follows the stored row in the order: next() after Charlie is Delta.
    ds.next();
    EXPECT_EQ(ds.field("Nome").asString(), "Delta");

    // an edit that moves the row in the order
    ds.first();
    ds.edit();
    ds.field("Nome").setValue("Zulu");
    EXPECT_TRUE(ds.isModified());
    ds.post();
    EXPECT_EQ(ds.field("Nome").asString(), "Zulu");
    // Renaming Alfa to Zulu moves the row to the end, and the dataset follows it there.
    EXPECT_TRUE(ds.isLastRow());
    EXPECT_EQ(names(), QStringList({"Bravo", "Charlie", "Delta", "Zulu"}));
    // 'zulu' matches 'Zulu' because comparison ignores case, and Estado is still MG because only
    // Nome was posted.
    EXPECT_EQ(t.rows("SELECT Estado FROM RZT WHERE Nome = 'zulu'"), QStringList({"MG"}));

    ds.first();
    ds.edit();
    ds.field("Nome").setValue("Mudado");
    // cancel restores the row's values and writes nothing to the table.
    ds.cancel();
    EXPECT_EQ(ds.field("Nome").asString(), "Bravo");
    EXPECT_EQ(t.rows("SELECT count(*) FROM RZT WHERE Nome = 'Mudado'"), QStringList({"0"}));
    // append, post, edit, post, edit and cancel account for six changes; open may add more, hence
    // at least six.
    EXPECT_GE(stateChanges, 6);
}

TEST_F(Editing, RemoveMovesToTheNextRowOrThePreviousAtTheEnd)
{
    ds.open();
    ds.next(); // Bravo
    // Removing Bravo moves to the next row, Delta. Removing Delta, the last row, moves back to
    // Alfa, and removing Alfa leaves the dataset empty.
    ds.remove();
    EXPECT_EQ(ds.field("Nome").asString(), "Delta");
    ds.remove();
    EXPECT_EQ(ds.field("Nome").asString(), "Alfa");
    ds.remove();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(t.rows("SELECT count(*) FROM RZT"), QStringList({"0"}));
}

// Removing while editing posts the edit first; a posted row that no longer
// meets the condition must still be the one deleted.
TEST_F(Editing, RemoveWhileEditingDeletesTheRowBeingEdited)
{
    for (const char* sql : {"SELECT * FROM RZT WHERE Estado <> 'XX' ORDER BY Nome",      // paged by key
                            "SELECT TOP 10 * FROM RZT WHERE Estado <> 'XX' ORDER BY Nome"}) // read forward
    {
        SCOPED_TRACE(sql);
        TestDatabase db;
        for (const char* nome : {"Bravo", "Delta", "Alfa"})
            db.addStation(nome);
        Dataset q(db.db());
        q.setSql(sql);
        q.open();
        q.next();
        ASSERT_EQ(q.field("Nome").asString(), "Bravo");
        q.edit();
        // After this change the row no longer meets Estado <> 'XX', yet the remove below must
        // still delete this very row.
        q.field("Estado").setValue("XX");
        q.remove();
        EXPECT_EQ(db.rows("SELECT Nome FROM RZT ORDER BY Nome"), QStringList({"Alfa", "Delta"}));
        // After deleting, the dataset moves to the next row and is back in Browse state.
        EXPECT_EQ(q.field("Nome").asString(), "Delta");
        EXPECT_EQ(q.state(), DatasetState::Browse);
    }
}

TEST_F(Editing, RefreshSeesOtherChangesAndKeepsTheRow)
{
    ds.open();
    ds.next(); // Bravo
    t.db().execute("INSERT INTO RZT (Nome) VALUES ('Aaa')");
    t.db().execute("UPDATE RZT SET Estado = 'PR' WHERE Nome = 'Bravo'");
    // The dataset keeps the values it read until refresh, even after other changes to the table.
    EXPECT_EQ(ds.field("Estado").asString(), "SP");
    ds.refresh();
    EXPECT_EQ(ds.field("Nome").asString(), "Bravo");
    EXPECT_EQ(ds.field("Estado").asString(), "PR");
    // After refresh the new row Aaa sorts first, so two steps back from Bravo pass Alfa and reach
    // Aaa.
    ds.prior();
    ds.prior();
    EXPECT_EQ(ds.field("Nome").asString(), "Aaa");
}

TEST_F(Editing, DeclaredFieldsAndFieldsByName)
{
    Dataset q(t.db());
    q.setSql("SELECT Codigo, Nome FROM RZT");
    // Declared names match the query's columns ignoring case, and a declared name the query lacks
    // makes open fail.
    q.declareFields({"Codigo", "nome", "Estado"});
    EXPECT_EQ(failure([&] { q.open(); }), "Campo Estado não encontrado na consulta");
    q.declareFields({"codigo", "NOME"});
    q.open();
    EXPECT_EQ(q.fieldIndex("NoMe"), 1);
    // The width and the AutoNumber type come from the table's definition, not from the query text.
    EXPECT_EQ(q.field("nome").width(), 50);
    EXPECT_EQ(q.field("Codigo").type(), FieldType::AutoNumber);
    EXPECT_FALSE(q.hasField("Estado"));
    // Reading an undeclared field fails with the same message as opening with one.
    EXPECT_EQ(failure([&] { q.value("Estado"); }), "Campo Estado não encontrado na consulta");
}

// Start-up opens "SELECT * FROM Versao" with DataSite declared, upgrades the
// table when that fails, and opens the same dataset again.
TEST_F(Editing, ADatasetOpenedAgainAfterAChangeOfStructureSeesTheNewColumns)
{
    t.db().execute("CREATE TABLE V (Versao VarChar(10))");
    t.db().execute("INSERT INTO V (Versao) VALUES ('6.8.0.0')");
    Dataset q(t.db());
    q.setSql("SELECT * FROM V");
    q.declareFields({"Versao", "DataSite"});
    EXPECT_EQ(failure([&] { q.open(); }), "Campo DataSite não encontrado na consulta");
    t.db().execute("ALTER TABLE V ADD DataSite date");
    // The same Dataset object opened again sees the added column, so its field list is read again
    // on each open.
    q.open();
    EXPECT_EQ(q.fieldCount(), 2);
    q.close();
    t.db().execute("ALTER TABLE V DROP Versao");
    q.declareFields({"DataSite"});
    q.open();
    // After the drop and a new declaration, only DataSite remains.
    EXPECT_EQ(q.fieldCount(), 1);
}

TEST_F(Editing, KeylessTablesAndMoneyFields)
{
    Dataset cfg(t.db());
    cfg.setSql("SELECT * FROM ConfigImp");
    cfg.open();
    // ConfigImp has no key column, yet the dataset over it can be edited.
    ASSERT_TRUE(cfg.isEditable());
    cfg.edit();
    cfg.field("MargemDir").setValue(7);
    cfg.field("ImpPrecoComb").setValue(true);
    cfg.post();
    // The rows are joined with |, and the true Yes/No value is stored as 1.
    EXPECT_EQ(t.rows("SELECT * FROM ConfigImp"), QStringList({"7|15|1|0"}));
    EXPECT_EQ(cfg.field("ImpPrecoComb").asBoolean(), true);

    const qint64 id = t.addMovement(1, 1, QDate(2024, 3, 1));
    Dataset mov(t.db());
    mov.setSql("SELECT * FROM Dados WHERE Codigo = :c");
    // The SQL names :c and setParam uses "C": parameter names ignore case.
    mov.setParam("C", id);
    mov.open();
    mov.edit();
    mov.field("Preco_A").setValue(5.123456);
    mov.field("Data").setValue(QDate(2024, 3, 2));
    mov.post();
    // 5.123456 is kept to four decimal places, 5.1235, which is raw 51235 as Currency.
    EXPECT_EQ(mov.field("Preco_A").asCurrency(), rzt::Currency::fromRaw(51235));
    EXPECT_EQ(mov.field("Data").asDate(), QDate(2024, 3, 2));
    EXPECT_EQ(t.rows("SELECT Preco_A, Data FROM Dados"), QStringList({"5.1235|2024-03-02"}));
}

TEST_F(Editing, JoinsAreReadForwardAndLocatedByScanning)
{
    t.addMovement(1, 1, QDate(2024, 3, 1));
    t.addMovement(3, 7, QDate(2024, 3, 2));
    Dataset j(t.db());
    j.setSql("SELECT D.Codigo, P.Nome, PR.Descricao FROM ((Dados D LEFT JOIN RZT P ON D.Posto = P.Codigo) "
             "LEFT JOIN Produtos PR ON PR.Codigo = D.Combustivel) ORDER BY D.Data");
    j.open();
    // A query with joins cannot be edited, and edit() throws instead of changing state.
    EXPECT_FALSE(j.isEditable());
    EXPECT_EQ(failure([&] { j.edit(); }), "Esta consulta não pode ser alterada.");
    // Locate on a join works by scanning the rows, and the field name "descricao" matches
    // Descricao ignoring case.
    EXPECT_TRUE(j.locate({{"descricao", "GÁS NATURAL VEICULAR"}}));
    EXPECT_EQ(j.field("Nome").asString(), "Alfa");
    // The failed locate leaves the found row current.
    EXPECT_FALSE(j.locate({{"Nome", "Ninguém"}}));
    EXPECT_EQ(j.field("Nome").asString(), "Alfa");
    j.first();
    EXPECT_EQ(j.field("Nome").asString(), "Bravo");
    EXPECT_EQ(j.recordCount(), 2);
    // a rollback lets go of an open read without losing the rows read
    t.db().beginTransaction();
    // The rollback ends a transaction while the join is still open for reading.
    t.db().execute("DELETE FROM Dados");
    t.db().rollback();
    j.last();
    // last() still reaches the row already read, so the rollback did not lose it.
    EXPECT_EQ(j.field("Nome").asString(), "Alfa");
}

} // namespace
