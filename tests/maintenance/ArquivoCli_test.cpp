// rzt-cli arquivo, run as the user runs it (the executable beside this test).

#include "support/Cli.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The exit code and the captured standard output and standard error of one run.
struct Outcome
{
    int code;
    QString out, err;
};

class ArquivoCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary folder, which is also the command's working folder.
        ASSERT_TRUE(tmp.isValid());
        cli = rzt::test::cliPath();
        // Stops the test at once if the command-line executable is not beside the tests.
        ASSERT_TRUE(QFileInfo(cli).isExecutable()) << cli.toStdString();
    }

    Outcome run(const QStringList& args)
    {
        // Prefixes the "arquivo" command and runs it in the temporary folder, with a 60000 ms
        // limit.
        const auto r = rzt::test::runCli(QStringList{"arquivo"} + args, tmp.path(), {}, 60000);
        return {r.code, r.out, r.err};
    }

    QString write(const QString& name, const QByteArray& data)
    {
        QFile f(tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.flush();
        // Sets a fixed modification time after the flush, so the listing's time column is
        // predictable.
        f.setFileTime(QDateTime(QDate(2022, 8, 9), QTime(10, 11, 12)), QFileDevice::FileModificationTime);
        return f.fileName();
    }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // An empty result means the file was missing or unreadable.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir tmp;
    QString cli;
};

TEST_F(ArquivoCli, CreatesListsAndExtractsAcrossVolumes)
{
    // Three million bytes from a seeded generator do not compress. With a volume size of 1450000,
    // they need three volumes (3000000 / 1450000 ≈ 2.07).
    QByteArray big(3'000'000, Qt::Uninitialized);
    QRandomGenerator rng(11);
    for (auto& c : big)
        c = char(rng.generate());
    const QString dados = write("Dados.mdb", big);
    const QString outro = write("outro.db", QByteArray(70000, 'r'));

    const Outcome made = run({"cria", "RZT.bkp", "--volume", "1450000", "--nivel", "9", dados, outro});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    // The later volumes are named with the archive's base name and a three-digit number.
    EXPECT_TRUE(QFile::exists(tmp.filePath("RZT.002")));
    EXPECT_TRUE(QFile::exists(tmp.filePath("RZT.003")));

    const Outcome listed = run({"lista", "RZT.bkp"});
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    // Each line holds the stored path with backslashes, the time as day/month/year, and the size,
    // separated by tabs.
    EXPECT_EQ(listed.out, QStringLiteral("%1\t09/08/2022 10:11:12\t3000000\n%2\t09/08/2022 10:11:12\t70000\n")
                              .arg(QString(dados).replace(u'/', u'\\'), QString(outro).replace(u'/', u'\\')));

    const Outcome extracted = run({"extrai", "RZT.bkp", "saida"});
    ASSERT_EQ(extracted.code, 0) << extracted.err.toStdString();
    EXPECT_EQ(read(tmp.filePath("saida/Dados.mdb")), big);
    EXPECT_EQ(read(tmp.filePath("saida/outro.db")).size(), 70000);

    // A local change to outro.db must survive an extraction in the non-overwriting mode.
    write("saida/outro.db", "local");
    const Outcome kept = run({"extrai", "RZT.bkp", "saida", "--modo", "nao-sobrescreve"});
    ASSERT_EQ(kept.code, 0);
    EXPECT_EQ(read(tmp.filePath("saida/outro.db")), QByteArray("local"));

    // Dados.mdb spans all three volumes. Without the third volume the command fails, names volume
    // 3, and leaves no Dados.mdb behind.
    ASSERT_TRUE(QFile::remove(tmp.filePath("RZT.003")));
    const Outcome missing = run({"extrai", "RZT.bkp", "saida2"});
    EXPECT_NE(missing.code, 0);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Volume 3 não encontrado"))) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(tmp.filePath("saida2/Dados.mdb")));
}

TEST_F(ArquivoCli, ErrorsExitNonZeroWithAMessage)
{
    struct Case
    {
        QStringList args;
        int code;
        const char* message;
    };
    write("a.db", "a");
    // A 28-byte file that every case using it expects to be unreadable as an archive.
    write("ruim.bkp", QByteArray("\0\0\0\0\0\0\0\0\1\0\0\0\4\0\0\0a.db\0\0\0\0XXXX", 28));
    // A good archive, needed by the case that fails to write into a path that is a file.
    ASSERT_EQ(run({"cria", "bom.bkp", "a.db"}).code, 0);
    // A plain file whose name is later given as the extraction folder.
    write("arquivo-no-lugar-da-pasta", "x");
    // Failures while reading or writing exit with 1, and bad options exit with 2. Each message is
    // matched as a substring of standard error.
    const Case cases[] = {
        {{"extrai", "nao.bkp", "saida"}, 1, "Arquivo não encontrado: nao.bkp"},
        {{"extrai", "ruim.bkp", "saida"}, 1, "Impossível ler o arquivo"},
        {{"lista", "ruim.bkp"}, 1, "Impossível ler o arquivo"},
        {{"cria", "x.bkp", "nao-existe.db"}, 1, "Arquivo não encontrado: nao-existe.db"},
        {{"cria", "x.bkp", "--nivel", "5", "a.db"}, 2, "Nível de compressão inválido"},
        {{"cria", "x.bkp", "--volume", "-1", "a.db"}, 2, "Tamanho de volume inválido"},
        {{"extrai", "ruim.bkp", "saida", "--modo", "alguns"}, 2, "Modo desconhecido"},
        {{"cria", "sem/pasta/x.bkp", "a.db"}, 1, "Impossível gravar no arquivo"},
        {{"cria", "x.bkp", "*.nada"}, 1, "Impossível ler o arquivo (nenhum arquivo corresponde a *.nada)"},
        // Only a missing file is "não encontrado"; anything else says why.
        {{"lista", "a.db/x.bkp"}, 1, "Impossível ler o arquivo a.db/x.bkp: Not a directory"},
        {{"cria", "x.bkp", "a.db/b"}, 1, "Impossível ler o arquivo a.db/b: Not a directory"},
        // A file that cannot be written is no success with nothing restored.
        {{"extrai", "bom.bkp", "arquivo-no-lugar-da-pasta"}, 1, "Impossível gravar o arquivo ("},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        // The arguments are printed with any failure, so the failing case can be told apart.
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

} // namespace
