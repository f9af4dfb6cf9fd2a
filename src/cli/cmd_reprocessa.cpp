// rzt-cli reprocessa: the reprocessing windows without a window.
//
//   reprocessa saldos|vendas PASTA --posto N --combustiveis 1,3 --de DD/MM/AAAA [--ate DD/MM/AAAA]
//   [--zera-perdas] reprocessa acumulado PASTA --posto N --combustiveis 1,3 --mes MM/AAAA reprocessa decimais
//   PASTA
//
// The boxes the windows show go to stderr; the progress goes to stdout. The
// exit code is 0 when the run completed, 1 when it was refused (a missing
// choice, no rows) or failed, 2 for wrong arguments. A run stopped with
// Ctrl+C leaves every row as it was.

#include "Command.h"
#include "data/DataModule.h"
#include "reprocess/CasasDecimais.h"
#include "reprocess/Reprocessamento.h"

#include <QLocale>
#include <QMap>
#include <cstdio>

namespace {

// Printed after every usage error, following the specific message when there is one.
const QString kUso =
    QStringLiteral("Uso: rzt-cli reprocessa saldos|vendas PASTA --posto N --combustiveis 1,3 --de DD/MM/AAAA "
                   "[--ate DD/MM/AAAA] [--zera-perdas]\n"
                   "     rzt-cli reprocessa acumulado PASTA --posto N --combustiveis 1,3 --mes MM/AAAA\n"
                   "     rzt-cli reprocessa decimais PASTA");

// Thrown by the parsing helpers and caught only in reprocessa, which turns it into exit code 2. An
// empty texto prints just the usage text.
struct ErroDeUso
{
    QString texto;
};

// --opção valor pairs and flags, each at most once.
QMap<QString, QString> opcoes(const QStringList& args, const QStringList& comValor,
                              const QStringList& semValor)
{
    QMap<QString, QString> out;
    // The repetition check runs before the option is classified, so repeating even a flag throws.
    // Flags are stored with an empty value and are later tested only with contains. A value is
    // taken verbatim, even when it looks like an option.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (out.contains(a)) throw ErroDeUso{QStringLiteral("Opção repetida: %1").arg(a)};
        if (semValor.contains(a)) {
            out.insert(a, QString());
        } else if (comValor.contains(a)) {
            if (i + 1 >= args.size()) throw ErroDeUso{QStringLiteral("Falta o valor de %1").arg(a)};
            out.insert(a, args[++i]);
        } else {
            throw ErroDeUso{QStringLiteral("Argumento desconhecido: %1").arg(a)};
        }
    }
    return out;
}

// Trims the text and requires a positive int: " 3 " gives 3, while "0", "-1" and "" throw.
int inteiro(const QString& texto, const QString& opcao)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n <= 0) throw ErroDeUso{QStringLiteral("%1: número inválido: %2").arg(opcao, texto)};
    return n;
}

// The caller supplies the format: MM/yyyy for --mes, dd/MM/yyyy for --de and --ate.
QDate data(const QString& texto, const QString& opcao, const QString& formato)
{
    const QDate d = QDate::fromString(texto, formato);
    if (!d.isValid()) throw ErroDeUso{QStringLiteral("%1: data inválida: %2").arg(opcao, texto)};
    return d;
}

// Each field is parsed only when its option is present. A missing choice is not a usage error
// here; the run is left to refuse it, which exits with 1.
rzt::SelecaoReprocesso selecao(const QMap<QString, QString>& o, rzt::TipoReprocesso tipo)
{
    rzt::SelecaoReprocesso s;
    if (o.contains(QStringLiteral("--posto")))
        s.posto = inteiro(o.value(QStringLiteral("--posto")), QStringLiteral("--posto"));
    // The list is split without skipping empty pieces, so "1,,3" throws on the empty piece.
    // Duplicates such as "1,1" are kept.
    if (o.contains(QStringLiteral("--combustiveis")))
        for (const QString& c : o.value(QStringLiteral("--combustiveis")).split(QLatin1Char(',')))
            s.combustiveis << inteiro(c, QStringLiteral("--combustiveis"));
    if (tipo == rzt::TipoReprocesso::Acumulado) {
        // With no day in the format, QDate::fromString sets the day to 1, so 03/2024 becomes 1
        // March 2024.
        if (o.contains(QStringLiteral("--mes")))
            s.mes =
                data(o.value(QStringLiteral("--mes")), QStringLiteral("--mes"), QStringLiteral("MM/yyyy"));
        return s;
    }
    const QString dma = QStringLiteral("dd/MM/yyyy");
    if (o.contains(QStringLiteral("--de")))
        s.de = data(o.value(QStringLiteral("--de")), QStringLiteral("--de"), dma);
    if (o.contains(QStringLiteral("--ate")))
        s.ate = data(o.value(QStringLiteral("--ate")), QStringLiteral("--ate"), dma);
    // This is false for vendas, because opcoes does not accept --zera-perdas for that type.
    s.zeraPerdas = o.contains(QStringLiteral("--zera-perdas"));
    return s;
}

