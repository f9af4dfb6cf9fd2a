#include "Command.h"

#include <QGuiApplication>
#include <QLocale>
#include <cstdio>
#include <memory>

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

// Whether the command named on the command line draws pages.
static bool desenha(int argc, char** argv)
{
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

    QStringList args = QCoreApplication::arguments().mid(1);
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
