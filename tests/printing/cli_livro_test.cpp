// rzt-cli livro, run as the user runs it, on the book of the printing tests.

#include "printing/CenarioLivro.h"

#include "core/Messages.h"
#include "printing/LivroMatricial.h"
#include "printing/SaidaMatricial.h"
#include "sql/Dataset.h"
#include "support/Cli.h"
#include "support/PalavrasPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace rzt;
using test::runCli;

namespace {

// A missing file reads as the marker text, which differs from an empty file and is readable in a
// failed comparison.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sem arquivo)");
}

// Base classes are built before members, so the test database exists when cenario fills it.
class LivroCliTest : public ::testing::Test, public test::BancoDoLivro
{
protected:
    test::CenarioLivro cenario{banco};

    // Resulting positions: 0 livro, 1 folder, 2 --posto, 3 station code, 4 --de, 5 start date, 6
    // --ate, 7 end date, 8 --matricial, then the extras; later tests rely on positions 5 and 7.
    QStringList args(const QStringList& mais)
    {
        return QStringList{QStringLiteral("livro"),      banco.folder(),
                           QStringLiteral("--posto"),    QString::number(cenario.posto),
                           QStringLiteral("--de"),       QStringLiteral("01/03/2024"),
                           QStringLiteral("--ate"),      QStringLiteral("31/03/2024"),
                           QStringLiteral("--matricial")} +
               mais;
    }
};

