// rzt-cli ajuda: the list of commands, each with its usage and description.

#include "support/Cli.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Runs the program with ajuda and takes every output line indented by six spaces as a command's
// description. Each description must start with a capital letter and must not end with a full
// stop. At least five must appear.
TEST(CommandLine, HelpListsEveryCommandWithADescriptionWrittenAlike)
{
    const rzt::test::CliResult r = rzt::test::runCli({"ajuda"});
    EXPECT_EQ(r.code, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QStringList descriptions;
    for (const QString& line : lines)
        if (line.startsWith("      ")) descriptions << line.trimmed();
    EXPECT_GE(descriptions.size(), 5) << r.out.toStdString();
    for (const QString& d : descriptions) {
        EXPECT_TRUE(d.front().isUpper()) << d.toStdString();
        EXPECT_FALSE(d.endsWith('.')) << d.toStdString();
    }
}

} // namespace
