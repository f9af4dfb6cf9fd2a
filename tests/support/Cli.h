#pragma once

// Runs the rzt-cli built beside the test executable, as a user runs it.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace rzt::test {

struct CliResult
{
    int code = -1;
    QString out;
    QString err;
};

QString cliPath();
// `workingDir` empty: the test's own; `env` empty: the test's environment.
CliResult runCli(const QStringList& args, const QString& workingDir = {},
                 const QProcessEnvironment& env = QProcessEnvironment(), int timeoutMs = 120000);

} // namespace rzt::test
