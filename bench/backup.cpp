// Backup archive speed and size, against gzip and pigz on the same files.
//
//   build/bin/bench_backup [MiB]      (default 64)
//
// Two files: one like a database (4 KiB pages of register rows with varying
// numbers) and one of random bytes (an encrypted database looks like that).
// For each: archiving (level clMax, as the backup window uses) and restoring
// with TBackupFile, gzip -9, pigz -9 on all cores and gzip -d, all writing
// real files in the same folder; the best of several runs is shown. The
// archive's size is compared with the same blocks each made of one zlib
// level-9 stream (Qt's zlib, the reference library), and with libdeflate
// level 12 for the smallest a chunk-wise archive gets. Last, restoring a
// folder of 5,000 small files.

#include "maintenance/archive/BackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <libdeflate.h>

#include <cstdio>
#include <functional>
#include <thread>

namespace {

constexpr int Chunk = 16384;

QByteArray databaseLike(qint64 size)
{
    static const char* fuels[] = {"GASOLINA COMUM", "ETANOL HIDRATADO", "OLEO DIESEL S10", "GNV",
                                  "GASOLINA ADITIVADA"};
    QRandomGenerator rng(42);
    QByteArray out;
    out.reserve(size);
    for (quint32 page = 0; out.size() < size; ++page) {
        QByteArray p = "PG" + QByteArray::number(page).rightJustified(8, '0') + QByteArray(6, '\0');
        while (p.size() < 4000) {
            char row[128];
            const int n =
                std::snprintf(row, sizeof row, "%03u|%s|%02u/%02u/2023|%10.2f|%8.3f|", rng.bounded(50u),
                              fuels[rng.bounded(5u)], rng.bounded(28u) + 1, rng.bounded(12u) + 1,
                              rng.bounded(1000000u) / 100.0, rng.bounded(9000u) / 1000.0 + 3);
            p.append(row, n).append('\0');
        }
        p.resize(4096, '\0');
        out += p;
    }
    out.resize(size);
    return out;
}

QByteArray randomBytes(qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator rng(7);
    rng.fillRange(reinterpret_cast<quint32*>(out.data()), size / 4);
    return out;
}

double best(int runs, const std::function<void()>& f)
{
    double fastest = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        fastest = std::min(fastest, t.nsecsElapsed() / 1e9);
    }
    return fastest;
}

