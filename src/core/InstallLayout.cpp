/*
 * Decides from the filesystem whether the running executable is an installed copy and picks its
 * data and database folders to match; helpFolder is derived from dataFolder.
 */
#include "core/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace rzt {

QString InstallLayout::helpFolder() const
{
    return QDir(dataFolder).filePath(QStringLiteral("ajuda"));
}

InstallLayout InstallLayout::forProgramFolder(const QString& folder)
{
    InstallLayout layout;
    layout.programFolder = QDir(folder).absolutePath();
    // cleanPath resolves the "..", so a program in PREFIX/bin looks for PREFIX/share/rzt.
    const QString shared =
        QDir::cleanPath(QDir(layout.programFolder).filePath(QStringLiteral("../share/rzt")));
    layout.installed = QFileInfo(shared).isDir();
    if (layout.installed) {
        layout.dataFolder = shared;
        // Only the folder path is computed here; nothing creates the folder.
        layout.databaseFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                    .filePath(QStringLiteral("RZT"));
    } else {
        layout.dataFolder = layout.programFolder;
        layout.databaseFolder = layout.programFolder;
    }
    return layout;
}

InstallLayout InstallLayout::current()
{
    return forProgramFolder(QCoreApplication::applicationDirPath());
}

} // namespace rzt
