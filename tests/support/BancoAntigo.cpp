/*
 * Creates databases in the table layouts of four earlier epochs and reads any database back as
 * plain text for comparison. criaBancoAntigo runs one epoch builder inside a transaction. Each
 * builder creates RZT, Dados and Produtos, and later epochs also Tipos, ConfigImp and Versao, from
 * column lists assembled by the helpers, and fills them through insere. dumpDatabase reads
 * sqlite_master and every table straight through the sqlite3 API, tagging each value with its
 * storage class. estruturaDasTabelas lists the columns that the schema layer reports for six fixed
 * table names.
 */
#include "support/BancoAntigo.h"

#include <QDate>
#include <sqlite3.h>

namespace rzt::test {

namespace {

// Joins with ", " for both column definitions and INSERT name lists.
QString lista(const QStringList& colunas)
{
    return colunas.join(QStringLiteral(", "));
}

// Appends numbered columns starting at 1: series(c, "NF", 4, "VarChar(10)") adds NF1 VarChar(10)
// through NF4 VarChar(10).
void series(QStringList& c, const char* prefixo, int quantos, const char* tipo)
{
    for (int i = 1; i <= quantos; ++i)
        c << QStringLiteral("%1%2 %3").arg(QLatin1String(prefixo)).arg(i).arg(QLatin1String(tipo));
}

// ---- RZT --------------------------------------------------------------------

// The station columns every version had.
QStringList rztComum(int junta, int crc)
{
    // junta and crc are the widths of those two columns: 10 and 10 in the original epoch, 25 and
    // 15 in the later ones.
    return {"Codigo Counter PRIMARY KEY",
            "Nome VarChar(50)",
            "Endereco VarChar(40)",
            "Bairro VarChar(30)",
            "Cidade VarChar(25)",
            "Estado VarChar(2)",
            "Cep VarChar(10)",
            "Telefone VarChar(15)",
            "CGC VarChar(18)",
            "IE VarChar(18)",
            "IM VarChar(10)",
            QStringLiteral("Junta VarChar(%1)").arg(junta),
            "Contribuinte VarChar(50)",
            QStringLiteral("CRC VarChar(%1)").arg(crc),
            "Capacidade VarChar(10)"};
}

// The accountant and one capacity/distributor pair per fuel named.
QStringList rztPorCombustivel(const QStringList& capacidades)
{
    QStringList c = rztComum(25, 15);
    c << "Contabilista VarChar(50)"
      << "CPF VarChar(14)";
    // Each capacity name gives a pair of columns, such as Gas VarChar(10) and DistGas VarChar(40).
    for (const QString& cap : capacidades)
        c << cap + QStringLiteral(" VarChar(10)") << QStringLiteral("Dist%1 VarChar(40)").arg(cap);
    return c;
}

// The seven capacities shared by every per-fuel epoch; each epoch appends its own after them.
const QStringList kCapacidadesA = {"Gas", "Alc", "Die", "GasAdi", "AlcAdi", "DieAdi", "GNV"};

// ---- Dados --------------------------------------------------------------------

// The first movement table: six tanks without numbers, six nozzles, numbers
// kept as integers and money, narrow invoice numbers, no remarks.
QStringList dadosOriginais()
{
    QStringList c = {"Codigo Counter PRIMARY KEY", "Posto integer",   "Combustivel integer", "Data date",
                     "Preco_A Currency",           "Preco_B Currency"};
    series(c, "Tanque_A", 6, "Long");
    series(c, "Tanque_F", 6, "Long");
    series(c, "NF", 4, "VarChar(10)");
    series(c, "Vol_Rec", 4, "Long");
    series(c, "Tanq_Rec", 4, "Byte");
    series(c, "Vendas_TQ", 6, "Byte");
    series(c, "Vendas_BQ", 6, "Byte");
    series(c, "Vendas_Pr", 6, "Byte");
    series(c, "Abertura", 6, "Currency");
    series(c, "Fechamento", 6, "Currency");
    series(c, "Afericoes", 6, "Long");
    c << "Valor_Acumulado Currency"
      << "Estoque_Fech Long";
    return c;
}

QStringList dadosAtuais()
{
    QStringList c = {"Codigo Counter PRIMARY KEY", "Posto integer",   "Combustivel integer", "Data date",
                     "Preco_A Currency",           "Preco_B Currency"};
    // Four series of six tanks each, all Double.
    for (const char* p : {"TQ", "Tanque_A", "Tanque_F", "Tanque_P"})
        series(c, p, 6, "Double");
    series(c, "NF", 4, "VarChar(50)");
    series(c, "DescNF", 4, "VarChar(50)");
    series(c, "Vol_Rec", 4, "Double");
    series(c, "Tanq_Rec", 4, "Double");
    // The sale, reading and calibration series grow to nine, against six in the original table.
    for (const char* p : {"Vendas_TQ", "Vendas_BQ", "Vendas_Pr", "Abertura", "Fechamento", "Afericoes"})
        series(c, p, 9, "Double");
    c << "Valor_Acumulado Double"
      << "Estoque_Fech Double"
      << "Observacoes VarChar(255)";
    return c;
}

// ---- Produtos -------------------------------------------------------------------

void produtos(sql::Database& db, int largura, const QStringList& descricoes)
{
    // Codes are given explicitly, 1 to n in list order, rather than left to the counter column.
    db.execute(QStringLiteral("CREATE TABLE Produtos (Codigo Counter PRIMARY KEY, Descricao VarChar(%1))")
                   .arg(largura));
    for (int i = 0; i < descricoes.size(); ++i)
        insere(db, "Produtos", {{"Codigo", i + 1}, {"Descricao", descricoes[i]}});
}

void tipos(sql::Database& db)
{
    db.execute("CREATE TABLE Tipos (Tipo_ID integer PRIMARY KEY, Descricao VarChar(15))");
    db.execute("INSERT INTO Tipos (Tipo_ID, Descricao) VALUES (0, '')");
    db.execute("INSERT INTO Tipos (Tipo_ID, Descricao) VALUES (1, 'VISTA')");
    db.execute("INSERT INTO Tipos (Tipo_ID, Descricao) VALUES (2, 'PRAZO')");
}

// Posto, Combustivel and Data are set after mais is copied, so they override any keys of the same
// name in it.
void movimento(sql::Database& db, int posto, int combustivel, const QDate& data, const QVariantMap& mais = {})
{
    QVariantMap v = mais;
    v["Posto"] = posto;
    v["Combustivel"] = combustivel;
    v["Data"] = data;
    insere(db, "Dados", v);
}

// ---- the epochs -------------------------------------------------------------

void original(sql::Database& db)
{
    // The original RZT has the common columns with widths 10 and 10 plus one distributor column,
    // instead of per-fuel pairs.
    db.execute("CREATE TABLE RZT (" + lista(rztComum(10, 10) << "Ditribuidora VarChar(50)") + ")");
    insere(db, "RZT",
           {{"Nome", "Posto Central"},
            {"Estado", "SP"},
            {"Junta", "1234567890"},
            {"CRC", "SP-123456"},
            {"Ditribuidora", "Companhia Distribuidora de Combustiveis do Brasil"}});
    // Columns left out of a row stay NULL.
    insere(db, "RZT", {{"Nome", "Auto Posto Goiás"}, {"Estado", "GO"}, {"Ditribuidora", "Ipiranga"}});
    insere(db, "RZT", {{"Nome", "Posto Sem Bandeira"}, {"Estado", "MG"}, {"Junta", "J-77"}});

    db.execute("CREATE TABLE Dados (" + lista(dadosOriginais()) + ")");
    // Every slot filled, as the entry window of the time wrote them.
    QVariantMap dia;
    // dia holds zero in 56 slots, eight series of six plus two of four; the NF columns are left
    // out.
    for (int k = 1; k <= 6; ++k)
        for (const char* p : {"Tanque_A", "Tanque_F", "Vendas_TQ", "Vendas_BQ", "Vendas_Pr", "Abertura",
                              "Fechamento", "Afericoes"})
            dia[QString("%1%2").arg(p).arg(k)] = 0;
    for (int i = 1; i <= 4; ++i) {
        dia[QString("Vol_Rec%1").arg(i)] = 0;
        dia[QString("Tanq_Rec%1").arg(i)] = 0;
    }
    QVariantMap a = dia;
    // QMap::insert of a map replaces the values of keys already in dia, so a is dia with these
    // figures laid over it.
    a.insert(QVariantMap{{"Preco_A", 1.599},     {"Preco_B", 1.65},        {"Tanque_A1", 10000},
                         {"Tanque_A2", 5000},    {"Tanque_F1", 8500},      {"Tanque_F2", 9000},
                         {"NF1", "001234"},      {"Vol_Rec1", 5000},       {"Tanq_Rec1", 2},
                         {"Vendas_TQ1", 1},      {"Vendas_BQ1", 1},        {"Vendas_Pr1", 1},
                         {"Abertura1", 1000.5},  {"Fechamento1", 2500.75}, {"Afericoes1", 20},
                         {"Vendas_TQ2", 2},      {"Vendas_BQ2", 2},        {"Vendas_Pr2", 2},
                         {"Abertura2", 300},     {"Fechamento2", 1300},    {"Valor_Acumulado", 12345.67},
                         {"Estoque_Fech", 17500}});
    movimento(db, 1, 1, QDate(2001, 3, 1), a);
    // Empty terms: no invoice at all, a nozzle without calibration, a tank
    // not measured at closing, tanks never used.
    const QVariantMap b{{"Tanque_A1", 4000},  {"Tanque_F1", 3100}, {"Vendas_TQ1", 1},    {"Abertura1", 0},
                        {"Fechamento1", 900}, {"Afericoes1", 0},   {"Tanque_A2", 2000},  {"Tanque_F2", 1500},
                        {"Vendas_TQ2", 2},    {"Abertura2", 100},  {"Fechamento2", 600}, {"Tanque_A3", 0}};
    // b starts empty rather than from dia, so every column it leaves out, the invoices included,
    // is NULL.
    movimento(db, 1, 2, QDate(2001, 3, 1), b);
    // Station 2, fuel 7, with every slot of dia at zero.
    movimento(db, 2, 7, QDate(2002, 1, 10), dia);

    produtos(db, 20,
             {"Gasolina", "Alcool", "Diesel", "Gasolina Aditivada", "Alcool Aditivado", "Diesel Aditivado",
              "Gas Natural"});
}

void biodiesel(sql::Database& db)
{
    db.execute("CREATE TABLE RZT (" +
               lista(rztPorCombustivel(
                   kCapacidadesA + QStringList{"Bio", "Extra", "Querosene", "MisturaB2", "ExtraDieBio"})) +
               ")");
    insere(
        db, "RZT",
        {{"Nome", "Posto Central"}, {"Estado", "SP"}, {"DistGas", "Shell"}, {"DistBio", "Biodistribuidora"}});
    db.execute("CREATE TABLE Dados (" + lista(dadosAtuais()) + ")");
    // Five movement rows on the same day, one per fuel code, inserted in this order.
    for (int combustivel : {8, 9, 12, 11, 1})
        movimento(db, 1, combustivel, QDate(2006, 5, 2), {{"TQ1", 1}, {"Tanque_A1", 1000}});
    tipos(db);
    db.execute("CREATE TABLE ConfigImp (MargemDir Byte, MargemEsq Byte)");
    db.execute("INSERT INTO ConfigImp (MargemDir, MargemEsq) VALUES (5, 15)");
    produtos(db, 35,
             {"Gasolina Comum", "Alcool Comum", "Oleo Diesel", "Gasolina Aditivada", "Alcool Aditivado",
              "Oleo Diesel Aditivado", "Gas Natural Veicular", "Biodiesel", "Extrabiodiesel", "Querosene",
              "Mistura Oleo Diesel-Biodiesel (B2)", "Extra Diesel Biodiesel"});
}

void v680(sql::Database& db)
{
    db.execute(
        "CREATE TABLE RZT (" +
        lista(rztPorCombustivel(kCapacidadesA + QStringList{"Querosene", "MisturaB2", "DieMar", "GasPre"})) +
        ")");
    insere(db, "RZT", {{"Nome", "Posto Central"}, {"Estado", "SP"}, {"DistMisturaB2", "Petrobras"}});
    db.execute("CREATE TABLE Dados (" + lista(dadosAtuais()) + ")");
    movimento(db, 1, 11, QDate(2008, 7, 1), {{"TQ1", 1}, {"Tanque_A1", 300}});
    movimento(db, 1, 1, QDate(2008, 7, 1), {{"TQ1", 1}, {"Tanque_A1", 700}});
    tipos(db);
    db.execute("CREATE TABLE ConfigImp (MargemDir Byte, MargemEsq Byte)");
    db.execute("INSERT INTO ConfigImp (MargemDir, MargemEsq) VALUES (5, 15)");
    produtos(db, 35,
             {"Gasolina Comum", "Álcool Etílico Hidratado", "Oleo Diesel", "Gasolina Aditivada",
              "Álcool Etílico Hidratado Aditivado", "Oleo Diesel Aditivado", "Gás Natural Veicular",
              "Óleo Diesel Maritimo", "Gasolina Premium", "Querosene Iluminante",
              "Mistura Oleo Diesel-Biodiesel (B2)"});
    db.execute("CREATE TABLE Versao (Versao VarChar(10))");
    db.execute("INSERT INTO Versao (Versao) VALUES ('6.8.0.0')");
}

void v752(sql::Database& db)
{
    // The same list as v680 without MisturaB2.
    db.execute("CREATE TABLE RZT (" +
               lista(rztPorCombustivel(kCapacidadesA + QStringList{"Querosene", "DieMar", "GasPre"})) + ")");
    insere(db, "RZT", {{"Nome", "Posto Central"}, {"Estado", "GO"}});
    db.execute("CREATE TABLE Dados (" + lista(dadosAtuais()) + ")");
    movimento(db, 1, 3, QDate(2011, 2, 1), {{"TQ1", 1}, {"Tanque_A1", 15000}});
    tipos(db);
    // From this epoch on, ConfigImp also has ImpPrecoComb, inserted as False.
    db.execute("CREATE TABLE ConfigImp (MargemDir Byte, MargemEsq Byte, ImpPrecoComb Logical)");
    db.execute("INSERT INTO ConfigImp (MargemDir, MargemEsq, ImpPrecoComb) VALUES (5, 15, False)");
    // Produtos gains DescrAntiga, filled from the second item of each pair.
    db.execute(
        "CREATE TABLE Produtos (Codigo Counter PRIMARY KEY, Descricao VarChar(45), DescrAntiga VarChar(45))");
    const QStringList pares[] = {
        {"Gasolina C - Comum", "Gasolina Comum"},
        {"Etanol Hidratado Combustível - Comum", "Álcool Etílico Hidratado ou Etanol Hidratado"},
        {"Óleo Diesel B - Comum", "Oleo Diesel"},
        {"Gasolina C - Aditivada", "Gasolina Aditivada"},
        {"Etanol Hidratado Combustível - Aditivado", "Álcool Etílico Hidratado Aditivado"},
        {"Óleo Diesel B - Aditivado", "Oleo Diesel Aditivado"},
        {"Gás Natural Veicular", "Gás Natural Veicular"},
        {"Óleo Diesel Maritimo", "Óleo Diesel Maritimo"},
        {"Gasolina Premium", "Gasolina Premium"},
        {"Querosene Iluminante", "Querosene Iluminante"},
    };
    // Pre-incremented from 0, so the ten rows get codes 1 to 10.
    int codigo = 0;
    for (const QStringList& p : pares)
        insere(db, "Produtos", {{"Codigo", ++codigo}, {"Descricao", p[0]}, {"DescrAntiga", p[1]}});
    db.execute("CREATE TABLE Versao (Versao VarChar(10), DataSite date)");
    // DataSite is left NULL.
    db.execute("INSERT INTO Versao (Versao) VALUES ('7.5.2.0')");
}

// ---- reading the raw file ------------------------------------------------------

QString valor(sqlite3_stmt* st, int coluna)
{
    // Tags each value with its storage class, so integer 5 gives i:5, text 5 gives t:5 and NULL
    // gives NULL; blobs appear as b: followed by hex.
    switch (sqlite3_column_type(st, coluna)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_INTEGER:
        return QStringLiteral("i:") + QString::number(sqlite3_column_int64(st, coluna));
    case SQLITE_FLOAT:
        // Seventeen significant digits, so two different doubles never print the same.
        return QStringLiteral("r:") + QString::number(sqlite3_column_double(st, coluna), 'g', 17);
    case SQLITE_TEXT:
        return QStringLiteral("t:") +
               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, coluna)),
                                 sqlite3_column_bytes(st, coluna));
    default:
        return QStringLiteral("b:") +
               QString::fromLatin1(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, coluna)),
                                              sqlite3_column_bytes(st, coluna))
                                       .toHex());
    }
}

