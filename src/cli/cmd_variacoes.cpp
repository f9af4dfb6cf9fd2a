// rzt-cli variacoes: the days whose stock variation is above the limit, one
// line each: date, fuel code, litres and percentage of the base, separated
// by tabs. No line when there is none. Wrong arguments exit with 2, a
// station or fuel that does not exist with 1.

#include "Command.h"
#include "data/DataModule.h"
#include "movement/Variacao.h"
#include "sql/Dataset.h"

#include <QHash>

namespace {

using rzt::cli::printErr;
using rzt::cli::printOut;

// Printed on standard error after every usage error, following the specific message.
const char* const kUso =
    "Uso: rzt-cli variacoes PASTA --posto N --de DD/MM/AAAA --ate DD/MM/AAAA [--combustivel C]";

// Thrown by the argument helpers and caught only in variacoes, which turns it into exit code 2.
struct ErroDeUso
{
    QString texto;
};

// Walks the arguments once. Each option in comValor takes the next word as its value, whatever
// that word is. The only bare word becomes the folder, while a second bare word, or any other word
// starting with "--", is an error. For example, "X --posto 3" gives pasta "X" and {"--posto":
// "3"}.
QHash<QString, QString> opcoes(const QStringList& args, QString& pasta)
{
    static const QStringList comValor{"--posto", "--de", "--ate", "--combustivel"};
    QHash<QString, QString> o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (comValor.contains(a)) {
            // A repeated option is refused even when both values are equal.
            if (o.contains(a)) throw ErroDeUso{QStringLiteral("Opção repetida: %1").arg(a)};
            if (i + 1 >= args.size()) throw ErroDeUso{QStringLiteral("Falta o valor de %1").arg(a)};
            o.insert(a, args[++i]);
        } else if (a.startsWith(QLatin1String("--")) || !pasta.isEmpty()) {
            throw ErroDeUso{QStringLiteral("Argumento desconhecido: %1").arg(a)};
        } else {
            pasta = a;
        }
    }
    // Required options are checked after the loop, so their order on the command line does not
    // matter.
    for (const char* obrigatoria : {"--posto", "--de", "--ate"})
        if (!o.contains(QLatin1String(obrigatoria)))
            throw ErroDeUso{QStringLiteral("Falta a opção %1").arg(QLatin1String(obrigatoria))};
    // The folder is checked last, so a missing option is reported before a missing folder.
    if (pasta.isEmpty()) throw ErroDeUso{QStringLiteral("Falta a pasta do banco de dados")};
    return o;
}

int inteiro(const QString& texto, const QString& opcao)
{
    bool ok = false;
    // Surrounding spaces are dropped, so " 7 " gives 7. Zero and negative values are refused, so
    // "0" and "-2" both throw.
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n <= 0) throw ErroDeUso{QStringLiteral("%1: número inválido: %2").arg(opcao, texto)};
    return n;
}

QDate data(const QString& texto, const QString& opcao)
{
    // Text that does not follow the dd/MM/yyyy pattern, or names a day the month lacks, gives an
    // invalid date.
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) throw ErroDeUso{QStringLiteral("%1: data inválida: %2").arg(opcao, texto)};
    return d;
}

bool existe(rzt::sql::Database& banco, const QString& tabela, qint64 codigo)
{
    rzt::sql::Dataset q(banco);
    // codigo is a number, so only digits and a possible sign end up in the query text.
    q.addSql(QStringLiteral("SELECT Codigo FROM %1 WHERE Codigo = %2").arg(tabela).arg(codigo));
    q.open();
    // The code exists when the query returns at least one row.
    return !q.isEmpty();
}

// Reads the arguments first: any ErroDeUso prints its message and the usage text and exits with 2.
// It then opens the database, checks the station and then the fuel, exiting with 1 if either is
// missing. Finally it prints one line for each entry whose day is above the limit.
int variacoes(const QStringList& args)
{
    rzt::SelecaoVariacoes s;
    QString pasta;
    try {
        const QHash<QString, QString> o = opcoes(args, pasta);
        s.posto = inteiro(o.value(QStringLiteral("--posto")), QStringLiteral("--posto"));
        if (o.contains(QStringLiteral("--combustivel")))
            s.combustivel = inteiro(o.value(QStringLiteral("--combustivel")), QStringLiteral("--combustivel"));
        s.de = data(o.value(QStringLiteral("--de")), QStringLiteral("--de"));
        s.ate = data(o.value(QStringLiteral("--ate")), QStringLiteral("--ate"));
        // Equal dates are accepted and select a single day.
        if (s.ate < s.de) throw ErroDeUso{QStringLiteral("A data final é anterior à inicial.")};
    } catch (const ErroDeUso& e) {
        printErr(e.texto);
        printErr(QString::fromUtf8(kUso));
        return 2;
    }

    rzt::TdmPrincipal dm;
    dm.CaminhoBanco = pasta;
    dm.abreBanco();
    // The station is checked first, so when both codes are missing only the station message is
    // printed.
    if (!existe(dm.Banco(), QStringLiteral("RZT"), s.posto)) {
        printErr(QStringLiteral("Não há posto de código %1.").arg(s.posto));
        return 1;
    }
    if (s.combustivel != 0 && !existe(dm.Banco(), QStringLiteral("Produtos"), s.combustivel)) {
        printErr(QStringLiteral("Não há combustível de código %1.").arg(s.combustivel));
        return 1;
    }
    // The limit is read once for the whole period. Entries not above it are skipped here, so there
    // may be no output at all.
    for (const rzt::VariacaoLancamento& v : rzt::VariacoesDoPeriodo(dm.Banco(), s, rzt::LeLimiteVariacao()))
        if (v.dia.acima()) printOut(rzt::LinhaVariacao(v));
    return 0;
}

const rzt::cli::Registration reg{
    "variacoes", "PASTA --posto N --de DD/MM/AAAA --ate DD/MM/AAAA [--combustivel C]",
    "Lista os dias de um posto em que as perdas e sobras passaram do limite de variação do estoque",
    &variacoes};

} // namespace
