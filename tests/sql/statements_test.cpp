// The program's own statements, as its windows and routines write them, run
// against a small database with two stations and four movement rows.

#include "sql/Database.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt::sql;
using rzt::test::TestDatabase;

namespace {

// Each test gets a fresh TestDatabase. The fixture records the codes of the two stations and of
// movements r1 to r4, and the statements and expected values refer to these codes.
class Statements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Later statements hard-code Posto = 1 for goiano's rows, and the lookup test expects "001
        // - Posto Goiano", so this first station must receive code 1.
        goiano = t.addStation("Posto Goiano", "GO");
        paulista = t.addStation("Posto Paulista", "SP");
        // station 1, gasoline: the last day of 2009 and the first of 2010; diesel on 2010-01-01
        r1 = t.addMovement(goiano, 1, QDate(2009, 12, 31),
                           row({{"Tanque_A1", 1000},
                                {"Tanque_F1", 760},
                                {"Vol_Rec1", 500},
                                {"Tanq_Rec1", 1},
                                {"NF1", "123"},
                                {"Vendas_TQ1", 1},
                                {"Vendas_BQ1", 1},
                                {"Vendas_Pr1", 1},
                                {"Abertura1", 100},
                                {"Fechamento1", 350},
                                {"Afericoes1", 20},
                                {"Vendas_Pr2", 2},
                                {"Abertura2", 0},
                                {"Fechamento2", 10},
                                {"Afericoes2", 0},
                                {"Valor_Acumulado", 1210},
                                {"Estoque_Fech", 12345.7}}));
        // r2 sells 410 - 350 = 60 on nozzle 1. Its receipt sits in slot 3, and the invoice search
        // relies on that.
        r2 = t.addMovement(goiano, 1, QDate(2010, 1, 1),
                           row({{"Tanque_A1", 760},
                                {"Tanque_F1", 700},
                                {"Vol_Rec3", 300},
                                {"Tanq_Rec3", 1},
                                {"NF3", "1299"},
                                {"Vendas_TQ1", 1},
                                {"Vendas_Pr1", 1},
                                {"Abertura1", 350},
                                {"Fechamento1", 410},
                                {"Afericoes1", 0},
                                {"Valor_Acumulado", 300},
                                {"Estoque_Fech", -2.5}}));
        // Diesel (fuel 3) on the same day as r2, with a receipt in slot 2. It gives no sales, so
        // its nozzle values are all empty.
        r3 = t.addMovement(goiano, 3, QDate(2010, 1, 1),
                           row({{"Tanque_A1", 50}, {"Vol_Rec2", 100}, {"Tanq_Rec2", 1}, {"NF2", "77"}}));
        // The only row of the SP station. It lets the tests check the per-station filters and the
        // non-GO description.
        r4 = t.addMovement(paulista, 1, QDate(2010, 1, 1), row({{"Tanque_A1", 9}}));
    }

    // Every tank column filled (0 unless given), prices 5 and 6.
    static QVariantMap row(const QVariantMap& values)
    {
        // Sets TQk to k, so tank k holds value k in every row, and sets each opening and closing
        // to 0 so the six-term sums never meet NULL. Entries in values then override these
        // defaults.
        QVariantMap all{{"Preco_A", 5}, {"Preco_B", 6}};
        for (int k = 1; k <= 6; ++k) {
            all[QString("TQ%1").arg(k)] = k;
            all[QString("Tanque_A%1").arg(k)] = 0;
            all[QString("Tanque_F%1").arg(k)] = 0;
        }
        for (auto it = values.begin(); it != values.end(); ++it)
            all[it.key()] = it.value();
        return all;
    }

    // Reads the whole result into maps, one per row. When two columns share a name, the first in
    // the select list wins.
    QList<QVariantMap> records(const QString& sql, const QVariantMap& params = {})
    {
        Dataset ds(t.db());
        ds.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            ds.setParam(it.key(), it.value());
        ds.open();
        QList<QVariantMap> out;
        for (; !ds.eof(); ds.next()) {
            QVariantMap r;
            for (int i = 0; i < ds.fieldCount(); ++i)
                if (!r.contains(ds.fieldName(i))) r[ds.fieldName(i)] = ds.field(i).value();
            out << r;
        }
        return out;
    }

    // Reads one column of every row as an integer, Codigo by default. Valor_Acumulado is used
    // where amounts are compared.
    QList<qint64> codes(const QString& sql, const QVariantMap& params = {}, const QString& field = "Codigo")
    {
        QList<qint64> out;
        for (const QVariantMap& r : records(sql, params))
            out << r.value(field).toLongLong();
        return out;
    }

    // Builds the book statement in the dialect the program writes: IIF, ISNULL, TOP and #...# date
    // literals. Later columns use aliases defined earlier in the same select list, such as
    // TotalAbertura inside TotalDisponivel, so their order matters.
    static QString bookSql(qint64 station, int fuel)
    {
        QStringList l;
        l << "SELECT D.*,"
          << "(Tanque_A1 + Tanque_A2 + Tanque_A3 + Tanque_A4 + Tanque_A5 + Tanque_A6) AS TotalAbertura,"
          << "(Tanque_F1 + Tanque_F2 + Tanque_F3 + Tanque_F4 + Tanque_F5 + Tanque_F6) AS TotalFechamento,"
          << "(IIF(ISNULL(Vol_Rec1), 0, Vol_Rec1) + IIF(ISNULL(Vol_Rec2), 0, Vol_Rec2) + "
             "IIF(ISNULL(Vol_Rec3), 0, Vol_Rec3) + "
             "IIF(ISNULL(Vol_Rec4), 0, Vol_Rec4)) AS TotalRecebimento,"
          << "(IIF(ISNULL(TotalAbertura), 0 , TotalAbertura) + IIF(ISNULL(TotalRecebimento), 0, "
             "TotalRecebimento)) AS "
             "TotalDisponivel,";
        // For each of the nine nozzles, computes closing minus opening minus calibrations, with
        // NULL counted as 0. For r1, VendasBq1 = 350 - 100 - 20 = 230.
        for (int n = 1; n <= 9; ++n)
            l << QString(
                     "(IIF(ISNULL(Fechamento%1), 0, Fechamento%1) - IIF(ISNULL(Abertura%1), 0, Abertura%1) - "
                     "IIF(ISNULL(Afericoes%1), 0, Afericoes%1)) AS VendasBq%1,")
                     .arg(n);
        // For r1, EstoqueEscritural = 1500 - 240 = 1260, and PerdaseSobras = 760 - (1000 + 500 -
        // 240) = -500.
        l << "(VendasBq1 + VendasBq2 + VendasBq3 + VendasBq4 + VendasBq5 + VendasBq6 + VendasBq7 + VendasBq8 "
             "+ VendasBq9) AS VendasDia,"
          << "(TotalDisponivel - VendasDia) AS EstoqueEscritural,"
          << "(IIF(ISNULL(TotalFechamento),0, TotalFechamento) - (IIF(ISNULL(TotalAbertura), 0, "
             "TotalAbertura) + "
             "IIF(ISNULL(TotalRecebimento), 0, TotalRecebimento) - IIF(ISNULL(VendasDia), 0, VendasDia))) AS "
             "PerdaseSobras, ";
        // Price type 1 uses Preco_A, type 2 uses Preco_B, and anything else adds 0. For r1 this
        // gives 230 * 5 + 10 * 6 = 1210.
        l << "(IIF(Vendas_Pr1=1, (VendasBq1 * Preco_A), IIF(Vendas_Pr1=2, (VendasBq1 * Preco_B), 0)) +";
        for (int n = 2; n <= 8; ++n)
            l << QString(" IIF(Vendas_Pr%1=1, (VendasBq%1 * Preco_A), IIF(Vendas_Pr%1=2, (VendasBq%1 * "
                         "Preco_B), 0)) +")
                     .arg(n);
        l << " IIF(Vendas_Pr9=1, (VendasBq9 * Preco_A), IIF(Vendas_Pr9=2, (VendasBq9 * Preco_B), 0))) AS "
             "Vendas,";
        // Splits the day's litres by price type into VendasVista (type 1) and VendasPrazo (type
        // 2). For r1 these are 230 and 10.
        for (int price : {1, 2}) {
            l << QString("(IIF(Vendas_Pr1=%1, VendasBq1, 0) +").arg(price);
            for (int n = 2; n <= 8; ++n)
                l << QString(" IIF(Vendas_Pr%1=%2, VendasBq%1, 0) +").arg(n).arg(price);
            l << QString(" IIF(Vendas_Pr9=%1, VendasBq9, 0)) AS %2,")
                     .arg(price)
                     .arg(price == 1 ? "VendasVista" : "VendasPrazo");
        }
        // From 2010-01-01 on, a GO station gets DescrGo and any other station gets Descricao;
        // earlier dates get DescrAntiga. The station code is written into the text, not bound.
        l << QString(
                 " IIF(D.Data >= #01/01/2010#, IIF((SELECT TOP 1 Estado FROM RZT WHERE Codigo = %1) = 'GO', "
                 "P.DescrGo, P.Descricao), P.DescrAntiga) AS DescrCombustivel")
                 .arg(station)
          << "FROM Dados D LEFT JOIN Produtos P ON D.Combustivel = P.Codigo"
          << QString("WHERE Posto = %1").arg(station);
        // fuel 0 leaves out the fuel filter, so every fuel of the station comes back.
        if (fuel) l << QString("AND Combustivel = %1").arg(fuel);
        l << "AND Data BETWEEN :Ini AND :Fim"
          << "ORDER BY Data, Combustivel, D.Codigo";
        return l.join('\n');
    }

    // The same per-nozzle litres expression as in bookSql, used by the sales summary.
    static QString perNozzle(int n)
    {
        return QString(
                   "(IIF(ISNULL(Fechamento%1), 0, Fechamento%1) - IIF(ISNULL(Abertura%1), 0, Abertura%1) - "
                   "IIF(ISNULL(Afericoes%1), 0, Afericoes%1))")
            .arg(n);
    }

    // December 2009 through January 2010 covers all four movements. Statements name their date
    // parameters differently, so the names are arguments.
    QVariantMap period(const QString& ini = "Ini", const QString& fim = "Fim")
    {
        return {{ini, QDate(2009, 12, 1)}, {fim, QDate(2010, 1, 31)}, {"Posto", goiano}};
    }

    TestDatabase t;
    qint64 goiano = 0, paulista = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0;
};

