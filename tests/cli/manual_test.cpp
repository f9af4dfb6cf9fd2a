// The manual of rzt-cli: a text for every command, `rzt-cli ajuda COMANDO`
// printing it, and the man(7) markup made from the texts.

#include "cli/Command.h"
#include "cli/Manual.h"
#include "support/Cli.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt::cli;

namespace {

// A command without a text is reported with the path its text file would have. With the registry
// as it stands, the manual check must report nothing.
TEST(Manual, EveryRegisteredCommandHasAText)
{
    ASSERT_FALSE(commands().empty());
    for (const auto& [name, info] : commands())
        EXPECT_FALSE(manualText(name).isNull()) << "docs/manual/comandos/" << name.toStdString() << ".txt";
    EXPECT_EQ(manualProblems(), QStringList());
}

TEST(Manual, ProblemsNameACommandWithoutTextAndAStrayText)
{
    // The fake command is built into the registry by this object, as the later erase of sem-texto
    // shows. Removing sql leaves its text without a command, so each kind of problem turns up
    // once.
    const Registration fake{"sem-texto", "PASTA", "comando de teste", [](const QStringList&) { return 0; }};
    const QString sql = QStringLiteral("sql");
    // The saved info puts sql back afterwards. The registry is restored before any assertion,
    // because a failing ASSERT would return early and leave later tests with a changed registry.
    const CommandInfo saved = commands().at(sql);
    commands().erase(sql);
    const QStringList problems = manualProblems();
    const QString fallback = commandHelp("sem-texto");
    commands().erase(QStringLiteral("sem-texto"));
    commands()[sql] = saved;

    // The problems come in order: the command without a text first, then the text without a
    // command.
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("sem-texto")) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains("comandos/sql.txt")) << problems[1].toStdString();
    // A command without a text still gets its form of use and description.
    EXPECT_EQ(fallback, "rzt-cli sem-texto PASTA\n\ncomando de teste\n");
}

// For each registered command, the ajuda output must equal its manual text exactly. An unknown
// name exits with code 2, is named on standard error and prints nothing on standard output.
TEST(Manual, AjudaPrintsACommandsTextAsItStands)
{
    for (const auto& [name, info] : commands()) {
        const auto r = rzt::test::runCli({"ajuda", name});
        EXPECT_EQ(r.code, 0) << name.toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, manualText(name)) << name.toStdString();
    }
    const auto unknown = rzt::test::runCli({"ajuda", "nao-existe"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains("Comando desconhecido: nao-existe")) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.out.isEmpty());
}

