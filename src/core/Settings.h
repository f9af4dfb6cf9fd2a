#pragma once

// The settings file RZT.conf: a plain INI file (sections Dados, Proxy,
// Personalizacao, ...). Every call opens the file, reads or writes, and
// closes it again; writes replace the file atomically.
//
// Where it lives: beside the executable in a build folder that can be
// written, otherwise, and always for an installed program (InstallLayout.h),
// in the user's configuration folder ($XDG_CONFIG_HOME/RZT/RZT.conf).
// A read-only system-wide file ($XDG_CONFIG_DIRS/RZT/RZT.conf, usually
// /etc/xdg/RZT/RZT.conf) may name the database folder for all users (key
// Dados/Banco); the program only reads it.

#include <QString>

namespace rzt {

class Settings
{
public:
    static QString filePath();
    // Tests and tools may point the settings elsewhere; empty restores the default.
    static void setFilePath(const QString& path);

    // Missing file, section or key read as empty text.
    static QString read(const QString& section, const QString& key);
    static void write(const QString& section, const QString& key, const QString& value);

    // The system-wide file, read only.
    static QString systemFilePath();
    static void setSystemFilePath(const QString& path);
    static QString readSystem(const QString& section, const QString& key);

    // The database password: $RZT_SENHA_BANCO when set and not empty, else
    // Dados/Senha, else the program's standard password.
    static QString databasePassword();
    static QString defaultDatabasePassword();
};

} // namespace rzt
