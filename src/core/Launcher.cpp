/*
 * Sends program starts and URL opening through one global Launcher. The system implementation uses
 * QProcess and QDesktopServices. An installed replacement, such as the recording double, takes its
 * place until it is reset.
 */
#include "core/Launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace rzt {

QString Launcher::findProgram(const QString& name) const { return QStandardPaths::findExecutable(name); }

namespace {

class SystemLauncher : public Launcher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    int run(const QString& program, const QStringList& arguments) override
    {
        QProcess p;
        p.start(program, arguments);
        // A program that never starts gives -1 without any further waiting.
        if (!p.waitForStarted())
            return -1;
        // Waits with no timeout; a program that crashed also yields -1.
        p.waitForFinished(-1);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

SystemLauncher g_system;
Launcher* g_launcher = nullptr;

} // namespace

// With no replacement installed, the static system launcher answers.
Launcher& launcher() { return g_launcher ? *g_launcher : g_system; }

void setLauncher(Launcher* l) { g_launcher = l; }

bool RecordingLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    launches.append({program, arguments, true});
    return succeed;
}

int RecordingLauncher::run(const QString& program, const QStringList& arguments)
{
    launches.append({program, arguments, false});
    // When succeed is false the call reports -1, whatever exitCode holds.
    return succeed ? exitCode : -1;
}

bool RecordingLauncher::openUrl(const QUrl& url)
{
    urls.append(url);
    return succeed;
}

QString RecordingLauncher::findProgram(const QString& name) const
{
    return available.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
}

} // namespace rzt
