// The three row-by-row reprocessings over 200,000 movement rows of one
// station (six fuels, twenty rows a day each), each against one UPDATE in a
// transaction that rewrites the same columns of the same rows: the floor
// that writing those rows costs the engine. Target: each run within 3x.
// Each is measured twice, alternately, and the better time counts (the
// machine is shared); the load average is printed with the figures.
//
//   build/bin/bench_reprocessa [linhas]

#include "GeradorMovimento.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/BancoEmBranco.h"
#include "data/DataModule.h"
#include "reprocess/Reprocessamento.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace rzt;
using rzt::bench::millis;

namespace {

QStringList colunas(const char* prefixo, int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i);
    return out;
}

struct Caso
{
    const char* nome;
    TipoReprocesso tipo;
    QStringList colunas; // what the run rewrites
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 200000;
    RecordingMessageSink mensagens;
    ScopedMessageSink silencio(&mensagens);
    QTemporaryDir pasta;
    Settings::setFilePath(pasta.filePath(QStringLiteral("RZT.conf")));

    {
        sql::Database db;
        db.create(pasta.filePath(TdmPrincipal::databaseFileName()), Settings::databasePassword());
        for (const QString& s : estruturaAtual())
            db.execute(s);
        for (const QString& s : registrosIniciais())
            db.execute(s);
        db.execute(QStringLiteral("INSERT INTO RZT (Nome, Estado) VALUES ('Posto 01', 'SP')"));
        bench::fill(db, linhas);
        // every row to the one station, so that one run takes them all
        db.execute(QStringLiteral("UPDATE Dados SET Posto = 1"));
    }
    TdmPrincipal dm;
    dm.CaminhoBanco = pasta.path();
    dm.abreBanco();
    dm.CriaIndices();
    sql::Database& db = dm.Banco();
    db.scalar(QStringLiteral("SELECT SUM(Estoque_Fech + Abertura9) FROM Dados"));

    SelecaoReprocesso selecao;
    selecao.posto = 1;
    selecao.combustiveis = {1, 2, 3, 4, 5, 6};
    selecao.de = bench::kFirstDay;
    selecao.mes = bench::kFirstDay;

    const QList<Caso> casos = {
        {"saldos (Tanque_A/F/P, Estoque_Fech)", TipoReprocesso::Saldos,
         colunas("Tanque_A", 6) + colunas("Tanque_F", 6) + colunas("Tanque_P", 6) +
             QStringList{"Estoque_Fech"}},
        {"vendas (Abertura, Fechamento)", TipoReprocesso::Vendas,
         colunas("Abertura", 9) + colunas("Fechamento", 9)},
        {"acumulado (Valor_Acumulado)", TipoReprocesso::Acumulado, {QStringLiteral("Valor_Acumulado")}},
    };

    std::printf("%d linhas de um posto, 6 combustíveis, %s a %s\n\n", linhas,
                qPrintable(bench::kFirstDay.toString(QStringLiteral("dd/MM/yyyy"))),
                qPrintable(bench::lastDay(linhas).toString(QStringLiteral("dd/MM/yyyy"))));
    std::printf("  %-40s %12s %12s %8s\n", "reprocessamento", "linha a linha", "um UPDATE", "razão");
    bool dentro = true;
    for (const Caso& c : casos) {
        QStringList sets;
        // closings move more than openings, so that the meter chain is broken again
        for (const QString& col : c.colunas)
            sets << QStringLiteral("%1 = %1 + %2")
                        .arg(col)
                        .arg(col.startsWith(QLatin1String("Fechamento")) ? 2 : 1);
        const QString update =
            QStringLiteral("UPDATE Dados SET %1 WHERE Posto = 1 AND Combustivel IN (1, 2, 3, "
                           "4, 5, 6) AND Data >= :Data")
                .arg(sets.join(QStringLiteral(", ")));
        double run = 1e300, umUpdate = 1e300;
        for (int vez = 0; vez < 2; ++vez) {
            // the UPDATE first, so that the run finds every row to rewrite
            int mudadas = 0;
            umUpdate =
                std::min(umUpdate, millis([&] {
                             sql::TransactionGuard t(db);
                             mudadas = db.execute(update, {{QStringLiteral("Data"), bench::kFirstDay}});
                             t.commit();
                         }));
            if (mudadas != linhas) std::fprintf(stderr, "o UPDATE mudou %d linhas\n", mudadas);
            run = std::min(run, millis([&] {
                               Reprocessamento r(db, c.tipo, selecao);
                               if (Executa(r) != FimReprocesso::Completo)
                                   std::fprintf(stderr, "não completou: %s\n", c.nome);
                           }));
        }
        const double razao = run / umUpdate;
        dentro = dentro && razao <= 3;
        std::printf("  %-40s %9.0f ms %9.0f ms %7.2fx\n", c.nome, run, umUpdate, razao);
    }
    QFile carga(QStringLiteral("/proc/loadavg"));
    if (carga.open(QIODevice::ReadOnly))
        std::printf("\ncarga da máquina (loadavg): %s", carga.readLine().constData());
    std::printf("meta: cada reprocessamento em até 3x o UPDATE: %s\n", dentro ? "atingida" : "NÃO atingida");
    return 0;
}
