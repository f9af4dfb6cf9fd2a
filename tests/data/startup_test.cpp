// Start-up of the data module: finding the database, opening it, comparing
// the stored version with the program's.

#include "core/Clock.h"
#include "core/Messages.h"
#include "data/BancoEmBranco.h"
#include "data/DataModule.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;

namespace {

// Each test gets a temporary tree with a "programa" folder (beside the executable) and a "dados"
// folder. Settings are redirected into that tree, messages are recorded, the clock is fixed to
// 2026-12-14, and the module's two hooks are wired to counters.
class Startup : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString program;   // the folder of the executable
    QString data;      // a database folder
    RecordingMessageSink messages;
    // The guard is declared after the sink, so it is built after it and destroyed before it, and
    // never points at a dead sink.
    ScopedMessageSink sinkGuard{&messages};
    // The fixed day decides when an update check is due: UpdateCheckIsDueFromDataSiteOn compares
    // DataSite against 2026-12-14.
    FixedClock today{QDate(2026, 12, 14)};
    ScopedClock clockGuard{&today};
    TdmPrincipal dm;
    int configWindows = 0;
    QList<int> updateChecks;
    // Runs inside the config-window hook, where a test acts as the user would: writing a folder or
    // asking the program to end.
    std::function<void()> onConfigWindow;

    void SetUp() override
    {
        program = tmp.filePath("programa");
        data = tmp.filePath("dados");
        QDir().mkpath(program);
        QDir().mkpath(data);
        // The user settings file lives in the program folder. The system file sits in a "sistema"
        // subfolder that is not created here, so tests that need it must create it.
        Settings::setFilePath(QDir(program).filePath("RZT.conf"));
        Settings::setSystemFilePath(tmp.filePath("sistema/RZT.conf"));
        dm.programFolder = program;
        // Counts each time the module shows the database window, then lets the test act through
        // onConfigWindow.
        dm.hooks.showConfigBD = [this] {
            ++configWindows;
            if (onConfigWindow)
                onConfigWindow();
        };
        // Records every flag the module passes to the update check, in call order.
        dm.hooks.verificaAtualizacao = [this](int flag) { updateChecks << flag; };
    }
    void TearDown() override
    {
        // Resets both paths so no later code writes into this test's temporary directory after it
        // is deleted.
        Settings::setFilePath({});
        Settings::setSystemFilePath({});
    }

    void makeDatabase(const QString& folder, const QString& versao = "7.8.3.0", const QVariant& dataSite = {})
    {
        criaBancoEmBranco(folder);
        sql::Database db;
        // Opens with the same password the module reads from Settings, unless a test writes
        // "Dados/Senha" first.
        db.open(QDir(folder).filePath("Dados.mdb"), Settings::databasePassword());
        db.execute("UPDATE Versao SET Versao = :V, DataSite = :D", {{"V", versao}, {"D", dataSite}});
    }
    QString setting() { return Settings::read("Dados", "Banco"); }
    // Looks for the key directly in the INI file, so a key written with an empty value can be told
    // apart from one never written.
    bool settingExists()
    {
        QSettings s(Settings::filePath(), QSettings::IniFormat);
        return s.contains("Dados/Banco");
    }
};

TEST_F(Startup, ConfiguredFolderOpensWithoutAnyWindow)
{
    makeDatabase(data);
    Settings::write("Dados", "Banco", data);
    dm.DataModuleCreate();
    EXPECT_EQ(configWindows, 0);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(dm.CaminhoBanco, data);
    EXPECT_TRUE(dm.Banco().isOpen());
    EXPECT_TRUE(dm.qrConfigImp().isActive());
    // After start-up the version query is closed, while the ConfigImp query stays open.
    EXPECT_FALSE(dm.qrVersao().isActive());
    EXPECT_FALSE(dm.terminateRequested());
}

TEST_F(Startup, DatabaseBesideTheProgramIsRemembered)
{
    makeDatabase(program);
    dm.DataModuleCreate();
    EXPECT_EQ(configWindows, 0);
    EXPECT_EQ(setting(), program);
    // The remembered folder is stored without a trailing slash.
    EXPECT_FALSE(setting().endsWith('/'));
    EXPECT_TRUE(dm.Banco().isOpen());
}

TEST_F(Startup, SystemWideFolderIsUsedAndCopiedToTheSettings)
{
    makeDatabase(data);
    QDir().mkpath(tmp.filePath("sistema"));
    // Writes the system-wide settings file directly, in the same INI format the program reads.
    QSettings system(tmp.filePath("sistema/RZT.conf"), QSettings::IniFormat);
    system.setValue("Dados/Banco", data);
    system.sync();
    dm.DataModuleCreate();
    EXPECT_EQ(setting(), data);
    EXPECT_EQ(configWindows, 0);
}

TEST_F(Startup, NoDatabaseAnywhereAsksForTheFolder)
{
    makeDatabase(data);
    // The hook first checks that the empty folder was saved before the window appeared. It then
    // saves the real folder, so the module's next attempt finds the database.
    onConfigWindow = [this] {
        // The empty folder was written before the window was shown.
        EXPECT_TRUE(settingExists());
        EXPECT_EQ(setting(), QString());
        Settings::write("Dados", "Banco", data);
    };
    dm.DataModuleCreate();
    EXPECT_EQ(configWindows, 1);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].text, "Informe o caminho onde encontra-se o banco de dados!");
    EXPECT_EQ(messages.requests()[0].title, "Aviso");
    EXPECT_EQ(dm.CaminhoBanco, data);
    EXPECT_TRUE(dm.Banco().isOpen());
}