TEST_F(Statements, BookQueryWithOneFuel)
{
    const auto rows = records(bookSql(goiano, 1), period());
    // Only r1 and r2 are goiano's fuel-1 rows in the period; r3 is diesel.
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap& a = rows[0];
    EXPECT_EQ(a["Codigo"].toLongLong(), r1);
    EXPECT_EQ(a["TotalAbertura"].toDouble(), 1000);
    EXPECT_EQ(a["TotalFechamento"].toDouble(), 760);
    EXPECT_EQ(a["TotalRecebimento"].toDouble(), 500);
    EXPECT_EQ(a["TotalDisponivel"].toDouble(), 1500);
    EXPECT_EQ(a["VendasBq1"].toDouble(), 230);
    EXPECT_EQ(a["VendasBq2"].toDouble(), 10);
    EXPECT_EQ(a["VendasBq9"].toDouble(), 0);
    EXPECT_EQ(a["VendasDia"].toDouble(), 240);
    EXPECT_EQ(a["EstoqueEscritural"].toDouble(), 1260);
    EXPECT_EQ(a["PerdaseSobras"].toDouble(), -500);
    EXPECT_EQ(a["Vendas"].toDouble(), 230 * 5 + 10 * 6);
    EXPECT_EQ(a["VendasVista"].toDouble(), 230);
    EXPECT_EQ(a["VendasPrazo"].toDouble(), 10);
    EXPECT_EQ(a["DescrCombustivel"].toString(), "Gasolina Comum"); // before 2010: the old text
    EXPECT_EQ(a["Data"].toDate(), QDate(2009, 12, 31));
    const QVariantMap& b = rows[1];
    EXPECT_EQ(b["Codigo"].toLongLong(), r2);
    EXPECT_EQ(b["TotalRecebimento"].toDouble(), 300);
    // For r2, 410 - 350 = 60 litres.
    EXPECT_EQ(b["VendasDia"].toDouble(), 60);
    EXPECT_EQ(b["DescrCombustivel"].toString(), "Gasolina C - Comum"); // the GO text
}

