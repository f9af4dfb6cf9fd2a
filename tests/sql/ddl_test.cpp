// Changes of structure as the schema upgrade writes them, run on small
// old-style tables.

#include "sql/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt::sql;
using rzt::test::failure;
using rzt::test::TestDatabase;

namespace {

// Tests the ALTER TABLE and catalogue statements in the forms the schema upgrade writes them, on
// small tables that the Upgrade fixture builds in an empty database. Adding or dropping several
// columns in one statement, changing a type or width, and dropping tables must all keep the data
// and leave nothing half done on failure. columnsOf reads the column names, in order, from
// db.schema(), so a test can see the structure after each statement. The last tests check Yes/No
// defaults and one long UPDATE that computes losses per tank.
QString columnsOf(Database& db, const QString& table)
{
    QStringList names;
    // columns() returns an optional list that is empty for a missing table, as the catalogue test
    // shows at the end, so this helper is only used on tables that exist.
    const auto columns = db.schema().columns(table);
    for (const ColumnDef& c : *columns)
        names << c.name;
    return names.join(',');
}

class Upgrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.execute("CREATE TABLE RZT (Codigo Counter PRIMARY KEY, Nome VarChar(50), CRC VarChar(10), "
                   "Junta VarChar(10), Ditribuidora VarChar(40))");
        db.execute("INSERT INTO RZT (Nome, CRC, Junta, Ditribuidora) VALUES ('Posto A', '12345', 'J1', "
                   "'Distribuidora Um')");
        // Posto B has NULLs in CRC and Ditribuidora, so the copies made from it must stay NULL.
        db.execute("INSERT INTO RZT (Nome, CRC, Junta, Ditribuidora) VALUES ('Posto B', NULL, 'J2', NULL)");
        db.execute("CREATE TABLE Produtos (Codigo Counter PRIMARY KEY, Descricao VarChar(25))");
        // Seven products in this order take Codigo 1 to 7, so later inserts get 8, 9 and onward.
        for (const char* d : {"Gasolina", "Alcool Comum", "Oleo Diesel", "Gasolina Aditivada",
                              "Alcool Aditivado", "Oleo Diesel Aditivado", "Gas Natural Veicular"})
            db.execute(QString("INSERT INTO Produtos (Descricao) VALUES ('%1')").arg(d));
    }
    TestDatabase t{TestDatabase::Content::Empty};
    // Members are set up in declaration order, so t exists before this reference to its database
    // is bound.
    Database& db = t.db();
};

TEST_F(Upgrade, AddAlterAndDropColumnsKeepTheData)
{
    db.execute("ALTER TABLE RZT ADD Contabilista VarChar(50)");
    db.execute("ALTER TABLE RZT ADD CPF VarChar(14)");
    // Widening CRC keeps the stored values, and the check further down shows that the new width of
    // 15 is enforced.
    db.execute("ALTER TABLE RZT ALTER CRC Varchar(15)");
    db.execute("ALTER TABLE RZT ALTER Junta VarChar(25)");
    // Several columns can be added in one ALTER statement.
    db.execute("ALTER TABLE RZT ADD DistGas varChar(40), DistAlc VarChar(40), DistDie VarChar(40)");
    // Mid(Ditribuidora, 1, 40) copies the value from its first character, at most 40 characters.
    for (const char* c : {"DistGas", "DistAlc", "DistDie"})
        db.execute(QString("UPDATE RZT SET %1 = Mid(Ditribuidora, 1, 40)").arg(c));
    db.execute("ALTER TABLE RZT DROP Ditribuidora");
    db.execute(
        "ALTER TABLE RZT ADD Bio varchar(10), Extra varchar(10), DistBio varchar(40), DistExtra varchar(40)");
    // One DROP statement removes two columns at once.
    db.execute("ALTER TABLE RZT DROP Bio, DistBio");

    // The lower-case table name is still found, and the remaining columns keep their order, with
    // the dropped ones removed.
    EXPECT_EQ(columnsOf(db, "rzt"),
              "Codigo,Nome,CRC,Junta,Contabilista,CPF,DistGas,DistAlc,DistDie,Extra,DistExtra");
    EXPECT_EQ(
        t.rows("SELECT Codigo, Nome, CRC, Junta, DistGas, DistDie FROM RZT ORDER BY Codigo"),
        QStringList({"1|Posto A|12345|J1|Distribuidora Um|Distribuidora Um", "2|Posto B|NULL|J2|NULL|NULL"}));
    // Index 2 is CRC, the third column.
    const ColumnDef crc = db.schema().columns("RZT")->at(2);
    EXPECT_EQ(crc.width, 15);
    // Sixteen characters exceed the new width of 15.
    EXPECT_EQ(failure([&] { db.execute("UPDATE RZT SET CRC = '1234567890123456'"); }),
              "O campo CRC aceita no máximo 15 caracteres.");
    // the counter goes on from where it was, not from the rows left
    db.execute("DELETE FROM RZT WHERE Codigo = 2");
    // Dropping a column rebuilds the table, yet the insert below gets 3 and not 2: the counter
    // keeps its last value.
    db.execute("ALTER TABLE RZT DROP Extra");
    db.execute("INSERT INTO RZT (Nome) VALUES ('Posto C')");
    EXPECT_EQ(db.lastInsertId(), 3);
}

