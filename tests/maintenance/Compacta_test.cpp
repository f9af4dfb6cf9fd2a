/*
 * Tests ReparaECompactaBanco against a database full of freed pages. The fixture fills 1,200 rows
 * for two stations and deletes most of them. It dumps the contents and closes the file, then keeps
 * its bytes. Each test checks that the file shrinks with every row kept. A fault at the copy,
 * verification or rename step must leave the database byte for byte as it was, with no file beside
 * it.
 */
#include "maintenance/Compacta.h"

#include "maintenance/Arquivos.h"
#include "maintenance/Faults.h"
#include "maintenance/SubstituiBanco.h"
#include "maintenance/archive/AtomicFile.h"
#include "support/BancoAntigo.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace rzt;
using namespace rzt::test;

namespace {

// A database of 1,200 movement rows of which most were deleted afterwards:
// the file keeps the pages they took.
class CompactTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const qint64 a = banco.addStation("Posto Um");
        const qint64 b = banco.addStation("Posto Dois");
        banco.db().beginTransaction();
        for (int day = 0; day < 600; ++day) {
            const QVariantMap cols{{"Tanque_A1", 1000.5 + day},
                                   {"NF1", QStringLiteral("NF %1").arg(day)},
                                   {"Observacoes", QString(120, u'x')}};
            banco.addMovement(a, 1, QDate(2020, 1, 1).addDays(day), cols);
            banco.addMovement(b, 1, QDate(2020, 1, 1).addDays(day), cols);
        }
        banco.db().commit();
        // All of station a's rows go, and station b keeps only its early rows. The pages stay
        // allocated, which is what compaction must reclaim.
        banco.db().execute("DELETE FROM Dados WHERE Posto = " + QString::number(a));
        banco.db().execute("DELETE FROM Dados WHERE Posto = " + QString::number(b) +
                           " AND Data > #6/1/2020#");
        // The dump is taken while the database is still open. The comparison after compaction then
        // covers the contents, not the file layout.
        dump = test::dumpDatabase(banco.db());
        banco.db().close();
        // The bytes are read only after close, so they are the file as it sits on disk.
        before = readAll(banco.path());
    }

    QStringList files() const
    {
        return QDir(banco.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The database as it was, and nothing else beside it.
    void expectUntouched()
    {
        EXPECT_EQ(readAll(banco.path()), before);
        EXPECT_EQ(files(), QStringList{"Dados.mdb"});
        // checkDatabase must still report Replaced, so the kept file opens with its password.
        EXPECT_EQ(checkDatabase(banco.path(), banco.password()).outcome, DatabaseReplacement::Replaced);
    }

    TestDatabase banco;
    QStringList dump;
    QByteArray before;
};

TEST_F(CompactTest, ShrinksTheFileAndKeepsEveryRow)
{
    // A copy left by a run that was killed does not block this one.
    QFile stale(QDir(banco.folder()).filePath("Dados.new"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("cópia interrompida");
    stale.close();

    // A stale Dados.new is in the folder when this runs. Success must overwrite it and leave only
    // Dados.mdb.
    const Compactacao r = ReparaECompactaBanco(banco.folder(), banco.password());
    ASSERT_TRUE(r.ok) << r.detalhe.toStdString();
    EXPECT_EQ(r.antes, before.size());
    EXPECT_EQ(r.depois, QFileInfo(banco.path()).size());
    // The compacted file must be under a third of the original size.
    EXPECT_LT(r.depois * 3, r.antes);
    EXPECT_EQ(files(), QStringList{"Dados.mdb"});

    sql::Database db;
    db.open(banco.path(), banco.password());
    EXPECT_EQ(test::dumpDatabase(db), dump);
}

TEST_F(CompactTest, AFailureKeepsTheDatabase)
{
    const QString copy = QDir(banco.folder()).filePath("Dados.new");
    struct Case
    {
        const char* name;
        faults::Hook hook;
        QString detail; // part of what the failure says
    };
    const Case cases[] = {
        {"copy interrupted", test::failAt("banco:copia", 5), "interrupted"},
        {"copy damaged before its check",
         [&](std::string_view p) {
             if (p != "banco:verificacao") return false;
             QFile f(copy);
             f.open(QIODevice::ReadWrite);
             f.seek(f.size() / 2);
             const char c = f.read(1)[0];
             f.seek(f.size() / 2);
             f.write(QByteArray(1, char(c ^ 1)));
             return false;
         },
         {}},
        {"rename refused", test::failAt("banco:substituicao", 1), backup::systemError(ENOSPC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook is installed for this iteration only. Each case starts from the same untouched
        // database.
        faults::ScopedHook hook(c.hook);
        const Compactacao r = ReparaECompactaBanco(banco.folder(), banco.password());
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.detalhe.isEmpty());
        EXPECT_TRUE(r.detalhe.contains(c.detail)) << r.detalhe.toStdString();
        // On failure, the size after is reported equal to the size before.
        EXPECT_EQ(r.depois, r.antes);
        expectUntouched();
    }
}

TEST_F(CompactTest, AWrongPasswordOrAMissingFileIsReported)
{
    // A missing database, or one of another password, is reported and nothing is left behind.
    EXPECT_FALSE(ReparaECompactaBanco(banco.folder(), "outra senha").ok);
    expectUntouched();
    QTemporaryDir empty;
    const Compactacao r = ReparaECompactaBanco(empty.path(), banco.password());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.detalhe.startsWith("Arquivo não encontrado")) << r.detalhe.toStdString();
    // A failed run in an empty folder leaves no copy behind.
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

} // namespace
