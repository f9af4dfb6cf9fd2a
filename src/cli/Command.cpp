/*
 * Keeps the command registry in a function-local static, built on first use so that static
 * Registration objects in any file can fill it. The two print helpers write UTF-8 lines.
 */
#include "Command.h"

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
