/*
 * Entry point of rzt-cli. It looks the first argument up in the command table that commands()
 * returns, or treats it as the built-in help, and passes the remaining arguments to the chosen
 * function. Before any Qt application exists, it checks whether that command draws pages, because
 * that decides which application class is created. A usage error exits with 2, and an exception
 * that escapes a command exits with 1.
 */
#include "Command.h"
#include "Manual.h"

#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <memory>

namespace {

using rzt::cli::printErr;
using rzt::cli::printOut;

// The printer is passed in so that the same listing goes to standard output when asked for and to
// standard error when the call was wrong.
void listCommands(void (*print)(const QString&))
{
    print(QStringLiteral("Uso: rzt-cli COMANDO [ARGUMENTOS]\n\nComandos:"));
    for (const auto& [name, info] : rzt::cli::commands())
        print(QStringLiteral("  %1 %2\n      %3").arg(name, info.usage, info.description));
    print(QStringLiteral(
        "\nrzt-cli ajuda COMANDO mostra o manual de um comando; man rzt-cli, o manual inteiro."));
}

// rzt-cli ajuda [COMANDO | --roff]
int ajuda(const QStringList& args)
{
    if (args.isEmpty()) {
        listCommands(printOut);
        return 0;
    }
    // Only "--roff" on its own selects the full manual. Warnings about the manual go to standard
    // error, so redirecting standard output captures only the page.
    if (args == QStringList{QStringLiteral("--roff")}) {
        for (const QString& problem : rzt::cli::manualProblems())
            printErr(QStringLiteral("aviso: %1").arg(problem));
        std::fputs(rzt::cli::manualPage(QStringLiteral(RZT_VERSION)).toUtf8().constData(), stdout);
        return 0;
    }
    if (args.size() != 1) {
        printErr(QStringLiteral("Uso: rzt-cli ajuda [COMANDO]"));
        return 2;
    }
    const QString text = rzt::cli::commandHelp(args.first());
    // A null string marks an unknown command, which is told apart from a command whose help text
    // is merely empty.
    if (text.isNull()) {
        printErr(
            QStringLiteral("Comando desconhecido: %1 (rzt-cli ajuda lista os comandos)").arg(args.first()));
        return 2;
    }
    std::fputs(text.toUtf8().constData(), stdout);
    // Help text may lack a final newline, and the terminal prompt would then follow it on the same
    // line.
    if (!text.endsWith(u'\n')) std::fputc('\n', stdout);
    return 0;
}

} // namespace

// Whether the command named on the command line draws pages.
static bool desenha(int argc, char** argv)
{
    // This reads the raw argv, because it has to run before QCoreApplication::arguments() is
    // available. "ajuda", or a name missing from the table, gives false.
    if (argc < 2) return false;
    const auto it = rzt::cli::commands().find(QString::fromLocal8Bit(argv[1]));
    return it != rzt::cli::commands().end() && it->second.desenha;
}

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> app;
    if (desenha(argc, argv)) {
        // Fonts come with a graphic application; the command line has no windows.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("RZT"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    // mid(1) drops the program's own name.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        listCommands(printErr);
        return 2;
    }
    const QString name = args.takeFirst();
    // Help is handled before the table lookup, so it works even though it is not a registered
    // command.
    if (name == QLatin1String("ajuda") || name == QLatin1String("--help")) return ajuda(args);
    auto it = rzt::cli::commands().find(name);
    if (it == rzt::cli::commands().end()) {
        printErr(QStringLiteral("Comando desconhecido: %1").arg(name));
        listCommands(printErr);
        return 2;
    }
    // Any std::exception from a command is reported by its what() text. An ErroNumero is one, so
    // its user-facing message is printed as it stands.
    try {
        return it->second.function(args);
    } catch (const std::exception& e) {
        printErr(QString::fromUtf8(e.what()));
        return 1;
    }
}
