#pragma once

// Starting outside programs (calculator, mail program) and opening web
// addresses goes through a Launcher, so tests can record instead of run.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace rzt {

class Launcher
{
public:
    virtual ~Launcher() = default;
    // Starts a program detached; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Runs a program to its end; gives its exit code, or -1 when it could not run.
    virtual int run(const QString& program, const QStringList& arguments) = 0;
    // Opens a URL (web page, mailto:) with the desktop's handler.
    virtual bool openUrl(const QUrl& url) = 0;
    // Full path of a program found in PATH, empty when absent.
    virtual QString findProgram(const QString& name) const;
};

Launcher& launcher();
// Installs a launcher (not owned); nullptr restores the system launcher.
void setLauncher(Launcher* l);

struct LaunchRecord
{
    QString program;
    QStringList arguments;
    bool detached = false;
};

// Test double: records every call and answers as configured.
class RecordingLauncher : public Launcher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    int run(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
    QString findProgram(const QString& name) const override;

    QList<LaunchRecord> launches;
    QList<QUrl> urls;
    QStringList available;   // programs findProgram() reports as present
    int exitCode = 0;
    bool succeed = true;
};

class ScopedLauncher
{
public:
    explicit ScopedLauncher(Launcher* l) : m_previous(&launcher()) { setLauncher(l); }
    ~ScopedLauncher() { setLauncher(m_previous); }

private:
    Launcher* m_previous;
};

} // namespace rzt
