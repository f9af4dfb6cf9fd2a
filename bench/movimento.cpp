// The movement entry window over every movement row of every station, as the
// user feels it: the window created offscreen and driven through its own
// routines, at 20,000 and 200,000 rows (20 stations, 6 fuels).
//
//   build/bin/bench_movimento

#include "GeradorMovimento.h"
#include "core/Messages.h"
#include "data/BancoEmBranco.h"
#include "data/DataModule.h"
#include "core/Settings.h"
#include "movement/ui/Lancamentos.h"
#include "movement/ui/PesqLanctos.h"
#include "sql/Dataset.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace rzt;
using rzt::bench::millis;

namespace {

// Prints one result row: the label left-aligned in 58 columns, then the time in milliseconds with
// two decimals.
void linha(const char* oque, double ms)
{
    std::printf("  %-58s %9.2f ms\n", oque, ms);
}

// Builds a new database from nothing: structure, initial records, then one station per number up
// to bench::kStations, named with two digits (3 gives "Posto 03"), then the generated movement
// rows.
void criaBanco(const QString& arquivo, int linhas)
{
    sql::Database db;
    db.create(arquivo, Settings::databasePassword());
    for (const QString& s : estruturaAtual())
        db.execute(s);
    for (const QString& s : registrosIniciais())
        db.execute(s);
    // The station inserts go in as one transaction, committed before bench::fill writes rows for
    // them.
    db.beginTransaction();
    for (int i = 1; i <= bench::kStations; ++i)
        db.execute(QStringLiteral("INSERT INTO RZT (Nome, Estado) VALUES (:Nome, 'SP')"),
                   {{QStringLiteral("Nome"), QStringLiteral("Posto %1").arg(i, 2, 10, QLatin1Char('0'))}});
    db.commit();
    bench::fill(db, linhas);
}

// Times the movement window over a fresh database of `linhas` rows; each call gets its own
// temporary folder, settings file and data module.
void mede(int linhas)
{
    QTemporaryDir pasta;
    // Settings point into the temporary folder before the database is created, so creating and
    // opening both use that folder's settings file.
    Settings::setFilePath(pasta.filePath(QStringLiteral("RZT.conf")));
    QElapsedTimer preenche;
    preenche.start();
    criaBanco(pasta.filePath(TdmPrincipal::databaseFileName()), linhas);
    TdmPrincipal dm;
    dm.CaminhoBanco = pasta.path();
    dm.abreBanco();
    dm.CriaIndices();
    // The global data module is set before any window is built, and cleared before `dm` leaves
    // scope.
    setDmPrincipal(&dm);
    std::printf("\n%d linhas, %s a %s (preenchidas em %.1f s)\n", linhas,
                qPrintable(bench::kFirstDay.toString(QStringLiteral("dd/MM/yyyy"))),
                qPrintable(bench::lastDay(linhas).toString(QStringLiteral("dd/MM/yyyy"))),
                double(preenche.elapsed()) / 1000);

    ui::TfrmLancamentos* frm = nullptr;
    linha("abrir a janela (listas, tbLancamentos, Calcula)", millis([&] {
              frm = new ui::TfrmLancamentos;
              frm->show();
          }));
    linha("Último (e Calcula)", millis([&] { frm->btUltimoClick(); }));
    linha("Primeiro (e Calcula)", millis([&] { frm->btPrimeiroClick(); }));
    // The label reports an average over 100 calls, so the count passed to millis is 100.
    linha("Próximo (e Calcula), média de 100", millis([&] { frm->btProximoClick(); }, 100));

    // The search the user runs to find a day, then the return to the row.
    const QDate meio =
        bench::kFirstDay.addDays((bench::lastDay(linhas).toJulianDay() - bench::kFirstDay.toJulianDay()) / 2);
    auto* pesquisa = new ui::TfrmPesqLanctos;
    pesquisa->cblkPosto->setCurrentIndex(pesquisa->cblkPosto->findData(13));
    pesquisa->cblkCombustivel->setCurrentIndex(pesquisa->cblkCombustivel->findData(4));
    pesquisa->txtDe->setText(meio.addDays(-15).toString(QStringLiteral("dd/MM/yyyy")));
    pesquisa->txtAte->setText(meio.addDays(15).toString(QStringLiteral("dd/MM/yyyy")));
    linha("pesquisar posto, combustível e um mês", millis([&] { pesquisa->btPesquisarClick(); }));
    // The count is taken before the criteria are cleared, since the search without criteria below
    // refills the same grid.
    const int achados = pesquisa->grdPesq->model()->rowCount();
    pesquisa->cblkPosto->setCurrentIndex(0);
    pesquisa->cblkCombustivel->setCurrentIndex(0);
    pesquisa->txtDe->clear();
    pesquisa->txtAte->clear();
    linha("pesquisar sem critérios (primeira página da grade)",
          millis([&] { pesquisa->btPesquisarClick(); }));
    delete pesquisa;
    bool localizou = false;
    // Returning from the search means finding the row by fuel, station and date and recalculating,
    // as the window does after a search.
    linha("voltar da pesquisa: localizar a linha e Calcula", millis([&] {
              localizou = frm->tbLancamentos().locate({{QStringLiteral("Combustivel"), 4},
                                                       {QStringLiteral("Posto"), 13},
                                                       {QStringLiteral("Data"), meio}});
              frm->Calcula();
          }));
    // Only a mismatch is printed, so a normal run shows timings alone.
    if (!localizou || achados != 31)
        std::printf("  (a pesquisa achou %d linhas; localizar: %d)\n", achados, localizou);

    linha("Calcula ao navegar (com o valor acumulado), média de 200", millis([&] { frm->Calcula(); }, 200));

    // A new day of station 13, fuel 4, after the last one stored.
    frm->btUltimoClick();
    frm->btIncluirClick();
    sql::Dataset& tb = frm->tbLancamentos();
    tb.field(QStringLiteral("Posto")).setValue(13);
    tb.field(QStringLiteral("Data")).setValue(bench::lastDay(linhas).addDays(1));
    tb.field(QStringLiteral("Combustivel")).setValue(4);
    linha("dia novo ao sair do combustível (preços e 6 tanques)",
          millis([&] { frm->cblkCombustivelExit(); }));
    // After leaving the fuel field, a null tank or opening value means the previous day's figures
    // were not brought into the new row.
    if (tb.value(QStringLiteral("Tanque_A1")).isNull() || tb.value(QStringLiteral("Abertura1")).isNull())
        std::printf("  (o dia anterior não foi trazido)\n");
    linha("Calcula ao sair de um campo (incluindo), média de 200", millis([&] { frm->Calcula(); }, 200));
    // The new row is cancelled before the window is deleted.
    frm->btCancelaClick();
    delete frm;
    setDmPrincipal(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // An offscreen platform is the default, so the bench runs without a display unless
    // QT_QPA_PLATFORM is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RecordingMessageSink mensagens;
    // Messages are recorded instead of shown, and any collected are printed once, after both
    // sizes.
    setMessageSink(&mensagens);
    mede(20000);
    mede(200000);
    if (!mensagens.requests().isEmpty())
        std::printf("\nmensagens: %s\n", qPrintable(mensagens.texts().join(QStringLiteral(" / "))));
    return 0;
}