TEST_F(Startup, ConfiguredFolderWithoutDatabaseAsksAndCancelEndsTheProgram)
{
    Settings::write("Dados", "Banco", data);
    // Cancel is simulated by requesting termination. DataModuleCreate then throws ProgramExit, and
    // nothing is created in the empty configured folder.
    onConfigWindow = [this] { dm.requestTerminate(); };
    EXPECT_THROW(dm.DataModuleCreate(), ProgramExit);
    EXPECT_EQ(configWindows, 1);
    EXPECT_EQ(messages.texts(), QStringList{"Informe o caminho onde encontra-se o banco de dados!"});
    EXPECT_FALSE(dm.Banco().isOpen());
    EXPECT_FALSE(QFile::exists(QDir(data).filePath("Dados.mdb")));
}

TEST_F(Startup, VersionComparison)
{
    struct Case
    {
        const char* versao;
        bool terminates;
        int ladderRuns;
        bool conflict;
    };
    // The equal case shows the program's own version is 7.9.5.0. Each case gives: version stored,
    // termination expected, upgrade-ladder runs, and whether the conflict message is shown.
    const Case cases[] = {
        {"7.9.5.0", false, 0, false}, // equal: nothing happens
        {"7.8.3.0", false, 1, false}, // older: the ladder runs
        {"7.9.6.0", true, 0, true},   // newer program wrote it
        // digits "80" read lower than 7950: the ladder runs, and on a current
        // file its step below 7420 fails (the mixture's columns are gone)
        {"8.0", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versao);
        QTemporaryDir folder;
        // DataSite is set to 2027-01-01, after the fixed day, so no date-driven check fires. The
        // only check expected is the flag 0 sent on the conflict path.
        makeDatabase(folder.path(), c.versao, QDate(2027, 1, 1));
        Settings::write("Dados", "Banco", folder.path());
        // A new module for each case, so no state from an earlier case's start-up carries over.
        TdmPrincipal module;
        module.programFolder = program;
        QList<int> checks;
        module.hooks.verificaAtualizacao = [&](int flag) { checks << flag; };
        // The fixture's sink records across all cases, so it is emptied before each start-up.
        messages.clear();
        module.DataModuleCreate();
        EXPECT_EQ(module.terminateRequested(), c.terminates);
        EXPECT_EQ(module.atualizacoesExecutadas(), c.ladderRuns);
        if (c.conflict) {
            EXPECT_EQ(messages.texts(),
                      QStringList{QString("Conflito entre versões! Atualize o sistema para a versão %1!").arg(c.versao)});
            EXPECT_EQ(checks, QList<int>{0});
        } else if (c.terminates) {
            EXPECT_EQ(
                messages.texts(),
                QStringList{
                    "Erro durante a atualização do sistema! Entre em contato conosco e envie seu backup!"});
            EXPECT_TRUE(checks.isEmpty());
        } else {
            EXPECT_TRUE(messages.requests().isEmpty());
            EXPECT_TRUE(checks.isEmpty());
        }
    }
}

TEST_F(Startup, UpdateCheckIsDueFromDataSiteOn)
{
    struct Case
    {
        QVariant dataSite;
        bool due;
    };
    // Against the fixed day 2026-12-14: a null DataSite, the same day and 2026-12-01 are due,
    // while 2026-12-15 is not. So the check (flag 0) runs when DataSite is missing or not after
    // today.
    const Case cases[] = {{QVariant(), true},
                          {QDate(2026, 12, 14), true},
                          {QDate(2026, 12, 1), true},
                          {QDate(2026, 12, 15), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataSite.toString().toStdString());
        QTemporaryDir folder;
        makeDatabase(folder.path(), "7.8.3.0", c.dataSite);
        Settings::write("Dados", "Banco", folder.path());
        // No program folder is set; the configured folder in Settings is enough to find the
        // database.
        TdmPrincipal module;
        QList<int> checks;
        module.hooks.verificaAtualizacao = [&](int flag) { checks << flag; };
        module.DataModuleCreate();
        EXPECT_EQ(checks, c.due ? QList<int>{0} : QList<int>{});
    }
}

TEST_F(Startup, WrongPasswordLeavesDataModuleCreateWithTheError)
{
    makeDatabase(data);
    Settings::write("Dados", "Banco", data);
    // A wrong "Dados/Senha" makes opening fail. The sql::DatabaseError leaves DataModuleCreate
    // unhandled, and the database stays closed.
    Settings::write("Dados", "Senha", "outra-senha");
    EXPECT_THROW(dm.DataModuleCreate(), sql::DatabaseError);
    EXPECT_FALSE(dm.Banco().isOpen());
}

TEST_F(Startup, OurIndexesExistAfterStartUp)
{
    makeDatabase(data);
    Settings::write("Dados", "Banco", data);
    dm.DataModuleCreate();
    sql::Dataset q(dm.Banco());
    // Index names come from sqlite_master, filtered to table Dados and sorted by name.
    q.setSql("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Dados' ORDER BY name");
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.value("name").toString();
    EXPECT_TRUE(names.contains("Dados_PostoCombustivelData")) << names.join(",").toStdString();
}

} // namespace