TEST_F(Statements, BookQueryWithAllFuels)
{
    // Ordering by Data, then Combustivel, then Codigo puts r1 (2009) first, then r2 (fuel 1)
    // before r3 (fuel 3) on 2010-01-01.
    EXPECT_EQ(codes(bookSql(goiano, 0), period()), QList<qint64>({r1, r2, r3}));
    const auto rows = records(bookSql(paulista, 0), period());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["DescrCombustivel"].toString(), "Gasolina C - Comum");
    EXPECT_EQ(rows[0]["Codigo"].toLongLong(), r4);
}

TEST_F(Statements, SummaryReports)
{
    // Shared by the three reports: picks the GO or the general description by the state of goiano,
    // whose code is written into the text.
    const QString estado = QString("IIF((SELECT TOP 1 Estado FROM RZT WHERE Codigo = %1) = 'GO', PR.DescrGo, "
                                   "PR.Descricao) AS DescrCombustivel")
                               .arg(goiano);
    const QString balance =
        "SELECT P.Nome, PR.Descricao, D.Data, D.Tanque_A1, D.Tanque_A2, D.Tanque_A3, D.Tanque_A4, "
        "D.Tanque_A5, D.Tanque_A6,\n"
        "D.TQ1, D.TQ2, D.TQ3, D.TQ4, D.TQ5, D.TQ6,\n"
        "(D.Tanque_A1 + D.Tanque_A2 + D.Tanque_A3 + D.Tanque_A4 + D.Tanque_A5 + D.Tanque_A6) AS Total,\n" +
        estado +
        "\nFROM ((Dados D LEFT JOIN Produtos PR ON PR.Codigo = D.Combustivel) \n"
        "LEFT JOIN RZT P ON D.Posto = P.Codigo)\nWHERE D.Posto = :Posto\n"
        "AND D.Data BETWEEN :DataIni AND :DataFim\nORDER BY PR.Descricao, D.Data";
    auto rows = records(balance, period("DataIni", "DataFim"));
    // All three goiano rows. Ordering by Descricao puts the two gasoline rows ahead of the diesel
    // one.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]["Descricao"].toString(), "Gasolina C - Comum");
    EXPECT_EQ(rows[0]["Total"].toDouble(), 1000);
    EXPECT_EQ(rows[0]["Nome"].toString(), "Posto Goiano");
    // The diesel row shows that Descricao and the GO text differ, since its date is in 2010 and
    // the station is in GO.
    EXPECT_EQ(rows[2]["Descricao"].toString(), "Óleo Diesel B S-1800 Comum");
    EXPECT_EQ(rows[2]["DescrCombustivel"].toString(), "Oleo Diesel B - Comum");

    QStringList litres, value;
    for (int n = 1; n <= 9; ++n) {
        litres << perNozzle(n);
        // Unlike bookSql, every price type other than 1 falls to Preco_B. Nozzles with no price
        // type still add 0, since their litres are 0.
        value << QString("IIF(Vendas_Pr%1 = 1, %2 * Preco_A, %2 * Preco_B)").arg(n).arg(perNozzle(n));
    }
    const QString sales =
        "SELECT P.Nome, PR.Descricao, Data,\n " + estado + ", \n(" + litres.join(" +\n") +
        ") As Fechamento,\nValor_Acumulado,\n(" + value.join(" + ") +
        ")  AS ValorTotal\nFROM (Dados D LEFT JOIN RZT P On D.Posto = P.Codigo)\n"
        "LEFT JOIN Produtos PR ON D.Combustivel = PR.Codigo\nWHERE Posto = :Posto\nAND Combustivel = 1\n"
        "AND Data BETWEEN :DataIni AND :DataFim\nORDER BY D.Combustivel, D.Data";
    rows = records(sales, period("DataIni", "DataFim"));
    ASSERT_EQ(rows.size(), 2);
    // Fechamento here is the day's litres: 230 + 10 = 240 for r1.
    EXPECT_EQ(rows[0]["Fechamento"].toDouble(), 240);
    EXPECT_EQ(rows[0]["ValorTotal"].toDouble(), 1210); // price type 2 and the empty ones at Preco_B
    EXPECT_EQ(rows[1]["ValorTotal"].toDouble(), 300);
    EXPECT_EQ(rows[1]["Valor_Acumulado"].toDouble(), 300);

    // A row has four receipt slots. UNION ALL turns each filled slot (Vol_Rec > 0) into a row of
    // its own, so r1 slot 1, r2 slot 3 and r3 slot 2 become three receipts.
    QStringList parts;
    for (int i = 1; i <= 4; ++i)
        parts << QString("SELECT Posto, Data, Combustivel, NF%1 AS NF, DescNF%1 AS DescNF, Tanq_Rec%1 AS "
                         "Tanque, Vol_Rec%1 AS Vol FROM DADOS\n"
                         "WHERE Vol_Rec%1 > 0")
                     .arg(i);
    const QString receipts =
        "SELECT Posto, P.Nome, Data, Combustivel, NF, DescNF, Tanque, Vol,\n" + estado + "\nFROM ( (\n" +
        parts.join("\nUNION ALL\n") +
        "\n) AS D LEFT JOIN RZT P On D.Posto = P.Codigo)\nLEFT JOIN Produtos PR ON D.Combustivel = "
        "PR.Codigo\n"
        "WHERE Posto = :Posto\nAND Data BETWEEN :DataIni AND :DataFim\nORDER BY Posto, PR.Descricao, Data";
    // Built as a Dataset directly so that field(...).asString() formats each value; dates come out
    // as day/month/year.
    Dataset ds(t.db());
    ds.setSql(receipts);
    for (auto [k, v] : period("DataIni", "DataFim").asKeyValueRange())
        ds.setParam(k, v);
    ds.open();
    QStringList got;
    for (; !ds.eof(); ds.next())
        got << QString("%1|%2|%3|%4")
                   .arg(ds.field("Data").asString(), ds.field("NF").asString(), ds.field("Vol").asString(),
                        ds.field("DescrCombustivel").asString());
    // The order is Posto, then product description, then date: both gasoline receipts by date,
    // then the diesel one.
    EXPECT_EQ(got,
              QStringList({"31/12/2009|123|500|Gasolina C - Comum", "01/01/2010|1299|300|Gasolina C - Comum",
                           "01/01/2010|77|100|Oleo Diesel B - Comum"}));
}

