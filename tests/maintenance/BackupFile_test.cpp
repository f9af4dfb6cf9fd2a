/*
 * Tests TBackupFile's backup, listing and restore against an archive layout that the test helpers
 * build and parse on their own. Each test uses a fresh temporary folder, and the fixture records
 * every OnError call while a recording message sink captures the message boxes. The writing tests
 * check exact archive bytes, block sizes, volume splits and the file the archive replaces. The
 * reading tests check restore modes and name handling. The failure tests check that damaged
 * archives, failed writes and stops report one error code and leave the existing files unchanged.
 */
#include "maintenance/archive/BackupFile.h"

#include "core/Messages.h"
#include "maintenance/ArchiveBytes.h"
#include "maintenance/Arquivos.h"
#include "maintenance/Faults.h"
#include "maintenance/archive/AtomicFile.h"
#include "maintenance/archive/BackupFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/xattr.h>

using namespace rzt;
namespace ab = archive_bytes;
using backup::systemError;
using test::readAll;

namespace {

// The time has an even number of seconds because the packed DOS date and time keep seconds in
// two-second steps, so restored files can be compared to this value exactly.
const QDateTime Archived(QDate(2021, 3, 4), QTime(5, 6, 8));

// The output depends only on the seed, so equal seeds give equal bytes; repeated_random and good()
// rely on this.
QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    // Each byte is the low byte of one generated 32-bit value.
    for (auto& c : b)
        c = char(rng.generate());
    return b;
}

// Rows of a register, repetitive like database pages.
QByteArray rows(qsizetype n)
{
    QByteArray b;
    // The numbers vary from row to row (i * 37 % 100000), but the text around them repeats, so
    // zlib shrinks the result a lot. The loop runs until there are at least n bytes, and the
    // result is then cut to exactly n.
    for (int i = 0; b.size() < n; ++i)
        b += QByteArray("001|GASOLINA COMUM|") + QByteArray::number(i * 37 % 100000) + "|5,899|\n";
    b.truncate(n);
    return b;
}

// Names go into the archive with backslashes, as the Windows program has them.
QByteArray stored(const QString& path)
{
    // Both the expected entry names and the identification-list lines are built with this helper,
    // so they match what Backup writes for an absolute path.
    return QString(path).replace(u'/', u'\\').toUtf8();
}

