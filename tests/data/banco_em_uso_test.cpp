// Start-up while another program holds the database file: the data module
// says the file is in use (not that the password is wrong) and changes
// nothing.

#include "core/Messages.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;

namespace {

TEST(StartupWithTheFileInUse, SaysSoAndChangesNothing)
{
    QTemporaryDir programa;
    RecordingMessageSink messages;
    ScopedMessageSink sinkGuard{&messages};
    test::TestDatabase t;
    t.db().close();
    Settings::setFilePath(QDir(programa.path()).filePath("RZT.conf"));
    Settings::write("Dados", "Banco", t.folder());

    sql::Database outro;
    outro.open(t.path(), t.password());
    outro.executeNative("BEGIN EXCLUSIVE");

    TdmPrincipal dm;
    dm.programFolder = programa.path();
    dm.hooks.verificaAtualizacao = [](int) {};
    dm.Banco().setBusyTimeout(200);
    try {
        dm.DataModuleCreate();
        ADD_FAILURE() << "start-up went through";
    } catch (const sql::DatabaseError& e) {
        EXPECT_EQ(e.message(), "O banco de dados está em uso por outro programa: " + t.path());
        EXPECT_TRUE(e.isBusy());
    }
    EXPECT_FALSE(dm.Banco().isOpen());
    EXPECT_EQ(dm.atualizacoesExecutadas(), 0);

    // once the other program is done, the same start-up opens it
    outro.executeNative("ROLLBACK");
    dm.DataModuleCreate();
    EXPECT_TRUE(dm.Banco().isOpen());
    Settings::setFilePath({});
}

} // namespace
