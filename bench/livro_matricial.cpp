// The dot-matrix book of one year for six fuels (about 2,190 daily pages)
// written to a file from the database, as "Imprimir" or rzt-cli livro
// --saida does it. Target: under one second.

#include "LivroDoAno.h"

#include "printing/LivroMatricial.h"
#include "printing/SaidaMatricial.h"
#include "sql/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace rzt;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::LivroDoAno ano;
    TdmPrincipal* dm = ano.dm.get();
    const SelecaoLivro& s = ano.selecao;
    RecordingMessageSink& mensagens = ano.mensagens;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("livro.prn"));

    for (int rodada = 1; rodada <= 3; ++rodada) {
        QElapsedTimer total;
        total.start();
        const std::clock_t cpu = std::clock();
        sql::Dataset tb(dm->Banco());
        auto livro = PreparaLivro(*dm, tb, s);
        if (!livro) {
            std::printf("nenhum livro: %s\n", qPrintable(mensagens.texts().join(QLatin1Char(' '))));
            return 1;
        }
        const double consulta = double(total.nsecsElapsed()) / 1e6;
        LivroMatricial m(*livro, *dm);
        GravaEscP(m, arquivo);
        const double ms = double(total.nsecsElapsed()) / 1e6;
        // On a shared machine the clock on the wall also counts other
        // people's work; the processor time is this program's alone.
        const double msCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        std::printf(
            "rodada %d: %d páginas (%lld linhas de movimento) em %.0f ms (tempo de processador %.0f ms; "
            "consulta %.0f ms, páginas e arquivo %.0f ms; %.3f ms por página), %.1f MiB; meta: menos de "
            "1000 ms\n",
            rodada, m.totalPaginas(), livro->numeracao.linhas, ms, msCpu, consulta, ms - consulta,
            ms / m.totalPaginas(), double(QFileInfo(arquivo).size()) / 1048576.0);
    }
    return 0;
}
