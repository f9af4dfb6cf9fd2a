// rzt-cli sql, run as the user runs it.

#include "support/Cli.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using rzt::test::TestDatabase;

namespace {

// Runs the sql subcommand of the command-line tool on a test database folder, through a wrapper
// that puts "sql" before the given arguments. Each check looks at the exit code, standard output
// and standard error. A query prints a tab-separated header and its rows. A change prints the
// count of rows changed. A bad statement exits nonzero and writes only to standard error.
rzt::test::CliResult cli(const QStringList& args)
{
    return rzt::test::runCli(QStringList{"sql"} + args, {}, {}, 60000);
}

TEST(CommandLine, SqlPrintsRowsOrTheCountOfChanges)
{
    TestDatabase t;
    const qint64 posto = t.addStation("Posto Um", "GO");
    t.addMovement(posto, 1, QDate(2024, 3, 1), {{"Tanque_A1", 2770.5}, {"Tanque_A2", 230.0}});
    t.db().close();

    rzt::test::CliResult r =
        cli({t.folder(), "SELECT Posto, Data, Tanque_A1, Tanque_A2, Tanque_A3, Observacoes FROM Dados"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Numbers print without trailing zeros, so 230.0 shows as 230, and empty fields print as NULL.
    EXPECT_EQ(r.out, "Posto\tData\tTanque_A1\tTanque_A2\tTanque_A3\tObservacoes\n1\t2024-03-01\t2770."
                     "5\t230\tNULL\tNULL\n");

    // no rows: the header alone, still a whole line
    r = cli({t.folder(), "SELECT Codigo FROM RZT WHERE Codigo < 0"});
    EXPECT_EQ(r.out, "Codigo\n");

    r = cli({t.folder(), "UPDATE Produtos SET NCM = 'x' WHERE Descricao LIKE 'óleo%'"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "9\n");

    r = cli({t.folder(), "SELECT Nada FROM Dados"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, "O campo Nada não existe.\nDetalhe: no such column: Nada\n");
}

} // namespace
