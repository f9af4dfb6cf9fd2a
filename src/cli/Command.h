#pragma once

// rzt-cli subcommands register themselves here; each lives in its own file:
//
//   static const rzt::cli::Registration reg{"nome", "uso", "descrição", &funcao};
//
// A command gets its arguments (without the program and command names) and
// gives the process exit code. Errors go to stderr. A command that lays out
// or draws pages (a PDF) registers with `desenha`: it runs in a graphic
// application, drawn off screen, for the fonts.
//
// Every command has a page in the manual, docs/manual/comandos/<nome>.txt
// (see Manual.h): `rzt-cli ajuda nome` prints it and the build makes the
// manual page from all of them. A command without one fails the tests.

#include <QStringList>
#include <functional>
#include <map>

namespace rzt::cli {

using CommandFunction = int (*)(const QStringList& args);

struct CommandInfo
{
    QString usage;
    QString description;
    CommandFunction function = nullptr;
    bool desenha = false;
};

std::map<QString, CommandInfo>& commands();

struct Registration
{
    Registration(const char* name, const char* usage, const char* description, CommandFunction f,
                 bool desenha = false)
    {
        commands()[QString::fromUtf8(name)] = {QString::fromUtf8(usage), QString::fromUtf8(description), f,
                                               desenha};
    }
};

// Helpers shared by the commands.
void printOut(const QString& text); // stdout, UTF-8, adds a line break
void printErr(const QString& text); // stderr, UTF-8, adds a line break

} // namespace rzt::cli
