// rzt-cli restaura-banco, limpa and compacta, run as the user runs them.

#include "maintenance/Arquivos.h"
#include "maintenance/archive/BackupFile.h"
#include "support/Cli.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;
using namespace rzt::test;

namespace {

TEST(ManutencaoCli, RestauraBancoReplacesOnlyWithACheckedCopy)
{
    QTemporaryDir tmp;
    TestDatabase current;
    current.addStation("Posto Atual");
    current.db().close();
    TestDatabase other;
    other.addStation("Posto do Backup");
    addFiller(other.db(), 100);
    other.db().close();
    TBackupFile writer;
    const QString bkp = tmp.filePath("RZT.bkp");
    ASSERT_TRUE(writer.Backup({other.path()}, bkp));
    QByteArray damaged = readAll(bkp);
    // One bit flipped 20,000 bytes from the end of the archive must make the restore refuse,
    // leaving the current database byte for byte as it was.
    damaged[damaged.size() - 20000] = char(damaged[damaged.size() - 20000] ^ 1);
    QFile f(tmp.filePath("danificado.bkp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    f.close();

    const QByteArray before = readAll(current.path());
    auto r = test::runCli({"restaura-banco", tmp.filePath("danificado.bkp"), current.folder()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("danificado")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("O banco de dados atual não foi alterado.")) << r.err.toStdString();
    EXPECT_EQ(readAll(current.path()), before);

    r = test::runCli({"restaura-banco", tmp.filePath("nao.bkp"), current.folder()});
    EXPECT_EQ(r.code, 1);
    // A missing archive gives exit code 1 and exactly this one-line message.
    EXPECT_EQ(r.err, "Arquivo não encontrado: " + tmp.filePath("nao.bkp") + "\n");

    r = test::runCli({"restaura-banco", bkp, current.folder()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Banco de dados restaurado em " + current.path() + " ("))
        << r.out.toStdString();
    // After a good restore, only the backup's station remains.
    EXPECT_EQ(stationNames(current.path()), QStringList{"Posto do Backup"});
}

TEST(ManutencaoCli, LimpaAndCompactaSayWhatTheyDid)
{
    TestDatabase banco;
    const qint64 um = banco.addStation("Posto Um");
    const qint64 dois = banco.addStation("Posto Dois");
    for (int day = 0; day < 200; ++day) {
        // Only station 1 gets long notes, so deleting it frees space that compaction can reclaim.
        banco.addMovement(um, 1, QDate(2023, 1, 1).addDays(day), {{"Observacoes", QString(200, u'o')}});
        banco.addMovement(dois, 1, QDate(2023, 1, 1).addDays(day));
    }
    banco.db().close();

    auto r = test::runCli({"limpa", banco.folder(), "--postos", "1"});
    // Naming stations without --lancamentos or --postos-tambem deletes nothing and exits with 2.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith("Nada a excluir")) << r.err.toStdString();

    // An unknown code is reported on stderr and makes the exit code 1. The known station is still
    // cleaned, and --postos-tambem removes its record with its 200 movements.
    r = test::runCli({"limpa", banco.folder(), "--postos", "1,7", "--postos-tambem"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "Posto 1 - Posto Um: 200 lançamento(s) excluído(s); cadastro excluído\n");
    EXPECT_EQ(r.err, "Posto 7 não encontrado\n");
    // --lancamentos alone keeps the station's record.
    r = test::runCli({"limpa", banco.folder(), "--postos", "2", "--lancamentos"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Posto 2 - Posto Dois: 200 lançamento(s) excluído(s)\n");
    EXPECT_EQ(stationNames(banco.path()), QStringList{"Posto Dois"});

    const qint64 size = QFileInfo(banco.path()).size();
    r = test::runCli({"compacta", banco.folder()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Both sizes are printed with Brazilian Portuguese digit grouping.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(r.out, QStringLiteral("Dados reparados com sucesso! %1 bytes antes, %2 bytes depois\n")
                         .arg(br.toString(size), br.toString(QFileInfo(banco.path()).size())));
    EXPECT_LT(QFileInfo(banco.path()).size(), size);

    // A folder with no database fails the repair with exit code 1.
    r = test::runCli({"compacta", QDir(banco.folder()).filePath("nada")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith("Falha na reparação dos Dados!")) << r.err.toStdString();
}

} // namespace
