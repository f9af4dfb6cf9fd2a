/*
 * Builds a tree of folders and checks InstallLayout::forProgramFolder. A program folder counts as
 * installed only when a share/rzt folder lies beside it; then data and help come from that folder
 * and the database from the user's data location. Otherwise data and database stay in the program
 * folder itself. A trailing slash on the path gives the same result.
 */
#include "core/InstallLayout.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rzt::InstallLayout;

TEST(InstallLayout, AnExecutableWithShareRztBesideItsFolderIsInstalled)
{
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    for (const char* folder : {"build/bin", "usr/bin", "usr/share/rzt/ajuda", "opt/bin", "opt/share/outro"})
        ASSERT_TRUE(root.mkpath(folder));
    // The folder every installed layout must give for the database.
    const QString userData =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("RZT");

    const struct
    {
        const char* bin;
        bool installed;
        const char* data;
    } cases[] = {
        {"build/bin", false, "build/bin"},
        {"usr/bin", true, "usr/share/rzt"},
        {"usr/bin/", true, "usr/share/rzt"},
        {"opt/bin", false, "opt/bin"}, // a share folder of some other program
    };
    for (const auto& c : cases) {
        const InstallLayout layout = InstallLayout::forProgramFolder(root.filePath(c.bin));
        EXPECT_EQ(layout.installed, c.installed) << c.bin;
        EXPECT_EQ(layout.dataFolder, root.filePath(c.data)) << c.bin;
        EXPECT_EQ(layout.helpFolder(), root.filePath(QString(c.data) + "/ajuda")) << c.bin;
        EXPECT_EQ(layout.databaseFolder, c.installed ? userData : layout.programFolder) << c.bin;
    }
}
