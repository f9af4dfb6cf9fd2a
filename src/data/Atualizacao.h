#pragma once

// The schema upgrade: carries a database written by any earlier version of
// the program to the current structure (version "7.8.3.0").
//
// It is a fixed sequence of steps, each guarded by the stored version or by
// a probe of the structure, so it runs at every start and does nothing on a
// current database. The first block serves files older than the version
// table and finds out what is missing by probing; the later steps climb by
// version number, each writing its version last. The whole run is one
// transaction: an upgrade either reaches its end or leaves nothing behind.

#include <QString>
#include <QStringList>
#include <functional>

namespace rzt {

namespace sql {
class Database;
class Dataset;
} // namespace sql

class Atualizacao
{
public:
    explicit Atualizacao(sql::Database& banco);

    // Runs every step that is due, in one transaction; the connection must
    // have none open. A failing halting step (of the first two blocks) rolls
    // the upgrade back, tells the user "Erro na reformulação do Banco de
    // Dados" and throws ProgramExit. Any other failure rolls it back and
    // leaves as sql::DatabaseError (or std::exception).
    void AtualizaEstrutura();

    // The stored version as one number: the digits of Versao.Versao
    // ("7.7.9.1" gives 7791); 0 when the table cannot be read. Never throws.
    qint64 NumeroVersao();

    // Called with the text of every statement and query before the engine
    // sees it. Tests watch the ladder with it, and make a statement fail by
    // throwing sql::DatabaseError from it.
    std::function<void(const QString& sql)> antesDaInstrucao;

private:
    void blocoA();
    void blocoB();
    void blocoC();

    void avisa(const QString& sql);
    void executa(const QString& sql);
    void executaTodas(const QStringList& instrucoes);
    // ALTER TABLE statements on one table, run as one change: the table is
    // rebuilt once where each statement would rebuild it.
    void executaBloco(const QStringList& alteracoes);
    // Opens the query only to see whether it fails (a table or column missing).
    bool falha(sql::Dataset& q);
    bool falha(const QString& sql);
    int contaLinhas(const QString& sql);
    // A halting step: on any failure, rollback, the message and the end of
    // the program.
    void transacaoCritica(const std::function<void()>& passos);
    [[noreturn]] void interrompe();
    // A numbered step: when the stored version is below `limite`, runs the
    // statements.
    void passo(qint64 limite, const QStringList& instrucoes);

    sql::Database& m_banco;
};

// The ladder over the data module's connection (TdmPrincipal::AtualizaEstrutura).
void AtualizaEstrutura(sql::Database& banco);

} // namespace rzt
