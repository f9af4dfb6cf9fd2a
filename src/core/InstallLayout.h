#pragma once

// Where the program's own files are. One executable serves two layouts:
//
//   build folder  RZT, rzt-cli, ajuda/ and RZT.conf side by side; a Dados.mdb
//                 beside the program is the database when none is configured;
//   installed     PREFIX/bin/RZT and rzt-cli, the help in PREFIX/share/rzt/ajuda,
//                 the settings in ~/.config/RZT/RZT.conf and the database in
//                 the user's own data folder (~/.local/share/RZT) unless the
//                 settings name another.
//
// An executable is installed when PREFIX/share/rzt lies beside its folder:
// whatever the prefix, and whoever runs it, an installed program never
// writes beside itself.

#include <QString>

namespace rzt {

struct InstallLayout
{
    bool installed = false;
    QString programFolder;  // the executable's folder
    QString dataFolder;     // the help pages and other read-only files
    QString databaseFolder; // where a database is looked for before the user is asked

    QString helpFolder() const;

    static InstallLayout forProgramFolder(const QString& folder);
    // The layout of the running executable.
    static InstallLayout current();
};

} // namespace rzt