TEST_F(Upgrade, ChangingATypeConvertsAsAccessDoes)
{
    db.execute("CREATE TABLE Dados (Codigo Counter PRIMARY KEY, Posto integer, Valor_Acumulado VarChar(20), "
               "Estoque_Fech Currency, Observacoes VarChar(40))");
    db.execute("INSERT INTO Dados (Posto, Valor_Acumulado, Estoque_Fech, Observacoes) VALUES (1, '123.45', "
               "10.5, 'curta')");
    db.execute("INSERT INTO Dados (Posto, Valor_Acumulado, Estoque_Fech, Observacoes) VALUES (1, 'abc', "
               "NULL, 'bem mais comprida')");
    // The index is on the very column whose type changes, and the test expects it to exist after
    // the change.
    db.executeNative("CREATE INDEX Movimento ON Dados (Posto, Valor_Acumulado)");
    // Text that reads as a number becomes that number, and 'abc' becomes NULL.
    db.execute("ALTER TABLE Dados ALTER Valor_Acumulado Double");
    db.execute("ALTER TABLE Dados ALTER Estoque_Fech Double");
    EXPECT_EQ(t.rows("SELECT Valor_Acumulado, Estoque_Fech FROM Dados ORDER BY Codigo"),
              QStringList({"123.45|10.5", "NULL|NULL"}));
    // Index 2 is Valor_Acumulado, now stored as Double.
    EXPECT_EQ(db.schema().columns("Dados")->at(2).type, AccessType::Double);
    EXPECT_EQ(
        db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'Movimento'").toInt(),
        1);

    // a narrower text that the data does not fit changes nothing
    EXPECT_EQ(failure([&] { db.execute("ALTER TABLE Dados ALTER Observacoes VarChar(10)"); }),
              "O campo Observacoes aceita no máximo 10 caracteres.");
    // 'bem mais comprida' has 17 characters, more than 10, so the ALTER is refused and the width
    // stays 40.
    EXPECT_EQ(db.schema().columns("Dados")->at(4).width, 40);
    EXPECT_EQ(t.rows("SELECT Observacoes FROM Dados ORDER BY Codigo"),
              QStringList({"curta", "bem mais comprida"}));
}

TEST_F(Upgrade, AFailingStatementLeavesNothingHalfDone)
{
    db.execute("ALTER TABLE RZT ADD Gas varChar(10)");
    // Gas already exists, so the whole statement fails and Alc is not added either. This message
    // is the engine's text alone.
    EXPECT_EQ(failure([&] { db.execute("ALTER TABLE RZT ADD Alc VarChar(10), Gas VarChar(10)"); }),
              "duplicate column name: Gas");
    EXPECT_EQ(columnsOf(db, "RZT"), "Codigo,Nome,CRC,Junta,Ditribuidora,Gas");
    // Sumida does not exist, so Junta is not dropped either.
    EXPECT_EQ(failure([&] { db.execute("ALTER TABLE RZT DROP Junta, Sumida"); }),
              "O campo Sumida não existe.\nDetalhe: no such column: Sumida");
    EXPECT_EQ(columnsOf(db, "RZT"), "Codigo,Nome,CRC,Junta,Ditribuidora,Gas");

    // inside the caller's transaction, a rollback undoes a rebuild
    db.beginTransaction();
    // The drop rebuilds the table inside the caller's transaction, so the rollback restores both
    // the column and its values.
    db.execute("ALTER TABLE RZT DROP Junta");
    EXPECT_EQ(columnsOf(db, "RZT"), "Codigo,Nome,CRC,Ditribuidora,Gas");
    db.rollback();
    EXPECT_EQ(columnsOf(db, "RZT"), "Codigo,Nome,CRC,Junta,Ditribuidora,Gas");
    EXPECT_EQ(t.rows("SELECT Junta FROM RZT ORDER BY Codigo"), QStringList({"J1", "J2"}));
}

