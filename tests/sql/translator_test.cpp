// The Access dialect, checked by running each statement against a small
// database and comparing the rows it gives.

#include "core/Clock.h"
#include "core/Currency.h"
#include "sql/Database.h"
#include "sql/FunctionMap.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using rzt::sql::DatabaseError;
using rzt::test::TestDatabase;

namespace {

// Each test gets a new fixture, so every case starts from the same tables T and U and the same two
// stations that SetUp writes, whatever earlier tests changed.
class Dialect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& db = t.db();
        // T's Id is a Counter, so the four inserts below get Ids 1 to 4 in order. The cases rely
        // on this, for example Id = 3 selecting 'Álcool'.
        db.execute("CREATE TABLE T (Id Counter PRIMARY KEY, Nome VarChar(20), Valor Double, Qtd integer, Dia "
                   "date, Ok Logical)");
        // Date literals are read month first: #3/01/2024# comes back as 2024-03-01 in the star
        // cases.
        db.execute("INSERT INTO T (Nome, Valor, Qtd, Dia, Ok) VALUES ('Alfa', 1.5, 10, #3/01/2024#, True)");
        // This row's NULL Valor is the input for the IIF/ISNULL, null-propagating + and Nz cases.
        db.execute("INSERT INTO T (Nome, Valor, Qtd, Dia, Ok) VALUES ('beta', NULL, 3, #02/15/2024#, False)");
        // The accented capital tests accent-aware ordering. This is the only date before 2010, so
        // the leading-zero date case and the Date() - 7000 count find exactly this row.
        db.execute("INSERT INTO T (Nome, Valor, Qtd, Dia, Ok) VALUES ('Álcool', 2, 7, #12/31/2009#, False)");
        // Ok is left out and Dia is NULL. Qtd 0 is the value that the <> 0 case drops.
        db.execute("INSERT INTO T (Nome, Valor, Qtd, Dia) VALUES ('Etanol', -4.25, 0, NULL)");
        // U's Ids are given explicitly. Row 3 points TId 9 at no row of T, so joins give NULL
        // columns for it.
        db.execute("CREATE TABLE U (Id integer PRIMARY KEY, TId integer, Obs VarChar(10))");
        db.execute("INSERT INTO U (Id, TId, Obs) VALUES (1, 1, 'um')");
        db.execute("INSERT INTO U (Id, TId, Obs) VALUES (2, 1, 'dois')");
        db.execute("INSERT INTO U (Id, TId, Obs) VALUES (3, 9, 'órfão')");
        // The stations come back as Codigo 1 and 2 in the format case. The lower-case second name
        // tests case-insensitive ordering and grouping.
        t.addStation("Posto Goiano", "GO");
        t.addStation("posto paulista", "SP");
    }
    TestDatabase t;
};

// Expected rows are strings with columns joined by "|" and NULL shown as "NULL", as the cases
// show. params are bound by name and default to none.
struct Case
{
    const char* name;
    const char* sql;
    QStringList expected;
    QVariantMap params = {};
};