// Fixture shared by every test. Each test gets its own temporary folder and its own TBackupFile,
// so settings such as max size, mode or handlers do not carry over from one test to the next.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Every reported error goes into `errors` instead of a message box. Tests that set OnError
        // to null then look at the sink's requests instead.
        bf.OnError = [this](int code, const QString& text) { errors.append({code, text}); };
        // An empty OnIdle handler is installed so that Backup and Restaurar can call it during
        // long work.
        bf.OnIdle = [] {};
    }

    QString path(const QString& rel) const { return tmp.filePath(rel); }
    // Turns an absolute path back into the form that write() and folder() expect, which join it
    // onto the temporary folder again.
    QString rel(const QString& absolute) const { return QDir(tmp.path()).relativeFilePath(absolute); }

    // Creates any missing parent folders, replaces the file's content and sets its modification
    // time. Backup stores that time and some restore modes compare it.
    QString write(const QString& rel, const QByteArray& data, const QDateTime& when = Archived)
    {
        const QString p = path(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        // Flushing before the time is set means no buffered bytes reach the disk afterwards, which
        // would move the modification time away from `when`.
        f.flush();
        f.setFileTime(when, QFileDevice::FileModificationTime);
        return p;
    }

    QStringList folder(const QString& rel) const
    {
        // Hidden entries are listed too, so a leftover temporary file starting with a dot would
        // make an exact folder comparison fail.
        return QDir(path(rel)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // `first` tells the parser whether the bytes start with the archive header. Later volumes
    // begin with the marker instead.
    ab::Volume parsed(const QString& rel, bool first = true) const
    {
        return ab::parse(readAll(path(rel)), first);
    }

    QTemporaryDir tmp;
    RecordingMessageSink sink;
    // The sink is declared before scopedSink so it already exists when its address is taken.
    // Members are destroyed in reverse order, so bf goes before the sink is uninstalled.
    ScopedMessageSink scopedSink{&sink};
    TBackupFile bf;
    QList<QPair<int, QString>> errors;
};

// --- writing ---------------------------------------------------------------

TEST_F(BackupTest, EmptyFileArchiveIsHeaderNameTimeMarkerAndTwoZeros)
{
    // An empty file writes its name entry and the marker but no blocks at all.
    const QString file = write("vazio.db", {});
    ASSERT_TRUE(bf.Backup({file}, path("a.bkp")));
    const QByteArray name = stored(file);
    // The layout is: title length 0, size total 0, files total 1, the name length and name, the
    // packed time, the marker, then a zero that ends the file's blocks and a zero name length that
    // ends the archive.
    const QByteArray expected = ab::int32(0) + ab::int32(0) + ab::int32(1) + ab::int32(qint32(name.size())) +
                                name + ab::int32(qint32(backup::packDosDateTime(Archived))) + ab::Marker +
                                ab::int32(0) + ab::int32(0);
    EXPECT_EQ(readAll(path("a.bkp")), expected);
    EXPECT_EQ(bf.FilesProcessed(), 1);
}

TEST_F(BackupTest, RoundTripsKeepBytesBlockSizesAndDateTimes)
{
    // `blocks` is the expected number of 16,384-byte chunks. `allStored` means every block length
    // must be negative, which is how the archive marks a chunk kept uncompressed.
    struct Case
    {
        const char* name;
        QByteArray data;
        TCompressionLevel level;
        int blocks;
        bool allStored;
    };
    // Worked counts: 100,000 bytes is 6 full chunks (98,304) plus 1,696, giving 7 blocks. 16,385
    // bytes gives one full chunk plus 1 byte. 32,768 bytes at level none gives 2 full chunks, each
    // stored because its stream would be longer than the chunk.
    const Case cases[] = {
        {"exact_chunk", rows(16384), clMax, 1, false},
        {"chunk_plus_one", rows(16385), clMax, 2, false},
        {"incompressible", randomBytes(3 * 16384, 7), clMax, 3, true},
        // random bytes, but each chunk repeats itself: must still shrink
        {"repeated_random", (randomBytes(8192, 8) + randomBytes(8192, 8)).repeated(2), clMax, 2, false},
        {"fastest", rows(100000), clFastest, 7, false},
        {"default", rows(100000), clDefault, 7, false},
        // level 0 streams are longer than a full chunk, so full chunks are stored
        {"none", rows(32768), clNone, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = write(QStringLiteral("src/%1.db").arg(c.name), c.data);
        const QString archive = path(QStringLiteral("%1.bkp").arg(c.name));
        // The compression level persists on bf across iterations, so each case sets its own level.
        bf.setCompressionLevel(c.level);
        ASSERT_TRUE(bf.Backup({source}, archive));

        const auto v = ab::parse(readAll(archive), true);
        ASSERT_EQ(v.entries.size(), 1);
        const auto& lengths = v.entries[0].lengths;
        EXPECT_EQ(lengths.size(), c.blocks);
        QByteArray expanded;
        for (int i = 0; i < lengths.size(); ++i) {
            const QByteArray block = ab::blockData(readAll(archive), v.entries[0], i);
            // Every block but the last expands to a full chunk. The last one expands to (size - 1)
            // % 16384 + 1. For example, 16,385 gives 1, and 16,384 gives 16,384 rather than 0.
            EXPECT_EQ(block.size(), i + 1 < lengths.size() ? 16384 : (c.data.size() - 1) % 16384 + 1);
            expanded += block;
        }
        EXPECT_EQ(expanded, c.data) << "blocks read back with another zlib";
        // Random data cannot shrink, so each of its chunks must be stored. Otherwise at least the
        // first block must be compressed, which a positive length shows.
        if (c.allStored) {
            for (qint32 l : lengths)
                EXPECT_LT(l, 0);
        } else {
            EXPECT_GT(lengths.first(), 0);
        }

        const QString out = path(QStringLiteral("out/%1").arg(c.name));
        ASSERT_TRUE(bf.Restaurar(archive, out));
        const QString restored = out + QStringLiteral("/%1.db").arg(c.name);
        EXPECT_EQ(readAll(restored), c.data);
        EXPECT_EQ(QFileInfo(restored).lastModified(), Archived);
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(sink.requests().isEmpty());
}

TEST_F(BackupTest, SeveralFilesWithIdentificationList)
{
    // b gets an older time and c is empty, so the identification list carries three different time
    // and size pairs.
    const QString a = write("d/a.db", rows(20000));
    const QString b = write("d/b.db", randomBytes(5000, 1), Archived.addDays(-400));
    const QString c = write("d/c.db", {});
    bf.setSaveFileID(true);
    bf.setBackupTitle(QStringLiteral("Cópia"));
    // a appears twice in the list but is archived only once, which makes files total 3.
    ASSERT_TRUE(bf.Backup({a, b, c, a}, path("v.bkp"))) << "a listed twice is archived once";

    const auto v = parsed("v.bkp");
    // The title is set as "Cópia" but stored one byte per character, giving the five bytes checked
    // here rather than UTF-8.
    EXPECT_EQ(v.title, QByteArray("C\xF3pia"));
    EXPECT_EQ(v.filesTotal, 3);
    ASSERT_EQ(v.entries.size(), 4);
    // The identification list is the first entry, under the reserved name FILE:LIST. The three
    // files follow it in the order given.
    EXPECT_EQ(v.entries[0].name, QByteArray("FILE:LIST"));
    EXPECT_EQ(v.entries[1].name, stored(a));
    EXPECT_EQ(v.entries[3].name, stored(c));

    // Each list line holds the stored name, a tab, the packed time, '=', the byte size and CRLF.
    const QByteArray list =
        stored(a) + '\t' + QByteArray::number(backup::packDosDateTime(Archived)) + "=20000\r\n" + stored(b) +
        '\t' + QByteArray::number(backup::packDosDateTime(Archived.addDays(-400))) + "=5000\r\n" + stored(c) +
        '\t' + QByteArray::number(backup::packDosDateTime(Archived)) + "=0\r\n";
    // Size total counts the list's bytes as well: 20,000 + 5,000 + 0 plus the length of the list
    // text.
    EXPECT_EQ(v.sizeTotal, 25000 + list.size());
    QList<BackupEntry> entries;
    ASSERT_TRUE(bf.Listar(path("v.bkp"), entries));
    // Listar drops the FILE:LIST entry, so only the three real files come back, with their sizes
    // and packed times.
    ASSERT_EQ(entries.size(), 3) << "the list itself is not a file";
    EXPECT_EQ(entries[0].size, 20000);
    EXPECT_EQ(entries[1].size, 5000);
    EXPECT_EQ(entries[1].dateTime, backup::packDosDateTime(Archived.addDays(-400)));

    // The list is short enough to fit in a single block, and block 0 of entry 0 reads back as the
    // exact text.
    EXPECT_EQ(ab::blockData(readAll(path("v.bkp")), v.entries[0], 0), list);

    // Restoring without full paths puts every file straight into r, and the list entry produces no
    // file.
    ASSERT_TRUE(bf.Restaurar(path("v.bkp"), path("r")));
    EXPECT_EQ(folder("r"), (QStringList{"a.db", "b.db", "c.db"}));
    EXPECT_EQ(readAll(path("r/b.db")), readAll(b));
    EXPECT_EQ(bf.FilesProcessed(), 3);
}

TEST_F(BackupTest, PatternsSubfoldersFirstAndTheTargetLeftOut)
{
    write("p/z.db", "z");
    write("p/a.txt", "t");
    write("p/sub/b.db", "b");
    write("p/sub/deep/c.db", "c");
    write("p/.oculto.db", "h");
    write("p/arq.db", "arquivo anterior");
    QStringList names;
    // Progress fires many times per file and once with an empty name, so only the first report of
    // each new file name is kept.
    bf.OnProgress = [&](const QString& f, TPercentage, bool&) {
        if (!f.isEmpty() && (names.isEmpty() || names.last() != f)) names << f;
    };
    // The "/s" suffix after the pattern, even with spaces before it, makes the pattern match in
    // subfolders. z.db is named again explicitly, and arq.db is both matched by the pattern and
    // the target.
    ASSERT_TRUE(bf.Backup({path("p/*.db") + QStringLiteral("  /s"), path("p/z.db")}, path("p/arq.db")));
    const QString p = path("p");
    // Deeper subfolders come first and hidden files are included. a.txt does not match, and z.db
    // shows up once despite being listed twice.
    EXPECT_EQ(names, (QStringList{p + "/sub/deep/c.db", p + "/sub/b.db", p + "/.oculto.db", p + "/z.db"}));
    EXPECT_EQ(bf.FilesTotal(), 4) << "the archive itself matches the pattern but is not taken";
}

TEST_F(BackupTest, AnEntryThatMatchesNoFileFailsBeforeWriting)
{
    const QString source = write("m/a.db", "a");
    write("m/RZT.bkp", "backup anterior");
    // The three lists are a pattern with no match, a missing file after a good one, and a pattern
    // whose only match is the target itself, which does not count as a match.
    for (const QStringList& list :
         {QStringList{path("m/*.nada")}, QStringList{source, path("m/b.db")}, QStringList{path("m/*.bkp")}}) {
        SCOPED_TRACE(list.join(' ').toStdString());
        errors.clear();
        // Code 1 is reported before anything is opened for writing. The checks that follow confirm
        // the old archive keeps its bytes and no other file appears.
        EXPECT_FALSE(bf.Backup(list, path("m/RZT.bkp")));
        EXPECT_EQ(bf.LastError(), 1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].second, QStringLiteral("Impossível ler o arquivo"));
        // The detail names the last list entry, which in every case is the one that matched
        // nothing.
        EXPECT_EQ(bf.ErrorDetail(), "nenhum arquivo corresponde a " + list.last());
        EXPECT_EQ(readAll(path("m/RZT.bkp")), QByteArray("backup anterior"));
        EXPECT_EQ(folder("m"), (QStringList{"RZT.bkp", "a.db"}));
    }
}

// The last good archive survives whatever happens to the next one before
// it is complete: a full disk, a stop, a kill.
TEST_F(BackupTest, AnUnfinishedBackupLeavesTheLastGoodArchive)
{
    const QString source = write("k/Dados.mdb", randomBytes(200000, 12));
    write("k/RZT.bkp", "backup anterior");
    const auto untouched = [&] {
        EXPECT_EQ(readAll(path("k/RZT.bkp")), QByteArray("backup anterior"));
        EXPECT_EQ(folder("k"), (QStringList{"Dados.mdb", "RZT.bkp"}));
    };

    {
        // The injected failure at the archive's write point shows up as a full disk. It is scoped
        // so that later Backup calls run normally.
        faults::ScopedHook full(test::failAt("arquivo:gravacao", 6));
        EXPECT_FALSE(bf.Backup({source}, path("k/RZT.bkp")));
    }
    // A write failure on the archive is code 4, and its detail is the target path followed by the
    // system text for ENOSPC.
    EXPECT_EQ(bf.LastError(), 4);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].second, QStringLiteral("Impossível gravar no arquivo"));
    EXPECT_EQ(bf.ErrorDetail(), path("k/RZT.bkp") + ": " + systemError(ENOSPC));
    untouched();

    // The handler lets the empty-name report through but stops once a file's progress reaches 30
    // percent. Backup then returns false, and the folder must be unchanged.
    bf.OnProgress = [](const QString& f, TPercentage pct, bool& cont) { cont = f.isEmpty() || pct < 30; };
    EXPECT_FALSE(bf.Backup({source}, path("k/RZT.bkp")));
    untouched();
    bf.OnProgress = nullptr;

    // Killed halfway, the process leaves its temporary file, not a broken archive.
    EXPECT_TRUE(test::killedAt("arquivo:gravacao", 20, [&] { bf.Backup({source}, path("k/RZT.bkp")); }));
    // After the simulated kill, only the target's content is checked, because the folder may still
    // hold the dead process's temporary file.
    EXPECT_EQ(readAll(path("k/RZT.bkp")), QByteArray("backup anterior"));

    // A full, uninterrupted run afterwards replaces the archive, and a restore must give back the
    // source bytes.
    ASSERT_TRUE(bf.Backup({source}, path("k/RZT.bkp")));
    ASSERT_TRUE(bf.Restaurar(path("k/RZT.bkp"), path("k/r")));
    EXPECT_EQ(readAll(path("k/r/Dados.mdb")), readAll(source));
}

// A diskette cannot take a file renamed from another one: each volume is
// written beside its own name and takes it when complete.
TEST_F(BackupTest, EachVolumeReplacesItsNameOnlyWhenComplete)
{
    const QString source = write("v/Dados.mdb", randomBytes(120000, 13));
    write("v/RZT.bkp", "volume 1 anterior");
    write("v/RZT.002", "volume 2 anterior");
    // At 50,000 bytes per volume, 120,000 random bytes spread over several volumes, so Backup asks
    // for disk 2.
    bf.setMaxSize(50000);
    QStringList seenAtPrompt;
    // The folder is captured when disk 2 is requested, that is, after volume 1 is complete and
    // before volume 2 is started.
    bf.OnNeedDisk = [&](quint16, bool&) { seenAtPrompt = folder("v"); };
    {
        // The first write to the second volume fails.
        int writes = 0;
        // The hook fails only the first archive write that happens after the disk prompt, which is
        // the first write to volume 2.
        faults::ScopedHook full([&](std::string_view p) {
            return p == "arquivo:gravacao" && seenAtPrompt.size() > 0 && ++writes == 1;
        });
        EXPECT_FALSE(bf.Backup({source}, path("v/RZT.bkp")));
    }
    // At the prompt, volume 1 already holds its final name and no temporary file sits beside it.
    EXPECT_EQ(seenAtPrompt, (QStringList{"Dados.mdb", "RZT.002", "RZT.bkp"}))
        << "volume 1 complete, no temporary";
    EXPECT_EQ(bf.ErrorDetail(), path("v/RZT.002") + ": " + systemError(ENOSPC));
    EXPECT_EQ(readAll(path("v/RZT.002")), QByteArray("volume 2 anterior"));
    // Volume 1 was replaced when it finished. Volume 2 failed before completion, so RZT.002 keeps
    // its earlier content.
    EXPECT_NE(readAll(path("v/RZT.bkp")), QByteArray("volume 1 anterior"));
    EXPECT_EQ(folder("v"), (QStringList{"Dados.mdb", "RZT.002", "RZT.bkp"}));
}

TEST_F(BackupTest, VolumesKeepTheMarginAndRestoreAcrossDisks)
{
    const QByteArray data = randomBytes(4 * 1024 * 1024 + 5, 3);
    const QString source = write("grande.db", data);
    // With about 4 MB of random data and 1,450,000 bytes per volume, the data needs exactly three
    // volumes, so disks 2 and 3 are requested.
    bf.setMaxSize(1450000);
    QList<int> asked;
    bf.OnNeedDisk = [&](quint16 disk, bool&) { asked << disk; };
    ASSERT_TRUE(bf.Backup({source}, path("RZT.bkp")));
    EXPECT_EQ(asked, (QList<int>{2, 3}));

    const auto v1 = parsed("RZT.bkp");
    EXPECT_EQ(v1.nextDisk, QByteArray("NEXT:DISK002"));
    // No block in volume 1 may start at or beyond max size minus 16,484.
    for (qint64 at : v1.entries[0].positions)
        EXPECT_LT(at, 1450000 - 16484);
    // The last block still starts within one chunk plus 8 bytes of that limit, so the volume is
    // not cut short early.
    EXPECT_GE(v1.entries[0].positions.last(), 1450000 - 16484 - 16384 - 8)
        << "volume 1 is filled up to the margin";
    const QByteArray raw1 = readAll(path("RZT.bkp"));
    // Volume 1 ends with the zero that closes the file's blocks, then a 12-byte name NEXT:DISK002
    // telling the reader where to go next.
    EXPECT_TRUE(raw1.endsWith(ab::int32(0) + ab::int32(12) + "NEXT:DISK002"));
    // Later volumes have no header and start directly with the marker, so they are parsed with
    // first = false.
    EXPECT_TRUE(readAll(path("RZT.002")).startsWith(ab::Marker));
    const auto v2 = parsed("RZT.002", false);
    EXPECT_EQ(v2.nextDisk, QByteArray("NEXT:DISK003"));
    const auto v3 = parsed("RZT.003", false);
    EXPECT_TRUE(v3.endsArchive);
    // 4,194,309 bytes are 256 full chunks plus 5 bytes, so all the volumes together hold 257
    // blocks.
    EXPECT_EQ(v1.entries[0].lengths.size() + v2.entries[0].lengths.size() + v3.entries[0].lengths.size(),
              data.size() / 16384 + 1);

    asked.clear();
    ASSERT_TRUE(bf.Restaurar(path("RZT.bkp"), path("r")));
    EXPECT_EQ(asked, (QList<int>{2, 3}));
    EXPECT_EQ(readAll(path("r/grande.db")), data);
    EXPECT_EQ(QFileInfo(path("r/grande.db")).lastModified(), Archived);
    EXPECT_EQ(folder("r"), QStringList{"grande.db"});
}

TEST_F(BackupTest, StreamTargetAndSourceCarryVolumesThroughTheHandler)
{
    const QByteArray data = randomBytes(100000, 9);
    const QString source = write("s.db", data);
    bf.setMaxSize(40000);
    QList<QByteArray> volumes;
    bf.OnNeedDisk = [&](quint16, bool&) { volumes << std::exchange(bf.Stream(), {}); };
    // With StreamName as the target, each volume is built in bf.Stream(). At every disk prompt the
    // handler takes the finished volume and leaves the stream empty for the next one.
    ASSERT_TRUE(bf.Backup({source}, TBackupFile::StreamName));
    // The last volume is still in the stream when Backup returns, so it has to be collected by
    // hand.
    volumes << bf.Stream();
    ASSERT_GT(volumes.size(), 2);

    int next = 1;
    bf.Stream() = volumes[0];
    // For restore, the handler feeds the next saved volume into the stream. It checks that disk
    // numbers go up one at a time starting from 2.
    bf.OnNeedDisk = [&](quint16 disk, bool&) {
        EXPECT_EQ(disk, next + 1);
        bf.Stream() = volumes[next++];
    };
    ASSERT_TRUE(bf.Restaurar(TBackupFile::StreamName, path("r")));
    EXPECT_EQ(readAll(path("r/s.db")), data);
}

TEST_F(BackupTest, ProgressStopAndDiskCancelEndWithoutError)
{
    const QString source = write("p.db", rows(300000));
    QList<int> seen;
    bf.OnProgress = [&](const QString&, TPercentage p, bool&) { seen << p; };
    ASSERT_TRUE(bf.Backup({source}, path("p.bkp")));
    ASSERT_GE(seen.size(), 3);
    // The first report is 0 and the last is 100, and the values never go down in between.
    EXPECT_EQ(seen.first(), 0);
    EXPECT_EQ(seen.last(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    // Stopped from the progress event: no final 0, no error, false.
    bf.OnProgress = [&](const QString& f, TPercentage p, bool& cont) {
        // Clearing cont after 30 percent of a file stops the backup: it returns false and reports
        // nothing to OnError.
        if (!f.isEmpty() && p > 30) cont = false;
    };
    EXPECT_FALSE(bf.Backup({source}, path("parado.bkp")));
    // The stopped archive does not parse, so the partial output is not left as a valid archive.
    EXPECT_THROW(ab::parse(readAll(path("parado.bkp")), true), std::runtime_error);

    // Stop() from an event works the same for a restore; the old file stays.
    const QString old = write("r/p.db", "antigo");
    bf.OnProgress = [&](const QString& f, TPercentage, bool&) {
        // Stop() called from inside a handler ends the restore the same way as clearing cont. The
        // older r/p.db keeps its content and no temporary file remains.
        if (!f.isEmpty()) bf.Stop();
    };
    EXPECT_FALSE(bf.Restaurar(path("p.bkp"), path("r")));
    EXPECT_EQ(readAll(old), QByteArray("antigo"));
    EXPECT_EQ(folder("r"), QStringList{"p.db"});

    // Cancel at the disk prompt.
    bf.OnProgress = nullptr;
    bf.setMaxSize(40000);
    // Refusing the disk prompt ends the backup without an error, and volume 2 is never created.
    bf.OnNeedDisk = [](quint16, bool& cont) { cont = false; };
    EXPECT_FALSE(bf.Backup({write("r.db", randomBytes(90000, 2))}, path("c.bkp")));
    EXPECT_FALSE(QFile::exists(path("c.002")));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(sink.requests().isEmpty());
}

TEST_F(BackupTest, BusyRefusesASecondRunFromAnEvent)
{
    const QString source = write("b.db", rows(100000));
    bool nested = true, busy = false;
    bf.OnProgress = [&](const QString& f, TPercentage, bool&) {
        // Only reports with a file name are used. At that point bf is busy, and a second Backup
        // must be refused without creating its target.
        if (f.isEmpty()) return;
        busy = bf.Busy();
        nested = bf.Backup({source}, path("outro.bkp"));
    };
    ASSERT_TRUE(bf.Backup({source}, path("b.bkp")));
    EXPECT_TRUE(busy);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(QFile::exists(path("outro.bkp")));
    // Busy is cleared once the outer Backup returns.
    EXPECT_FALSE(bf.Busy());
}

TEST_F(BackupTest, CompressionRateAgainstSizeTotal)
{
    bf.setCompressionLevel(clNone);
    ASSERT_TRUE(bf.Backup({write("n.db", rows(50000))}, path("n.bkp")));
    // With level none, the rate is 0.
    EXPECT_EQ(bf.CompressionRate(), 0);
    bf.setCompressionLevel(clMax);
    ASSERT_TRUE(bf.Backup({write("z.db", QByteArray(200000, 'x'))}, path("z.bkp")));
    // 200,000 repeated bytes compress to a few hundred, and the integer rate comes out as 100.
    EXPECT_EQ(bf.CompressionRate(), 100) << "a few hundred bytes out of 200,000";
    // An empty file list still succeeds. With a size total of zero the rate is 0.
    ASSERT_TRUE(bf.Backup({}, path("vazio.bkp")));
    EXPECT_EQ(bf.CompressionRate(), 0);
}

TEST_F(BackupTest, IncrementalTakesOnlyFilesChangedSinceArchived)
{
    const QString a = write("i/a.db", "a"), b = write("i/b.db", "b");
    // Incremental mode needs extended attributes on the files. If the filesystem refuses a user
    // attribute, the test is skipped.
    if (::setxattr(a.toUtf8().constData(), "user.rzt.teste", "1", 1, 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    bf.setBackupMode(bmIncremental);
    // SetArchiveFlag is switched on before the first run, so the first run marks the files it
    // takes. The second run then finds nothing to take.
    EXPECT_TRUE(bf.SetArchiveFlag());
    ASSERT_TRUE(bf.Backup({path("i/*.db")}, path("1.bkp")));
    EXPECT_EQ(bf.FilesTotal(), 2);
    ASSERT_TRUE(bf.Backup({path("i/*.db")}, path("2.bkp")));
    EXPECT_EQ(bf.FilesTotal(), 0);
    // Rewriting b with a later time makes it eligible again, so the third archive holds b alone.
    write("i/b.db", "bb", Archived.addSecs(60));
    ASSERT_TRUE(bf.Backup({path("i/*.db")}, path("3.bkp")));
    EXPECT_EQ(bf.FilesTotal(), 1);
    EXPECT_EQ(parsed("3.bkp").entries[0].name, stored(b));
    // Back in mode bmAll, every match is taken whatever its state.
    bf.setBackupMode(bmAll);
    ASSERT_TRUE(bf.Backup({path("i/*.db")}, path("4.bkp")));
    EXPECT_EQ(bf.FilesTotal(), 2);
}

// --- reading ---------------------------------------------------------------

TEST_F(BackupTest, ReadsAnArchiveWrittenIndependently)
{
    const QByteArray part1 = rows(16384), part2 = randomBytes(16384, 5), part3 = rows(16384).toUpper(),
                     part4 = QByteArray("fim do arquivo");
    ab::Writer w;
    // Hand-built archive mixing every block kind: zlib at levels 9 and 1, a stored chunk, and a
    // zlib stream made of stored deflate blocks. The header's size total is three full chunks plus
    // the 14 bytes of "fim do arquivo", which is 65,550.
    w.header("C\xF3pia", 65550, 1)
        .file("FILE:LIST", 0x52210000)
        .stored("c:\\rzt\\dados.mdb\t1377828864=65550\r\n")
        .end()
        .file("c:\\rzt\\dados.mdb", backup::packDosDateTime(Archived))
        .compressed(ab::zlibByQt(part1, 9))
        .stored(part2)
        .compressed(ab::zlibByQt(part3, 1))
        .compressed(ab::zlibStoredByHand(part4))
        .end()
        .end();
    QFile f(path("win.bkp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(w.bytes);
    f.close();

    ASSERT_TRUE(bf.Restaurar(path("win.bkp"), path("r")));
    EXPECT_EQ(readAll(path("r/dados.mdb")), part1 + part2 + part3 + part4);
    EXPECT_EQ(QFileInfo(path("r/dados.mdb")).lastModified(), Archived);
    // SizeTotal and FilesTotal come from the header, and the FILE:LIST entry is not counted as a
    // file.
    EXPECT_EQ(bf.SizeTotal(), 65550);
    EXPECT_EQ(bf.FilesTotal(), 1);
    EXPECT_EQ(folder("r"), QStringList{"dados.mdb"});
}

TEST_F(BackupTest, WindowsNamesReplaceTheFileThatDiffersOnlyInCase)
{
    ab::Writer w;
    w.header({}, 0, 2)
        .file("c:\\rzt\\dados.mdb", backup::packDosDateTime(Archived))
        .stored("novo banco")
        .end()
        .file("c:\\rzt\\relat\xF3rio.txt", backup::packDosDateTime(Archived))
        .stored("texto")
        .end()
        .end();
    QFile f(path("w.bkp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(w.bytes);
    f.close();

    // The existing file differs only in case and is a year newer. In restore mode rmAll it is
    // still replaced in place.
    write("db/Dados.mdb", "banco antigo", Archived.addYears(1));
    ASSERT_TRUE(bf.Restaurar(path("w.bkp"), path("db")));
    // Dados.mdb keeps its existing spelling. The single-byte name byte from the archive comes out
    // as the UTF-8 name relatório.txt.
    EXPECT_EQ(folder("db"), (QStringList{"Dados.mdb", QStringLiteral("relatório.txt")}));
    EXPECT_EQ(readAll(path("db/Dados.mdb")), QByteArray("novo banco"));

    // With folders: RZT/ matches rzt\ the same way.
    write("full/RZT/Dados.mdb", "antigo");
    bf.setRestoreFullPath(true);
    ASSERT_TRUE(bf.Restaurar(path("w.bkp"), path("full")));
    EXPECT_EQ(folder("full"), QStringList{"RZT"});
    EXPECT_EQ(folder("full/RZT"), (QStringList{"Dados.mdb", QStringLiteral("relatório.txt")}));
    EXPECT_EQ(readAll(path("full/RZT/Dados.mdb")), QByteArray("novo banco"));
}

TEST_F(BackupTest, RestoreModesDecideByExistenceAndDate)
{
    const QString source = write("m.db", "arquivado");
    ASSERT_TRUE(bf.Backup({source}, path("m.bkp")));
    enum Existing { None, Older, Newer };
    struct Case
    {
        TRestoreMode mode;
        Existing existing;
        bool restored;
    };
    // Existing files are an hour older or newer than the archived time. rmNewer writes only when
    // the archived copy is newer, rmExisting only when a file is already there, and
    // rmExistingNewer needs both conditions.
    const Case cases[] = {
        {rmAll, None, true},
        {rmAll, Newer, true},
        {rmNoOverwrite, None, true},
        {rmNoOverwrite, Older, false},
        {rmNewer, None, true},
        {rmNewer, Older, true},
        {rmNewer, Newer, false},
        {rmExisting, None, false},
        {rmExisting, Newer, true},
        {rmExistingNewer, None, false},
        {rmExistingNewer, Older, true},
        {rmExistingNewer, Newer, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " existing " << c.existing);
        const QString dir = QStringLiteral("modo%1").arg(n++);
        QDir().mkpath(path(dir));
        if (c.existing != None)
            write(dir + "/m.db", "local", Archived.addSecs(c.existing == Older ? -3600 : 3600));
        bf.setRestoreMode(c.mode);
        ASSERT_TRUE(bf.Restaurar(path("m.bkp"), path(dir)));
        const QByteArray now = readAll(path(dir + "/m.db"));
        // When nothing is restored and no file existed before, readAll of the missing file gives
        // an empty array.
        EXPECT_EQ(now, c.restored ? QByteArray("arquivado") : c.existing == None ? QByteArray() : "local");
        EXPECT_EQ(bf.FilesProcessed(), c.restored ? 1 : 0);
    }
}

TEST_F(BackupTest, RestoreEventsMayRenameOrRefuse)
{
    ASSERT_TRUE(bf.Backup({write("e/a.db", "A"), write("e/b.db", "B")}, path("e.bkp")));
    QStringList offered;
    // The handler gets the target name and the packed time. Assigning to name redirects the file,
    // and clearing restore skips it.
    bf.OnRestoreFile = [&](QString& name, qint32 fa, bool& restore) {
        offered << QFileInfo(name).fileName();
        EXPECT_EQ(quint32(fa), backup::packDosDateTime(Archived));
        if (name.endsWith("a.db"))
            name = path("r/renomeado.db");
        else
            restore = false;
    };
    QString restoredName;
    qint64 sizeSeen = -1;
    // Called after a file is written, with the final name and a device holding its content. Here
    // that content is "A", so the size is 1.
    bf.OnFileRestored = [&](const QString& name, QIODevice& stream) {
        restoredName = name;
        sizeSeen = stream.size();
    };
    ASSERT_TRUE(bf.Restaurar(path("e.bkp"), path("r")));
    EXPECT_EQ(offered, (QStringList{"a.db", "b.db"}));
    EXPECT_EQ(folder("r"), QStringList{"renomeado.db"});
    EXPECT_EQ(restoredName, path("r/renomeado.db"));
    EXPECT_EQ(sizeSeen, 1);
}

TEST_F(BackupTest, LongestNamesStillRestore)
{
    const QString name = QString(120, QChar(u'ç')) + QStringLiteral(".db"); // 243 bytes in UTF-8
    ASSERT_TRUE(bf.Backup({write("l/" + name, "x")}, path("l.bkp")));
    // An existing file with the same 243-byte name must be replaced, and nothing else may be left
    // in r.
    write("r/" + name, "antigo");
    ASSERT_TRUE(bf.Restaurar(path("l.bkp"), path("r")));
    EXPECT_EQ(readAll(path("r/" + name)), QByteArray("x"));
    EXPECT_EQ(folder("r"), QStringList{name});
}

// --- failures --------------------------------------------------------------

class BackupFailureTest : public BackupTest
{
protected:
    // A valid archive of one 40,000-byte file (three blocks) named a.db.
    QByteArray good()
    {
        ab::Writer w;
        // Block 3 holds 40,000 - 32,768 = 7,232 random bytes kept stored.
        w.header({}, 40000, 1)
            .file("c:\\rzt\\a.db", backup::packDosDateTime(Archived))
            .compressed(ab::zlibByQt(rows(16384), 6))
            .compressed(ab::zlibByQt(rows(16384), 6))
            .stored(randomBytes(40000 - 32768, 4))
            .end()
            .end();
        return w.bytes;
    }
    // Offset of the first block's length field: 12 header bytes (title length 0, size, count), 4
    // for the name length, 11 for "c:\rzt\a.db", 4 for the time and 4 for the marker, which is 35.
    static qsizetype firstBlock() { return 12 + 4 + 11 + 4 + 4; }

    bool restore(const QByteArray& bytes)
    {
        // The archive is always written to x.bkp and restored into r, so each call replaces the
        // previous case's archive.
        QFile f(path("x.bkp"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        return bf.Restaurar(path("x.bkp"), path("r"));
    }
};

TEST_F(BackupFailureTest, DamagedArchivesEndWithTheirCodeAndLeaveTheOldFile)
{
    const QByteArray g = good();
    const qsizetype b1 = firstBlock();
    // l1 is the first block's length. The second block's length field starts after that block's
    // 4-byte length and its l1 data bytes.
    const qint32 l1 = ab::parse(g, true).entries[0].lengths[0];
    const qsizetype b2 = b1 + 4 + l1;
    auto patched = [&](qsizetype at, const QByteArray& with) {
        return QByteArray(g).replace(at, with.size(), with);
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int code;
    };
    // Code 1 covers layout errors such as truncation, bad lengths, bad names and bad volume
    // entries. Code 6 covers a zlib stream that fails to inflate, fails its checksum or expands
    // beyond one chunk. "wrong marker" overwrites the first three marker bytes, and "bad checksum"
    // flips one bit in the last byte of the first compressed block.
    const Case cases[] = {
        {"truncated in a block", g.left(b2 + 100), 1},
        {"truncated before the final zero", g.left(g.size() - 4), 1},
        {"truncated in a name", g.left(14), 1},
        {"wrong marker", patched(b1 - 4, "EC3"), 1},
        {"block longer than the file", patched(b2, ab::int32(16000)), 1},
        {"block over 16,384 bytes", patched(b2, ab::int32(-16385)), 1},
        {"most negative length", patched(b2, ab::int32(std::numeric_limits<qint32>::min())), 1},
        {"negative name length", patched(12, ab::int32(-5)), 1},
        {"name past the end", patched(12, ab::int32(1 << 30)), 1},
        {"corrupt stream", patched(b1 + 4 + 10, "\xFF\xFF\xFF\xFF"), 6},
        {"bad checksum", patched(b1 + 4 + l1 - 1, QByteArray(1, char(g[b1 + 4 + l1 - 1] ^ 1))), 6},
        {"stream expands past 16,384",
         ab::Writer()
             .header({}, 0, 1)
             .file("a.db", 0)
             .compressed(ab::zlibByQt(QByteArray(16385, 'a'), 9))
             .end()
             .end()
             .bytes,
         6},
        {"volume entry without digits",
         ab::Writer().header({}, 0, 1).file("a.db", 0).end().name("NEXT:DISKabc").bytes, 1},
        {"volume entry going back",
         ab::Writer().header({}, 0, 1).file("a.db", 0).end().name("NEXT:DISK001").bytes, 1},
        {"name escaping the folder", ab::Writer().header({}, 0, 1).file("c:\\rzt\\..", 0).end().end().bytes,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // Before every case, a.db is rewritten with known content, which the failed restore must
        // leave in place.
        write("r/a.db", "banco bom");
        EXPECT_FALSE(restore(c.bytes));
        EXPECT_EQ(bf.LastError(), c.code);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].first, c.code);
        EXPECT_EQ(errors[0].second, TBackupFile::errorText(c.code));
        EXPECT_EQ(readAll(path("r/a.db")), QByteArray("banco bom"));
        // Listing hidden entries as well shows that the failed restore left no temporary file
        // beside a.db.
        EXPECT_EQ(folder("r"), QStringList{"a.db"}) << "no temporary file is left";
        EXPECT_FALSE(bf.Busy());
    }
    EXPECT_TRUE(sink.requests().isEmpty());
}

// A file that cannot be written is an error that names it and says why; it
// is not a read failure, and it is not skipped.
TEST_F(BackupFailureTest, RestoredFilesThatCannotBeWrittenAreErrors)
{
    const QString source = write("s/sub/a.db", "dados");
    ASSERT_TRUE(bf.Backup({source}, path("s.bkp")));
    // 300 characters is more than a file name may have on common Linux filesystems, so creating it
    // fails with ENAMETOOLONG.
    const QString longName = QString(300, u'x');
    write("longo.bkp",
          ab::Writer().header({}, 1, 1).file("c:\\" + longName.toLatin1(), 0).stored("x").end().end().bytes);
    bf.setRestoreFullPath(true);
    // source is absolute, so appending it to r rebuilds its whole folder chain under r.
    const QString restored = path("r") + source; // the stored folders below the root
    // In the first case, a plain file is put where this folder should go, so creating the folder
    // fails with ENOTDIR.
    const QString blocker = QFileInfo(restored).absolutePath();
    struct Case
    {
        const char* name;
        QString archive;
        std::function<void()> arrange;
        faults::Hook hook;
        QString detail;
    };
    const Case cases[] = {
        {"a file where the folder should be",
         path("s.bkp"),
         [&] { write(rel(blocker), "arquivo"); },
         {},
         blocker + ": " + systemError(ENOTDIR)},
        {"name too long",
         path("longo.bkp"),
         [] {},
         {},
         path("r/") + longName + ": " + systemError(ENAMETOOLONG)},
        {"disk full while writing", path("s.bkp"), [&] { write(rel(restored), "antigo"); },
         test::failAt("restauracao:gravacao", 1), restored + ": " + systemError(ENOSPC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // r is removed before each case, so each arrangement starts from an empty target.
        QDir(path("r")).removeRecursively();
        c.arrange();
        errors.clear();
        faults::ScopedHook hook(c.hook);
        EXPECT_FALSE(bf.Restaurar(c.archive, path("r")));
        EXPECT_EQ(bf.LastError(), 1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0].second, QStringLiteral("Impossível gravar o arquivo"));
        EXPECT_EQ(bf.ErrorDetail(), c.detail);
        // Code 1 with the write text, and no file counted as processed. The detail names the path
        // and the system reason.
        EXPECT_EQ(bf.FilesProcessed(), 0);
    }
    // After the disk-full case, the file written beforehand keeps its old content.
    EXPECT_EQ(readAll(restored), QByteArray("antigo")) << "the old file stays";
    EXPECT_EQ(folder(rel(blocker)), QStringList{"a.db"});

    // Without OnError the box says it with the name and the reason.
    bf.OnError = nullptr;
    faults::ScopedHook full(test::failAt("restauracao:gravacao", 1));
    EXPECT_FALSE(bf.Restaurar(path("s.bkp"), path("r")));
    ASSERT_EQ(sink.requests().size(), 1);
    EXPECT_EQ(sink.requests()[0].text,
              "Impossível gravar o arquivo\r" + restored + ": " + systemError(ENOSPC));
}

TEST_F(BackupFailureTest, AnArchiveEndingBeforeItsFilesIsAnError)
{
    // The header announces 3 files and a total of 30 bytes, but the archive ends at once. Both
    // restore and list fail, and the detail counts 0 of 3.
    const QByteArray cut = ab::Writer().header({}, 30, 3).end().bytes;
    EXPECT_FALSE(restore(cut));
    EXPECT_EQ(bf.LastError(), 1);
    EXPECT_EQ(bf.ErrorDetail(), QStringLiteral("o arquivo termina depois de 0 de 3 arquivo(s)"));
    QList<BackupEntry> entries;
    EXPECT_FALSE(bf.Listar(path("x.bkp"), entries));

    // The identification list is not one of the counted files.
    const QByteArray oneOfTwo = ab::Writer()
                                    .header({}, 1, 2)
                                    .file("FILE:LIST", 0)
                                    .stored("x")
                                    .end()
                                    .file("c:\\a.db", 0)
                                    .stored("a")
                                    .end()
                                    .end()
                                    .bytes;
    EXPECT_FALSE(restore(oneOfTwo));
    EXPECT_EQ(bf.ErrorDetail(), QStringLiteral("o arquivo termina depois de 1 de 2 arquivo(s)"));
}

// With full paths, a link already in the target is not written through.
TEST_F(BackupFailureTest, LinksInTheTargetAreNotFollowed)
{
    const QString source = write("l/sub/a.db", "do backup");
    ASSERT_TRUE(bf.Backup({source}, path("l.bkp")));
    bf.setRestoreFullPath(true);
    // restored follows the same rule as above: the archive's absolute folders are rebuilt under r.
    const QString restored = path("r") + source; // r/tmp/.../l/sub/a.db
    const QString sub = QFileInfo(restored).absolutePath();
    QDir().mkpath(QFileInfo(sub).absolutePath());
    QDir().mkpath(path("fora"));
    // The folder that holds the file is replaced by a link to fora. The restore must refuse it and
    // write nothing into fora.
    ASSERT_TRUE(QFile::link(path("fora"), sub));

    EXPECT_FALSE(bf.Restaurar(path("l.bkp"), path("r")));
    EXPECT_EQ(bf.LastError(), 1);
    EXPECT_EQ(bf.ErrorDetail(), sub + QStringLiteral(": link simbólico (não é seguido)"));
    EXPECT_EQ(folder("fora"), QStringList{});

    // A link in the last place is replaced itself; what it pointed at stays.
    ASSERT_TRUE(QFile::remove(sub));
    QDir().mkpath(sub);
    write("fora/alvo", "alheio");
    ASSERT_TRUE(QFile::link(path("fora/alvo"), restored));
    ASSERT_TRUE(bf.Restaurar(path("l.bkp"), path("r")));
    EXPECT_FALSE(QFileInfo(restored).isSymLink());
    EXPECT_EQ(readAll(restored), QByteArray("do backup"));
    EXPECT_EQ(readAll(path("fora/alvo")), QByteArray("alheio"));
}

TEST_F(BackupFailureTest, UnreadableHeaderAndSkippedDataWithoutMarkerRaise)
{
    // Three archives: an empty one, a title length of 5 with only two bytes after it, and a
    // negative title length. Each throws BackupError code 3 instead of returning, and bf is no
    // longer busy after the throw.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("\x05\0\0\0ab", 6), ab::int32(-1) + ab::int32(0)}) {
        try {
            restore(bytes);
            ADD_FAILURE() << "no exception";
        } catch (const BackupError& e) {
            EXPECT_EQ(e.code(), 3);
            EXPECT_EQ(e.text(), QStringLiteral("Impossível ler o arquivo"));
        }
        EXPECT_FALSE(bf.Busy());
    }

    // A file passed over (it exists and rmNoOverwrite keeps it) whose data
    // lacks the marker: "Tipo de arquivo inválido" at once.
    QByteArray bad = good();
    // The marker before the first block is overwritten. With rmNoOverwrite and a.db already
    // present, the file's data is skipped, and the missing marker throws code 5.
    bad.replace(firstBlock() - 4, 4, "XXXX");
    write("r/a.db", "banco bom");
    bf.setRestoreMode(rmNoOverwrite);
    try {
        restore(bad);
        ADD_FAILURE() << "no exception";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.code(), 5);
        EXPECT_EQ(e.text(), QStringLiteral("Tipo de arquivo inválido"));
    }
    EXPECT_FALSE(bf.Busy());
    EXPECT_TRUE(errors.isEmpty());

    // A missing archive: false, no message.
    EXPECT_FALSE(bf.Restaurar(path("nao-existe.bkp"), path("r")));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(BackupFailureTest, FailureInALaterVolumeKeepsTheOldFile)
{
    const QString source = write("v.db", randomBytes(120000, 8));
    bf.setMaxSize(50000);
    bf.OnNeedDisk = [](quint16, bool&) {};
    ASSERT_TRUE(bf.Backup({source}, path("v.bkp")));
    QByteArray v2 = readAll(path("v.002"));
    // Volume 2 is cut in half, so the restore fails partway through the file and must leave the
    // existing r/v.db unchanged.
    v2.truncate(v2.size() / 2);
    QFile f(path("v.002"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(v2);
    f.close();
    write("r/v.db", "banco bom");
    EXPECT_FALSE(bf.Restaurar(path("v.bkp"), path("r")));
    EXPECT_EQ(bf.LastError(), 1);
    EXPECT_EQ(readAll(path("r/v.db")), QByteArray("banco bom"));
    EXPECT_EQ(folder("r"), QStringList{"v.db"});
}

TEST_F(BackupFailureTest, MissingVolumeIsAskedForUntilCancelled)
{
    const QString source = write("v.db", randomBytes(80000, 8));
    bf.setMaxSize(50000);
    bf.OnNeedDisk = [](quint16, bool&) {};
    ASSERT_TRUE(bf.Backup({source}, path("v.bkp")));
    // Volume 2 is moved away. The handler puts it back on the third request, and the restore then
    // succeeds after asking three times for disk 2.
    ASSERT_TRUE(QFile::rename(path("v.002"), path("guardado")));
    int asked = 0;
    bf.OnNeedDisk = [&](quint16 disk, bool&) {
        EXPECT_EQ(disk, 2);
        if (++asked == 3) QFile::rename(path("guardado"), path("v.002"));
    };
    ASSERT_TRUE(bf.Restaurar(path("v.bkp"), path("r")));
    EXPECT_EQ(asked, 3);

    // Without a handler the default prompt asks; Cancel stops quietly.
    QFile::remove(path("v.002"));
    bf.OnNeedDisk = nullptr;
    // With no handler, the prompt goes through the sink. The queued Cancel ends the restore with
    // LastError 0, no error report and no file.
    sink.queueAnswer(Cancel);
    EXPECT_FALSE(bf.Restaurar(path("v.bkp"), path("r2")));
    ASSERT_EQ(sink.requests().size(), 1);
    EXPECT_EQ(sink.requests()[0].text, QStringLiteral("Insira o disco 2 e clique em OK para continuar."));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(bf.LastError(), 0);
    EXPECT_FALSE(QFile::exists(path("r2/v.db")));
}

TEST_F(BackupFailureTest, WriterErrors)
{
    const QString source = write("w.db", randomBytes(60000, 6));

    // The folder for the target does not exist, so the archive cannot be created: code 4.
    EXPECT_FALSE(bf.Backup({source}, path("sem/pasta/w.bkp")));
    EXPECT_EQ(bf.LastError(), 4);

    // /dev/full accepts the open and fails each write with ENOSPC: code 4.
    EXPECT_FALSE(bf.Backup({source}, QStringLiteral("/dev/full")));
    EXPECT_EQ(bf.LastError(), 4);

    // A folder with the name of volume 2 blocks the second volume, so Backup fails with code 4
    // once the prompt returns.
    QDir().mkpath(path("w.002"));
    bf.setMaxSize(30000);
    bf.OnNeedDisk = [](quint16, bool&) {};
    EXPECT_FALSE(bf.Backup({source}, path("w.bkp")));
    EXPECT_EQ(bf.LastError(), 4) << "the next volume cannot be created";
    bf.setMaxSize(0);

    const QByteArray tmpdir = qgetenv("TMPDIR");
    // The identification list's temporary file cannot be created under /proc. TMPDIR is put back
    // before the checks, and the failure is code 7, with no archive created.
    qputenv("TMPDIR", "/proc"); // a folder no one may create files in
    bf.setSaveFileID(true);
    EXPECT_FALSE(bf.Backup({source}, path("id.bkp")));
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
    EXPECT_EQ(bf.LastError(), 7);
    EXPECT_FALSE(QFile::exists(path("id.bkp")));

    QList<int> codes;
    for (const auto& e : errors)
        codes << e.first;
    // Every failure in this test reached OnError once, in order.
    EXPECT_EQ(codes, (QList<int>{4, 4, 4, 7}));

    // Without OnError the error box shows the text and what failed. A
    // device is written in place: it cannot be replaced by a rename.
    bf.OnError = nullptr;
    bf.setSaveFileID(false);
    // Without OnError, the device failure shows one error-icon box with the text, a carriage
    // return and the device path with the ENOSPC reason.
    EXPECT_FALSE(bf.Backup({source}, QStringLiteral("/dev/full")));
    ASSERT_EQ(sink.requests().size(), 1);
    EXPECT_EQ(sink.requests()[0].text, "Impossível gravar no arquivo\r/dev/full: " + systemError(ENOSPC));
    EXPECT_EQ(sink.requests()[0].icon, MessageIcon::Error);
}

} // namespace
