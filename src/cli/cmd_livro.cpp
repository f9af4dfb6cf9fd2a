// rzt-cli livro: the register book of a station, with the checks and the
// layouts of the printing window (the page-printer book as PDF, or the
// dot-matrix book); every message the window would show goes to stderr and
// ends the command with a non-zero exit.

#include "Command.h"
#include "data/DataModule.h"
#include "printing/Livro.h"
#include "printing/LivroJato.h"
#include "printing/LivroMatricial.h"
#include "printing/SaidaMatricial.h"
#include "sql/Dataset.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace {

using rzt::cli::printErr;

// Printed for every argument combination that fails the checks in livro.
const char* const kUso =
    "Uso: rzt-cli livro PASTA --posto N [--combustivel C] --de DD/MM/AAAA --ate DD/MM/AAAA [--ordem TEXTO]\n"
    "       [--inicio N] [--sem-abertura] [--sem-lancamentos] [--sem-fechamento]\n"
    "       (--pdf ARQUIVO.pdf | --matricial (--saida ARQUIVO.prn | --texto ARQUIVO.txt | --itens))";

// Parsed command line: pasta is the single positional word, valores maps each option that takes a
// value to that value, and chaves holds the flags that were present.
struct Opcoes
{
    QString pasta;
    QHash<QString, QString> valores; // "--posto" -> "3"
    QSet<QString> chaves;            // "--matricial", "--itens", ...
};

// A value is taken verbatim even if it starts with "--", so "--pdf --itens" sets the PDF path to
// "--itens". A repeated option keeps its last value, because QHash::insert replaces it. An unknown
// -- word or a second positional word prints a message and returns nullopt.
std::optional<Opcoes> le(const QStringList& args)
{
    static const QSet<QString> comValor{"--posto",  "--combustivel", "--de",    "--ate", "--ordem",
                                        "--inicio", "--saida",       "--texto", "--pdf"};
    static const QSet<QString> semValor{"--sem-abertura", "--sem-lancamentos", "--sem-fechamento",
                                        "--matricial", "--itens"};
    Opcoes o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (comValor.contains(a)) {
            if (i + 1 >= args.size()) {
                printErr(QStringLiteral("Falta o valor de %1").arg(a));
                return std::nullopt;
            }
            o.valores.insert(a, args[++i]);
        } else if (semValor.contains(a)) {
            o.chaves.insert(a);
        } else if (a.startsWith(QLatin1String("--")) || !o.pasta.isEmpty()) {
            printErr(QStringLiteral("Argumento desconhecido: %1").arg(a));
            return std::nullopt;
        } else {
            o.pasta = a;
        }
    }
    return o;
}

// The text the window's list shows for the key, or empty when it has none.
QString textoDaLista(rzt::sql::Dataset& lista, const QString& campo, qint64 codigo)
{
    // Opens the list through TdmPrincipal::abre, then scans it linearly from the first row. It
    // returns the named field of the first row whose Codigo matches.
    rzt::TdmPrincipal::abre(lista);
    for (lista.first(); !lista.eof(); lista.next())
        if (lista.value(QStringLiteral("Codigo")).toLongLong() == codigo)
            return lista.value(campo).toString();
    return QString();
}