TEST_F(Dialect, SelectStatementsGiveAccessResults)
{
    // Worked values: 10 Mod 4 = 2 while 3 and 7 Mod 4 = 3; aliases give A = 20, B = 21, C = 21 *
    // 20 = 420; Round(2.5) = 2 (to even), while Int(-2.5) floors to -3 and Fix and CLng truncate
    // to -2; Format uses a comma decimal and dot grouping, so 2770.5 gives 2.770,50.
    const Case cases[] = {
        {"top", "SELECT TOP 2 Codigo FROM Produtos ORDER BY Codigo DESC", {"16", "15"}},
        {"top in scalar subquery",
         "SELECT IIF((SELECT TOP 1 Estado FROM RZT WHERE Codigo = 1) = 'go', 'GO', 'outro')",
         {"GO"}},
        {"format and text +",
         "SELECT (Format(Codigo, '000') + ' - ' + Nome) AS Posto FROM RZT ORDER BY Nome",
         {"001 - Posto Goiano", "002 - posto paulista"}},
        {"star after an expression",
         "SELECT (Format(Id, '00') + Nome) AS X, * FROM T WHERE Id = 1",
         {"01Alfa|1|Alfa|1.5|10|2024-03-01|1"}},
        {"qualified star",
         "SELECT U.*, T.Nome FROM U INNER JOIN T ON U.TId = T.Id ORDER BY U.Id",
         {"1|1|um|Alfa", "2|1|dois|Alfa"}},
        {"iif and isnull",
         "SELECT IIF(ISNULL(Valor), 0, Valor) FROM T ORDER BY Id",
         {"1.5", "0", "2", "-4.25"}},
        {"mid, len, ucase, lcase",
         "SELECT Mid(Nome, 2, 3), Mid(Nome, 3), Len(Nome), UCase(Nome), LCase(Nome) FROM T WHERE Id = 3",
         {"lco|cool|6|ÁLCOOL|álcool"}},
        {"int floors, keeps integers", "SELECT Int(-2.5), Int(2.5), Int(7), Int(NULL)", {"-3|2|7|NULL"}},
        {"division is floating", "SELECT 7 / 2, Qtd / 4 FROM T WHERE Id = 1", {"3.5|2.5"}},
        {"mod and <>", "SELECT Qtd Mod 4 FROM T WHERE Qtd <> 0 ORDER BY Id", {"2", "3", "3"}},
        {"numeric +", "SELECT Qtd + Valor, Qtd + 1 FROM T WHERE Id = 1", {"11.5|11"}},
        {"+ with null is null", "SELECT Nome + NULL, Valor + 1 FROM T WHERE Id = 2", {"NULL|NULL"}},
        {"& treats null as empty", "SELECT Nome & NULL & Qtd FROM T WHERE Id = 2", {"beta3"}},
        {"unknown + of numbers", "SELECT :a + :b", {"3"}, {{"a", 1}, {"b", 2}}},
        {"unknown + of texts", "SELECT :a + :b", {"xy"}, {{"a", "x"}, {"b", "y"}}},
        {"unknown + with null", "SELECT :a + 1", {"NULL"}, {{"a", QVariant()}}},
        {"same parameter twice", "SELECT count(*) FROM T WHERE Qtd = :q OR Id = :Q", {"2"}, {{"q", 3}}},
        {"date literals",
         "SELECT Nome FROM T WHERE Dia >= #3/01/2024# OR Dia = #12/31/2009# ORDER BY Id",
         {"Alfa", "Álcool"}},
        {"date literal with leading zeros", "SELECT count(*) FROM T WHERE Dia < #01/01/2010#", {"1"}},
        {"between",
         "SELECT Id FROM T WHERE Dia BETWEEN :Ini AND :Fim ORDER BY Id",
         {"1", "2"},
         {{"Ini", QDate(2024, 2, 15)}, {"Fim", QDate(2024, 3, 1)}}},
        {"not between", "SELECT Id FROM T WHERE Qtd NOT BETWEEN 1 AND 7 ORDER BY Id", {"1", "4"}},
        {"in list", "SELECT Id FROM T WHERE Qtd IN (3, 7) ORDER BY Id", {"2", "3"}},
        {"not in", "SELECT Id FROM T WHERE Qtd NOT IN (3, 7) ORDER BY Id", {"1", "4"}},
        {"in subquery", "SELECT Nome FROM T WHERE Id IN (SELECT TId FROM U) ORDER BY Id", {"Alfa"}},
        {"exists", "SELECT Nome FROM T WHERE EXISTS (SELECT * FROM U WHERE U.TId = T.Id)", {"Alfa"}},
        {"like and not like",
         "SELECT Id FROM T WHERE Nome LIKE 'a%' AND NOT Nome LIKE '_lc%' OR Nome NOT LIKE '%a%' ORDER BY Id",
         {"1", "3"}},
        {"is null / is not null",
         "SELECT Id FROM T WHERE Valor IS NULL OR Dia IS NULL ORDER BY Id",
         {"2", "4"}},
        {"true and false",
         "SELECT Id FROM T WHERE Ok = True OR Ok = False AND Qtd = 3 ORDER BY Id",
         {"1", "2"}},
        {"unary minus", "SELECT -Valor FROM T WHERE Id = 4", {"4.25"}},
        {"brackets and any case", "select [nome] from [t] where [ID] = 1 AND t.qtd = 10", {"Alfa"}},
        {"doubled quotes", "SELECT 'd''água' & Nome FROM T WHERE Id = 1", {"d'águaAlfa"}},
        {"aliases used by later items",
         "SELECT Qtd * 2 AS A, A + 1 AS B, (B * A) AS C FROM T WHERE Id = 1",
         {"20|21|420"}},
        {"order by an alias",
         "SELECT Nome, Qtd * -1 AS Neg FROM T ORDER BY Neg",
         {"Alfa|-10", "Álcool|-7", "beta|-3", "Etanol|0"}},
        {"column wins over alias", "SELECT Qtd AS Valor, Valor AS V FROM T WHERE Id = 1", {"10|1.5"}},
        {"union removes copies",
         "SELECT 'x' AS A FROM T UNION SELECT Nome FROM T WHERE Id = 1 ORDER BY A",
         {"Alfa", "x"}},
        {"union all keeps them",
         "SELECT Obs FROM U WHERE Id = 1 UNION ALL SELECT Obs FROM U WHERE Id = 1",
         {"um", "um"}},
        {"derived union",
         "SELECT D.N, Nome FROM (SELECT TId AS N FROM U WHERE Id = 1 UNION ALL SELECT TId FROM U WHERE Id = "
         "3) AS D LEFT JOIN T ON D.N = T.Id ORDER BY D.N",
         {"1|Alfa", "9|NULL"}},
        {"parenthesised joins",
         "SELECT U.Obs, T.Nome, P.Nome FROM ((U LEFT JOIN T ON T.Id = U.TId) LEFT JOIN RZT P ON U.Id = "
         "P.Codigo) ORDER BY U.Id",
         {"um|Alfa|Posto Goiano", "dois|Alfa|posto paulista", "órfão|NULL|NULL"}},
        {"aliases without AS",
         "SELECT x.Obs FROM U x INNER JOIN T y ON x.TId = y.Id WHERE y.Nome = 'ALFA' ORDER BY x.Id",
         {"um", "dois"}},
        {"right join",
         "SELECT T.Id, U.Obs FROM U RIGHT JOIN T ON U.TId = T.Id WHERE T.Id <= 2 ORDER BY T.Id, U.Id",
         {"1|um", "1|dois", "2|NULL"}},
        {"group by and having", "SELECT TId, count(*) AS N FROM U GROUP BY TId HAVING count(*) > 1", {"1|2"}},
        {"distinct", "SELECT DISTINCT TId FROM U ORDER BY TId", {"1", "9"}},
        {"month, year, day, cdate",
         "SELECT Month(Dia), Year(Dia), Day(Dia), cDate('05/03/2024') FROM T WHERE Id = 2",
         {"2|2024|15|2024-03-05"}},
        {"cdate of a bound date",
         "SELECT count(*) FROM T WHERE Dia = cDate(:Data)",
         {"1"},
         {{"Data", QDate(2024, 3, 1)}}},
        {"left, right and trim",
         "SELECT Left(Nome, 2), Right(Nome, 3), Trim('  a ') FROM T WHERE Id = 3",
         {"Ál|ool|a"}},
        {"nz, switch and choose",
         "SELECT Nz(Valor), Nz(Valor, -1), Switch(Qtd > 5, 'muito', True, 'pouco'), Choose(2, 'a', 'b') FROM "
         "T "
         "WHERE Id = 2",
         {"0|-1|pouco|b"}},
        {"round to even, ccur, clng, fix, sgn",
         "SELECT Round(2.5), Round(3.5), Round(2.345, 2), CCur(1.234567), CLng(-2.5), Fix(-2.5), Sgn(-3)",
         {"2|4|2.34|1.2346|-2|-2|-1"}},
        {"format of numbers and dates",
         "SELECT Format(7, '000'), Format(2770.5, '#,##0.00'), Format(0.125, '0.00'), Format(Dia, "
         "'dd/mm/yyyy'), Format(Dia, 'mm'), Format(Dia, 'yyyy') FROM T WHERE Id = 1",
         {"007|2.770,50|0,13|01/03/2024|03|2024"}},
    };
    for (const Case& c : cases) {
        // The trace names the failing case, because all cases share one test.
        SCOPED_TRACE(c.name);
        // A DatabaseError fails only this case and the loop goes on, so one bad translation does
        // not hide the rest.
        try {
            EXPECT_EQ(t.rows(QString::fromUtf8(c.sql), c.params), c.expected) << c.sql;
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << c.sql << "\n" << e.what();
        }
    }
}

