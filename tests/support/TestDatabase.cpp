#include "support/TestDatabase.h"

#include "data/Settings.h"
#include "sql/Dataset.h"

namespace rzt::test {

namespace {

QString repeat(const QString& pattern, int from, int to)
{
    QStringList parts;
    for (int i = from; i <= to; ++i)
        parts << pattern.arg(i);
    return parts.join(QStringLiteral(", "));
}

} // namespace

TestDatabase::TestDatabase(Content content)
{
    m_db.create(path(), password());
    if (content == Content::Empty) return;
    for (const QString& s : schemaStatements())
        m_db.execute(s);
    if (content == Content::SchemaAndSeeds)
        for (const QString& s : seedStatements())
            m_db.execute(s);
}

QString TestDatabase::path() const
{
    return m_dir.filePath(QStringLiteral("Dados.mdb"));
}

QString TestDatabase::password() const
{
    return Settings::defaultDatabasePassword();
}

QStringList TestDatabase::schemaStatements()
{
    const QStringList fuelColumns = {
        QStringLiteral("Gas"),       QStringLiteral("GasAdi"),     QStringLiteral("GasPre"),
        QStringLiteral("Alc"),       QStringLiteral("AlcAdi"),     QStringLiteral("Die"),
        QStringLiteral("DieAdi"),    QStringLiteral("DieMar"),     QStringLiteral("GNV"),
        QStringLiteral("Querosene"), QStringLiteral("DieS50"),     QStringLiteral("DieS50Adi"),
        QStringLiteral("DieS500"),   QStringLiteral("DieS500Adi"), QStringLiteral("DieS10"),
        QStringLiteral("DieS10Adi"),
    };
    QStringList pairs;
    for (const QString& f : fuelColumns)
        pairs << QStringLiteral("%1 VarChar(10), Dist%1 VarChar(40)").arg(f);

    QStringList out;
    out << QStringLiteral(
               "CREATE TABLE RZT (Codigo Counter PRIMARY KEY, Nome VarChar(50), Fantasia VarChar(50), "
               "Endereco VarChar(40), Numero VarChar(5), Complemento VarChar(20), Bairro VarChar(30), "
               "Cidade VarChar(25), Estado VarChar(2), Cep VarChar(10), Telefone VarChar(15), Fax "
               "VarChar(15), "
               "Email VarChar(60), IBGE VarChar(8), CGC VarChar(18), IE VarChar(18), IM VarChar(10), "
               "Junta VarChar(25), Contribuinte VarChar(50), Contabilista VarChar(50), CPF VarChar(14), "
               "CRC VarChar(15), PerfilFiscal Char(1), Capacidade VarChar(10), %1)")
               .arg(pairs.join(QStringLiteral(", ")));
    out << QStringLiteral(
               "CREATE TABLE Dados (Codigo Counter PRIMARY KEY, Posto integer, Combustivel integer, "
               "Data date, Preco_A Currency, Preco_B Currency, ") +
               repeat(QStringLiteral("TQ%1 Double"), 1, 6) + QStringLiteral(", ") +
               repeat(QStringLiteral("Tanque_A%1 Double"), 1, 6) + QStringLiteral(", ") +
               repeat(QStringLiteral("Tanque_F%1 Double"), 1, 6) + QStringLiteral(", ") +
               repeat(QStringLiteral("Tanque_P%1 Double"), 1, 6) + QStringLiteral(", ") +
               repeat(QStringLiteral("NF%1 VarChar(50)"), 1, 4) + QStringLiteral(", ") +
               repeat(QStringLiteral("DescNF%1 VarChar(50)"), 1, 4) + QStringLiteral(", ") +
               repeat(QStringLiteral("Vol_Rec%1 Double"), 1, 4) + QStringLiteral(", ") +
               repeat(QStringLiteral("Tanq_Rec%1 Double"), 1, 4) + QStringLiteral(", ") +
               repeat(QStringLiteral("Vendas_TQ%1 Double"), 1, 9) + QStringLiteral(", ") +
               repeat(QStringLiteral("Vendas_BQ%1 Double"), 1, 9) + QStringLiteral(", ") +
               repeat(QStringLiteral("Vendas_Pr%1 Double"), 1, 9) + QStringLiteral(", ") +
               repeat(QStringLiteral("Abertura%1 Double"), 1, 9) + QStringLiteral(", ") +
               repeat(QStringLiteral("Fechamento%1 Double"), 1, 9) + QStringLiteral(", ") +
               repeat(QStringLiteral("Afericoes%1 Double"), 1, 9) +
               QStringLiteral(", Estoque_Fech Double, Valor_Acumulado Double, Observacoes VarChar(255))");
    out << QStringLiteral(
        "CREATE TABLE Produtos (Codigo Counter PRIMARY KEY, Descricao VarChar(45), "
        "DescrAntiga VarChar(45), DescrGO VarChar(100), NCM VarChar(10), CombustivelID VarChar(9))");
    out << QStringLiteral("CREATE TABLE Tipos\n(Tipo_ID integer PRimary Key,\nDescricao Varchar(15))");
    out << QStringLiteral("CREATE TABLE ConfigImp (MargemDir Byte, MargemEsq Byte, ImpPrecoComb Logical, "
                          "ImpVendasPrecoComb Logical)");
    out << QStringLiteral("CREATE TABLE Versao (Versao varchar(10), DataSite date)");
    return out;
}

QStringList TestDatabase::seedStatements()
{
    struct Product
    {
        int codigo;
        const char* descricao;
        const char* antiga;
        const char* go;
        const char* ncm;
        const char* id;
    };
    static const Product products[] = {
        {1, "Gasolina C - Comum", "Gasolina Comum", "Gasolina C - Comum", "2710.11.50", "320102001"},
        {2, "Etanol Hidratado Combustível - Comum", "Álcool Etílico Hidratado ou Etanol Hidratado",
         "Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Comum", "2207.10.00",
         "810101001"},
        {3, "Óleo Diesel B S-1800 Comum", "Oleo Diesel", "Oleo Diesel B - Comum", "2710.19.21", "820101003"},
        {4, "Gasolina C - Aditivada", "Gasolina Aditivada", "Gasolina C - Aditivada", "2710.11.50",
         "320102002"},
        {5, "Etanol Hidratado Combustível - Aditivado", "Álcool Etílico Hidratado Aditivado",
         "Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Aditivado", "2207.10.00",
         "810101002"},
        {6, "Óleo Diesel B S-1800 Aditivado", "Oleo Diesel Aditivado", "Oleo Diesel B - Aditivado",
         "2710.19.21", "820101011"},
        {7, "Gás Natural Veicular", "Gás Natural Veicular", "Gás Natural Veicular", "2711.11.00",
         "220101006"},
        {8, "Óleo Diesel Maritimo", "Óleo Diesel Maritimo", "Óleo Diesel Maritimo", "2710.19.21",
         "420201001"},
        {9, "Gasolina Premium", "Gasolina Premium", "Gasolina Premium", "2710.11.50", "320102003"},
        {10, "Querosene Iluminante", "Querosene Iluminante", "Querosene", "2710.19.01", "410102001"},
        {11, "Óleo Diesel S-50 - Comum", nullptr, nullptr, "2710.19.21", "420102006"},
        {12, "Óleo Diesel S-50 - Aditivado", nullptr, nullptr, "2710.19.21", "420102006"},
        {13, "Óleo Diesel S-500 - Comum", nullptr, nullptr, "2710.19.21", "420103001"},
        {14, "Óleo Diesel S-500 - Aditivado", nullptr, nullptr, "2710.19.21", "420103002"},
        {15, "Óleo Diesel S-10 - Comum", nullptr, nullptr, "2710.19.21", "820101034"},
        {16, "Óleo Diesel S-10 - Aditivado", nullptr, nullptr, "2710.19.21", "820101033"},
    };
    QStringList out;
    for (const Product& p : products) {
        const QString d = QString::fromUtf8(p.descricao);
        const QString a = p.antiga ? QString::fromUtf8(p.antiga) : d;
        const QString g = p.go ? QString::fromUtf8(p.go) : d;
        out << QStringLiteral(
                   "INSERT INTO Produtos (Codigo, Descricao, DescrAntiga, DescrGO, NCM, CombustivelID) "
                   "VALUES (%1, '%2', '%3', '%4', '%5', '%6')")
                   .arg(p.codigo)
                   .arg(d, a, g, QString::fromLatin1(p.ncm), QString::fromLatin1(p.id));
    }
    out << QStringLiteral("INSERT INTO Tipos (Tipo_ID, Descricao) Values (0, '')")
        << QStringLiteral("INSERT INTO Tipos (Tipo_ID, Descricao) Values (1, 'VISTA')")
        << QStringLiteral("INSERT INTO Tipos (Tipo_ID, Descricao) Values (2, 'PRAZO')")
        << QStringLiteral("INSERT INTO ConfigImp (MargemDir, MargemEsq, ImpPrecoComb, ImpVendasPrecoComb) "
                          "VALUES (5, 15, False, False)")
        << QStringLiteral("INSERT INTO Versao (Versao) VALUES ('7.8.3.0')");
    return out;
}

QStringList TestDatabase::rows(sql::Database& db, const QString& accessSql, const QVariantMap& params)
{
    sql::Dataset ds(db);
    ds.setSql(accessSql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList values;
        for (int i = 0; i < ds.fieldCount(); ++i)
            values << sql::plainText(ds.field(i).value());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

qint64 TestDatabase::addStation(const QString& nome, const QString& estado)
{
    m_db.execute(QStringLiteral("INSERT INTO RZT (Nome, Estado) VALUES (:Nome, :Estado)"),
                 {{QStringLiteral("Nome"), nome}, {QStringLiteral("Estado"), estado}});
    return m_db.lastInsertId();
}

qint64 TestDatabase::addMovement(qint64 posto, int combustivel, const QDate& data, const QVariantMap& columns)
{
    QStringList names{QStringLiteral("Posto"), QStringLiteral("Combustivel"), QStringLiteral("Data")};
    QStringList params{QStringLiteral(":Posto"), QStringLiteral(":Combustivel"), QStringLiteral(":Data")};
    QVariantMap values{{QStringLiteral("Posto"), posto},
                       {QStringLiteral("Combustivel"), combustivel},
                       {QStringLiteral("Data"), data}};
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key();
        values.insert(it.key(), it.value());
    }
    m_db.execute(QStringLiteral("INSERT INTO Dados (%1) VALUES (%2)")
                     .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                 values);
    return m_db.lastInsertId();
}

} // namespace rzt::test
