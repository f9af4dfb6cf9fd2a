// Repair and compaction of a database of 200,000 movement rows, left with
// free pages by deleting 20,000 more, against the sqlcipher shell doing
// sqlcipher_export of the same file.
//
//   build/bin/bench_compacta [linhas]      (default 200000)
//
// Each run starts from a fresh copy of the same file. The program's run is
// the whole command: the copy into Dados.new, its integrity check, the sync
// and the rename. The shell's run is the export alone, into a new file,
// with the PTBR collation loaded from bench_ptbr.so. Best of three each,
// taken in turns. The processor time (user + system, of this process or of
// the shell's) is shown beside the elapsed time: on a machine shared with
// other work it varies far less, and the ratio is taken from it.

#include "maintenance/Compacta.h"
#include "GeradorMovimento.h"
#include "core/Settings.h"
#include "maintenance/SubstituiBanco.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace rzt;

namespace {

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Processor seconds used so far by this process, or by its waited-for children.
double cpu(int who)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Best
{
    double wall = 1e9, cpu = 1e9;
    void take(double w, double c)
    {
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
};

bool copyTo(const QString& from, const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return QFile::copy(from, QDir(folder).filePath("Dados.mdb"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 200000;
    const QString shell = QStandardPaths::findExecutable("sqlcipher");
    const QString extension = QDir(QCoreApplication::applicationDirPath()).filePath("bench_ptbr.so");

    test::TestDatabase origem;
    const int apagadas = linhas / 10;
    bench::fill(origem.db(), linhas + apagadas);
    origem.db().executeNative("CREATE INDEX Dados_PostoCombustivelData ON Dados (Posto, Combustivel, Data)");
    origem.db().executeNative("CREATE INDEX Dados_Data ON Dados (Data)");
    origem.db().executeNative("DELETE FROM Dados WHERE Codigo % 11 = 0");
    const qint64 restantes = origem.db().scalar("SELECT Count(*) FROM Dados").toLongLong();
    origem.db().close();
    const QString senha = origem.password();

    QTemporaryDir work;
    const QString nosso = work.filePath("programa"), deles = work.filePath("shell");
    Best nossoT, shellT, checkT;
    qint64 antes = 0, depois = 0, depoisShell = 0;
    for (int i = 0; i < 3; ++i) {
        if (!copyTo(origem.path(), nosso)) return 1;
        QElapsedTimer t;
        const double c0 = cpu(RUSAGE_SELF);
        t.start();
        const Compactacao r = ReparaECompactaBanco(nosso, senha);
        nossoT.take(seconds(t), cpu(RUSAGE_SELF) - c0);
        if (!r.ok) {
            std::fprintf(stderr, "falha: %s\n", qPrintable(r.detalhe));
            return 1;
        }
        antes = r.antes;
        depois = r.depois;
        // The integrity check alone, on the compacted file.
        const double c1 = cpu(RUSAGE_SELF);
        t.restart();
        if (!checkDatabase(QDir(nosso).filePath("Dados.mdb"), senha).ok()) return 1;
        checkT.take(seconds(t), cpu(RUSAGE_SELF) - c1);

        if (shell.isEmpty()) continue;
        if (!copyTo(origem.path(), deles)) return 1;
        const double filhos = cpu(RUSAGE_CHILDREN);
        QProcess p;
        p.setWorkingDirectory(deles);
        p.start(shell, {"-cmd", ".load " + extension, "Dados.mdb"});
        p.waitForStarted();
        t.restart();
        p.write(QStringLiteral("PRAGMA key = '%1';\n"
                               "ATTACH DATABASE 'Dados.new' AS novo KEY '%1';\n"
                               "SELECT sqlcipher_export('novo');\n"
                               "DETACH DATABASE novo;\n")
                    .arg(senha)
                    .toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
        shellT.take(seconds(t), cpu(RUSAGE_CHILDREN) - filhos);
        const QByteArray erros = p.readAllStandardError();
        if (p.exitCode() != 0 || !erros.isEmpty()) {
            std::fprintf(stderr, "sqlcipher: %s\n", erros.constData());
            return 1;
        }
        depoisShell = QFileInfo(QDir(deles).filePath("Dados.new")).size();
    }

    std::printf("%lld linhas de movimento (%d apagadas antes): %.1f MB -> %.1f MB\n", restantes, apagadas,
                antes / 1e6, depois / 1e6);
    std::printf(
        "Reparar e Compactar (cópia, verificação, troca): %6.2f s decorridos, %6.2f s de processador\n",
        nossoT.wall, nossoT.cpu);
    std::printf("  dos quais a verificação de integridade:      %6.2f s decorridos, %6.2f s de processador\n",
                checkT.wall, checkT.cpu);
    if (shell.isEmpty()) {
        std::printf("sqlcipher não encontrado: sem comparação\n");
        return 0;
    }
    std::printf("sqlcipher, só o sqlcipher_export:               %6.2f s decorridos, %6.2f s de processador "
                "(%.1f MB)\n",
                shellT.wall, shellT.cpu, depoisShell / 1e6);
    std::printf("razão: %.2fx em processador, %.2fx decorrido (meta: até 1,5x)\n", nossoT.cpu / shellT.cpu,
                nossoT.wall / shellT.wall);
    return 0;
}