TEST_F(Dialect, TextComparesAsPortugueseIgnoringCaseButNotAccents)
{
    const Case cases[] = {
        {"case ignored", "SELECT count(*) FROM Produtos WHERE Descricao = 'óleo diesel maritimo'", {"1"}},
        {"accents kept", "SELECT count(*) FROM Produtos WHERE Descricao = 'Oleo Diesel Maritimo'", {"0"}},
        {"like ignores case",
         "SELECT Codigo FROM Produtos WHERE Descricao LIKE 'óleo diesel s-10%' ORDER BY Codigo",
         {"15", "16"}},
        {"in list ignores case",
         "SELECT Codigo FROM Produtos WHERE Descricao IN ('gasolina premium', 'QUEROSENE ILUMINANTE') ORDER "
         "BY Codigo",
         {"9", "10"}},
        {"literal against a subquery",
         "SELECT count(*) FROM RZT WHERE 'go' = (SELECT TOP 1 Estado FROM RZT WHERE Codigo = 1)",
         {"2"}},
        {"text function against a literal", "SELECT Nome FROM T WHERE Mid(Nome, 1, 4) = 'ALFA'", {"Alfa"}},
        {"order: accented A among the A's",
         "SELECT Nome FROM T ORDER BY Nome",
         {"Álcool", "Alfa", "beta", "Etanol"}},
        {"order of a compound result column",
         "SELECT 0 AS Codigo, ' Todos' AS D FROM T UNION SELECT Id, Nome FROM T ORDER BY D",
         {"0| Todos", "3|Álcool", "1|Alfa", "2|beta", "4|Etanol"}},
        {"group by text ignores case",
         "SELECT UCase(Nome), count(*) FROM RZT GROUP BY Nome ORDER BY Nome",
         {"POSTO GOIANO|1", "POSTO PAULISTA|1"}},
    };
    // Unlike the loop above, there is no try here, so a DatabaseError ends the whole test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.rows(QString::fromUtf8(c.sql), c.params), c.expected) << c.sql;
    }
}

