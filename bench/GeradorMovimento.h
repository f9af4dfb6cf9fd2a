#pragma once

// Movement rows for the benchmarks: day by day from 1 January 2020, every
// day one row for each of 20 stations and 6 fuels, all columns filled the
// way a station's register fills them (tanks 1 to 6, one invoice into tank
// 1, nine nozzle lines over the six tanks).

#include "sql/Database.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <functional>
#include <sqlite3.h>

namespace rzt::bench {

// Average milliseconds of `repeat` runs of f.
inline double millis(const std::function<void()>& f, int repeat = 1)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeat; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / repeat;
}

inline constexpr int kStations = 20;
inline constexpr int kFuels = 6;
inline const QDate kFirstDay(2020, 1, 1);

// The day of the last row when `rows` rows are generated.
inline QDate lastDay(int rows)
{
    return kFirstDay.addDays((rows - 1) / (kStations * kFuels));
}

// Rows day by day, each day every station and fuel, all columns filled.
inline void fill(sql::Database& db, int rows)
{
    QStringList cols{"Posto", "Combustivel", "Data", "Preco_A", "Preco_B"};
    for (int k = 1; k <= 6; ++k)
        cols << QString("TQ%1").arg(k) << QString("Tanque_A%1").arg(k) << QString("Tanque_F%1").arg(k)
             << QString("Tanque_P%1").arg(k);
    for (int i = 1; i <= 4; ++i)
        cols << QString("NF%1").arg(i) << QString("DescNF%1").arg(i) << QString("Vol_Rec%1").arg(i)
             << QString("Tanq_Rec%1").arg(i);
    for (int j = 1; j <= 9; ++j)
        for (const char* c : {"Vendas_TQ", "Vendas_BQ", "Vendas_Pr", "Abertura", "Fechamento", "Afericoes"})
            cols << QString("%1%2").arg(c).arg(j);
    cols << "Estoque_Fech"
         << "Valor_Acumulado"
         << "Observacoes";
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QString("?%1").arg(i + 1);
    const QByteArray sql =
        QString("INSERT INTO Dados (%1) VALUES (%2)").arg(cols.join(", "), marks.join(", ")).toUtf8();
    sqlite3* h = db.handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    QRandomGenerator rng(7);
    db.beginTransaction();
    for (int n = 0; n < rows; ++n) {
        const int perDay = kStations * kFuels;
        const QDate day = kFirstDay.addDays(n / perDay);
        const int posto = (n % perDay) / kFuels + 1;
        const int fuel = n % kFuels + 1;
        int c = 1;
        const QByteArray iso = day.toString("yyyy-MM-dd").toUtf8();
        sqlite3_bind_int(st, c++, posto);
        sqlite3_bind_int(st, c++, fuel);
        sqlite3_bind_text(st, c++, iso.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, c++, 5.4990);
        sqlite3_bind_double(st, c++, 5.7990);
        for (int k = 1; k <= 6; ++k) {
            sqlite3_bind_double(st, c++, k);
            sqlite3_bind_double(st, c++, rng.bounded(20000));
            sqlite3_bind_double(st, c++, rng.bounded(20000));
            sqlite3_bind_double(st, c++, rng.bounded(20) - 10);
        }
        for (int i = 1; i <= 4; ++i) {
            const QByteArray nf = QByteArray::number(rng.bounded(999999));
            sqlite3_bind_text(st, c++, nf.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, c++, "Nota de entrada", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, c++, i == 1 ? 5000 : 0);
            sqlite3_bind_double(st, c++, i == 1 ? 1 : 0);
        }
        for (int j = 1; j <= 9; ++j) {
            const double open = 100000 + rng.bounded(100000);
            sqlite3_bind_double(st, c++, (j - 1) % 6 + 1);
            sqlite3_bind_double(st, c++, j);
            sqlite3_bind_double(st, c++, 1 + j % 2);
            sqlite3_bind_double(st, c++, open);
            sqlite3_bind_double(st, c++, open + rng.bounded(3000));
            sqlite3_bind_double(st, c++, rng.bounded(20));
        }
        sqlite3_bind_double(st, c++, rng.bounded(100000));
        sqlite3_bind_double(st, c++, rng.bounded(1000000));
        sqlite3_bind_text(st, c++, "Sem ocorrências", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    db.commit();
}

} // namespace rzt::bench
