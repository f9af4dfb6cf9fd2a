/*
 * Finds rzt-cli in the folder of the running test binary and runs it to completion, giving its
 * exit code and both output streams decoded as UTF-8.
 */
#include "support/Cli.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace rzt::test {

QString cliPath()
{
    // /proc/self/exe is the Linux link to the running binary, so the folder comes out the same
    // whatever the working directory is.
    const QString dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return QDir(dir).filePath(QStringLiteral("rzt-cli"));
}

CliResult runCli(const QStringList& args, const QString& workingDir, const QProcessEnvironment& env, int timeoutMs)
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(cliPath(), args);
    if (!p.waitForFinished(timeoutMs))
        return {-1, QString(), QStringLiteral("rzt-cli did not finish: ") + p.errorString()};
    // A crash reports -1, as a timeout does; only `err` tells them apart.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace rzt::test
