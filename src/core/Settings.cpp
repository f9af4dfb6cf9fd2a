/*
 * Reads and writes single INI keys in the user settings file and reads a system-wide file. Each
 * file is located afresh on every call unless a path was set explicitly. The locations follow
 * InstallLayout. The database password comes from the environment, then the user file, then a
 * built-in default.
 */
#include "core/Settings.h"
#include "core/InstallLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace rzt {

namespace {

QString g_fileOverride;
QString g_systemOverride;

QString keyOf(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

QString readFrom(const QString& path, const QString& section, const QString& key)
{
    // A missing file or an empty path gives empty text, the same as a missing key.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    QSettings s(path, QSettings::IniFormat);
    return s.value(keyOf(section, key)).toString();
}

} // namespace

QString Settings::filePath()
{
    if (!g_fileOverride.isEmpty())
        return g_fileOverride;
    const InstallLayout layout = InstallLayout::current();
    const QString exeDir = layout.programFolder;
    const QString beside = QDir(exeDir).filePath(QStringLiteral("RZT.conf"));
    // A program run from its build folder keeps its settings beside itself when that folder, or an
    // existing file there, is writable; otherwise the user's config folder is used.
    if (!layout.installed &&
        (QFileInfo(exeDir).isWritable() || (QFileInfo::exists(beside) && QFileInfo(beside).isWritable())))
        return beside;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("RZT/RZT.conf"));
}

void Settings::setFilePath(const QString& path) { g_fileOverride = path; }

QString Settings::read(const QString& section, const QString& key)
{
    return readFrom(filePath(), section, key);
}

void Settings::write(const QString& section, const QString& key, const QString& value)
{
    const QString path = filePath();
    // The folder is created first so QSettings can write the file in a fresh config location; sync
    // writes at once instead of at destruction.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.setValue(keyOf(section, key), value);
    s.sync();
}

QString Settings::systemFilePath()
{
    if (!g_systemOverride.isEmpty())
        return g_systemOverride;
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first entry is the user's own folder; the system folders follow.
    for (int i = 1; i < dirs.size(); ++i) {
        const QString candidate = QDir(dirs[i]).filePath(QStringLiteral("RZT/RZT.conf"));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // This path is returned even when the file is absent; readFrom then gives empty text.
    return QStringLiteral("/etc/xdg/RZT/RZT.conf");
}

void Settings::setSystemFilePath(const QString& path) { g_systemOverride = path; }

QString Settings::readSystem(const QString& section, const QString& key)
{
    return readFrom(systemFilePath(), section, key);
}

QString Settings::defaultDatabasePassword() { return QStringLiteral("k7w2p9d4m6t1"); }

QString Settings::databasePassword()
{
    const QString env = qEnvironmentVariable("RZT_SENHA_BANCO");
    if (!env.isEmpty())
        return env;
    const QString stored = read(QStringLiteral("Dados"), QStringLiteral("Senha"));
    // An empty stored value falls through to the default, just like an absent one.
    return stored.isEmpty() ? defaultDatabasePassword() : stored;
}

} // namespace rzt
