/*
 * Tests handing a backup archive to xdg-email through a recording launcher, and the choice of
 * customer name for the mail subject. Each test points Settings at a file in its own temporary
 * folder and restores the default afterwards, so settings do not leak between tests.
 */
#include "maintenance/EmailBackup.h"

#include "core/Launcher.h"
#include "core/Settings.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;
using rzt::test::TestDatabase;

namespace {

class EmailBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        Settings::setFilePath(tmp.filePath("RZT.conf"));
    }
    void TearDown() override { Settings::setFilePath({}); }

    QTemporaryDir tmp;
    RecordingLauncher launches;
};

TEST_F(EmailBackupTest, HandsTheArchiveToXdgEmailAsAnArgumentList)
{
    // The guard routes launches to the recorder for this test only.
    ScopedLauncher guard(&launches);
    // Quotes, a semicolon and spaces in the path must reach xdg-email as a single argument, not be
    // read by a shell.
    const QString odd = tmp.filePath("Cópia \"do\" posto; rm -rf/RZT.bkp");
    const struct
    {
        QStringList available;
        int exitCode;
        bool starts;
        MailHandOff expected;
    } cases[] = {
        {{"xdg-email"}, 0, true, MailHandOff::Handed},
        {{}, 0, true, MailHandOff::NoMailProgram},
        {{"xdg-email"}, 3, true, MailHandOff::Failed},  // no mail program configured
        {{"xdg-email"}, 0, false, MailHandOff::Failed}, // could not start
    };
    // A missing program gives NoMailProgram with no launch. A non-zero exit code or a failed start
    // gives Failed.
    for (const auto& c : cases) {
        launches = RecordingLauncher();
        launches.available = c.available;
        launches.exitCode = c.exitCode;
        launches.succeed = c.starts;
        EXPECT_EQ(handToMailProgram("suporte@exemplo.com.br", "Backup do RZT - Posto Sol", {odd}),
                  c.expected);
        if (c.available.isEmpty()) {
            EXPECT_TRUE(launches.launches.isEmpty());
            continue;
        }
        ASSERT_EQ(launches.launches.size(), 1);
        EXPECT_EQ(launches.launches[0].program, "/usr/bin/xdg-email");
        // The launch is waited on, not detached, so its exit code decides the outcome.
        EXPECT_FALSE(launches.launches[0].detached);
        EXPECT_EQ(launches.launches[0].arguments, (QStringList{"--subject", "Backup do RZT - Posto Sol",
                                                               "--attach", odd, "suporte@exemplo.com.br"}));
    }
}

TEST_F(EmailBackupTest, AttachmentsGoWithTheirFullPath)
{
    // A relative attachment is made absolute against the current folder, and an absolute one is
    // kept as given.
    QDir::setCurrent(tmp.path());
    EXPECT_EQ(
        xdgEmailArguments("a@b", "s", {"RZT.bkp", "/x/y.bkp"}),
        (QStringList{"--subject", "s", "--attach", tmp.filePath("RZT.bkp"), "--attach", "/x/y.bkp", "a@b"}));
}

TEST_F(EmailBackupTest, CustomerFromTheSettingElseTheFirstStation)
{
    TestDatabase db;
    db.addStation("Posto Primeiro");
    // With no setting, the first station by code is used, not the first by name.
    db.addStation("Auto Posto Segundo"); // first by name, second by code
    db.db().close();

    EXPECT_EQ(customerName(db.path(), db.password()), "Posto Primeiro");
    // A non-empty Cliente setting takes precedence over the database.
    Settings::write("Contato", "Cliente", "Rede Exemplo Ltda");
    EXPECT_EQ(customerName(db.path(), db.password()), "Rede Exemplo Ltda");
    // An empty setting falls back to the station name again.
    Settings::write("Contato", "Cliente", "");
    // A database that cannot be read gives no name, and no failure.
    EXPECT_EQ(customerName(tmp.filePath("nao-existe.mdb"), db.password()), "");
    EXPECT_EQ(customerName(db.path(), "senha errada"), "");
    EXPECT_EQ(backupMailSubject("Posto Sol"), "Backup do RZT - Posto Sol");
}

} // namespace
