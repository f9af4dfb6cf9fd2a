#include "maintenance/RestauraBanco.h"

#include "maintenance/ArchiveBytes.h"
#include "maintenance/Arquivos.h"
#include "maintenance/Faults.h"
#include "maintenance/SubstituiBanco.h"
#include "maintenance/archive/BackupFile.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;
using namespace rzt::test;

namespace {

// The database as a killed program leaves it: a station renamed and a table
// filled in a transaction never committed, the changes spilled into the file
// and the hot journal beside it to undo them.
void leaveHotJournal(const QString& path, const QString& password)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        sql::Database db;
        db.open(path, password);
        db.executeNative("PRAGMA cache_size = 5");
        db.beginTransaction();
        db.executeNative("UPDATE RZT SET Nome = 'Meio Gravado'");
        addFiller(db, 300, 500);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_GT(QFileInfo(path + "-journal").size(), 0);
}

// The current database (one station "Posto Antigo") in its folder, and
// archives to restore over it.
class RestoreDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        current.addStation("Posto Antigo");
        current.db().close();
        before = readAll(current.path());
        backup.OnError = [this](int code, const QString&) { errors << code; };
    }

    QString archive(const QStringList& files)
    {
        const QString name = tmp.filePath("RZT.bkp");
        TBackupFile writer;
        EXPECT_TRUE(writer.Backup(files, name));
        return name;
    }

    DatabaseRestore restore(const QString& archive)
    {
        return restoreDatabase(backup, archive, current.folder(), current.password());
    }

    // Nothing but the database is left in its folder (no temporary folder,
    // no file from the archive), and the database is as it was.
    void expectUntouched()
    {
        EXPECT_EQ(readAll(current.path()), before);
        EXPECT_EQ(QDir(current.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Dados.mdb"});
    }

    QTemporaryDir tmp;
    TestDatabase current;
    QByteArray before;
    TBackupFile backup;
    QList<int> errors;
};

TEST_F(RestoreDatabaseTest, ReplacesTheDatabaseAndTakesNothingElse)
{
    TestDatabase other;
    other.addStation("Posto Novo");
    other.db().close();
    ASSERT_TRUE(writeFile(tmp.filePath("leiame.txt"), "outro arquivo"));
    const QString bkp = archive({other.path(), tmp.filePath("leiame.txt")});

    // What the replaced database left behind must not reach the new one.
    ASSERT_TRUE(writeFile(current.path() + "-journal", "diário antigo"));
    QFile::setPermissions(current.path(), QFile::ReadOwner | QFile::WriteOwner);
    int restoreFileCalls = 0;
    backup.OnRestoreFile = [&](QString&, qint32, bool&) { ++restoreFileCalls; };

    const DatabaseRestore result = restore(bkp);
    ASSERT_EQ(result.outcome, DatabaseRestore::Restored) << result.detail.toStdString();
    EXPECT_TRUE(result.message().isEmpty());
    // Checked before anything opens the database (an invalid journal would be removed by that).
    EXPECT_EQ(QDir(current.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Dados.mdb"});
    EXPECT_EQ(stationNames(current.path()), QStringList{"Posto Novo"});
    const auto notUser = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(QFile::permissions(current.path()) & notUser, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(errors.isEmpty());

    // The caller's own handler is back in place and was not called.
    ASSERT_TRUE(bool(backup.OnRestoreFile));
    EXPECT_EQ(restoreFileCalls, 0);
}

TEST_F(RestoreDatabaseTest, RefusesAnArchiveWhoseDatabaseDoesNotOpen)
{
    // The Windows program stores an Access file as dados.mdb.
    QDir(tmp.path()).mkpath("windows");
    const QString access = tmp.filePath("windows/dados.mdb");
    ASSERT_TRUE(writeFile(access, QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(4096, 'j')));
    DatabaseRestore result = restore(archive({access}));
    EXPECT_EQ(result.outcome, DatabaseRestore::NotADatabase);
    EXPECT_TRUE(result.message().contains("O banco de dados atual não foi alterado."));
    expectUntouched();

    // Our own kind of file, with another password.
    QFile::remove(tmp.filePath("RZT.bkp"));
    QDir(tmp.path()).mkpath("senha");
    sql::Database other;
    other.create(tmp.filePath("senha/Dados.mdb"), "outra senha");
    other.execute("CREATE TABLE RZT (Codigo Counter, Nome VarChar(50))");
    other.close();
    result = restore(archive({tmp.filePath("senha/Dados.mdb")}));
    EXPECT_EQ(result.outcome, DatabaseRestore::NotADatabase);
    expectUntouched();
}

// One changed byte in a stored block: the archive reads well, the database
// in it does not.
TEST_F(RestoreDatabaseTest, ADamagedDatabaseIsRefused)
{
    TestDatabase other;
    other.addStation("Posto Novo");
    addFiller(other.db(), 100);
    other.db().close();
    const QString bkp = archive({other.path()});
    QByteArray bytes = readAll(bkp);
    // The third block, past the schema's pages that opening the file reads:
    // an encrypted database does not shrink and is stored as it is.
    const archive_bytes::Entry blocks = archive_bytes::parse(bytes, true).entries[0];
    ASSERT_GT(blocks.lengths.size(), 3);
    ASSERT_EQ(blocks.lengths[2], -16384);
    const qsizetype at = blocks.positions[2] + 4 + 8000;
    bytes[at] = char(bytes[at] ^ 0x10);
    ASSERT_TRUE(writeFile(bkp, bytes));

    const DatabaseRestore result = restore(bkp);
    EXPECT_EQ(result.outcome, DatabaseRestore::Damaged) << result.detail.toStdString();
    EXPECT_TRUE(result.message().startsWith("O banco de dados deste backup está danificado:\r"));
    EXPECT_TRUE(result.message().endsWith("O banco de dados atual não foi alterado."));
    EXPECT_TRUE(errors.isEmpty()) << "the archive itself reads well";
    expectUntouched();
}

TEST_F(RestoreDatabaseTest, ALeftoverJournalNeverReachesTheNewDatabase)
{
    TestDatabase other;
    other.addStation("Posto Novo");
    other.db().close();
    const QString bkp = archive({other.path()});

    // Killed the moment the new file has taken the name: what lies beside it
    // is what its next opening finds.
    leaveHotJournal(current.path(), current.password());
    EXPECT_TRUE(test::killedAt("banco:substituido", 1, [&] { restore(bkp); }));
    EXPECT_EQ(stationNames(current.path()), QStringList{"Posto Novo"});
    EXPECT_EQ(checkDatabase(current.path(), current.password()).outcome, DatabaseReplacement::Replaced);

    // Failing just before the rename, the old database is left consistent:
    // its journal was rolled back into it, not thrown away.
    QDir(current.folder()).removeRecursively(); // the killed run's temporary folder
    QDir().mkpath(current.folder());
    ASSERT_TRUE(writeFile(current.path(), before));
    leaveHotJournal(current.path(), current.password());
    {
        faults::ScopedHook refused(test::failAt("banco:substituicao", 1));
        EXPECT_EQ(restore(bkp).outcome, DatabaseRestore::ReplaceFailed);
    }
    EXPECT_EQ(QDir(current.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Dados.mdb"});
    EXPECT_EQ(stationNames(current.path()), QStringList{"Posto Antigo"});
    EXPECT_EQ(checkDatabase(current.path(), current.password()).outcome, DatabaseReplacement::Replaced);
}

TEST_F(RestoreDatabaseTest, RefusesAnArchiveWithoutTheDatabase)
{
    ASSERT_TRUE(writeFile(tmp.filePath("planilha.xls"), "não é o banco"));
    const DatabaseRestore result = restore(archive({tmp.filePath("planilha.xls")}));
    EXPECT_EQ(result.outcome, DatabaseRestore::NoDatabase);
    EXPECT_TRUE(result.message().startsWith("Este backup não contém o banco de dados (Dados.mdb)."));
    expectUntouched();
}

TEST_F(RestoreDatabaseTest, AStoppedOrFailedRunLeavesTheDatabase)
{
    TestDatabase other;
    other.addStation("Posto Novo");
    other.db().close();
    const QString bkp = archive({other.path()});

    // Stopped by the user halfway.
    backup.OnProgress = [](const QString& file, TPercentage percent, bool& cont) {
        if (!file.isEmpty() && percent > 0) cont = false;
    };
    EXPECT_EQ(restore(bkp).outcome, DatabaseRestore::Stopped);
    expectUntouched();
    backup.OnProgress = nullptr;

    // A damaged archive: the end of the blocks is missing.
    QByteArray bytes = readAll(bkp);
    ASSERT_TRUE(writeFile(bkp, bytes.left(bytes.size() - 20)));
    EXPECT_EQ(restore(bkp).outcome, DatabaseRestore::Stopped);
    EXPECT_EQ(errors, QList<int>{TBackupFile::ErrRead});
    expectUntouched();
}

TEST_F(RestoreDatabaseTest, AReplacementThatFailsIsReported)
{
    TestDatabase other;
    other.db().close();
    const QString bkp = archive({other.path()});
    // A folder where the database should be: the last rename cannot replace it.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Dados.mdb/dentro"));
    const DatabaseRestore result = restoreDatabase(backup, bkp, folder.path(), other.password());
    EXPECT_EQ(result.outcome, DatabaseRestore::ReplaceFailed);
    EXPECT_TRUE(result.message().startsWith("Não foi possível substituir o banco de dados:\r"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Dados.mdb"});
    EXPECT_TRUE(QFileInfo(folder.filePath("Dados.mdb/dentro")).isDir());
}

} // namespace
