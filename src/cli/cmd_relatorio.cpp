// rzt-cli relatorio: one of the three summary reports of a station over a
// period, written as PDF, with the checks of the report windows; every
// message a window would show goes to stderr and ends the command with a
// non-zero exit.

#include "Command.h"
#include "data/DataModule.h"
#include "pages/Documento.h"
#include "reports/LayoutsRelatorios.h"
#include "reports/Relatorios.h"
#include "sql/Dataset.h"

#include <QHash>

namespace {

using rzt::cli::printErr;

// Printed for any malformed command line; date errors get their own message instead.
const char* const kUso = "Uso: rzt-cli relatorio saldo|vendas|recebimentos PASTA --posto N [--combustivel C] "
                         "--de DD/MM/AAAA --ate DD/MM/AAAA --pdf ARQUIVO.pdf";

// Only the exact lowercase names are accepted. Anything else gives nullopt, which leads to the
// usage message.
std::optional<rzt::TipoRelatorio> tipoDoNome(const QString& nome)
{
    if (nome == QLatin1String("saldo")) return rzt::TipoRelatorio::Saldo;
    if (nome == QLatin1String("vendas")) return rzt::TipoRelatorio::Vendas;
    if (nome == QLatin1String("recebimentos")) return rzt::TipoRelatorio::Recebimentos;
    return std::nullopt;
}

// The option values by name, and the two words before them; empty after a
// message on stderr.
std::optional<std::pair<QStringList, QHash<QString, QString>>> le(const QStringList& args)
{
    // Options may appear anywhere. Their values are taken verbatim, and a repeated option keeps
    // the last one. Non-option words are collected up to two, the report type and then the folder;
    // a third is rejected.
    static const QStringList comValor{"--posto", "--combustivel", "--de", "--ate", "--pdf"};
    QStringList palavras;
    QHash<QString, QString> valores;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (comValor.contains(a)) {
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("Falta o valor de %1").arg(a));
                return std::nullopt;
            }
            valores.insert(a, args[++i]);
        } else if (a.startsWith(QLatin1String("--")) || palavras.size() == 2) {
            printErr(QStringLiteral("Argumento desconhecido: %1").arg(a));
            return std::nullopt;
        } else {
            palavras << a;
        }
    }
    return std::pair{palavras, valores};
}

// The date must parse with the strict dd/MM/yyyy format; for example, 31/02/2024 is rejected as an
// invalid date. A missing option reads as an empty string and gets the same message.
std::optional<QDate> data(const QHash<QString, QString>& valores, const QString& opcao)
{
    const QDate d = QDate::fromString(valores.value(opcao), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid()) return d;
    printErr(QStringLiteral("Data inválida em %1: %2 (use DD/MM/AAAA)").arg(opcao, valores.value(opcao)));
    return std::nullopt;
}

int relatorio(const QStringList& args)
{
    const auto lidos = le(args);
    if (!lidos) return 2;
    const auto& [palavras, valores] = *lidos;
    // With no words at all, tipo is empty and the usage check below catches it.
    const auto tipo = palavras.isEmpty() ? std::nullopt : tipoDoNome(palavras.front());
    bool postoOk = false;
    const qint64 posto = valores.value(QStringLiteral("--posto")).toLongLong(&postoOk);
    bool combustivelOk = true;
    const int combustivel = valores.value(QStringLiteral("--combustivel"), QStringLiteral("0")).toInt(&combustivelOk);
    // The usage check runs before the date checks. A command line that is fine apart from a
    // missing --de therefore gets the date message, not the usage text. An empty --pdf value
    // counts as missing.
    if (!tipo || palavras.size() != 2 || !postoOk || !combustivelOk ||
        valores.value(QStringLiteral("--pdf")).isEmpty()) {
        printErr(QString::fromUtf8(kUso));
        return 2;
    }
    const auto de = data(valores, QStringLiteral("--de"));
    const auto ate = data(valores, QStringLiteral("--ate"));
    if (!de || !ate) return 2;

    rzt::TdmPrincipal dm;
    dm.CaminhoBanco = palavras[1];
    dm.abreBanco();
    // The two lookup failures exit differently: an empty result means the fuel code was not found
    // and exits with 2, while an empty station text means the station was not found and exits with
    // 1.
    const auto selecao = rzt::SelecaoDosCodigos(dm, posto, combustivel, *de, *ate);
    if (!selecao) {
        printErr(QStringLiteral("Não há combustível de código %1.").arg(combustivel));
        return 2;
    }
    if (selecao->textoPosto.isEmpty()) {
        printErr(QStringLiteral("Não há posto de código %1.").arg(posto));
        return 1;
    }
    rzt::sql::Dataset qrRelatorio(dm.Banco());
    auto linhas = rzt::PreparaRelatorio(qrRelatorio, *tipo, *selecao);
    // An empty result from PreparaRelatorio ends the command with 1 and writes no PDF.
    if (!linhas) return 1;
    // The rows are moved into the document, so linhas must not be used afterwards.
    const auto documento = rzt::NovoRelatorio(std::move(*linhas));
    rzt::GravaPdf(*documento, valores.value(QStringLiteral("--pdf")));
    return 0;
}

const rzt::cli::Registration reg{
    "relatorio",
    "saldo|vendas|recebimentos PASTA --posto N [--combustivel C] --de DD/MM/AAAA --ate DD/MM/AAAA --pdf "
    "ARQUIVO.pdf",
    "Um dos relatórios resumidos do posto no período, como a janela do relatório o faz, gravado em PDF: saldo "
    "de combustível (estoque de abertura dos tanques), saldo de vendas ou saldo de recebimentos; combustível 0 "
    "ou omitido: todos",
    &relatorio, true};

} // namespace