QList<QStringList> consulta(sql::Database& db, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    // A statement that cannot be prepared throws with SQLite's message.
    if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw sql::DatabaseError(QString::fromUtf8(sqlite3_errmsg(db.handle())));
    QList<QStringList> linhas;
    // Rows are read until sqlite3_step returns anything other than SQLITE_ROW, and the statement
    // is finalized either way.
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList l;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            l << valor(st, i);
        linhas << l;
    }
    sqlite3_finalize(st);
    return linhas;
}

// Spells out the column type for the structure listing; a value outside the cases gives ?.
QString tipo(sql::AccessType t)
{
    switch (t) {
    case sql::AccessType::Text:
        return "Text";
    case sql::AccessType::FixedText:
        return "FixedText";
    case sql::AccessType::Double:
        return "Double";
    case sql::AccessType::Currency:
        return "Currency";
    case sql::AccessType::DateTime:
        return "DateTime";
    case sql::AccessType::Boolean:
        return "Boolean";
    case sql::AccessType::Byte:
        return "Byte";
    case sql::AccessType::Integer:
        return "Integer";
    case sql::AccessType::AutoNumber:
        return "AutoNumber";
    }
    return "?";
}

} // namespace

// Names and :name markers come from the same loop over the map, so they line up, and the values
// bind by name: {Nome: X} on RZT runs INSERT INTO RZT (Nome) VALUES (:Nome).
void insere(sql::Database& db, const QString& tabela, const QVariantMap& valores)
{
    QStringList nomes, marcas;
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
        nomes << it.key();
        marcas << QLatin1Char(':') + it.key();
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, lista(nomes), lista(marcas)),
               valores);
}

