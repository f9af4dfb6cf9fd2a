// Putting an update package in place: its signature, the names of its
// entries, the swap with the previous program kept as .ant, and the
// hand-over script.

#include "ServidorTeste.h"
#include "core/Settings.h"
#include "update/Pacote.h"
#include "update/ServidorAtualizacao.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;
using namespace rzt::update;
using rzt::test::ChaveDeVersoes;
using rzt::test::gravaArquivo;
using rzt::test::leArquivo;
using rzt::test::PacoteZip;

namespace {

// A function-local static, built on first use and shared by every test in the file, so any
// signature made with it verifies under chave().publica().
ChaveDeVersoes& chave()
{
    static ChaveDeVersoes c;
    return c;
}

// The program's folder as installed: the program and one data file.
class Instalacao : public ::testing::Test
{
protected:
    QTemporaryDir raiz;
    QString pasta;
    const QString exe = QStringLiteral("RZT");

    // The installed program gets the owner execute bit, so tests can check that the new program
    // keeps it.
    void SetUp() override
    {
        pasta = raiz.filePath("programa");
        gravaArquivo(arquivo(exe), "programa 1");
        QFile::setPermissions(arquivo(exe), QFile::permissions(arquivo(exe)) | QFileDevice::ExeOwner);
        gravaArquivo(arquivo("leiame.txt"), "leiame 1");
    }
    QString arquivo(const QString& nome) const { return QDir(pasta).filePath(nome); }
    QByteArray conteudo(const QString& nome) const { return leArquivo(arquivo(nome)); }
    // Signs the exact bytes it installs, so the signature always matches and only the package
    // contents decide the outcome.
    void instala(const QByteArray& zip)
    {
        InstalaPacote(zip, chave().assina(zip), chave().publica(), pasta, exe);
    }
    // Every name in the program's folder and in the folder above it.
    QStringList tudo() const
    {
        QStringList nomes;
        for (QDirIterator it(raiz.path(),
                             QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            nomes << QDir(raiz.path()).relativeFilePath(it.next());
        nomes.sort();
        return nomes;
    }
};

QByteArray pacote(const QByteArray& programa, const QList<PacoteZip::Entrada>& outras = {})
{
    QList<PacoteZip::Entrada> e = outras;
    // The program entry always comes first, with Unix mode 0100755: a regular file with rwxr-xr-x.
    e.prepend({QStringLiteral("RZT"), programa, 0100755});
    return PacoteZip::cria(e);
}

TEST(Assinatura, OnlyTheReleaseKeysSignatureOfTheSameBytesIsAccepted)
{
    const QByteArray zip = pacote("programa 2");
    const QByteArray assinatura = chave().assina(zip);
    QByteArray adulterado = zip;
    // Flips the lowest bit of the middle byte, a one-bit change to the signed bytes.
    adulterado[adulterado.size() / 2] = char(adulterado[adulterado.size() / 2] ^ 1);
    ChaveDeVersoes outra;

    EXPECT_TRUE(AssinaturaValida(zip, assinatura, chave().publica()));
    EXPECT_FALSE(AssinaturaValida(zip, QByteArray(), chave().publica())) << "unsigned";
    EXPECT_FALSE(AssinaturaValida(adulterado, assinatura, chave().publica())) << "tampered";
    EXPECT_FALSE(AssinaturaValida(zip, outra.assina(zip), chave().publica())) << "another key";
    // left(63) keeps only the first 63 bytes of a valid signature.
    EXPECT_FALSE(AssinaturaValida(zip, assinatura.left(63), chave().publica())) << "truncated";
    EXPECT_FALSE(AssinaturaValida(zip, assinatura, QByteArray())) << "no key";
}

TEST(Assinatura, BuiltInKeyIsAValidKey)
{
    // The program refuses every package when its own key does not decode.
    QTemporaryDir dir;
    // Points Settings at a temporary file, so the Atualizacao/ChavePublica value written below
    // goes there.
    Settings::setFilePath(dir.filePath("RZT.conf"));
    EXPECT_EQ(ChavePublica().size(), 32);
    Settings::write("Atualizacao", "ChavePublica", "não é base64");
    // A value that does not decode gives an empty key, and an empty key refuses every package.
    EXPECT_TRUE(ChavePublica().isEmpty());
    Settings::setFilePath({});
}

TEST(Assinatura, EntryNamesThatLeaveTheFolderAreRefused)
{
    struct Caso
    {
        const char* nome;
        const char* caminho; // nullptr: refused
    };
    // A leading "./" and doubled slashes collapse, and a trailing slash is dropped. Any "..",
    // absolute path, backslash, drive letter, empty name or "." is refused.
    const Caso casos[] = {
        {"RZT", "RZT"},
        {"ajuda/index.html", "ajuda/index.html"},
        {"./ajuda//estilo.css", "ajuda/estilo.css"},
        {"ajuda/", "ajuda"},
        {"../RZT", nullptr},
        {"ajuda/../../fora", nullptr},
        {"ajuda/..", nullptr},
        {"/etc/passwd", nullptr},
        {"..\\RZT", nullptr},
        {"C:/RZT.exe", nullptr},
        {"", nullptr},
        {".", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<QString> r = CaminhoDaEntrada(QString::fromUtf8(c.nome));
        if (c.caminho)
            EXPECT_EQ(r.value_or("(recusado)"), QString::fromUtf8(c.caminho));
        else
            EXPECT_FALSE(r.has_value()) << r->toStdString();
    }
}

TEST_F(Instalacao, SignedPackageReplacesTheProgramAndKeepsTheOldOneAsAnt)
{
    // The entry under ajuda/ creates a folder that did not exist before.
    instala(pacote("programa 2", {{"leiame.txt", "leiame 2"}, {"ajuda/index.html", "<html>"}}));
    EXPECT_EQ(conteudo(exe), "programa 2");
    EXPECT_EQ(conteudo("RZT.ant"), "programa 1");
    EXPECT_EQ(conteudo("leiame.txt"), "leiame 2");
    EXPECT_EQ(conteudo("ajuda/index.html"), "<html>");
    // The execute bit comes from the entry's 0100755 mode.
    EXPECT_TRUE(QFileInfo(arquivo(exe)).isExecutable());
    // No temporary folder or package is left behind.
    EXPECT_EQ(tudo(), (QStringList{"programa", "programa/RZT", "programa/RZT.ant", "programa/ajuda",
                                   "programa/ajuda/index.html", "programa/leiame.txt"}));
}

TEST_F(Instalacao, SecondUpdateRemovesTheAntOfTheFirst)
{
    instala(pacote("programa 2"));
    instala(pacote("programa 3"));
    EXPECT_EQ(conteudo(exe), "programa 3");
    // RZT.ant now holds the second version, so the first one's copy has been replaced.
    EXPECT_EQ(conteudo("RZT.ant"), "programa 2");
}

TEST_F(Instalacao, RefusedPackagesChangeNothing)
{
    struct Caso
    {
        const char* nome;
        QByteArray zip;
        QByteArray assinatura; // empty: signed by the release key
        const char* mensagem;
    };
    const QByteArray bom = pacote("programa 2");
    QByteArray adulterado = bom;
    adulterado.replace("programa 2", "programa X");
    // The unsigned case uses one zero byte, because an empty signature would make the loop sign
    // the package.
    const Caso casos[] = {
        {"unsigned", bom, QByteArray(1, '\0'), "assinatura digital não confere"},
        {"tampered", adulterado, chave().assina(bom), "assinatura digital não confere"},
        {"dot-dot",
         pacote("programa 2", {{"../fora.txt", "fora"}}),
         {},
         "\"../fora.txt\" seria gravado fora"},
        {"nested dot-dot",
         pacote("programa 2", {{"ajuda/../../fora.txt", "fora"}}),
         {},
         "seria gravado fora"},
        {"absolute", pacote("programa 2", {{"/tmp/fora.txt", "fora"}}), {}, "seria gravado fora"},
        {"symbolic link", pacote("programa 2", {{"ajuda", "..", 0120777}}), {}, "seria gravado fora"},
        {"without the program",
         PacoteZip::cria({{"leiame.txt", "leiame 2"}}),
         {},
         "não contém o programa RZT"},
        {"not a zip", "isto não é um zip", {}, "não é um arquivo ZIP válido"},
    };
    const QStringList antes = tudo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // An empty signature field means the package is signed with the release key.
        const QByteArray assinatura = c.assinatura.isEmpty() ? chave().assina(c.zip) : c.assinatura;
        try {
            InstalaPacote(c.zip, assinatura, chave().publica(), pasta, exe);
            ADD_FAILURE() << "accepted";
        } catch (const ErroAtualizacao& e) {
            EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QString::fromUtf8(c.mensagem)), -1) << e.what();
        }
        // After each refusal, the folder listing and the program must be exactly as before.
        EXPECT_EQ(tudo(), antes);
        EXPECT_EQ(conteudo(exe), "programa 1");
    }
}

TEST_F(Instalacao, FailedSwapPutsEveryFileBack)
{
    // "dados" is a folder here and a file in the package: its move fails,
    // whatever was moved before it goes back, and the program stays.
    QDir().mkpath(arquivo("dados"));
    // A file that the package also replaces; after the rollback it must hold its old content.
    gravaArquivo(arquivo("ajuda/index.html"), "ajuda 1");
    try {
        instala(pacote("programa 2",
                       {{"leiame.txt", "leiame 2"}, {"ajuda/index.html", "ajuda 2"}, {"dados", "x"}}));
        ADD_FAILURE() << "accepted";
    } catch (const ErroAtualizacao& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("o programa anterior foi mantido"), -1) << e.what();
    }
    EXPECT_EQ(conteudo(exe), "programa 1");
    EXPECT_EQ(conteudo("leiame.txt"), "leiame 1");
    EXPECT_EQ(conteudo("ajuda/index.html"), "ajuda 1");
    // After the rollback, no .ant copy is left and the program is the original.
    EXPECT_FALSE(QFileInfo::exists(arquivo("RZT.ant")));
    EXPECT_EQ(tudo(), (QStringList{"programa", "programa/RZT", "programa/ajuda", "programa/ajuda/index.html",
                                   "programa/dados", "programa/leiame.txt"}));
}