TEST_F(Upgrade, CatalogueStatementsOfTheFirstBlock)
{
    // Keywords in mixed case and line breaks inside the statement are accepted as written.
    db.execute("CREATE TABLE Tipos\n(Tipo_ID integer PRimary Key,\nDescricao Varchar(15))");
    db.execute("INSERT INTO Tipos (Tipo_ID, Descricao) Values (0, '')");
    db.execute("INSERT INTO Tipos (Tipo_ID, Descricao) Values (1, 'VISTA')");
    db.execute("CREATE TABLE ConfigImp (MargemDir Byte, MargemEsq Byte)");
    db.execute("INSERT INTO ConfigImp (MargemDir, MargemEsq) VALUES (5, 15)");
    // The empty Descricao shows as "0|", empty text and not NULL.
    EXPECT_EQ(t.rows("SELECT * FROM Tipos ORDER BY Tipo_ID"), QStringList({"0|", "1|VISTA"}));
    // Inserting Tipo_ID 1 a second time breaks the primary key.
    EXPECT_EQ(failure([&] { db.execute("INSERT INTO Tipos (Tipo_ID, Descricao) Values (1, 'PRAZO')"); }),
              "Já existe um registro com o mesmo Tipo_ID.\nDetalhe: UNIQUE constraint failed: Tipos.Tipo_ID");

    db.execute("ALTER TABLE Produtos ALTER Descricao VarChar(35)");
    db.execute("INSERT INTO Produtos (Descricao) VALUES ('Biodiesel')");
    db.execute("INSERT INTO Produtos (Descricao) VALUES ('Extrabiodiesel')");
    db.execute("INSERT INTO Produtos (Descricao) VALUES ('Mistura Oleo Diesel-Biodiesel (B2)')");
    // 'biodiesel' and 'EXTRABIODIESEL' match ignoring case, giving the new codes 8 and 9.
    EXPECT_EQ(
        t.rows("SELECT Codigo FROM Produtos WHERE Descricao = 'biodiesel' OR Descricao = 'EXTRABIODIESEL'"),
        QStringList({"8", "9"}));
    db.execute("CREATE TABLE Dados (Codigo Counter PRIMARY KEY, Combustivel integer)");
    for (int c : {8, 9, 3})
        db.execute(QString("INSERT INTO Dados (Combustivel) VALUES (%1)").arg(c));
    // The IN list ignores case as well: it matches codes 8 and 9, and 'Extra Diesel Biodiesel'
    // matches nothing. Two Dados rows change and the row with 3 does not.
    EXPECT_EQ(
        db.execute("UPDATE Dados SET Combustivel = 10 WHERE Combustivel IN (SELECT Codigo FROM Produtos "
                   "WHERE Descricao IN('BioDiesel', 'ExtraBioDiesel', 'Extra Diesel Biodiesel'))"),
        2);
    // 'BioDiesel' matches the product with code 8, which the check below reads back renamed.
    db.execute("UPDATE Produtos SET Descricao = 'Óleo Diesel Maritimo' WHERE Descricao = 'BioDiesel'");
    db.execute("CREATE TABLE Versao (Versao varchar(10))");
    // The table name VERSAO matches Versao ignoring case.
    db.execute("INSERT INTO VERSAO VALUES ('1.0.0.0')");
    db.execute("ALTER TABLE Versao ADD DataSite date");
    db.execute("UPDATE VERSAO SET Versao = '6.8.0.0'");
    // The row that existed before DataSite was added reads NULL in it.
    EXPECT_EQ(t.rows("SELECT Versao, DataSite FROM Versao"), QStringList({"6.8.0.0|NULL"}));
    EXPECT_EQ(t.rows("SELECT Descricao FROM Produtos WHERE Codigo = 8"),
              QStringList({"Óleo Diesel Maritimo"}));
    db.execute("DROP TABLE Tipos");
    // After DROP TABLE the schema has no column list for Tipos.
    EXPECT_FALSE(db.schema().columns("Tipos").has_value());
}

// Yes/No holds no empty value: rows older than the column read No, and so
// does a row inserted without it.
TEST_F(Upgrade, AYesNoColumnReadsNoWhereNothingWasWritten)
{
    db.execute("CREATE TABLE ConfigImp (MargemDir Byte, MargemEsq Byte)");
    db.execute("INSERT INTO ConfigImp (MargemDir, MargemEsq) VALUES (5, 15)");
    db.execute("ALTER TABLE ConfigImp ADD ImpPrecoComb Logical");
    db.execute("INSERT INTO ConfigImp (MargemDir) VALUES (7)");
    // Changing MargemEsq rebuilds the table, and the Yes/No values of the older rows must still
    // read 0 afterwards.
    db.execute("ALTER TABLE ConfigImp ALTER MargemEsq integer");
    db.execute("INSERT INTO ConfigImp (MargemDir, ImpPrecoComb) VALUES (9, True)");
    // The row from before the column and the row inserted without it both read 0; only the
    // explicit True reads 1.
    EXPECT_EQ(t.rows("SELECT MargemDir, ImpPrecoComb FROM ConfigImp ORDER BY MargemDir"),
              QStringList({"5|0", "7|0", "9|1"}));
}