// Every row of the function table writes a call the connection can run.
TEST_F(Dialect, EveryMappedFunctionRuns)
{
    // Each entry gives a name and an argument range. A negative maxArgs means no upper bound.
    for (const rzt::sql::translation::FunctionInfo& f : rzt::sql::translation::functionTable()) {
        // Each function is called with its fewest and its most arguments. An unbounded one uses
        // minArgs + 2, so minArgs 1 with maxArgs -1 runs with 1 and with 3 arguments.
        for (int n : {f.minArgs, f.maxArgs < 0 ? f.minArgs + 2 : f.maxArgs}) {
            QStringList args;
            for (int i = 0; i < n; ++i)
                args << "1";
            // Every argument is the literal 1, so the check is that the call runs, not that its
            // result is right.
            const QString sql = QStringLiteral("SELECT %1(%2)").arg(f.name, args.join(", "));
            SCOPED_TRACE(sql.toStdString());
            EXPECT_NO_THROW(t.rows(sql));
        }
        // This builds maxArgs + 1 arguments. For unbounded functions the loop adds none and the
        // check below is skipped.
        QStringList tooMany;
        for (int i = 0; i <= f.maxArgs; ++i)
            tooMany << "1";
        if (f.maxArgs >= 0) {
            // translate alone must throw, so the argument count is enforced before anything
            // reaches the connection.
            EXPECT_THROW(t.db().translate(QStringLiteral("SELECT %1(%2)").arg(f.name, tooMany.join(", "))),
                         DatabaseError)
                << f.name;
        }
    }
}

TEST_F(Dialect, DateAndNowReadTheProgramsClock)
{
    rzt::FixedClock clock(QDateTime(QDate(2031, 5, 17), QTime(14, 3, 9)));
    // The guard keeps the fixed clock in use for the rest of this scope.
    rzt::ScopedClock guard(&clock);
    // Date() - 1 subtracts one day, giving 2031-05-16.
    EXPECT_EQ(t.rows("SELECT Date(), Now(), Year(Date()), Date() - 1"),
              QStringList({"2031-05-17|2031-05-17 14:03:09|2031|2031-05-16"}));
    // 7000 days before 2031-05-17 falls in early 2012, so only the 2009-12-31 row counts. The NULL
    // date is not counted.
    EXPECT_EQ(t.rows("SELECT count(*) FROM T WHERE Dia < Date() - 7000"), QStringList({"1"}));
    // a statement prepared once reads the clock again at every run
    clock.set(QDateTime(QDate(2031, 5, 18), QTime(0, 0, 1)));
    // The same text as the first query, so a cached statement must still give the new time.
    EXPECT_EQ(t.rows("SELECT Date(), Now(), Year(Date()), Date() - 1"),
              QStringList({"2031-05-18|2031-05-18 00:00:01|2031|2031-05-17"}));
}