TEST(Troca, ScriptWaitsForTheOldProgramStartsTheNewOneAndRemovesItself)
{
    // A folder name with a space and a quote, as a user may have.
    QTemporaryDir raiz;
    // A space and an apostrophe, to test quoting in the script.
    const QString pasta = raiz.filePath("pasta d'água");
    const QString marca = raiz.filePath("iniciado");
    // The new program is a shell script that writes its working directory into the mark file,
    // proving it ran and where.
    gravaArquivo(QDir(pasta).filePath("RZT"), QStringLiteral("#!/bin/sh\npwd > '%1'\n").arg(marca).toUtf8());
    QFile::setPermissions(QDir(pasta).filePath("RZT"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    QProcess antigo;
    // A 1 s sleep acts as the old program, and the script waits on its pid.
    antigo.start("sleep", {"1"});
    ASSERT_TRUE(antigo.waitForStarted());
    const QString script = EscreveTroca(pasta, "RZT", antigo.processId());
    EXPECT_EQ(script, QDir(pasta).filePath("RZT.sh"));

    ASSERT_TRUE(QProcess::startDetached("/bin/sh", {script}));
    // At 400 ms the old process is still running, so the mark must not exist yet.
    QThread::msleep(400);
    EXPECT_FALSE(QFileInfo::exists(marca)) << "started before the old program ended";
    antigo.waitForFinished();

    QElapsedTimer t;
    t.start();
    // Waits up to 10 s until the mark exists and the script has deleted itself.
    while ((!QFileInfo::exists(marca) || QFileInfo::exists(script)) && t.elapsed() < 10000)
        QThread::msleep(50);
    // trimmed drops the newline that pwd writes.
    EXPECT_EQ(leArquivo(marca).trimmed(), pasta.toUtf8());
    EXPECT_FALSE(QFileInfo::exists(script));
}

} // namespace