int livro(const QStringList& args)
{
    const auto o = le(args);
    if (!o) return 2;
    // Exactly one output must be chosen. With --matricial, that means exactly one of --saida,
    // --texto and --itens, and no --pdf. Without it, --pdf must be given and none of those three.
    // For example, "--matricial --saida a.prn --itens" counts 2 outputs and gets the usage
    // message.
    const bool ehMatricial = o->chaves.contains(QStringLiteral("--matricial"));
    const int saidasMatriciais = int(o->valores.contains(QStringLiteral("--saida"))) +
                                 int(o->valores.contains(QStringLiteral("--texto"))) +
                                 int(o->chaves.contains(QStringLiteral("--itens")));
    const bool pdf = o->valores.contains(QStringLiteral("--pdf"));
    const bool umaSaida = ehMatricial ? saidasMatriciais == 1 && !pdf : pdf && saidasMatriciais == 0;
    bool postoOk = false;
    // --posto is required: when it is absent, the empty string fails toLongLong and postoOk stays
    // false. --combustivel defaults to "0", which skips the fuel lookup below.
    const qint64 posto = o->valores.value(QStringLiteral("--posto")).toLongLong(&postoOk);
    bool combustivelOk = true;
    const int combustivel =
        o->valores.value(QStringLiteral("--combustivel"), QStringLiteral("0")).toInt(&combustivelOk);
    // Here --de and --ate only need to be present. Their text is passed on unparsed in the
    // selection.
    if (o->pasta.isEmpty() || !postoOk || !combustivelOk || !o->valores.contains(QStringLiteral("--de")) ||
        !o->valores.contains(QStringLiteral("--ate")) || !umaSaida) {
        printErr(QString::fromUtf8(kUso));
        return 2;
    }

    rzt::TdmPrincipal dm;
    dm.CaminhoBanco = o->pasta;
    dm.abreBanco();

    rzt::SelecaoLivro s;
    s.posto = posto;
    // The station text is not checked here and stays empty when the code is not in the list.
    s.textoPosto = textoDaLista(dm.qrPostos(), QStringLiteral("Posto"), posto);
    s.combustivel = combustivel;
    if (combustivel != 0) {
        // CampoCombustivel chooses, per station, which column of the fuel list holds the text. An
        // unknown fuel code exits with 2.
        s.textoCombustivel = textoDaLista(dm.qrPesqCombustiveis(), dm.CampoCombustivel(posto), combustivel);
        if (s.textoCombustivel.isEmpty()) {
            printErr(QStringLiteral("Não há combustível de código %1.").arg(combustivel));
            return 2;
        }
    }
    s.dataInicial = o->valores.value(QStringLiteral("--de"));
    s.dataFinal = o->valores.value(QStringLiteral("--ate"));
    s.ordem = o->valores.value(QStringLiteral("--ordem"));
    s.numeracao = o->valores.value(QStringLiteral("--inicio"));
    s.abertura = !o->chaves.contains(QStringLiteral("--sem-abertura"));
    s.lancamentos = !o->chaves.contains(QStringLiteral("--sem-lancamentos"));
    s.fechamento = !o->chaves.contains(QStringLiteral("--sem-fechamento"));

    rzt::sql::Dataset tbLancamentos(dm.Banco());
    auto preparado = rzt::PreparaLivro(dm, tbLancamentos, s);
    // An empty result from PreparaLivro ends the command with 1 before any file is written.
    if (!preparado) return 1;
    if (pdf) {
        // Only the PDF book runs the VerificaPartesJato check; its refusal also exits with 1 and
        // writes no file.
        if (!rzt::VerificaPartesJato(s)) return 1;
        rzt::LivroJato jato(*preparado, dm);
        rzt::GravaPdf(jato, o->valores.value(QStringLiteral("--pdf")));
        return 0;
    }
    rzt::LivroMatricial matricial(*preparado, dm);
    if (o->valores.contains(QStringLiteral("--saida"))) {
        rzt::GravaEscP(matricial, o->valores.value(QStringLiteral("--saida")));
    } else if (o->valores.contains(QStringLiteral("--texto"))) {
        rzt::GravaTexto(matricial, o->valores.value(QStringLiteral("--texto")));
    } else {
        // --itens writes the item list to standard output through a QFile opened on stdout. If
        // that open fails, the command exits with 1.
        QFile saida;
        if (!saida.open(stdout, QIODevice::WriteOnly)) return 1;
        rzt::EscreveItens(matricial, saida);
    }
    return 0;
}

const rzt::cli::Registration reg{
    "livro",
    "PASTA --posto N [--combustivel C] --de DD/MM/AAAA --ate DD/MM/AAAA [--ordem TEXTO] [--inicio N] "
    "[--sem-abertura] [--sem-lancamentos] [--sem-fechamento] (--pdf ARQUIVO.pdf | --matricial (--saida "
    "ARQUIVO.prn | --texto ARQUIVO.txt | --itens))",
    "O livro de movimentação do posto, como a janela de impressão o faz: o livro de jato de tinta/laser em "
    "PDF, ou o matricial em bytes ESC/P, em páginas de texto (66 linhas, avanço de página entre elas) ou na "
    "lista dos textos de cada página",
    &livro, true};

} // namespace