TEST_F(Statements, LookupsOfTheDataModule)
{
    auto postos =
        records("SELECT (Format(Codigo, '000') + ' - ' + Nome) AS Posto, * FROM RZT\nORDER BY Nome");
    ASSERT_EQ(postos.size(), 2);
    EXPECT_EQ(postos[0]["Posto"].toString(), "001 - Posto Goiano");
    EXPECT_EQ(postos[1]["Estado"].toString(), "SP");
    // The full product table as the test database seeds it, in Descricao order.
    const QStringList order = {"Etanol Hidratado Combustível - Aditivado",
                               "Etanol Hidratado Combustível - Comum",
                               "Gás Natural Veicular",
                               "Gasolina C - Aditivada",
                               "Gasolina C - Comum",
                               "Gasolina Premium",
                               "Óleo Diesel B S-1800 Aditivado",
                               "Óleo Diesel B S-1800 Comum",
                               "Óleo Diesel Maritimo",
                               "Óleo Diesel S-10 - Aditivado",
                               "Óleo Diesel S-10 - Comum",
                               "Óleo Diesel S-50 - Aditivado",
                               "Óleo Diesel S-50 - Comum",
                               "Óleo Diesel S-500 - Aditivado",
                               "Óleo Diesel S-500 - Comum",
                               "Querosene Iluminante"};
    QStringList got;
    for (const auto& r : records("SELECT * \nFROM Produtos\nORDER BY Descricao"))
        got << r["Descricao"].toString();
    EXPECT_EQ(got, order);
    // Adds a made-up "all fuels" row with code 0, whose leading space sorts it first. The constant
    // select yields one copy per product, and UNION merges them into one.
    const QString pesq =
        "SELECT 0 AS Codigo, ' Todos Combustíveis' AS Descricao, \n' Todos Combustíveis' AS DescrAntiga,\n"
        "' Todos Combustíveis' AS DescrGO\nFROM Produtos\nUNION\n"
        "SELECT Codigo, Descricao, DescrAntiga, DescrGO FROM Produtos\nORDER BY Descricao";
    got.clear();
    for (const auto& r : records(pesq))
        got << r["Descricao"].toString();
    EXPECT_EQ(got, QStringList{" Todos Combustíveis"} + order);
    // Price type 0 has an empty text; types 1 and 2 are the VISTA and PRAZO names that VendasVista
    // and VendasPrazo follow.
    EXPECT_EQ(t.rows("SELECT * FROM Tipos\nORDER BY Tipo_ID"), QStringList({"0|", "1|VISTA", "2|PRAZO"}));
    EXPECT_EQ(t.rows(QString("SELECT Estado FROM RZT WHERE Codigo = %1").arg(goiano)), QStringList({"GO"}));
    EXPECT_TRUE(t.rows("SELECT Estado FROM RZT WHERE Codigo = 99").isEmpty());
    t.db().execute("DELETE FROM Produtos");
    // The constant row also reads FROM Produtos, so with the table empty the whole lookup is
    // empty.
    EXPECT_TRUE(records(pesq).isEmpty());
}

