#include "Command.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

namespace rzt::cli {

std::map<QString, CommandInfo>& commands()
{
    static std::map<QString, CommandInfo> all;
    return all;
}

void printOut(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void printErr(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

} // namespace rzt::cli

namespace {

void usage()
{
    rzt::cli::printErr(QStringLiteral("Uso: rzt-cli COMANDO [ARGUMENTOS]\n\nComandos:"));
    for (const auto& [name, info] : rzt::cli::commands())
        rzt::cli::printErr(QStringLiteral("  %1 %2\n      %3").arg(name, info.usage, info.description));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("RZT"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("ajuda")) {
        usage();
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    auto it = rzt::cli::commands().find(name);
    if (it == rzt::cli::commands().end()) {
        rzt::cli::printErr(QStringLiteral("Comando desconhecido: %1").arg(name));
        usage();
        return 2;
    }
    try {
        return it->second.function(args);
    } catch (const std::exception& e) {
        rzt::cli::printErr(QString::fromUtf8(e.what()));
        return 1;
    }
}