TEST_F(LivroCliTest, TextPagesAreTheBookThatTheWindowPrints)
{
    const QString saida = QDir(banco.folder()).filePath(QStringLiteral("livro.txt"));
    const auto r =
        runCli(args({QStringLiteral("--ordem"), QStringLiteral("12"), QStringLiteral("--texto"), saida}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The reference text file is kept in the test sources; any change to the book's layout must
    // update it.
    EXPECT_EQ(le(saida), le(QStringLiteral(RZT_TESTS_DIR "/printing/livro_go.txt")));
}

TEST_F(LivroCliTest, EscPBytesAreTheBytesOfTheBook)
{
    const QString saida = QDir(banco.folder()).filePath(QStringLiteral("livro.prn"));
    // Gasoline only, numbered from 40.
    const auto r =
        runCli(args({QStringLiteral("--combustivel"), QStringLiteral("1"), QStringLiteral("--inicio"),
                     QStringLiteral("40"), QStringLiteral("--saida"), saida}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // The same book written in this process.
    SelecaoLivro s =
        test::SelecaoDoPosto(cenario.posto, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    s.combustivel = 1;
    s.textoCombustivel = QStringLiteral("Gasolina C - Comum");
    s.numeracao = QStringLiteral("40");
    // The selection the CLI should build from the same arguments, including the fuel's text as the
    // window shows it, so both outputs must match byte for byte.
    auto livro = PreparaLivro(*dm, tb, s);
    ASSERT_TRUE(livro);
    LivroMatricial m(*livro, *dm);
    ASSERT_EQ(m.totalPaginas(), 5);
    const QString aqui = QDir(banco.folder()).filePath(QStringLiteral("aqui.prn"));
    ASSERT_TRUE(GravaEscP(m, aqui));
    const QByteArray bytes = le(saida);
    EXPECT_EQ(bytes, le(aqui));
    // One form feed per page: five pages.
    EXPECT_EQ(bytes.count('\f'), 5);
    EXPECT_TRUE(bytes.startsWith("\x1b@"));
    // With five pages starting at 40, the last page is numbered 44.
    EXPECT_TRUE(bytes.contains("Folha: 44"));
}

TEST_F(LivroCliTest, TheListingHasPageRowColumnStyleAndText)
{
    // Without entries only the opening and closing terms remain, listed one item per line.
    const auto r = runCli(args({QStringLiteral("--sem-lancamentos"), QStringLiteral("--itens")}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList linhas = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fields are page, row, column, style and text, separated by tabs; the loop below checks four
    // tabs on every line.
    EXPECT_EQ(linhas.value(0), QStringLiteral("1\t1\t65\tnormal\tFolha: 1"));
    EXPECT_EQ(linhas.value(1), QStringLiteral("1\t3\t33\tnegrito\tZERTANDEL (RZT)"));
    // The closing term is page 2 of this job and carries the book's last number.
    EXPECT_TRUE(linhas.contains(QStringLiteral("2\t1\t65\tnormal\tFolha: 7")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("2\t43\t48\tcondensado\tGasolina C - Comum")))
        << r.out.toStdString();
    for (const QString& l : linhas)
        EXPECT_EQ(l.count(QLatin1Char('\t')), 4) << l.toStdString();
}

TEST_F(LivroCliTest, PdfIsThePagePrinterBook)
{
    const QString saida = QDir(banco.folder()).filePath(QStringLiteral("livro.pdf"));
    QStringList a =
        args({QStringLiteral("--ordem"), QStringLiteral("12"), QStringLiteral("--inicio"),
              QStringLiteral("40"), QStringLiteral("--sem-abertura"), QStringLiteral("--pdf"), saida});
    // Without --matricial the command takes the page-printer path.
    a.removeAll(QStringLiteral("--matricial"));
    const auto r = runCli(a);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const test::PalavrasPdf pdf(saida);
    ASSERT_TRUE(pdf.erro().isEmpty()) << pdf.erro().toStdString();
    // The first page carries number 40 and the closing term is the sixth page.
    ASSERT_EQ(pdf.paginas(), 6);
    EXPECT_FALSE(pdf.procura(1, QStringLiteral("FOLHA: 40")).isNull());
    EXPECT_FALSE(pdf.procura(6, QStringLiteral("Termo de Encerramento")).isNull());
    EXPECT_FALSE(pdf.procura(6, QStringLiteral("No. de Ordem: 12")).isNull());

    // Nothing ticked: the message, no file.
    const QString vazio = QDir(banco.folder()).filePath(QStringLiteral("vazio.pdf"));
    QStringList nada = args({QStringLiteral("--sem-abertura"), QStringLiteral("--sem-lancamentos"),
                             QStringLiteral("--sem-fechamento"), QStringLiteral("--pdf"), vazio});
    nada.removeAll(QStringLiteral("--matricial"));
    const auto semPartes = runCli(nada);
    // Excluding every part is reported with exit code 1 and no file is created.
    EXPECT_EQ(semPartes.code, 1);
    EXPECT_TRUE(semPartes.err.contains(QStringLiteral("Marque ao menos uma"))) << semPartes.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(vazio));
}

TEST_F(LivroCliTest, TheWindowsMessagesGoToStderrWithAFailingExit)
{
    // Each case gives extra arguments, the expected exit code and text expected in stderr; an
    // empty text matches any stderr.
    struct Caso
    {
        QStringList mais;
        int codigo;
        const char* erro;
    } casos[] = {
        {{QStringLiteral("--inicio"), QStringLiteral("4x"), QStringLiteral("--itens")},
         1,
         "Digite um número válido no campo \"Iniciar no nº\""},
        {{QStringLiteral("--itens")}, 0, ""},
        {{QStringLiteral("--saida"), QStringLiteral("x.prn"), QStringLiteral("--itens")},
         2,
         "Uso: rzt-cli livro"},
        {{}, 2, "Uso: rzt-cli livro"},
        {{QStringLiteral("--combustivel"), QStringLiteral("99"), QStringLiteral("--itens")},
         2,
         "Não há combustível de código 99."},
        {{QStringLiteral("--pdf"), QStringLiteral("x.pdf")}, 2, "Uso: rzt-cli livro"}, // and --matricial
    };
    // Exit code 1 comes from the window's messages, 2 from usage errors.
    for (const Caso& c : casos) {
        const auto r = runCli(args(c.mais));
        EXPECT_EQ(r.code, c.codigo) << c.mais.join(QLatin1Char(' ')).toStdString() << "\n"
                                    << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.erro))) << r.err.toStdString();
    }
    QStringList semLancamentos = args({QStringLiteral("--itens")});
    // Positions 5 and 7 hold the --de and --ate values; the scenario has no rows in April.
    semLancamentos[5] = QStringLiteral("01/04/2024");
    semLancamentos[7] = QStringLiteral("30/04/2024");
    const auto r = runCli(semLancamentos);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Não existem lançamentos a serem impressos!")))
        << r.err.toStdString();
    // Nothing is listed when the messages report no entries.
    EXPECT_TRUE(r.out.isEmpty());
}

} // namespace