TEST_F(Statements, MovementQueries)
{
    const QVariantMap day{{"Data", QDate(2010, 1, 1)}};
    EXPECT_EQ(codes("SELECT * \nFROM Dados\nORDER BY Data, Codigo, Combustivel"),
              QList<qint64>({r1, r2, r3, r4}));
    // Station 1, fuel 1, up to 2010-01-01, newest first: r2 (300), then r1 (1210).
    EXPECT_EQ(codes("SELECT Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B\nFROM Dados\nWHERE "
                    "Posto = 1\n"
                    "AND Combustivel = 1\nAND Data <= :Data\nORDER BY Data DESC",
                    day, "Valor_Acumulado"),
              QList<qint64>({300, 1210}));
    // row() sets TQ4 = 4 in every movement, so the tank test matches each row, and the date bound
    // leaves only r1.
    EXPECT_EQ(codes("SELECT TOP 1 * FROM Dados\nWHERE (TQ1 = :Tanque OR TQ2 = :Tanque OR TQ3 = :Tanque OR "
                    "TQ4 = :Tanque OR "
                    "TQ5 = :Tanque OR TQ6 = :Tanque)\nAND Combustivel = 1\nAND Data <= :Lancto\nAND Posto = "
                    "1\nORDER BY Data DESC",
                    {{"Tanque", 4}, {"Lancto", QDate(2009, 12, 31)}}),
              QList<qint64>({r1}));
    // accumulated value: earlier rows of the same day, then earlier days of the month
    const QString sameDay =
        "SELECT  Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B From Dados\nWHERE Posto = 1\n"
        "AND Combustivel = 1\nAND Data = cDate(:Data)\nAND Codigo < :Codigo\nAND Month(Data) = :Mes\n"
        "AND Year(Data) = :Ano\nOrder by Data, Codigo";
    // A third fuel-1 movement on r2's day. The same-day lookup expects r2 to be the only earlier
    // code.
    const qint64 later = t.addMovement(goiano, 1, QDate(2010, 1, 1), row({{"Valor_Acumulado", 50}}));
    EXPECT_EQ(codes(sameDay, {{"Data", QDate(2010, 1, 1)}, {"Codigo", later}, {"Mes", 1}, {"Ano", 2010}},
                    "Valor_Acumulado"),
              QList<qint64>({300}));
    const QString earlier =
        "SELECT Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B From Dados\nWHERE Posto = 1\n"
        "AND Combustivel = 1\nAND Data < cDate(:Data)\nAND Month(Data) = :Mes\nAND Year(Data) = :Ano\n"
        "Order by Data, Codigo";
    // Nothing in January 2010 comes before the 1st; r1 is in December.
    EXPECT_TRUE(codes(earlier, {{"Data", QDate(2010, 1, 1)}, {"Mes", 1}, {"Ano", 2010}}).isEmpty());
    // For January 2, the earlier rows are r2 and then later, in code order: 300, then 50.
    EXPECT_EQ(codes(earlier, {{"Data", QDate(2010, 1, 2)}, {"Mes", 1}, {"Ano", 2010}}, "Valor_Acumulado"),
              QList<qint64>({300, 50}));
    // the movement search, with the invoice criterion on the third invoice
    EXPECT_EQ(codes("SELECT * FROM Dados\nWHERE Combustivel IS NOT NULL\nAND Posto = 1\nAND Data BETWEEN "
                    ":Ini AND :Fim\n"
                    "AND (NF1 Like '129%'\nOR NF2 Like '129%'\nOR NF3 Like '129%'\nOR NF4 Like '129%'\n)\n"
                    "ORDER BY Posto, Combustivel, Data",
                    period()),
              QList<qint64>({r2}));
    EXPECT_EQ(codes("SELECT * FROM Dados\nWHERE Combustivel IS NOT NULL\nORDER BY Posto, Combustivel, Data"),
              QList<qint64>({r1, r2, later, r3, r4}));
    EXPECT_EQ(codes("SELECT * FROM RZT\nWHERE Codigo IS NOT NULL"), QList<qint64>({goiano, paulista}));
}

