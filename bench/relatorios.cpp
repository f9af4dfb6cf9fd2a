// The three summary reports of one station over five years of daily rows
// for six fuels (about 10,950 movement rows of the station in a database of
// twenty stations), each written as PDF from the database, as the PDF
// button or rzt-cli relatorio does it. Target: each under 2 s.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_relatorios [PASTA]
//
// With a folder, the three PDF files stay there.

#include "GeradorMovimento.h"

#include "core/Messages.h"
#include "data/DataModule.h"
#include "pages/Documento.h"
#include "reports/LayoutsRelatorios.h"
#include "reports/Relatorios.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace rzt;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    test::TestDatabase banco;
    for (int p = 1; p <= bench::kStations; ++p)
        banco.addStation(QStringLiteral("Posto %1").arg(p), p % 2 ? QStringLiteral("GO") : QStringLiteral("SP"));
    const int dias = 5 * 365;
    QElapsedTimer geracao;
    geracao.start();
    bench::fill(banco.db(), dias * bench::kStations * bench::kFuels);
    std::printf("%d linhas de movimento geradas em %.1f s\n", dias * bench::kStations * bench::kFuels,
                double(geracao.elapsed()) / 1000);
    auto dm = banco.dataModule();
    dm->CriaIndices();
    RecordingMessageSink mensagens;
    ScopedMessageSink sink(&mensagens);

    QTemporaryDir temporaria;
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporaria.path();
    QDir().mkpath(pasta);
    const auto selecao = SelecaoDosCodigos(*dm, 1, 0, bench::kFirstDay, bench::kFirstDay.addDays(dias - 1));
    const std::pair<TipoRelatorio, const char*> relatorios[] = {{TipoRelatorio::Saldo, "saldo"},
                                                                {TipoRelatorio::Vendas, "vendas"},
                                                                {TipoRelatorio::Recebimentos, "recebimentos"}};
    for (const auto& [tipo, nome] : relatorios) {
        const QString arquivo = QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".pdf"));
        for (int rodada = 1; rodada <= 2; ++rodada) {
            QElapsedTimer total;
            total.start();
            const std::clock_t cpu = std::clock();
            sql::Dataset qrRelatorio(dm->Banco());
            auto linhas = PreparaRelatorio(qrRelatorio, tipo, *selecao);
            if (!linhas) {
                std::printf("%s: nada a imprimir: %s\n", nome, qPrintable(mensagens.texts().join(QLatin1Char(' '))));
                return 1;
            }
            const double consulta = double(total.nsecsElapsed()) / 1e6;
            const auto relatorio = NovoRelatorio(std::move(*linhas));
            const int paginas = relatorio->totalPaginas();
            const double paginacao = double(total.nsecsElapsed()) / 1e6 - consulta;
            GravaPdf(*relatorio, arquivo);
            const double ms = double(total.nsecsElapsed()) / 1e6;
            const double msCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
            // The pages described again, without drawing, for how the time divides.
            QElapsedTimer descricao;
            descricao.start();
            for (int i = 0; i < paginas; ++i)
                relatorio->pagina(i);
            std::printf("%-13s rodada %d: %5d páginas, %6.0f ms, CPU %6.0f ms (consulta %4.0f, paginação %4.0f, páginas descritas "
                        "%4.0f ms), %5.0f KiB%s\n",
                        nome, rodada, paginas, ms, msCpu, consulta, paginacao, double(descricao.nsecsElapsed()) / 1e6,
                        double(QFileInfo(arquivo).size()) / 1024, ms < 2000 ? "" : "  ACIMA DE 2 s");
        }
    }
    return 0;
}