int reprocessa(const QStringList& args)
{
    try {
        // With fewer than two words there is no type or folder, so only the usage text is printed.
        if (args.size() < 2) throw ErroDeUso{};
        const QString tipoTexto = args[0];
        const QString pasta = args[1];
        const QStringList resto = args.mid(2);
        rzt::TipoReprocesso tipo;
        QMap<QString, QString> o;
        const QStringList selecaoComum{QStringLiteral("--posto"), QStringLiteral("--combustiveis")};
        if (tipoTexto == QLatin1String("saldos") || tipoTexto == QLatin1String("vendas")) {
            tipo = tipoTexto == QLatin1String("saldos") ? rzt::TipoReprocesso::Saldos
                                                        : rzt::TipoReprocesso::Vendas;
            // --zera-perdas is allowed only with saldos; with vendas it is reported as an unknown
            // argument.
            const QStringList flags = tipo == rzt::TipoReprocesso::Saldos
                                          ? QStringList{QStringLiteral("--zera-perdas")}
                                          : QStringList{};
            o = opcoes(resto, selecaoComum + QStringList{QStringLiteral("--de"), QStringLiteral("--ate")},
                       flags);
        } else if (tipoTexto == QLatin1String("acumulado")) {
            tipo = rzt::TipoReprocesso::Acumulado;
            o = opcoes(resto, selecaoComum + QStringList{QStringLiteral("--mes")}, {});
        } else if (tipoTexto == QLatin1String("decimais")) {
            // decimais accepts only the folder. It opens the database and runs ExcluiCasasDecimais
            // without creating indexes, then returns 0.
            if (!resto.isEmpty())
                throw ErroDeUso{QStringLiteral("Argumento desconhecido: %1").arg(resto.first())};
            rzt::TdmPrincipal dm;
            dm.CaminhoBanco = pasta;
            dm.abreBanco();
            rzt::ExcluiCasasDecimais(dm.Banco());
            return 0;
        } else {
            throw ErroDeUso{QStringLiteral("Reprocessamento desconhecido: %1").arg(tipoTexto)};
        }
        // All arguments are validated before the database is opened, so a usage error never
        // touches the file.
        const rzt::SelecaoReprocesso s = selecao(o, tipo);

        rzt::TdmPrincipal dm;
        dm.CaminhoBanco = pasta;
        dm.abreBanco();
        // the indexes the program creates at start-up keep the selection fast
        dm.CriaIndices();
        rzt::Reprocessamento run(dm.Banco(), tipo, s);
        // Progress is printed only when the completed tenth grows. For example, with total 250,
        // feitos 25 reaches tenth 1 and prints, feitos 30 stays at 1 and is silent. A total of 0
        // counts as complete (tenth 10). stdout is flushed so progress appears even when piped.
        int decimo = 0;
        const rzt::FimReprocesso fim = rzt::Executa(run, [&decimo](int feitos, int total) {
            const int agora = total > 0 ? int(qint64(feitos) * 10 / total) : 10;
            if (agora > decimo) {
                decimo = agora;
                rzt::cli::printOut(
                    QStringLiteral("Reprocessados %1 de %2 lançamentos").arg(feitos).arg(total));
                std::fflush(stdout);
            }
            // The callback returns true on every call.
            return true;
        });
        // Every end other than Completo maps to 1.
        return fim == rzt::FimReprocesso::Completo ? 0 : 1;
    } catch (const ErroDeUso& e) {
        if (!e.texto.isEmpty()) rzt::cli::printErr(e.texto);
        rzt::cli::printErr(kUso);
        return 2;
    }
}

const rzt::cli::Registration reg{
    "reprocessa",
    "saldos|vendas PASTA --posto N --combustiveis 1,3 --de DD/MM/AAAA [--ate DD/MM/AAAA] [--zera-perdas] | "
    "acumulado PASTA --posto N --combustiveis 1,3 --mes MM/AAAA | decimais PASTA",
    "Reprocessa os saldos dos tanques, os encerrantes (vendas) ou o valor acumulado no mês dos lançamentos "
    "de um posto, ou exclui as casas decimais dos volumes de todos os lançamentos",
    &reprocessa};

} // namespace
