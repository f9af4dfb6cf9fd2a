#pragma once

// Moving from the Windows version: its Access database (Dados.mdb, Jet 3 or
// Jet 4), or its backup archive RZT.bkp, becomes a new database of ours.
//
// Every table of the file is created with the storage of docs/BANCO.md and
// its rows copied, in one transaction, into a temporary file beside the
// destination; the upgrade ladder then carries the copy to the current
// structure, and only a finished copy is renamed to PASTA/Dados.mdb. The
// Windows file is only read; an existing database is never replaced.

#include "importing/TabelasAccess.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace rzt::importing {

struct OpcoesImportacao
{
    // Refuse a file without the tables RZT, Dados and Produtos, and run the
    // upgrade ladder on the copy. Off: any Access file's tables as they are.
    bool verificar = true;
};

struct TabelaImportada
{
    QString nome;
    qint64 linhas = 0;
};

struct ResultadoImportacao
{
    QString banco;   // the new database file
    QString formato; // of the Access file: "Jet 3", "Jet 4", ...
    QList<TabelaImportada> tabelas;
    QStringList avisos;  // what was not copied as it was
    QString versaoAntes; // the stored version of the copy (empty: older than the Versao table)
    QString versaoDepois;
};

struct Progresso
{
    QString etapa; // what is being done, in the user's words
    qint64 feito = 0;
    qint64 total = 0;
};
// Called as the work goes on; giving false stops it (ErroImportacao, and
// nothing is written).
using AoProgredir = std::function<bool(const Progresso&)>;

// Copies the tables of `fonte` into a new PASTA/Dados.mdb (PASTA is created
// when missing). Throws ErroImportacao, with nothing written, when the file
// is refused, PASTA already has a database, or anything fails.
ResultadoImportacao importa(FonteAccess& fonte, const QString& pasta, const OpcoesImportacao& opcoes = {},
                            const AoProgredir& progresso = {});

// `arquivo` is an Access file, or a backup archive whose dados.mdb is
// restored into a temporary folder first (further volumes beside it).
ResultadoImportacao importaArquivo(const QString& arquivo, const QString& pasta,
                                   const OpcoesImportacao& opcoes = {}, const AoProgredir& progresso = {});

// The type, in our DDL, that a column is stored with; empty for the kinds the
// database does not keep (OLE objects, binary data). `contador`: the column
// may be the table's numeração automática (it is the whole key, or there is
// none).
QString tipoNoBanco(const ColunaAccess& coluna, bool contador);

} // namespace rzt::importing
