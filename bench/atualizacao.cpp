// The schema upgrade of a file from before the version table, whose movement
// table is rebuilt once for every column that changes type, at 20,000 and
// 100,000 movement rows.

#include "data/Atualizacao.h"
#include "sql/Database.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace rzt;

namespace {

void serie(QStringList& c, const char* prefixo, int quantos, const char* tipo)
{
    for (int i = 1; i <= quantos; ++i)
        c << QStringLiteral("%1%2 %3").arg(QLatin1String(prefixo)).arg(i).arg(QLatin1String(tipo));
}

void criaBancoAntigo(sql::Database& db, int linhas)
{
    sql::TransactionGuard tx(db);
    db.execute("CREATE TABLE RZT (Codigo Counter PRIMARY KEY, Nome VarChar(50), Estado VarChar(2), Junta "
               "VarChar(10), CRC VarChar(10), Ditribuidora VarChar(50))");
    for (int p = 1; p <= 20; ++p)
        db.execute(QStringLiteral("INSERT INTO RZT (Nome, Estado, Ditribuidora) VALUES ('Posto %1', 'SP', "
                                  "'Distribuidora %1')")
                       .arg(p));
    QStringList c = {"Codigo Counter PRIMARY KEY", "Posto integer",   "Combustivel integer", "Data date",
                     "Preco_A Currency",           "Preco_B Currency"};
    serie(c, "Tanque_A", 6, "Long");
    serie(c, "Tanque_F", 6, "Long");
    serie(c, "NF", 4, "VarChar(10)");
    serie(c, "Vol_Rec", 4, "Long");
    serie(c, "Tanq_Rec", 4, "Byte");
    for (const char* p : {"Vendas_TQ", "Vendas_BQ", "Vendas_Pr"})
        serie(c, p, 6, "Byte");
    serie(c, "Abertura", 6, "Currency");
    serie(c, "Fechamento", 6, "Currency");
    serie(c, "Afericoes", 6, "Long");
    c << "Valor_Acumulado Currency"
      << "Estoque_Fech Long";
    db.execute("CREATE TABLE Dados (" + c.join(", ") + ")");
    for (int i = 0; i < linhas; ++i)
        db.execute(
            "INSERT INTO Dados (Posto, Combustivel, Data, Preco_A, Tanque_A1, Tanque_F1, Vendas_TQ1, "
            "Abertura1, Fechamento1, Afericoes1, Valor_Acumulado) VALUES (:P, :C, :D, 2.5, 10000, 9000, 1, "
            ":A, :F, 0, :V)",
            {{"P", i % 20 + 1},
             {"C", i % 7 + 1},
             {"D", QDate(2000, 1, 1).addDays(i / 140)},
             {"A", i * 10.0},
             {"F", i * 10.0 + 995},
             {"V", i * 2.5}});
    db.execute("CREATE TABLE Produtos (Codigo Counter PRIMARY KEY, Descricao VarChar(20))");
    for (const char* d : {"Gasolina", "Alcool", "Diesel", "Gasolina Aditivada", "Alcool Aditivado",
                          "Diesel Aditivado", "Gas Natural"})
        db.execute(QStringLiteral("INSERT INTO Produtos (Descricao) VALUES ('%1')").arg(QLatin1String(d)));
    tx.commit();
}

} // namespace

int main()
{
    for (int linhas : {20000, 100000}) {
        QTemporaryDir pasta;
        const QString arquivo = QDir(pasta.path()).filePath("Dados.mdb");
        {
            sql::Database db;
            db.create(arquivo, "bench");
            criaBancoAntigo(db, linhas);
        }
        sql::Database db;
        db.open(arquivo, "bench");
        QElapsedTimer t;
        t.start();
        AtualizaEstrutura(db);
        const double primeira = double(t.elapsed()) / 1000;
        t.restart();
        AtualizaEstrutura(db);
        std::printf("%7d linhas de movimento: atualização desde o início %.1f s; nova execução sem mudanças "
                    "%.1f ms\n",
                    linhas, primeira, double(t.nsecsElapsed()) / 1e6);
    }
    return 0;
}
