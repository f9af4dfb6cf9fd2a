// The schema upgrade of a file from before the version table (its movement
// table changes the type of sixty columns and gains twenty-seven), at 20,000
// and 100,000 movement rows. The processor time is printed beside the
// elapsed time, which a busy machine stretches. First the same file imported
// as the Windows version's Access tables: the copy, then the same upgrade.

#include "data/Atualizacao.h"
#include "importing/FonteNaMemoria.h"
#include "importing/ImportaAccess.h"
#include "sql/Database.h"
#include "support/BancoAntigo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace rzt;

namespace {

// The first layout of the tests, with `linhas` movement rows on top of its own.
void criaBancoAntigo(sql::Database& db, int linhas)
{
    test::criaBancoAntigo(db, test::Epoca::Original);
    sql::TransactionGuard tx(db);
    for (int i = 0; i < linhas; ++i)
        test::insere(db, "Dados",
                     {{"Posto", i % 3 + 1},
                      {"Combustivel", i % 7 + 1},
                      {"Data", QDate(2000, 1, 1).addDays(i / 140)},
                      {"Preco_A", 2.5},
                      {"Tanque_A1", 10000},
                      {"Tanque_F1", 9000},
                      {"Vendas_TQ1", 1},
                      {"Abertura1", i * 10.0},
                      {"Fechamento1", i * 10.0 + 995},
                      {"Afericoes1", 0},
                      {"Valor_Acumulado", i * 2.5}});
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the settings (the import's password) live beside the program
    for (int linhas : {20000, 100000}) {
        QTemporaryDir pasta;
        const QString arquivo = QDir(pasta.path()).filePath("Dados.mdb");
        {
            sql::Database db;
            db.create(arquivo, "bench");
            criaBancoAntigo(db, linhas);
        }
        sql::Database db;
        db.open(arquivo, "bench");
        {
            // The same file as the Windows version would hand it over.
            test::FonteNaMemoria access = test::FonteNaMemoria::de(db);
            QTemporaryDir destino;
            QElapsedTimer t;
            t.start();
            const std::clock_t processador = std::clock();
            importing::importa(access, destino.path());
            std::printf("%7d linhas de movimento: importação das tabelas do Access e atualização %.1f s "
                        "(processador %.1f s)\n",
                        linhas, double(t.elapsed()) / 1000,
                        double(std::clock() - processador) / CLOCKS_PER_SEC);
        }
        QElapsedTimer t;
        t.start();
        const std::clock_t processador = std::clock();
        AtualizaEstrutura(db);
        const double primeira = double(t.elapsed()) / 1000;
        const double cpu = double(std::clock() - processador) / CLOCKS_PER_SEC;
        t.restart();
        AtualizaEstrutura(db);
        std::printf("%7d linhas de movimento: atualização desde o início %.1f s (processador %.1f s); nova "
                    "execução sem mudanças %.1f ms\n",
                    linhas, primeira, cpu, double(t.nsecsElapsed()) / 1e6);
    }
    return 0;
}
