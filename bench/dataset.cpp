// Opening and moving through the movement table at 20,000 and 200,000 rows,
// and the small accumulated-value queries the movement window runs as the
// user leaves a field.

#include "sql/Dataset.h"
#include "GeradorMovimento.h"
#include "sql/Database.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace rzt::sql;
using rzt::bench::fill;
using rzt::bench::millis;
using rzt::bench::kFuels;
using rzt::bench::kStations;

namespace {

// Builds the CREATE TABLE text with the same column names that fill binds, in the same groups: six
// tank groups of four, four invoice groups of four, nine nozzle groups of six, then the three
// closing columns. Codigo is the one column here that fill leaves unbound.
QString dadosTable()
{
    QStringList cols{"Codigo Counter PRIMARY KEY", "Posto integer",   "Combustivel integer", "Data date",
                     "Preco_A Currency",           "Preco_B Currency"};
    for (int k = 1; k <= 6; ++k)
        cols << QString("TQ%1 Double, Tanque_A%1 Double, Tanque_F%1 Double, Tanque_P%1 Double").arg(k);
    for (int i = 1; i <= 4; ++i)
        cols << QString("NF%1 VarChar(50), DescNF%1 VarChar(50), Vol_Rec%1 Double, Tanq_Rec%1 Double").arg(i);
    for (int j = 1; j <= 9; ++j)
        cols << QString("Vendas_TQ%1 Double, Vendas_BQ%1 Double, Vendas_Pr%1 Double, Abertura%1 Double, "
                        "Fechamento%1 Double, Afericoes%1 Double")
                    .arg(j);
    cols << "Estoque_Fech Double"
         << "Valor_Acumulado Double"
         << "Observacoes VarChar(255)";
    return "CREATE TABLE Dados (" + cols.join(", ") + ")";
}

// The file is created, filled and indexed in an inner scope, and the timed steps below run on a
// second Database opened on the same file after the first one has gone out of scope.
void measure(int rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Dados.mdb");
    {
        Database db;
        db.create(path, "senha");
        db.execute(dadosTable());
        // The fill time reported includes building both indexes, because they are created inside
        // the same timed lambda.
        const double fillMs = millis([&] {
            fill(db, rows);
            db.execute("CREATE INDEX ix_dados_posto ON Dados (Posto, Combustivel, Data)");
            db.execute("CREATE INDEX ix_dados_data ON Dados (Data, Codigo)");
        });
        std::printf("\n%d linhas (preenchidas em %.1f s)\n", rows, fillMs / 1000);
    }
    Database db;
    db.open(path, "senha");
    Dataset ds(db);
    // The same ordering as the movement dataset in the start-up benchmark, so the two programs
    // time the same query.
    ds.setSql("SELECT * FROM Dados ORDER BY Data, Codigo, Combustivel");
    std::printf("  abrir SELECT * ... ORDER BY Data, Codigo, Combustivel  %8.2f ms\n",
                millis([&] { ds.open(); }));
    std::printf("  último                                                %8.2f ms\n",
                millis([&] { ds.last(); }));
    std::printf("  primeiro                                              %8.2f ms\n",
                millis([&] { ds.first(); }));
    std::printf("  1.000 linhas adiante                                  %8.2f ms\n", millis([&] {
                    for (int i = 0; i < 1000; ++i)
                        ds.next();
                }));
    // The middle full day of the generated range, taken from fill's layout of 120 rows a day. With
    // 20,000 rows that is 20000 / 120 = 166 days, halved to 83, so 2020-03-24. Station 13 and fuel
    // 4 have a row on every full day.
    const QDate middle = QDate(2020, 1, 1).addDays(rows / (kStations * kFuels) / 2);
    bool found = false;
    std::printf("  localizar Posto/Combustivel/Data                      %8.2f ms\n", millis([&] {
                    found = ds.locate({{"Posto", 13}, {"Combustivel", 4}, {"Data", middle}});
                }));
    // The locate is checked after timing: the current row must carry the searched date, not just
    // report success.
    if (!found || ds.field("Data").asDate() != middle) std::printf("  (localizar falhou)\n");
    int count = 0;
    const double countMs = millis([&] { count = ds.recordCount(); });
    std::printf("  contar linhas                                         %8.2f ms (%d)\n", countMs, count);

    // Both queries select station 13 and fuel 4. This one keeps that pair's rows on the same day
    // with a code below :Codigo; the next one keeps the earlier days of the same month.
    const QString sameDay =
        "SELECT  Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B From Dados\nWHERE Posto = 13\n"
        "AND Combustivel = 4\nAND Data = cDate(:Data)\nAND Codigo < :Codigo\nAND Month(Data) = :Mes\n"
        "AND Year(Data) = :Ano\nOrder by Data, Codigo";
    const QString earlier =
        "SELECT Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B From Dados\nWHERE Posto = 13\n"
        "AND Combustivel = 4\nAND Data < cDate(:Data)\nAND Month(Data) = :Mes\nAND Year(Data) = :Ano\n"
        "Order by Data, Codigo";
    auto run = [&](const QString& sql, bool withCodigo) {
        Dataset q(db);
        q.setSql(sql);
        q.setParam("Data", middle);
        q.setParam("Mes", middle.month());
        q.setParam("Ano", middle.year());
        // The code bound is 1 << 30, which is 1,073,741,824.
        if (withCodigo) q.setParam("Codigo", 1 << 30);
        q.open();
        q.last();
    };
    // Each query is run once before its timed runs, so the cost of that first run stays out of the
    // average of 20.
    run(sameDay, true);
    run(earlier, false);
    std::printf("  qryLancamentos, mesmo dia (média de 20)               %8.3f ms\n",
                millis([&] { run(sameDay, true); }, 20));
    std::printf("  qryLancamentos, dias anteriores do mês (média de 20)  %8.3f ms\n",
                millis([&] { run(earlier, false); }, 20));
}

} // namespace

int main()
{
    measure(20000);
    measure(200000);
    return 0;
}
