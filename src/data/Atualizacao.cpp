/*
 * Brings a database written by any earlier version of the program up to the current structure
 * through a fixed ladder of steps that runs at every start. AtualizaEstrutura opens one
 * transaction, with SQLite's cache spilling turned off by MudancasEmMemoria. It runs blocoA only
 * when the stored version reads 0 and blocoB only when it reads 1000; blocoC runs every time. Each
 * step first checks the stored version (NumeroVersao) or probes the structure (falha,
 * contaLinhas), and every statement and query passes through avisa so that antesDaInstrucao sees
 * it first. The helpers in the anonymous namespace only build SQL text; the halting steps run
 * inside transacaoCritica.
 */
#include "data/Atualizacao.h"

#include "core/Digitos.h"
#include "core/Messages.h"
#include "data/Combustiveis.h"
#include "data/DataModule.h"
#include "sql/Database.h"
#include "sql/Dataset.h"
#include "sql/Ddl.h"

#include <span>
#include <utility>

namespace rzt {

namespace {

// Makes an SQL string literal by doubling each apostrophe, so O'Neil becomes 'O''Neil'. The copy
// is needed because QString::replace changes the string it is called on.
QString quoted(const QString& s)
{
    return QLatin1Char('\'') + QString(s).replace('\'', "''") + QLatin1Char('\'');
}

// Columns that a movement table of the first versions lacked or held with
// other types: opening it with these declared fails on such a table.
QStringList camposDeDados()
{
    // The finished list holds 79 names: these 6, then the numbered series and single columns
    // appended below in this order.
    QStringList c = {"Data", "Combustivel", "Codigo", "Posto", "Preco_A", "Preco_B"};
    // Appends prefix1 to prefixN to the list, so serie("NF", 4) adds NF1, NF2, NF3 and NF4.
    const auto serie = [&c](const char* prefixo, int quantos) {
        for (int i = 1; i <= quantos; ++i)
            c << QLatin1String(prefixo) + QString::number(i);
    };
    serie("Tanque_A", 6);
    serie("NF", 4);
    serie("Vol_Rec", 4);
    serie("Tanq_Rec", 4);
    serie("Vendas_TQ", 6);
    serie("Vendas_BQ", 6);
    serie("Vendas_Pr", 6);
    serie("Fechamento", 6);
    serie("Afericoes", 6);
    c << "Valor_Acumulado"
      << "Estoque_Fech";
    serie("Tanque_F", 6);
    serie("Abertura", 6);
    c << "Observacoes";
    serie("DescNF", 4);
    serie("TQ", 6);
    return c;
}

// The six per-nozzle column prefixes. reformulaDados uses them for nozzles 1 to 6 and blocoA step
// 4 uses them for nozzles 7 to 9.
const char* const kColunasDoBico[] = {"Vendas_TQ", "Vendas_BQ",  "Vendas_Pr",
                                      "Abertura",  "Fechamento", "Afericoes"};

// The old movement table: new columns and numeric columns as Double, in one
// rebuild of the table.
QStringList reformulaDados()
{
    // These 73 statements are handed to executaBloco as one group, so the ADDs and type changes
    // cost a single rebuild of Dados.
    QStringList s = {"ALTER TABLE Dados ADD Observacoes VarChar(255) NULL"};
    for (int i = 1; i <= 4; ++i)
        s << QStringLiteral("ALTER TABLE Dados ADD DescNF%1 Varchar(50) NULL").arg(i);
    s << "ALTER TABLE Dados ALTER Valor_Acumulado Double"
      << "ALTER TABLE Dados ALTER Estoque_Fech Double";
    // For each slot k: both tank stocks, the receipt columns only while k is at most 4, the six
    // nozzle columns, and the new TQk.
    for (int k = 1; k <= 6; ++k) {
        s << QStringLiteral("ALTER TABLE Dados ALTER Tanque_A%1 Double").arg(k)
          << QStringLiteral("ALTER TABLE Dados ALTER Tanque_F%1 Double").arg(k);
        if (k <= 4)
            s << QStringLiteral("ALTER TABLE Dados ALTER NF%1 VarChar(50)").arg(k)
              << QStringLiteral("ALTER TABLE Dados ALTER Vol_Rec%1 Double").arg(k)
              << QStringLiteral("ALTER TABLE Dados ALTER Tanq_Rec%1 Double").arg(k);
        for (const char* coluna : kColunasDoBico)
            s << QStringLiteral("ALTER TABLE Dados ALTER %1%2 Double").arg(QLatin1String(coluna)).arg(k);
        s << QStringLiteral("ALTER TABLE Dados ADD TQ%1 Double").arg(k);
    }
    return s;
}

// Every existing row numbers its tank slots 1 to 6: the six assignments in
// one statement, one pass over the table.
QString numeraTanques()
{
    // With the same argument filling both %1 markers, the result is "UPDATE Dados SET TQ1= 1, TQ2=
    // 2, ..., TQ6= 6".
    QStringList s;
    for (int k = 1; k <= 6; ++k)
        s << QStringLiteral("TQ%1= %1").arg(k);
    return QStringLiteral("UPDATE Dados SET ") + s.join(QStringLiteral(", "));
}

// Loss or gain of each tank slot of the rows written before the columns
// existed: opening stock, plus what was discharged into the tank, minus what
// its nozzles sold, minus the closing stock. An empty term empties the result.
QString perdasPorTanque()
{
    // One assignment per slot, all joined into a single UPDATE so the table is read once.
    QStringList atribuicoes;
    for (int k = 1; k <= 6; ++k) {
        // For k = 1 the text begins "Tanque_P1 = Tanque_A1 + IIF(Tanq_Rec1 = TQ1, Vol_Rec1, 0)
        // ...". A receipt counts only when its tank column equals this slot's TQk.
        QString a = QStringLiteral("Tanque_P%1 = Tanque_A%1").arg(k);
        for (int i = 1; i <= 4; ++i)
            a += QStringLiteral(" + IIF(Tanq_Rec%1 = TQ%2, Vol_Rec%1, 0)").arg(i).arg(k);
        // Nine nozzles are covered because blocoA step 4 adds nozzles 7 to 9 before step 12 runs
        // this statement. A nozzle's closing minus opening minus aferições is subtracted only when
        // its Vendas_TQj equals TQk.
        for (int j = 1; j <= 9; ++j)
            a += QStringLiteral(" - IIF(Vendas_TQ%1 = TQ%2, Fechamento%1 - Abertura%1 - Afericoes%1, 0)")
                     .arg(j)
                     .arg(k);
        atribuicoes << a + QStringLiteral(" - Tanque_F%1").arg(k);
    }
    return QStringLiteral("UPDATE Dados SET ") + atribuicoes.join(QStringLiteral(", "));
}

// (text written, current description that selects the row)
using Par = std::pair<const char*, const char*>;

// descreve writes the first text of each pair into DescrAntiga on the rows whose Descricao equals
// the second. Several pairs are identical, so those rows get their current description.
const Par kDescricoesAntigas[] = {
    {"Álcool Etílico Hidratado ou Etanol Hidratado", "Etanol Hidratado Combustível - Comum"},
    {"Álcool Etílico Hidratado Aditivado", "Etanol Hidratado Combustível - Aditivado"},
    {"Oleo Diesel", "Óleo Diesel B - Comum"},
    {"Oleo Diesel Aditivado", "Óleo Diesel B - Aditivado"},
    {"Gasolina Comum", "Gasolina C - Comum"},
    {"Gasolina Aditivada", "Gasolina C - Aditivada"},
    {"Gás Natural Veicular", "Gás Natural Veicular"},
    {"Óleo Diesel Maritimo", "Óleo Diesel Maritimo"},
    {"Gasolina Premium", "Gasolina Premium"},
    {"Querosene Iluminante", "Querosene Iluminante"},
};

// The same kind of pairs for the DescrGO column: the second text chooses the row.
const Par kDescricoesGO[] = {
    {"Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Comum",
     "Etanol Hidratado Combustível - Comum"},
    {"Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Aditivado",
     "Etanol Hidratado Combustível - Aditivado"},
    {"Oleo Diesel B - Comum", "Óleo Diesel B - Comum"},
    {"Oleo Diesel B - Aditivado", "Óleo Diesel B - Aditivado"},
    {"Gasolina C - Comum", "Gasolina C - Comum"},
    {"Gasolina C - Aditivada", "Gasolina C - Aditivada"},
    {"Gás Natural Veicular", "Gás Natural Veicular"},
    {"Querosene", "Querosene Iluminante"},
    {"Óleo Diesel Maritimo", "Óleo Diesel Maritimo"},
    {"Gasolina Premium", "Gasolina Premium"},
};

// Makes one UPDATE per pair. For example, ("DescrAntiga", first pair) gives UPDATE Produtos SET
// DescrAntiga = 'Álcool Etílico Hidratado ou Etanol Hidratado' WHERE Descricao = 'Etanol Hidratado
// Combustível - Comum'.
QStringList descreve(const char* coluna, std::span<const Par> pares)
{
    QStringList s;
    for (const auto& [texto, atual] : pares)
        s << QStringLiteral("UPDATE Produtos SET %1 = %2 WHERE Descricao = %3")
                 .arg(QLatin1String(coluna), quoted(QString::fromUtf8(texto)),
                      quoted(QString::fromUtf8(atual)));
    return s;
}

QString versao(const char* v)
{
    return QStringLiteral("UPDATE Versao SET Versao = '%1'").arg(QLatin1String(v));
}

// Two new diesel products with the given codes, described alike in all three columns.
QStringList novosDiesel(int codigo, const char* comum, const char* aditivado)
{
    // novosDiesel(11, ...) inserts code 11 as the common product and code 12 as the additive one.
    // The repeated %2 puts the same quoted text into all three description columns.
    QStringList s;
    for (const auto& [c, d] : {std::pair{codigo, comum}, std::pair{codigo + 1, aditivado}}) {
        const QString texto = quoted(QString::fromUtf8(d));
        s << QStringLiteral(
                 "INSERT INTO Produtos (Codigo, Descricao, DescrAntiga, DescrGO) VALUES (%1, %2, %2, %2)")
                 .arg(c)
                 .arg(texto);
    }
    return s;
}

// The upgrade of an old file passes over the movement table several times:
// its changes stay in memory until the commit, rather than being written
// (and the journal synced) halfway and read back.
class MudancasEmMemoria
{
public:
    // With cache_spill OFF, changed pages stay in SQLite's page cache instead of being written to
    // the database file before the commit.
    explicit MudancasEmMemoria(sql::Database& banco) : m_banco(banco)
    {
        m_banco.executeNative(QStringLiteral("PRAGMA cache_spill = OFF"));
    }
    // The exception is swallowed because this destructor also runs while an exception is
    // unwinding, and a second throw there would terminate the program.
    ~MudancasEmMemoria()
    {
        try {
            m_banco.executeNative(QStringLiteral("PRAGMA cache_spill = ON"));
        } catch (...) {
        }
    }
    // Copying is forbidden because each copy would switch spilling back on in its own destructor.
    MudancasEmMemoria(const MudancasEmMemoria&) = delete;
    MudancasEmMemoria& operator=(const MudancasEmMemoria&) = delete;

private:
    sql::Database& m_banco;
};

} // namespace

// Only the reference is stored, so the database must outlive this object.
Atualizacao::Atualizacao(sql::Database& banco) : m_banco(banco) {}

void AtualizaEstrutura(sql::Database& banco)
{
    // The temporary has an empty antesDaInstrucao, so nothing is notified.
    Atualizacao(banco).AtualizaEstrutura();
}

void Atualizacao::AtualizaEstrutura()
{
    // One transaction for the whole upgrade (SQLite's changes of structure
    // are transactional): a failure, a killed process or a power cut leaves
    // the file as it was, and the next start begins again from there.
    MudancasEmMemoria emMemoria(m_banco);
    // The guard is declared after emMemoria, so it is destroyed first: the transaction is rolled
    // back or finished before spilling is switched back on.
    sql::TransactionGuard tx(m_banco);
    if (NumeroVersao() == 0) blocoA();
    if (NumeroVersao() == 1000) blocoB();
    blocoC();
    // The commit is reached only after all three blocks. Any exception before it leaves through
    // the guard's destructor.
    tx.commit();
}

qint64 Atualizacao::NumeroVersao()
{
    // Every exception is caught, so files without the Versao table read as 0, and that is what
    // sends them to blocoA.
    try {
        const QString texto = QStringLiteral("SELECT Versao FROM VERSAO");
        avisa(texto);
        sql::Dataset q(m_banco);
        q.setSql(texto);
        q.open();
        const QString digitos =
            SoNumerosOuZero(q.isEmpty() ? QString() : q.value(QStringLiteral("VERSAO")).toString());
        bool ok = false;
        const qint64 numero = digitos.toLongLong(&ok);
        // A conversion that fails, for example on more digits than a qint64 holds, also gives 0.
        return ok ? numero : 0;
    } catch (...) {
        return 0;
    }
}

// ---- helpers --------------------------------------------------------------

void Atualizacao::avisa(const QString& sql)
{
    // An empty callback is skipped. A throw from the callback happens before the engine ever sees
    // the statement.
    if (antesDaInstrucao) antesDaInstrucao(sql);
}

void Atualizacao::executa(const QString& sql)
{
    avisa(sql);
    // Errors from execute are not caught here; they reach the step that called it.
    m_banco.execute(sql);
}

void Atualizacao::executaTodas(const QStringList& instrucoes)
{
    for (const QString& s : instrucoes)
        executa(s);
}

// All statements are announced first and then handed together to runAlterations. A callback that
// throws stops the group before any statement runs.
void Atualizacao::executaBloco(const QStringList& alteracoes)
{
    for (const QString& s : alteracoes)
        avisa(s);
    sql::runAlterations(m_banco, alteracoes);
}

// The announcement is inside the try, so a sql::DatabaseError thrown by antesDaInstrucao also
// counts as failure. Any other exception type leaves this function.
bool Atualizacao::falha(sql::Dataset& q)
{
    try {
        avisa(q.sql());
        q.open();
        q.close();
        return false;
    } catch (const sql::DatabaseError&) {
        // The query is closed on both paths, so a probe never leaves a dataset open.
        q.close();
        return true;
    }
}

bool Atualizacao::falha(const QString& sql)
{
    sql::Dataset q(m_banco);
    q.setSql(sql);
    return falha(q);
}

// The steps of blocoA compare this row count with 0 or 1 to decide whether a product row is still
// missing.
int Atualizacao::contaLinhas(const QString& sql)
{
    avisa(sql);
    sql::Dataset q(m_banco);
    q.setSql(sql);
    q.open();
    return q.recordCount();
}

// A failing rollback is ignored so that the message and ProgramExit{1} always follow.
void Atualizacao::interrompe()
{
    try {
        m_banco.rollback();
    } catch (...) {
    }
    showMessage(QStringLiteral("Erro na reformulação do Banco de Dados"), QStringLiteral("Erro"),
                MessageIcon::Error);
    throw ProgramExit{1};
}

// Only exceptions derived from std::exception lead to interrompe; anything else passes through
// unchanged.
void Atualizacao::transacaoCritica(const std::function<void()>& passos)
{
    try {
        passos();
    } catch (const std::exception&) {
        interrompe();
    }
}

// The version is read fresh on every call because each step's last statement raises it. For
// example, with 7520 stored, passo(7510) is skipped and passo(7530) runs.
void Atualizacao::passo(qint64 limite, const QStringList& instrucoes)
{
    if (NumeroVersao() >= limite) return;
    executaTodas(instrucoes);
}

// ---- block A: files older than the version table ----------------------------

void Atualizacao::blocoA()
{
    // 1. Accountant of the station.
    {
        // The probe asks for both new columns at once. If the query fails, all three statements
        // run.
        sql::Dataset qrChecaPostos(m_banco);
        qrChecaPostos.addSql(QStringLiteral("SELECT Contabilista, CPF "));
        qrChecaPostos.addSql(QStringLiteral("FROM RZT"));
        if (falha(qrChecaPostos))
            executaTodas({"ALTER TABLE RZT ADD Contabilista VarChar(50)",
                          "ALTER TABLE RZT ADD CPF VarChar(14)", "ALTER TABLE RZT ALTER CRC Varchar(15)"});
    }

    // 2. The movement table of the first versions. It is either all old or
    // all new: a half-new table fails at its first statement.
    {
        sql::Dataset qrChecaDados(m_banco);
        qrChecaDados.setSql(QStringLiteral("SELECT * FROM Dados"));
        // Declaring the 79 names makes the open fail on a Dados table that lacks any of them or
        // holds one with another type.
        qrChecaDados.declareFields(camposDeDados());
        if (falha(qrChecaDados)) {
            // Product 7 is replaced next, and the tank slots are numbered only after
            // reformulaDados has added the TQ columns.
            executaBloco(reformulaDados());
            executaTodas({"DELETE FROM Produtos WHERE Codigo = 7",
                          "INSERT INTO Produtos (Codigo, Descricao) VALUES (7, 'Gas Natural Veicular')"});
            executa(numeraTanques());
        }
    }

    // 3. Price types of the nozzles.
    if (falha(QStringLiteral("SELECT * FROM Tipos"))) {
        // Three price types follow: 0 with an empty description, 1 VISTA and 2 PRAZO.
        executa(QStringLiteral("CREATE TABLE Tipos\n(Tipo_ID integer PRimary Key,\nDescricao Varchar(15))"));
        executaTodas({"INSERT INTO Tipos (Tipo_ID, Descricao) Values (0, '')",
                      "INSERT INTO Tipos (Tipo_ID, Descricao) Values (1, 'VISTA')",
                      "INSERT INTO Tipos (Tipo_ID, Descricao) Values (2, 'PRAZO')"});
    }

    // 4. Nozzles 7 to 9.
    if (falha(QStringLiteral("SELECT Vendas_TQ7 from Dados")))
        for (int j = 7; j <= 9; ++j)
            for (const char* coluna : kColunasDoBico)
                executa(
                    QStringLiteral("ALTER TABLE Dados ADD %1%2 Double").arg(QLatin1String(coluna)).arg(j));

    // 5. Tank capacity per fuel.
    if (falha(QStringLiteral("SELECT Gas FROM RZT")))
        executa(
            QStringLiteral("ALTER TABLE RZT ADD Gas varChar(10), Alc VarChar(10), Die VarChar(10), GasAdi "
                           "VarChar(10), AlcAdi VarChar(10), DieAdi VarChar(10), GNV VarChar(10)"));

    // 6. A wider commercial-registry number.
    {
        const QString texto = QStringLiteral("SELECT Junta FROM RZT");
        avisa(texto);
        sql::Dataset q(m_banco);
        q.setSql(texto);
        q.open();
        // Only a width of exactly 10 counts as the old narrow column; any other width is left
        // alone.
        const bool estreita = q.field(QStringLiteral("Junta")).width() == 10;
        q.close();
        if (estreita) executa(QStringLiteral("ALTER TABLE RZT ALTER Junta VarChar(25)"));
    }

    // 7. One distributor per fuel instead of one per station; print margins.
    if (falha(QStringLiteral("SELECT DistGas FROM RZT")))
        transacaoCritica([this] {
            // The seven per-fuel columns are added first, then each receives the first 40
            // characters of the single old column, and only then is the old column dropped.
            executa(QStringLiteral("ALTER TABLE RZT ADD DistGas varChar(40), DistAlc VarChar(40), DistDie "
                                   "VarChar(40), DistGasAdi VarChar(40), DistAlcAdi VarChar(40), DistDieAdi "
                                   "VarChar(40), DistGNV VarChar(40)"));
            for (const char* coluna :
                 {"DistGas", "DistAlc", "DistDie", "DistGasAdi", "DistAlcAdi", "DistDieAdi", "DistGNV"})
                executa(QStringLiteral("UPDATE RZT SET %1 = Mid(Ditribuidora, 1, 40)")
                            .arg(QLatin1String(coluna)));
            // The new ConfigImp table starts with right margin 5 and left margin 15.
            executaTodas({"ALTER TABLE RZT DROP Ditribuidora",
                          "CREATE TABLE ConfigImp (MargemDir Byte, MargemEsq Byte)",
                          "INSERT INTO ConfigImp (MargemDir, MargemEsq) VALUES (5, 15)"});
        });

    // 8. The first descriptions of alcohol and diesel.
    if (contaLinhas(QStringLiteral("SELECT Descricao FROM Produtos WHERE Descricao = 'Alcool'")) == 1)
        transacaoCritica([this] {
            // The column is widened to 25 characters before the longer names are written into it.
            executaTodas({"ALTER TABLE Produtos ALTER Descricao VarChar(25)",
                          "UPDATE Produtos SET Descricao = 'Oleo Diesel Aditivado' WHERE Codigo = 6",
                          "UPDATE Produtos SET Descricao = 'Alcool Comum' WHERE Codigo = 2",
                          "UPDATE Produtos SET Descricao = 'Oleo Diesel' WHERE Codigo = 3"});
        });

    // 9. Biodiesel products.
    if (contaLinhas(QStringLiteral("SELECT Descricao FROM Produtos WHERE Descricao = 'Biodiesel'")) == 0)
        transacaoCritica([this] {
            // Only Descricao is given for these rows.
            executaTodas({"INSERT INTO Produtos (Descricao) VALUES ('Biodiesel')",
                          "INSERT INTO Produtos (Descricao) VALUES ('Extrabiodiesel')"});
        });

    // 10.
    if (falha(QStringLiteral("SELECT Bio FROM RZT")))
        transacaoCritica([this] {
            // Four columns are added in one statement; a failure halts the upgrade.
            executa(
                QStringLiteral("ALTER TABLE RZT ADD Bio varchar(10), Extra varchar(10), DistBio varchar(40), "
                               "DistExtra varchar(40)"));
        });

    // 11. Kerosene.
    if (contaLinhas(QStringLiteral("SELECT Descricao FROM Produtos WHERE Descricao = 'Querosene'")) == 0)
        transacaoCritica([this] {
            // The product row and its two RZT columns are added together; a failure halts the
            // upgrade.
            executaTodas({"INSERT INTO Produtos (Descricao) VALUES ('Querosene')",
                          "ALTER TABLE RZT ADD Querosene varchar(10), DistQuerosene varchar(40)"});
        });

    // 12. Losses and gains per tank, computed once for the rows already there.
    if (falha(QStringLiteral("SELECT Tanque_P1 FROM Dados")))
        transacaoCritica([this] {
            // The six loss columns must exist before perdasPorTanque fills them from the stock,
            // receipt and sales columns of the same row.
            executa(
                QStringLiteral("ALTER TABLE Dados ADD Tanque_P1 Double, Tanque_P2 Double, Tanque_P3 Double, "
                               "Tanque_P4 Double, Tanque_P5 Double, Tanque_P6 Double"));
            executa(perdasPorTanque());
        });

    // 13. The diesel-biodiesel mixture.
    if (contaLinhas(QStringLiteral(
            "SELECT Descricao FROM Produtos WHERE Descricao = 'Mistura Oleo Diesel-Biodiesel (B2)'")) == 0)
        transacaoCritica([this] {
            // The column is widened to 35 characters so the 34-character mixture name fits.
            executaTodas({"ALTER TABLE Produtos ALTER Descricao varchar(35)",
                          "INSERT INTO Produtos (Descricao) VALUES ('Mistura Oleo Diesel-Biodiesel (B2)')",
                          "ALTER TABLE RZT ADD MisturaB2 varchar(10), DistMisturaB2 varchar(40)"});
        });

    // 14.
    if (contaLinhas(
            QStringLiteral("SELECT Descricao FROM Produtos WHERE Descricao = 'Extra Diesel Biodiesel'")) == 0)
        transacaoCritica([this] {
            // This step also renames 'Gasolina' to 'Gasolina Comum'.
            executaTodas({"INSERT INTO Produtos (Descricao) VALUES ('Extra Diesel Biodiesel')",
                          "ALTER TABLE RZT ADD ExtraDieBio varchar(10), DistExtraDieBio varchar(40)",
                          "UPDATE Produtos SET Descricao = 'Gasolina Comum' WHERE Descricao = 'Gasolina'"});
        });

    // 15. The biodiesel products give way: their movements go to the mixture,
    // their codes to marine diesel and premium gasoline. The version table
    // starts here.
    if (contaLinhas(QStringLiteral("SELECT Descricao FROM Produtos WHERE Descricao = 'Gasolina Premium'")) ==
        0) {
        // The mixture's code, read as text, is spliced straight into the UPDATE below.
        QString mistura;
        {
            const QString texto = QStringLiteral(
                "SELECT Codigo FROM Produtos WHERE Descricao = 'Mistura Oleo Diesel-Biodiesel (B2)'");
            avisa(texto);
            sql::Dataset q(m_banco);
            q.setSql(texto);
            q.open();
            if (!q.isEmpty()) mistura = q.field(QStringLiteral("Codigo")).asString();
        }
        try {
            // The movements are moved first because the subquery finds the biodiesel products by
            // their old descriptions, which the statements below delete or rename.
            executa(QStringLiteral("UPDATE Dados SET Combustivel = ") + mistura +
                    QStringLiteral(" WHERE Combustivel IN (SELECT Codigo FROM Produtos WHERE Descricao "
                                   "IN('BioDiesel', 'ExtraBioDiesel', 'Extra Diesel Biodiesel'))"));
            executaTodas({
                "DELETE FROM Produtos WHERE Descricao = 'Extra Diesel Biodiesel'",
                "UPDATE Produtos SET Descricao = 'Óleo Diesel Maritimo' WHERE Descricao = 'BioDiesel'",
                "UPDATE Produtos SET Descricao = 'Gasolina Premium' WHERE Descricao = 'Extrabiodiesel'",
                "UPDATE Produtos SET Descricao = 'Álcool Etílico Hidratado' WHERE Descricao = 'Alcool Comum'",
                "UPDATE Produtos SET Descricao = 'Álcool Etílico Hidratado Aditivado' WHERE Descricao = "
                "'Alcool "
                "Aditivado'",
                "UPDATE Produtos SET Descricao = 'Querosene Iluminante' WHERE Descricao = 'Querosene'",
                "UPDATE Produtos SET Descricao = 'Oleo Diesel' WHERE Descricao = 'Óleo Diesel'",
                "UPDATE Produtos SET Descricao = 'Oleo Diesel Aditivado' WHERE Descricao = 'Óleo Diesel "
                "Aditivado'",
                "UPDATE Produtos SET Descricao = 'Gás Natural Veicular' WHERE Descricao = 'Gas Natural "
                "Veicular'",
                "CREATE TABLE Versao (Versao varchar(10))",
                "INSERT INTO VERSAO VALUES ('1.0.0.0')",
            });
        } catch (const std::exception&) {
            // A failure here takes the same halting path as transacaoCritica.
            interrompe();
        }
    }
}

// ---- block B: version 1.0.0.0 -------------------------------------------------

void Atualizacao::blocoB()
{
    // The biodiesel columns give way to columns for marine diesel and premium gasoline, matching
    // the product codes reused in blocoA step 15.
    transacaoCritica([this] {
        executaTodas({"ALTER TABLE RZT DROP Bio, DistBio",
                      "ALTER TABLE RZT DROP ExtraDieBio, DistExtraDieBio",
                      "ALTER TABLE RZT DROP Extra, DistExtra",
                      "ALTER TABLE RZT ADD DieMar varchar(10), DistDieMar varchar(40)",
                      "ALTER TABLE RZT ADD GasPre varchar(10), DistGasPre varchar(40)",
                      "UPDATE VERSAO SET Versao = '6.8.0.0'"});
    });
}

// ---- block C: numbered steps --------------------------------------------------

void Atualizacao::blocoC()
{
    // The date of the next update check. Whatever fails here is let go: the
    // column may be there already.
    if (NumeroVersao() < 7200) {
        // If the ADD fails, the version statement does not run either, so the stored version stays
        // below 7200 and the next passo still applies.
        try {
            executa(QStringLiteral("ALTER TABLE Versao ADD DataSite date"));
            executa(versao("7.2.0.0"));
        } catch (const std::exception&) {
            // Unless the engine gave the whole transaction up (a full disk).
            if (!m_banco.inTransaction()) throw;
        }
    }

    // The column is widened to 45 characters before the longer name is written. A file at 6800
    // goes through every step below, in order.
    passo(7210,
          {"ALTER TABLE Produtos ALTER Descricao varchar(45)",
           "UPDATE Produtos SET Descricao = 'Álcool Etílico Hidratado ou Etanol Hidratado' WHERE Descricao = "
           "'Álcool Etílico Hidratado'",
           versao("7.2.1.0")});

    // Renames the mixture from B2 to B5.
    passo(7310,
          {"UPDATE Produtos SET Descricao = 'Mistura Oleo Diesel-Biodiesel (B5)' WHERE Descricao = 'Mistura "
           "Oleo Diesel-Biodiesel (B2)'",
           versao("7.3.1.0")});

    // The mixture leaves the catalogue; its movements become diesel.
    passo(7420,
          {"UPDATE Produtos SET Descricao = 'Etanol Hidratado Combustível - Comum' WHERE Descricao = 'Álcool "
           "Etílico Hidratado ou Etanol Hidratado'",
           "UPDATE Produtos SET Descricao = 'Etanol Hidratado Combustível - Aditivado' WHERE Descricao = "
           "'Álcool Etílico Hidratado Aditivado'",
           "UPDATE Produtos SET Descricao = 'Óleo Diesel B - Comum' WHERE Descricao = 'Oleo Diesel'",
           "UPDATE Produtos SET Descricao = 'Óleo Diesel B - Aditivado' WHERE Descricao = 'Oleo Diesel "
           "Aditivado'",
           "UPDATE Produtos SET Descricao = 'Gasolina C - Comum' WHERE Descricao = 'Gasolina Comum'",
           "UPDATE Produtos SET Descricao = 'Gasolina C - Aditivada' WHERE Descricao = 'Gasolina Aditivada'",
           "ALTER TABLE RZT DROP MisturaB2, DistMisturaB2",
           "UPDATE Dados SET Combustivel = 3 WHERE Combustivel = 11",
           "DELETE FROM Produtos WHERE Codigo = 11", versao("7.4.2.0")});

    // Adds the flag for printing fuel prices.
    passo(7510, {"ALTER TABLE ConfigImp ADD ImpPrecoComb Logical", versao("7.5.1.0")});

    // The column is added, then filled from kDescricoesAntigas, and the version is written last.
    passo(7520, QStringList{"ALTER TABLE Produtos ADD DescrAntiga VarChar(45)"} +
                    descreve("DescrAntiga", kDescricoesAntigas) + QStringList{versao("7.5.2.0")});

    // A file may have the print flag from elsewhere; then there is nothing to
    // write and the version stays where it was.
    if (NumeroVersao() < 7530 && falha(QStringLiteral("SELECT ImpPrecoComb FROM ConfigImp")))
        passo(7530, {"ALTER TABLE ConfigImp ADD ImpPrecoComb Logical", versao("7.5.3.0")});

    // DescrGO is 100 characters wide, enough for the longest text in kDescricoesGO.
    passo(7540, QStringList{"ALTER TABLE Produtos ADD DescrGO VarChar(100)"} +
                    descreve("DescrGO", kDescricoesGO) + QStringList{versao("7.5.4.0")});

    // Code 11 is free again here because step 7420 deleted the product with code 11 after moving
    // its movements to code 3.
    passo(7700, novosDiesel(11, "Óleo Diesel S-50 - Comum", "Óleo Diesel S-50 - Aditivado") +
                    QStringList{"ALTER TABLE RZT ADD DieS50 VarChar(10), DistDieS50 VarChar(40), DieS50Adi "
                                "VarChar(10), DistDieS50Adi VarChar(40)",
                                versao("7.7.0.0")});

    // Codes 13 and 14 follow the S-50 pair, and the RZT columns for the two new products are added
    // with them.
    passo(7710,
          novosDiesel(13, "Óleo Diesel S-500 - Comum", "Óleo Diesel S-500 - Aditivado") +
              QStringList{"ALTER TABLE RZT ADD DieS500 VarChar(10), DistDieS500 VarChar(40), DieS500Adi "
                          "VarChar(10), DistDieS500Adi VarChar(40)",
                          versao("7.7.1.0")});

    {
        // Two columns of RZT are added, plus two columns of Produtos that the loop below fills.
        QStringList s = {
            "ALTER TABLE RZT ADD PerfilFiscal Char(1), Numero varchar(5), Complemento varchar(20), "
            "Fantasia varchar(50), Email varchar(60), Fax varchar(15), IBGE varchar(8)",
            "ALTER TABLE Produtos ADD NCM varchar(10), CombustivelID varchar(9)"};
        // The NCM and fuel id for codes 1 to 14 come from the program's own table through
        // CombustivelPorCodigo.
        for (int codigo = 1; codigo <= 14; ++codigo) {
            const Combustivel& c = *CombustivelPorCodigo(codigo);
            s << QStringLiteral("UPDATE Produtos SET NCM = '%1', CombustivelID = '%2' WHERE Codigo = %3")
                     .arg(c.ncm, c.combustivelId)
                     .arg(codigo);
        }
        // operator<< returns the list itself, so the version statement is the last one run.
        passo(7730, s << versao("7.7.3.0"));
    }

    // Codes 15 and 16 are inserted with their NCM and fuel id written inline, since the loop above
    // stops at code 14.
    passo(7780,
          {"INSERT INTO Produtos (Codigo, Descricao, DescrAntiga, DescrGO, CombustivelID, NCM) VALUES (15, "
           "'Óleo Diesel S-10 - Comum', 'Óleo Diesel S-10 - Comum', 'Óleo Diesel S-10 - Comum', '820101034', "
           "'2710.19.21')",
           "INSERT INTO Produtos (Codigo, Descricao, DescrAntiga, DescrGO, CombustivelID, NCM) VALUES (16, "
           "'Óleo Diesel S-10 - Aditivado', 'Óleo Diesel S-10 - Aditivado', 'Óleo Diesel S-10 - Aditivado', "
           "'820101033', '2710.19.21')",
           "ALTER TABLE RZT ADD DieS10 VarChar(10), DistDieS10 VarChar(40), DieS10Adi VarChar(10), "
           "DistDieS10Adi VarChar(40)",
           versao("7.7.8.0")});

    // Only the two diesel B descriptions change; their codes and movements stay as they are.
    passo(
        7791,
        {"UPDATE Produtos SET Descricao = 'Óleo Diesel B S-1800 Comum' WHERE Descricao = 'Óleo Diesel B - "
         "Comum'",
         "UPDATE Produtos SET Descricao = 'Óleo Diesel B S-1800 Aditivado' WHERE Descricao = 'Óleo Diesel B "
         "- Aditivado'",
         versao("7.7.9.1")});

    passo(7830, {"ALTER TABLE ConfigImp ADD ImpVendasPrecoComb Logical", versao("7.8.3.0")});
}

} // namespace rzt