TEST_F(Dialect, ChangesRunThroughTheTranslator)
{
    auto& db = t.db();
    // execute returns the number of rows affected.
    EXPECT_EQ(db.execute("INSERT INTO U (Id, TId, Obs) VALUES (4, 2, 'quatro')"), 1);
    // Without a column list, the values fill U's columns in order, adding Ids 11 and 12 from T's
    // rows 1 and 2.
    EXPECT_EQ(db.execute("INSERT INTO U SELECT Id + 10, Id, Nome FROM T WHERE Id <= 2"), 2);
    // This matches 'quatro' (Id 4) and 'Alfa' (Id 11). TId becomes 2 * 10 = 20 and 1 * 10 = 10,
    // and + joins the texts.
    EXPECT_EQ(db.execute("UPDATE U SET Obs = Obs + '!', TId = TId * 10 WHERE Obs LIKE 'q%' OR Id = 11"), 2);
    EXPECT_EQ(t.rows("SELECT Id, TId, Obs FROM U WHERE Id IN (4, 11)"),
              QStringList({"4|20|quatro!", "11|10|Alfa!"}));
    // The Access form DELETE * removes Ids 11 and 12.
    EXPECT_EQ(db.execute("DELETE * FROM U WHERE Id > 10"), 2);
    // 'ÓRFÃO' differs from 'órfão' only in case, so it matches.
    EXPECT_EQ(db.execute("DELETE FROM U WHERE Obs = 'ÓRFÃO'"), 1);
    // All four rows count as updated. NULL stays NULL, 1.5 becomes 3 and -4.25 becomes -8.5.
    EXPECT_EQ(db.execute("UPDATE T SET Valor = Valor * 2"), 4);
    EXPECT_EQ(t.rows("SELECT Valor FROM T ORDER BY Id"), QStringList({"3", "NULL", "4", "-8.5"}));
}

TEST_F(Dialect, MoneyIsKeptToFourDecimals)
{
    auto& db = t.db();
    // fromRaw(51235) reads back as 5.1235, so raw currency holds ten-thousandths.
    qint64 id = t.addMovement(
        1, 1, QDate(2024, 3, 1),
        {{"Preco_A", 5.12345}, {"Preco_B", QVariant::fromValue(rzt::Currency::fromRaw(51235))}});
    // 5.12345 / 3 is about 1.70782, kept as 1.7078.
    db.execute("UPDATE Dados SET Preco_A = Preco_A / 3 WHERE Codigo = :c", {{"c", id}});
    EXPECT_EQ(t.rows("SELECT Preco_A, Preco_B FROM Dados"), QStringList({"1.7078|5.1235"}));
}

TEST_F(Dialect, SyntaxErrorsNameTheTokenAndItsPosition)
{
    struct Bad
    {
        const char* sql;
        const char* fragment;
    };
    // Positions count characters from 1. In "SELECT Nome FORM T", the T is the 18th character, and
    // in the bracket case FROM starts at 14.
    const Bad cases[] = {
        {"SELECT Nome FORM T", "\"T\" na posição 18"},
        {"SELECT Nome FROM T WHERE", "termina antes do esperado"},
        {"SELECT (Nome FROM T", "\"FROM\" na posição 14"},
        {"SELECT Nome FROM T WHERE Dia = #13/45/2024#", "data inválida"},
        {"UPSERT INTO T", "\"UPSERT\" na posição 1"},
        {"SELECT 'abc FROM T", "texto sem aspas"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.sql);
        try {
            t.db().translate(b.sql);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.fragment))) << e.what();
        }
    }
}

