// rzt-cli cria-banco and primeiro-uso, run as the user runs them.

#include "core/Settings.h"
#include "sql/Database.h"
#include "support/Cli.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rzt::test::runCli;

namespace {

TEST(CriaBanco, WritesABlankDatabaseAndNeverOverwrites)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("novo");
    auto r = runCli({"cria-banco", folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    rzt::sql::Database db;
    db.open(QDir(folder).filePath("Dados.mdb"), rzt::Settings::defaultDatabasePassword());
    EXPECT_EQ(db.scalar("SELECT Versao FROM Versao").toString(), "7.8.3.0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Produtos").toInt(), 16);
    // This row is a marker. If the second cria-banco had rewritten the file, the RZT count below
    // would be 0 instead of 1.
    db.execute("INSERT INTO RZT (Nome) VALUES ('Posto')");
    db.close();

    r = runCli({"cria-banco", folder});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("Já existe")) << r.err.toStdString();
    // The first connection was closed above, so it is reopened to count the marker row.
    db.open(QDir(folder).filePath("Dados.mdb"), rzt::Settings::defaultDatabasePassword());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM RZT").toInt(), 1);
}

TEST(PrimeiroUso, CreatesTheUsersDatabaseOnceAndPointsTheSettingsAtIt)
{
    // The settings file lives beside rzt-cli; keep and restore it.
    const QString conf = QFileInfo(rzt::test::cliPath()).dir().filePath("RZT.conf");
    // A leftover backup from an earlier run is removed first so that the rename below can take its
    // name.
    QFile::remove(conf + ".teste");
    // had is true only when a settings file existed and was moved aside, so Restore puts back only
    // a file that really was moved.
    const bool had = QFile::exists(conf) && QFile::rename(conf, conf + ".teste");
    // The destructor runs on every way out of the test, including an ASSERT that returns early. It
    // deletes the settings file the CLI wrote and moves the saved one back.
    struct Restore
    {
        QString conf;
        bool had;
        ~Restore()
        {
            QFile::remove(conf);
            if (had)
                QFile::rename(conf + ".teste", conf);
        }
    } restore{conf, had};

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment sends primeiro-uso's data and config lookups into the temporary home, so the
    // folder it creates is expected at home/dados/RZT.
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("dados"));
    env.insert("XDG_CONFIG_DIRS", home.filePath("nenhum"));
    auto r = runCli({"primeiro-uso"}, {}, env);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString folder = home.filePath("dados/RZT");
    EXPECT_TRUE(QFile::exists(folder + "/Dados.mdb"));
    // The settings file is read straight from disk in INI format: Dados/Banco must name the folder
    // that was just created.
    EXPECT_EQ(QSettings(conf, QSettings::IniFormat).value("Dados/Banco").toString(), folder);

    // A second run finds the setting and changes nothing.
    r = runCli({"primeiro-uso"}, {}, env);
    EXPECT_EQ(r.code, 0);
    // Empty output on the second run is the sign that no database was created and no setting was
    // written again.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

} // namespace