bool tool(const QString& program, const QStringList& args, const QString& in, const QString& out)
{
    QProcess p;
    p.setStandardInputFile(in);
    p.setStandardOutputFile(out);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Sum of the block payloads of a one-file archive.
qint64 payload(const QByteArray& a)
{
    auto at = [&](qint64 pos) { return qFromLittleEndian<qint32>(a.constData() + pos); };
    qint64 pos = 4 + at(0) + 8;
    pos += 4 + at(pos) + 4 + 4; // name, date-time, marker
    qint64 sum = 0;
    for (qint32 l; (l = at(pos)) != 0; pos += 4 + std::abs(l))
        sum += std::abs(l);
    return sum;
}

// Payload of the same chunks with another zlib-format compressor: a stream
// that fits the 16,384-byte buffer is kept, else the chunk is stored.
qint64 referencePayload(const QByteArray& data, const std::function<qint64(const QByteArray&)>& streamSize)
{
    qint64 sum = 0;
    for (qint64 off = 0; off < data.size(); off += Chunk) {
        const QByteArray chunk = data.mid(off, Chunk);
        const qint64 s = streamSize(chunk);
        sum += s > 0 && s < Chunk ? s : chunk.size();
    }
    return sum;
}

double mbps(qint64 bytes, double seconds)
{
    return bytes / 1048576.0 / seconds;
}

void benchFile(const QString& dir, const QString& label, const QByteArray& data)
{
    const QString source = dir + "/" + label + ".db";
    {
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
    const QString archive = dir + "/" + label + ".bkp";
    const QString outDir = dir + "/restaurado";
    const int runs = 3;

    rzt::TBackupFile bf;
    bf.setCompressionLevel(rzt::clMax);
    bool ok = true;
    const double tBackup = best(runs, [&] { ok = bf.Backup({source}, archive) && ok; });
    const double tRestore = best(runs, [&] { ok = bf.Restaurar(archive, outDir) && ok; });
    QFile restored(outDir + "/" + label + ".db");
    restored.open(QIODevice::ReadOnly);
    ok = ok && restored.readAll() == data;

    const QString gz = source + ".gz", pz = source + ".pigz.gz", back = dir + "/gunzip.out";
    const QString cores = QString::number(std::max(1u, std::thread::hardware_concurrency()));
    bool toolsOk = true;
    const double tGzip = best(1, [&] { toolsOk = tool("gzip", {"-9", "-c"}, source, gz) && toolsOk; });
    double tPigz = -1;
    if (!QStandardPaths::findExecutable("pigz").isEmpty())
        tPigz = best(runs, [&] { toolsOk = tool("pigz", {"-9", "-p", cores, "-c"}, source, pz) && toolsOk; });
    const double tGunzip = best(runs, [&] { toolsOk = tool("gzip", {"-d", "-c"}, gz, back) && toolsOk; });

    QFile a(archive);
    a.open(QIODevice::ReadOnly);
    const QByteArray bytes = a.readAll();
    const qint64 ours = payload(bytes), framing = bytes.size() - ours;
    const qint64 zlib9 =
        referencePayload(data, [](const QByteArray& c) { return qCompress(c, 9).size() - 4; });
    auto* c12 = libdeflate_alloc_compressor(12);
    QByteArray out(Chunk, Qt::Uninitialized);
    const qint64 ld12 = referencePayload(data, [&](const QByteArray& c) {
        return qint64(libdeflate_zlib_compress(c12, c.constData(), size_t(c.size()), out.data(), Chunk));
    });
    libdeflate_free_compressor(c12);

    const qint64 n = data.size();
    std::printf("\n== %s (%lld MiB)%s\n", qPrintable(label), n >> 20,
                ok ? "" : "  ** FALHA NA IDA E VOLTA **");
    if (!toolsOk) std::printf("   ** gzip/pigz falhou **\n");
    std::printf("  %-34s %8.3f s %8.1f MiB/s\n", "TBackupFile.Backup (clMax)", tBackup, mbps(n, tBackup));
    std::printf("  %-34s %8.3f s %8.1f MiB/s\n", "gzip -9", tGzip, mbps(n, tGzip));
    if (tPigz > 0)
        std::printf("  %-34s %8.3f s %8.1f MiB/s\n", qPrintable("pigz -9 -p " + cores), tPigz,
                    mbps(n, tPigz));
    std::printf("  %-34s %8.3f s %8.1f MiB/s\n", "TBackupFile.Restaurar", tRestore, mbps(n, tRestore));
    std::printf("  %-34s %8.3f s %8.1f MiB/s\n", "gzip -d", tGunzip, mbps(n, tGunzip));
    std::printf("  archiving vs gzip -9: %.1fx faster (target >= 5x)\n", tGzip / tBackup);
    if (tPigz > 0) std::printf("  archiving vs pigz -9: %.2fx faster (target > 1x)\n", tPigz / tBackup);
    std::printf("  restoring vs gzip -d: %.2fx as fast (target >= 1x)\n", tGunzip / tRestore);
    std::printf("  sizes: archive %lld, gzip -9 %lld, pigz -9 %lld\n", qint64(bytes.size()), QFile(gz).size(),
                tPigz > 0 ? QFile(pz).size() : -1LL);
    std::printf("  archive with zlib level-9 blocks: %lld -> ours is %+.2f%% (target <= +1%%)\n",
                framing + zlib9, 100.0 * (double(bytes.size()) / double(framing + zlib9) - 1));
    std::printf("  archive with libdeflate level-12 blocks: %lld -> ours is %+.2f%%\n", framing + ld12,
                100.0 * (double(bytes.size()) / double(framing + ld12) - 1));
    std::printf("  compression rate reported: %d%%\n", bf.CompressionRate());
    std::fflush(stdout);

    for (const QString& f : {source, archive, gz, pz, back})
        QFile::remove(f);
    QDir(outDir).removeRecursively();
}

// A folder of many small files: restoring them costs no wait on the disk per
// file (only the database restore syncs its one file).
void benchManyFiles(const QString& dir, int count)
{
    const QString source = dir + "/pequenos";
    QRandomGenerator rng(5);
    for (int i = 0; i < count; ++i) {
        const QString folder = source + QStringLiteral("/pasta%1").arg(i % 50, 2, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/arquivo%1.txt").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(databaseLike(1024 + rng.bounded(3072)));
    }
    const QString archive = dir + "/pequenos.bkp";
    rzt::TBackupFile bf;
    bf.setCompressionLevel(rzt::clMax);
    bf.setRestoreFullPath(true);
    bool ok = bf.Backup({source + "/* /s"}, archive);
    const double tRestore = best(3, [&] {
        QDir(dir + "/pequenos-restaurados").removeRecursively();
        ok = bf.Restaurar(archive, dir + "/pequenos-restaurados") && ok;
    });
    ok = ok && bf.FilesProcessed() == count;
    std::printf("\n== %d arquivos pequenos (1 a 4 KiB, 50 pastas)%s\n", count, ok ? "" : "  ** FALHA **");
    std::printf("  %-34s %8.3f s %8.2f ms por arquivo\n", "TBackupFile.Restaurar", tRestore,
                tRestore * 1000 / count);
    QDir(source).removeRecursively();
    QDir(dir + "/pequenos-restaurados").removeRecursively();
    QFile::remove(archive);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 64;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    std::printf("backup archive benchmark, %u cores, folder %s\n", std::thread::hardware_concurrency(),
                qPrintable(dir.path()));
    benchFile(dir.path(), "banco", databaseLike(mib << 20));
    benchFile(dir.path(), "aleatorio", randomBytes(mib << 20));
    benchManyFiles(dir.path(), 5000);
    return 0;
}
