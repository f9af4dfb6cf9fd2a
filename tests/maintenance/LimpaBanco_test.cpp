/*
 * Tests ExcluiDadosDoPosto, which deletes one station's movements, or the station together with
 * its movements, and returns how many of each it removed. Also tests PostosParaLimpeza, which
 * turns a station query into code and text pairs. Each case builds a fresh two-station database,
 * so deletions do not carry over.
 */
#include "maintenance/LimpaBanco.h"

#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt;
using rzt::test::TestDatabase;

namespace {

// Two stations: "Posto Um" with four movement rows, "Posto Dois" with three.
struct TwoStations
{
    TwoStations()
    {
        um = banco.addStation("Posto Um");
        dois = banco.addStation("Posto Dois");
        for (int day = 0; day < 3; ++day) {
            banco.addMovement(um, 1, QDate(2024, 5, 1).addDays(day));
            banco.addMovement(dois, 1, QDate(2024, 5, 1).addDays(day));
        }
        banco.addMovement(um, 2, QDate(2024, 5, 1));
    }
    QStringList movementsPerStation()
    {
        // Each row reads as "station|count", for example "1|4".
        return banco.rows("SELECT Posto, Count(*) FROM Dados GROUP BY Posto ORDER BY Posto");
    }

    TestDatabase banco;
    qint64 um = 0, dois = 0;
};

TEST(Cleaning, DeletesMovementsOnlyOrTheStationWithThem)
{
    struct Case
    {
        const char* name;
        bool lancamentos, postos;
        int movementsDeleted, stationsDeleted;
        QStringList stations, movements;
    };
    // Asking only for the station still deletes its four movements first, and reports them.
    const Case cases[] = {
        {"movements only", true, false, 4, 0, {"Posto Um", "Posto Dois"}, {"2|3"}},
        {"the station, which takes its movements", false, true, 4, 1, {"Posto Dois"}, {"2|3"}},
        {"both options", true, true, 4, 1, {"Posto Dois"}, {"2|3"}},
        {"nothing asked", false, false, 0, 0, {"Posto Um", "Posto Dois"}, {"1|4", "2|3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoStations s;
        const Exclusao done = ExcluiDadosDoPosto(s.banco.db(), s.um, c.lancamentos, c.postos);
        EXPECT_EQ(done.lancamentos, c.movementsDeleted);
        EXPECT_EQ(done.postos, c.stationsDeleted);
        EXPECT_EQ(s.banco.rows("SELECT Nome FROM RZT ORDER BY Codigo"), c.stations);
        EXPECT_EQ(s.movementsPerStation(), c.movements);
    }
}

TEST(Cleaning, AFailureLeavesTheStationWhole)
{
    TwoStations s;
    // The trigger aborts any delete of a station. The movement delete made before it must then be
    // undone as well.
    s.banco.db().executeNative(
        "CREATE TRIGGER recusa BEFORE DELETE ON RZT BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    // The error reaches the caller as sql::DatabaseError.
    EXPECT_THROW(ExcluiDadosDoPosto(s.banco.db(), s.um, true, true), sql::DatabaseError);
    EXPECT_EQ(s.movementsPerStation(), (QStringList{"1|4", "2|3"}));
    EXPECT_EQ(s.banco.rows("SELECT Count(*) FROM RZT"), QStringList{"2"});
    // No transaction is left open after the failure.
    EXPECT_FALSE(s.banco.db().inTransaction());
}

TEST(Cleaning, ListsStationsByNameWithTheirPlainCode)
{
    TwoStations s;
    s.banco.addStation("Auto Posto");
    sql::Dataset qrPostos(s.banco.db());
    // The query pads the code to three digits. The texts built from it carry the plain code, and
    // the name order is kept.
    qrPostos.setSql("SELECT (Format(Codigo, '000') + ' - ' + Nome) AS Posto, * FROM RZT ORDER BY Nome");
    QStringList texts;
    for (const auto& p : PostosParaLimpeza(qrPostos))
        texts << QString::number(p.codigo) + "=" + p.texto;
    EXPECT_EQ(texts, (QStringList{"3=3 - Auto Posto", "2=2 - Posto Dois", "1=1 - Posto Um"}));
}

} // namespace