// Nesting beyond any real statement is refused with a message, not a crash.
TEST_F(Dialect, DeepNestingIsRefused)
{
    // 20000 levels is far past the 30-odd that the last query shows still running.
    const int n = 20000;
    const auto repeat = [](const QString& s, int times) { return s.repeated(times); };
    // The flat chains of + 1, AND and ^ are refused too, so the limit also covers long operator
    // chains, not only brackets and calls.
    const std::pair<const char*, QString> deep[] = {
        {"brackets", "SELECT " + repeat("(", n) + "1" + repeat(")", n)},
        {"NOTs", "SELECT Id FROM T WHERE " + repeat("NOT ", n) + "Ok"},
        {"signs", "SELECT " + repeat("-", n) + "1"},
        {"a long chain", "SELECT 1" + repeat(" + 1", n)},
        {"ANDs", "SELECT Id FROM T WHERE Ok" + repeat(" AND Ok", n)},
        {"calls", "SELECT " + repeat("Abs(", n) + "1" + repeat(")", n)},
        {"subqueries", "SELECT " + repeat("(SELECT ", n) + "1" + repeat(")", n)},
        {"derived tables", "SELECT * FROM " + repeat("(SELECT * FROM ", n) + "T" + repeat(")", n)},
        {"joins", "SELECT * FROM " + repeat("(", n) + "T" + repeat(" LEFT JOIN U ON U.TId = T.Id)", n)},
        {"powers", "SELECT 2" + repeat(" ^ 1", n)},
    };
    for (const auto& [name, sql] : deep) {
        SCOPED_TRACE(name);
        try {
            // translate alone must refuse, with the fixed message below, not a crash.
            t.db().translate(sql);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            // After the loop, 30 brackets each adding 1 give 1 + 30 = 31, and 31 NOTs of True give
            // False, shown as 0.
            EXPECT_TRUE(e.message().startsWith("A instrução SQL tem expressões aninhadas demais"))
                << e.what();
        }
    }
    // what real statements nest still runs
    EXPECT_EQ(
        t.rows("SELECT " + repeat("(", 30) + "1" + repeat(" + 1)", 30) + ", " + repeat("NOT ", 31) + "True"),
        QStringList({"31|0"}));
}

TEST_F(Dialect, MissingTablesAndColumnsAreReportedByTheEngine)
{
    // The message is in Portuguese for the user. The engine's own text is kept in detail, checked
    // below.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT Nome FROM Nada", "A tabela Nada não existe no banco de dados."},
        {"SELECT Contabilista, Inexistente FROM RZT", "O campo Inexistente não existe."},
        {"SELECT [Não Existe] FROM T", "O campo Não Existe não existe."}, // found by the translator
        {"UPDATE T SET Sumido = 1", "O campo Sumido não existe."},
    };
    for (const auto& [sql, msg] : cases) {
        SCOPED_TRACE(sql);
        try {
            t.db().execute(sql);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(msg)) << e.what();
            // Both the translator's and the engine's findings must carry the engine-style detail.
            EXPECT_TRUE(e.detail().startsWith("no such ")) << e.what();
        }
    }
}

TEST_F(Dialect, CollationIsAddedOnlyWhereNoTextColumnCarriesIt)
{
    auto& db = t.db();
    // Ordering by columns of a table adds no COLLATE.
    EXPECT_FALSE(
        db.translate("SELECT * FROM Dados ORDER BY Data, Codigo, Combustivel").sql.contains("COLLATE"));
    EXPECT_FALSE(db.translate("SELECT * FROM RZT WHERE Nome = 'x' ORDER BY Nome").sql.contains("COLLATE"));
    EXPECT_FALSE(
        db.translate("SELECT * FROM Dados WHERE Data >= #01/01/2010# AND Posto = 1").sql.contains("COLLATE"));
    // The first branch's computed text leaves Descricao without a column's collation, so COLLATE
    // PTBR is added to the ORDER BY.
    const QString pesq =
        db.translate("SELECT 0 AS Codigo, ' Todos Combustíveis' AS Descricao FROM Produtos UNION "
                     "SELECT Codigo, Descricao FROM Produtos ORDER BY Descricao")
            .sql;
    EXPECT_TRUE(pesq.endsWith("ORDER BY Descricao COLLATE PTBR")) << pesq.toStdString();
}

TEST_F(Dialect, SingleTableSelectsAreDescribedForPaging)
{
    // The D. qualifier is stripped, so orderBy holds bare column names.
    auto st = t.db().translate("SELECT D.* FROM Dados D WHERE D.Posto = 1 ORDER BY D.Data DESC, Codigo");
    ASSERT_TRUE(st.simple.has_value());
    EXPECT_EQ(st.simple->table, "Dados");
    EXPECT_EQ(st.simple->alias, "D");
    ASSERT_EQ(st.simple->orderBy.size(), 2);
    EXPECT_EQ(st.simple->orderBy[0].column, "Data");
    EXPECT_TRUE(st.simple->orderBy[0].descending);
    EXPECT_EQ(st.simple->orderBy[1].column, "Codigo");
    // Aggregates, DISTINCT, joins and unions all leave simple empty.
    for (const char* sql : {"SELECT count(*) FROM Dados", "SELECT DISTINCT Posto FROM Dados",
                            "SELECT * FROM Dados D LEFT JOIN RZT P ON D.Posto = P.Codigo",
                            "SELECT Codigo FROM Dados UNION SELECT Codigo FROM RZT"})
        EXPECT_FALSE(t.db().translate(sql).simple.has_value()) << sql;
}

} // namespace