// Per-tank losses of old rows: one UPDATE with six long assignments.
TEST_F(Upgrade, PerTankLossesOfOldRows)
{
    QStringList cols{"Codigo Counter PRIMARY KEY"};
    for (int k = 1; k <= 6; ++k)
        cols << QString("TQ%1 Double, Tanque_A%1 Double, Tanque_F%1 Double").arg(k);
    for (int i = 1; i <= 4; ++i)
        cols << QString("Vol_Rec%1 Double, Tanq_Rec%1 Double").arg(i);
    for (int j = 1; j <= 9; ++j)
        cols << QString("Vendas_TQ%1 Double, Abertura%1 Double, Fechamento%1 Double, Afericoes%1 Double")
                    .arg(j);
    // The table has Codigo plus 6×3 + 4×2 + 9×4 = 62 columns.
    db.execute("CREATE TABLE Dados (" + cols.join(", ") + ")");
    // zeroRow sets every column to 0, except TQk, which holds its own number k, then applies the
    // given values. Both lists come from one ordered map, so names and placeholders line up.
    auto zeroRow = [&](const QVariantMap& values) {
        QStringList names, marks;
        QVariantMap all;
        for (int k = 1; k <= 6; ++k) {
            all[QString("TQ%1").arg(k)] = k;
            all[QString("Tanque_A%1").arg(k)] = 0;
            all[QString("Tanque_F%1").arg(k)] = 0;
        }
        for (int i = 1; i <= 4; ++i) {
            all[QString("Vol_Rec%1").arg(i)] = 0;
            all[QString("Tanq_Rec%1").arg(i)] = 0;
        }
        for (int j = 1; j <= 9; ++j)
            for (const char* c : {"Vendas_TQ", "Abertura", "Fechamento", "Afericoes"})
                all[QString("%1%2").arg(c).arg(j)] = 0;
        for (auto it = values.begin(); it != values.end(); ++it)
            all[it.key()] = it.value();
        for (auto it = all.begin(); it != all.end(); ++it) {
            names << it.key();
            marks << ":" + it.key();
        }
        db.execute(QString("INSERT INTO Dados (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")),
                   all);
    };
    const QVariantMap day{{"Tanque_A1", 1000},  {"Tanque_A2", 2000.5}, {"Vol_Rec1", 500},
                          {"Tanq_Rec1", 2},     {"Vendas_TQ1", 1},     {"Abertura1", 100},
                          {"Fechamento1", 350}, {"Afericoes1", 20},    {"Tanque_F1", 760},
                          {"Tanque_F2", 2500.5}};
    zeroRow(day);
    QVariantMap withEmpty = day;
    // The second row differs only by an explicit NULL in Tanque_F3.
    withEmpty["Tanque_F3"] = QVariant();
    zeroRow(withEmpty);

    db.execute(
        "ALTER TABLE Dados ADD Tanque_P1 Double, Tanque_P2 Double, Tanque_P3 Double, Tanque_P4 Double, "
        "Tanque_P5 Double, Tanque_P6 Double");
    QStringList assignments;
    for (int k = 1; k <= 6; ++k) {
        // Each tank k starts from its opening volume, adds receipts whose tank equals TQk,
        // subtracts sales from that tank (closing − opening − calibrations) and subtracts its
        // final volume.
        QString a = QString("Tanque_P%1 = Tanque_A%1").arg(k);
        for (int i = 1; i <= 4; ++i)
            a += QString(" + IIF(Tanq_Rec%1 = TQ%2, Vol_Rec%1, 0)").arg(i).arg(k);
        for (int j = 1; j <= 9; ++j)
            a += QString(" - IIF(Vendas_TQ%1 = TQ%2, Fechamento%1 - Abertura%1 - Afericoes%1, 0)")
                     .arg(j)
                     .arg(k);
        assignments << a + QString(" - Tanque_F%1").arg(k);
    }
    // Both rows are updated in one statement.
    EXPECT_EQ(db.execute("UPDATE Dados SET " + assignments.join(", ")), 2);
    // For tank 1: 1000 − (350 − 100 − 20) − 760 = 10. The receipt goes to tank 2 because Tanq_Rec1
    // is 2, so tank 2 gives 2000.5 + 500 − 2500.5 = 0. The NULL Tanque_F3 makes tank 3 NULL in the
    // second row.
    EXPECT_EQ(t.rows("SELECT Tanque_P1, Tanque_P2, Tanque_P3, Tanque_P4, Tanque_P5, Tanque_P6 FROM Dados "
                     "ORDER BY Codigo"),
              QStringList({"10|0|0|0|0|0", "10|0|NULL|0|0|0"}));
}

} // namespace
