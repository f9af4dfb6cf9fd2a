// rzt-cli importa-mdb [--sem-verificar] ARQUIVO.mdb|ARQUIVO.bkp PASTA: the
// Windows version's Access database (or its backup archive) becomes a new
// PASTA/Dados.mdb, with the same routine as the windows' "Importar dados do
// RZT para Windows". Prints the rows of each table and the version reached.

#include "Command.h"
#include "importing/ImportaAccess.h"

#include <QLocale>

namespace {

using rzt::cli::printErr;
using rzt::cli::printOut;

int importaMdb(const QStringList& args)
{
    rzt::importing::OpcoesImportacao opcoes;
    QStringList posicionais;
    // Options may appear anywhere among the arguments. --sem-verificar is the only known option;
    // any other word starting with -- exits with 2. The remaining words are positional: first the
    // source file, then the target folder.
    for (const QString& a : args) {
        if (a == QLatin1String("--sem-verificar"))
            opcoes.verificar = false;
        else if (a.startsWith(QLatin1String("--"))) {
            printErr(QStringLiteral("Opção desconhecida: %1").arg(a));
            return 2;
        } else
            posicionais << a;
    }
    if (posicionais.size() != 2) {
        printErr(QStringLiteral("Uso: rzt-cli importa-mdb [--sem-verificar] ARQUIVO.mdb|ARQUIVO.bkp PASTA"));
        return 2;
    }

    rzt::importing::ResultadoImportacao r;
    try {
        r = rzt::importing::importaArquivo(posicionais[0], posicionais[1], opcoes);
    } catch (const rzt::importing::ErroImportacao& e) {
        // The error text may use carriage returns as line breaks. They are turned into newlines so
        // that each part shows on its own terminal line.
        printErr(e.texto().replace(QLatin1Char('\r'), QLatin1Char('\n')));
        return 1;
    }

    // The locale is fixed to Brazilian Portuguese rather than taken from the system, so counts are
    // always grouped with dots, e.g. 12345 rows print as 12.345.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    printOut(QStringLiteral("Arquivo %1 (%2) importado em %3").arg(posicionais[0], r.formato, r.banco));
    // The total is summed in qint64 over the per-table row counts as they are printed.
    qint64 total = 0;
    for (const rzt::importing::TabelaImportada& t : r.tabelas) {
        printOut(QStringLiteral("  %1: %2 linha(s)").arg(t.nome, br.toString(t.linhas)));
        total += t.linhas;
    }
    printOut(QStringLiteral("%1 tabela(s), %2 linha(s)").arg(r.tabelas.size()).arg(br.toString(total)));
    // Warnings go to stderr after the summary and do not change the exit code, which stays 0.
    for (const QString& aviso : r.avisos)
        printErr(QStringLiteral("Aviso: %1").arg(aviso));
    // The version line is printed only when verification ran. An empty starting version is shown
    // as predating the Versao table.
    if (opcoes.verificar)
        printOut(QStringLiteral("Versão do banco: %1 -> %2")
                     .arg(r.versaoAntes.isEmpty() ? QStringLiteral("nenhuma (anterior à tabela Versao)")
                                                  : r.versaoAntes,
                          r.versaoDepois));
    return 0;
}

const rzt::cli::Registration reg{
    "importa-mdb", "[--sem-verificar] ARQUIVO.mdb|ARQUIVO.bkp PASTA",
    "Importa o banco de dados do RZT para Windows (Access, ou o dados.mdb do backup) num novo "
    "PASTA/Dados.mdb e atualiza a estrutura; --sem-verificar copia as tabelas de qualquer arquivo do "
    "Access como estão",
    &importaMdb};

} // namespace