TEST_F(Statements, Reprocessing)
{
    // %1 takes the date condition, so the same statement covers a period or an open start.
    const QString byPeriod = "SELECT *\nFROM Dados\nWHERE Posto = :Posto\nAND Combustivel in (1, 3)\n%1\n"
                             "ORDER BY Posto, Combustivel, Data, Codigo";
    EXPECT_EQ(codes(byPeriod.arg("AND Data BETWEEN :Data AND :DataFim"), period("Data", "DataFim")),
              QList<qint64>({r1, r2, r3}));
    // From 2010-01-01 on, r1 drops out.
    EXPECT_EQ(codes(byPeriod.arg("AND Data >= :Data"), {{"Posto", goiano}, {"Data", QDate(2010, 1, 1)}}),
              QList<qint64>({r2, r3}));
    EXPECT_EQ(
        codes("SELECT * FROM Dados\nWHERE Posto = 1\nAND Combustivel IN (1, 3)\nAND Data >= #1/01/2010#\n"
              "ORDER BY Posto, Combustivel, Data, Codigo"),
        QList<qint64>({r2, r3}));

    // decimal removal
    auto& db = t.db();
    // INT rounds down: 12345.7 becomes 12345 and -2.5 becomes -3. r3 and r4 were given no
    // Estoque_Fech, so they stay NULL.
    db.execute("UPDATE DADOS SET Estoque_Fech = INT(Estoque_Fech)");
    for (int i = 1; i <= 6; ++i) {
        db.execute(QString("UPDATE DADOS SET Tanque_F%1 = INT(Tanque_F%1)").arg(i));
        db.execute(QString("UPDATE DADOS SET Tanque_A%1 = INT(Tanque_A%1)").arg(i));
        if (i <= 4) db.execute(QString("UPDATE DADOS SET Vol_Rec%1 = INT(Vol_Rec%1)").arg(i));
    }
    EXPECT_EQ(t.rows("SELECT Estoque_Fech FROM Dados ORDER BY Codigo"),
              QStringList({"12345", "-3", "NULL", "NULL"}));
    // Running the rounding again changes nothing, so it can be repeated.
    db.execute("UPDATE DADOS SET Estoque_Fech = INT(Estoque_Fech)");
    EXPECT_EQ(t.rows("SELECT Estoque_Fech FROM Dados ORDER BY Codigo"),
              QStringList({"12345", "-3", "NULL", "NULL"}));
}

TEST_F(Statements, CleaningAndVersionCheck)
{
    auto& db = t.db();
    // execute returns the number of affected rows; only r4 belongs to paulista.
    EXPECT_EQ(db.execute(QString("DELETE FROM Dados WHERE Posto = %1").arg(paulista)), 1);
    EXPECT_EQ(db.execute(QString("DELETE FROM RZT WHERE Codigo = %1").arg(paulista)), 1);
    EXPECT_EQ(t.rows("SELECT Nome FROM RZT"), QStringList({"Posto Goiano"}));

    // One row is updated, the single row the check below reads.
    EXPECT_EQ(db.execute("UPDATE Versao SET DataSite = :Data", {{"Data", QDate(2024, 4, 25)}}), 1);
    Dataset versao(db);
    versao.setSql("SELECT * FROM Versao");
    versao.declareFields({"Versao", "DataSite"});
    versao.open();
    EXPECT_EQ(versao.field("DataSite").asDate(), QDate(2024, 4, 25));
    EXPECT_EQ(versao.field("Versao").asString(), "7.8.3.0");
}

} // namespace