void criaBancoAntigo(sql::Database& db, Epoca epoca)
{
    // Every table of an epoch is created under one transaction, which is committed only after the
    // builder returns.
    sql::TransactionGuard tx(db);
    switch (epoca) {
    case Epoca::Original:
        original(db);
        break;
    case Epoca::Biodiesel:
        biodiesel(db);
        break;
    case Epoca::V680:
        v680(db);
        break;
    case Epoca::V752:
        v752(db);
        break;
    }
    tx.commit();
}

QStringList dumpDatabase(sql::Database& db)
{
    QStringList out;
    QStringList tabelas;
    // Schema rows come first, ordered by type then name, with each field keeping its tag and the
    // fields joined by |.
    for (const QStringList& o :
         consulta(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name")) {
        out << o.join(QLatin1Char('|'));
        // mid(2) strips the t: tag to recover the table name.
        if (o[0] == QLatin1String("t:table")) tabelas << o[1].mid(2);
    }
    // The table name is quoted with any inner double quotes doubled. Rows come in rowid order so
    // the dump is stable, and each is prefixed with its table name and a colon.
    for (const QString& t : tabelas)
        for (const QStringList& linha : consulta(
                 db,
                 QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QString(t).replace('"', "\"\""))))
            out << t + QLatin1Char(':') + linha.join(QLatin1Char('|'));
    return out;
}

QStringList estruturaDasTabelas(sql::Database& db)
{
    QStringList out;
    for (const char* tabela : {"RZT", "Dados", "Produtos", "Tipos", "ConfigImp", "Versao"}) {
        // Only these six tables are listed; one the schema does not know is reported as name
        // ausente, in lower case.
        const auto colunas = db.schema().columns(QString::fromLatin1(tabela));
        if (!colunas) {
            out << QStringLiteral("%1 ausente").arg(QLatin1String(tabela)).toLower();
            continue;
        }
        // toLower runs before the type, width and key are filled in, so only the table and column
        // names are lowered.
        for (const sql::ColumnDef& c : *colunas)
            out << QStringLiteral("%1.%2 %3 %4%5")
                       .arg(QLatin1String(tabela), c.name)
                       .toLower()
                       .arg(tipo(c.type))
                       .arg(c.width)
                       .arg(c.primaryKey ? QStringLiteral(" chave") : QString());
    }
    // Sorted so the result does not depend on table or column order.
    out.sort();
    return out;
}

} // namespace rzt::test