TEST(Manual, TextBecomesManMarkup)
{
    // The input covers each construct the converter handles: a two-line synopsis, a paragraph
    // wrapped over two lines holding a backslash and a hyphen, a line starting with a dot, titled
    // sections whose entries continue on indented lines, an option with no description, and a
    // literal block indented deeper than an example.
    const QString text = QStringLiteral("rzt-cli faz cria ARQUIVO.bkp [--nivel 0|1] ARQUIVO…\n"
                                        "rzt-cli faz lista \"INSTRUÇÃO\"\n"
                                        "\n"
                                        "Um parágrafo em\n"
                                        "duas linhas, com \\ e -.\n"
                                        "\n"
                                        ".começa com ponto\n"
                                        "\n"
                                        "Opções:\n"
                                        "  --nivel 0|1\n"
                                        "      Nível de compressão,\n"
                                        "      em duas linhas.\n"
                                        "  --sozinha\n"
                                        "\n"
                                        "Códigos de saída:\n"
                                        "  0  Terminou bem.\n"
                                        "  2  Uso incorreto,\n"
                                        "     continuação.\n"
                                        "\n"
                                        "Exemplos:\n"
                                        "  rzt-cli faz cria /tmp/RZT.bkp \"SELECT *\"\n"
                                        "      Um exemplo.\n"
                                        "\n"
                                        "  saída literal\n"
                                        "    recuada\n");
    // The synopsis stays unfilled, with program, subcommands and options in bold and capitalised
    // placeholders in italic. Paragraph lines are joined, a backslash becomes \e, a hyphen becomes
    // \-, and a leading dot is guarded by \&. Section titles lose their colon and turn bold, and
    // each entry becomes a tagged paragraph. The literal block keeps its extra two spaces inside
    // an indented unfilled block.
    const QString expected = QStringLiteral(
        ".nf\n"
        "\\fBrzt\\-cli\\fR \\fBfaz\\fR \\fBcria\\fR \\fIARQUIVO.bkp\\fR [\\fB\\-\\-nivel\\fR "
        "\\fB0\\fR|\\fB1\\fR] "
        "\\fIARQUIVO\\fR…\n"
        "\\fBrzt\\-cli\\fR \\fBfaz\\fR \\fBlista\\fR \"\\fIINSTRUÇÃO\\fR\"\n"
        ".fi\n"
        ".PP\n"
        "Um parágrafo em duas linhas, com \\e e \\-.\n"
        ".PP\n"
        "\\&.começa com ponto\n"
        ".PP\n"
        "\\fBOpções\\fR\n"
        ".TP\n"
        "\\fB\\-\\-nivel\\fR \\fB0\\fR|\\fB1\\fR\n"
        "Nível de compressão, em duas linhas.\n"
        ".TP\n"
        "\\fB\\-\\-sozinha\\fR\n"
        ".PP\n"
        "\\fBCódigos de saída\\fR\n"
        ".TP\n"
        "\\fB0\\fR\n"
        "Terminou bem.\n"
        ".TP\n"
        "\\fB2\\fR\n"
        "Uso incorreto, continuação.\n"
        ".PP\n"
        "\\fBExemplos\\fR\n"
        ".TP\n"
        "\\fBrzt\\-cli\\fR \\fBfaz\\fR \\fBcria\\fR \\fB/tmp/RZT.bkp\\fR \"\\fBSELECT\\fR \\fB*\\fR\"\n"
        "Um exemplo.\n"
        ".PP\n"
        ".RS\n"
        ".nf\n"
        "saída literal\n"
        "  recuada\n"
        ".fi\n"
        ".RE\n");
    EXPECT_EQ(roffFromText(text).toStdString(), expected.toStdString());
}

// The whole page as man shows it: the sections in order and one
// subsection per command, without a warning from the formatter.
TEST(Manual, PageRendersWithEveryCommand)
{
    QTemporaryDir tmp;
    const QString page = tmp.filePath("rzt-cli.1");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(manualPage("9.9.9.9").toUtf8());
    f.close();

    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANWIDTH", "100");
    env.insert("LC_ALL", "C.UTF-8");
    man.setProcessEnvironment(env);
    man.start("man", {"--warnings", "-l", page});
    // Waits up to a minute. Any text on standard error means the formatter complained about the
    // markup.
    ASSERT_TRUE(man.waitForFinished(60000));
    EXPECT_EQ(man.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(man.readAllStandardError()), QString());
    const QStringList lines = QString::fromUtf8(man.readAllStandardOutput()).split('\n');

    // Section headings are whole lines of uppercase letters and spaces. Command subsections are
    // lines indented by exactly three spaces.
    static const QRegularExpression heading(QStringLiteral("^\\p{Lu}[\\p{Lu} ]*$"));
    QStringList sections;
    QStringList subsections;
    for (const QString& l : lines) {
        if (heading.match(l).hasMatch()) sections << l;
        if (l.startsWith("   ") && !l.startsWith("    ")) subsections << l.trimmed();
    }
    EXPECT_EQ(sections.join(", ").toStdString(),
              "NOME, SINOPSE, DESCRIÇÃO, COMANDOS, CÓDIGOS DE SAÍDA, AMBIENTE, ARQUIVOS, VEJA TAMBÉM");
    QStringList registered;
    for (const auto& [name, info] : commands())
        registered << name;
    // There must be one subsection per command, in the order the registry yields its names.
    EXPECT_EQ(subsections.join(", ").toStdString(), registered.join(", ").toStdString());
    // The header line names the page in capitals with its section, and the version string appears
    // on exactly one line.
    EXPECT_TRUE(lines.first().startsWith("RZT-CLI(1)"));
    EXPECT_TRUE(lines.filter("RZT 9.9.9.9").size() == 1);
}

} // namespace
