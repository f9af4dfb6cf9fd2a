/*
 * Copies an Access source into a new database file. importa lists the source's tables and, when
 * asked, checks that the RZT tables are present. It then creates the database in a temporary
 * folder beside the destination and copies every table inside one transaction. When verifying, it
 * runs the program's structure upgrade on the copy. Only at the end is the file renamed into
 * place, so a failure leaves no database at the destination. importaArquivo also accepts a backup
 * archive and first restores its dados.mdb into a temporary folder. Progress goes through Relator,
 * and a callback that returns false stops the work with an ErroImportacao.
 */
#include "importing/ImportaAccess.h"

#include "core/Digitos.h"
#include "core/ProgramExit.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "importing/ArquivoAccess.h"
#include "maintenance/archive/BackupFile.h"
#include "sql/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace rzt::importing {

namespace {

// A memo keeps what Access lets a user type into one.
constexpr int kLarguraDoMemorando = 65535;
// Progress is reported every so many rows.
constexpr qint64 kPassoDoProgresso = 500;

// The brackets let names with spaces or reserved words be used in the SQL.
QString entreColchetes(const QString& nome)
{
    return QLatin1Char('[') + nome + QLatin1Char(']');
}

// Used only in the warning for a skipped column, which names binary and OLE types and gives others
// by number.
QString nomeDoTipo(TipoAccess t)
{
    switch (t) {
    case TipoAccess::Binario:
        return QStringLiteral("binário");
    case TipoAccess::Ole:
        return QStringLiteral("objeto OLE");
    default:
        return QStringLiteral("tipo %1").arg(int(t));
    }
}

// Syncs the directory so that the rename that placed the file reaches the disk. If the folder
// cannot be opened, nothing is done.
void sincronizaPasta(const QString& pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Holds a reference to the caller's callback, so that callback must outlive the Relator. An empty
// callback never stops the work.
class Relator
{
public:
    Relator(const AoProgredir& progresso, qint64 total) : m_progresso(progresso), m_total(total) {}
    void informa(const QString& etapa, qint64 feito)
    {
        if (m_progresso && !m_progresso({etapa, feito, m_total}))
            throw ErroImportacao(QStringLiteral("Importação interrompida. Nada foi gravado."));
    }

private:
    const AoProgredir& m_progresso;
    qint64 m_total;
};

// Creates the table and copies its rows; gives how many.
qint64 copiaTabela(sql::Database& db, FonteAccess& fonte, const TabelaAccess& t, QStringList& avisos,
                   Relator& relator, qint64& feitas)
{
    int contadores = 0;
    for (const ColunaAccess& c : t.colunas)
        contadores += c.numeracaoAutomatica ? 1 : 0;
    QStringList definicoes, colunas, parametros;
    QList<int> copiadas;
    for (int i = 0; i < t.colunas.size(); ++i) {
        const ColunaAccess& c = t.colunas[i];
        const bool naChave = t.chave.contains(c.nome, Qt::CaseInsensitive);
        // A column becomes a Counter only when the table has exactly one autonumber column, and
        // the table either has no key or that column is its whole key. An autonumber Id as the
        // only key becomes a Counter; with a key of (Id, Linha) it stays a Long.
        const bool contador = contadores == 1 && (t.chave.isEmpty() || (t.chave.size() == 1 && naChave));
        const QString tipo = tipoNoBanco(c, contador);
        if (tipo.isEmpty()) {
            avisos << QStringLiteral("Campo %1 da tabela %2 não copiado (%3): o banco de dados não guarda "
                                     "objetos OLE nem dados binários.")
                          .arg(c.nome, t.nome, nomeDoTipo(c.tipo));
            continue;
        }
        definicoes << entreColchetes(c.nome) + QLatin1Char(' ') + tipo +
                          (naChave ? QStringLiteral(" PRIMARY KEY") : QString());
        colunas << entreColchetes(c.nome);
        // Parameters are numbered by their position among the copied columns, and copiadas maps
        // each one back to a source column. If column 0 is OLE and column 1 is text, :p0 reads
        // column 1.
        parametros << QStringLiteral(":p%1").arg(copiadas.size());
        copiadas << i;
    }
    // A table with no storable column is not created at all and counts as 0 rows.
    if (copiadas.isEmpty()) {
        avisos << QStringLiteral(
                      "Tabela %1 não copiada: nenhum campo de um tipo que o banco de dados guarda.")
                      .arg(t.nome);
        return 0;
    }
    const auto falhou = [&t](const QString& porque) {
        return ErroImportacao(QStringLiteral("Não foi possível copiar a tabela %1: %2").arg(t.nome, porque));
    };
    try {
        db.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(entreColchetes(t.nome), definicoes.join(QStringLiteral(", "))));
    } catch (const sql::DatabaseError& e) {
        throw falhou(e.message());
    }

    const QString insercao = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(entreColchetes(t.nome), colunas.join(QStringLiteral(", ")),
                                      parametros.join(QStringLiteral(", ")));
    QStringList nomes;
    for (int k = 0; k < copiadas.size(); ++k)
        nomes << QStringLiteral("p%1").arg(k);
    const QString etapa = QStringLiteral("Copiando a tabela %1").arg(t.nome);
    relator.informa(etapa, feitas);
    qint64 linhas = 0;
    // Each row overwrites every key, so reusing the map carries over no stale value.
    QVariantMap valores;
    fonte.leLinhas(t, [&](const LinhaAccess& linha) {
        for (int k = 0; k < copiadas.size(); ++k)
            valores.insert(nomes[k], linha.value(copiadas[k]));
        try {
            db.execute(insercao, valores);
        } catch (const sql::DatabaseError& e) {
            // The row number shown starts at 1.
            throw falhou(QStringLiteral("linha %1: %2").arg(linhas + 1).arg(e.message()));
        }
        ++linhas;
        ++feitas;
        // Progress is reported every 500 rows, and also once before and once after each table.
        if (linhas % kPassoDoProgresso == 0) relator.informa(etapa, feitas);
        return true;
    });
    relator.informa(etapa, feitas);
    // A row count that differs from the file's own count is only a warning; the copy is kept.
    if (linhas != t.linhas)
        avisos << QStringLiteral("Tabela %1: o arquivo indica %2 linha(s); %3 foram lidas.")
                      .arg(t.nome)
                      .arg(t.linhas)
                      .arg(linhas);
    return linhas;
}

// A missing Versao table, or any query error, gives empty text, which SoNumerosOuZero turns into
// 0.
QString versaoGravada(sql::Database& db)
{
    try {
        return db.scalar(QStringLiteral("SELECT Versao FROM Versao")).toString();
    } catch (const sql::DatabaseError&) {
        return QString();
    }
}

// The upgrade ladder and our indexes on the copy, as the program's start does.
void atualiza(const QString& pasta, ResultadoImportacao& r)
{
    // A separate data module is opened on the working folder, so the database the program is using
    // is never touched.
    TdmPrincipal dm;
    dm.CaminhoBanco = pasta;
    dm.abreBanco();
    r.versaoAntes = versaoGravada(dm.Banco());
    // Only the digits are compared, as one number: "2.10.3" becomes 2103, and "1.9" against "1.10"
    // compares 19 with 110.
    if (SoNumerosOuZero(r.versaoAntes).toLongLong() >
        SoNumerosOuZero(TdmPrincipal::programVersion()).toLongLong())
        throw ErroImportacao(QStringLiteral("Este banco de dados foi gravado por uma versão mais nova do RZT "
                                            "(%1). Atualize o sistema antes de importá-lo.")
                                 .arg(r.versaoAntes));
    try {
        dm.AtualizaEstrutura();
        dm.CriaIndices();
    } catch (const ProgramExit&) {
        throw ErroImportacao(
            QStringLiteral("A atualização da estrutura do banco de dados importado falhou."));
    } catch (const std::exception& e) {
        throw ErroImportacao(
            QStringLiteral("A atualização da estrutura do banco de dados importado falhou: %1")
                .arg(QString::fromUtf8(e.what())));
    }
    r.versaoDepois = versaoGravada(dm.Banco());
    dm.fechaBanco();
}

} // namespace

// Gives empty text for binary and OLE columns, which copiaTabela takes as "skip". A 16-bit integer
// is widened to Long, and a text column with no width gets 255.
QString tipoNoBanco(const ColunaAccess& c, bool contador)
{
    switch (c.tipo) {
    case TipoAccess::SimNao:
        return QStringLiteral("Logical");
    case TipoAccess::Byte:
        return QStringLiteral("Byte");
    case TipoAccess::Inteiro:
        return QStringLiteral("Long");
    case TipoAccess::Longo:
        return c.numeracaoAutomatica && contador ? QStringLiteral("Counter") : QStringLiteral("Long");
    case TipoAccess::Moeda:
        return QStringLiteral("Currency");
    case TipoAccess::Simples:
    case TipoAccess::Duplo:
    case TipoAccess::Decimal:
        return QStringLiteral("Double");
    case TipoAccess::DataHora:
        return QStringLiteral("DateTime");
    case TipoAccess::Texto:
        return QStringLiteral("%1(%2)")
            .arg(c.fixo ? QStringLiteral("Char") : QStringLiteral("VarChar"))
            .arg(c.largura > 0 ? c.largura : 255);
    case TipoAccess::Memorando:
        return QStringLiteral("VarChar(%1)").arg(kLarguraDoMemorando);
    case TipoAccess::Replicacao:
        return QStringLiteral("VarChar(38)");
    case TipoAccess::Binario:
    case TipoAccess::Ole:
        break;
    }
    return QString();
}

ResultadoImportacao importa(FonteAccess& fonte, const QString& pasta, const OpcoesImportacao& opcoes,
                            const AoProgredir& progresso)
{
    const QList<TabelaAccess> tabelas = fonte.tabelas();
    if (opcoes.verificar) {
        QStringList faltam;
        // The required names are matched without regard to case.
        for (const char* exigida : {"RZT", "Dados", "Produtos"}) {
            const bool tem = std::any_of(tabelas.begin(), tabelas.end(), [&](const TabelaAccess& t) {
                return t.nome.compare(QLatin1String(exigida), Qt::CaseInsensitive) == 0;
            });
            if (!tem) faltam << QString::fromLatin1(exigida);
        }
        if (!faltam.isEmpty())
            throw ErroImportacao(
                QStringLiteral(
                    "Este arquivo não é um banco de dados do RZT para Windows: não tem a(s) tabela(s) "
                    "%1.\rNada foi gravado.")
                    .arg(faltam.join(QStringLiteral(", "))));
    }

    const QString destino = QDir(pasta).absoluteFilePath(TdmPrincipal::databaseFileName());
    // An existing database is never overwritten. QFile::rename below also fails if a file appears
    // at the destination in the meantime.
    if (QFileInfo::exists(destino))
        throw ErroImportacao(
            QStringLiteral("Já existe um banco de dados em %1.\rEle não é substituído: escolha "
                           "uma pasta sem o arquivo %2.")
                .arg(QDir::toNativeSeparators(QDir(pasta).absolutePath()), TdmPrincipal::databaseFileName()));
    if (!QDir().mkpath(pasta))
        throw ErroImportacao(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));

    // Beside the destination, so that the last step is a rename in one file system.
    QTemporaryDir trabalho(QDir(pasta).absoluteFilePath(QStringLiteral(".importacao-XXXXXX")));
    if (!trabalho.isValid())
        throw ErroImportacao(
            QStringLiteral("Não foi possível gravar na pasta %1: %2").arg(pasta, trabalho.errorString()));
    const QString novo = QDir(trabalho.path()).filePath(TdmPrincipal::databaseFileName());

    ResultadoImportacao r;
    qint64 total = 0;
    // The sum of the row counts the file declares is the total for progress, and the upgrade step
    // is reported at that total.
    for (const TabelaAccess& t : tabelas)
        total += t.linhas;
    Relator relator(progresso, total);
    try {
        // The database is scoped to this block, so it is closed before the upgrade opens it again
        // and before the rename. An ErroImportacao from copying or from a stop is not caught here
        // and passes through.
        sql::Database db;
        db.create(novo, Settings::databasePassword());
        sql::TransactionGuard tx(db);
        qint64 feitas = 0;
        for (const TabelaAccess& t : tabelas)
            r.tabelas << TabelaImportada{t.nome, copiaTabela(db, fonte, t, r.avisos, relator, feitas)};
        tx.commit();
    } catch (const sql::DatabaseError& e) {
        throw ErroImportacao(
            QStringLiteral("Não foi possível gravar o banco de dados importado: %1").arg(e.message()));
    }

    if (opcoes.verificar) {
        relator.informa(QStringLiteral("Atualizando a estrutura do banco de dados"), total);
        atualiza(trabalho.path(), r);
    }

    // Both paths are in the destination folder, so this is a rename and not a copy.
    if (!QFile::rename(novo, destino))
        throw ErroImportacao(
            QStringLiteral("Não foi possível gravar %1 (já existe, ou a pasta não aceita).").arg(destino));
    sincronizaPasta(QFileInfo(destino).absolutePath());
    r.banco = destino;
    return r;
}

namespace {

// Restores the dados.mdb of a backup archive into `pasta`; gives its path.
QString restauraDoBackup(const QString& arquivo, const QString& pasta, const AoProgredir& progresso)
{
    // The file is fixed as dados.mdb, and the restore hook below writes the archive's copy to this
    // path.
    const QString restaurado = QDir(pasta).filePath(QStringLiteral("dados.mdb"));
    TBackupFile backup;
    backup.setRestoreMode(rmAll);
    backup.setRestoreFullPath(false);
    QString erro, volumeAusente;
    bool parado = false;
    backup.OnError = [&](int, const QString& texto) { erro = texto; };
    // A missing volume stops the restore. Its name is kept so the error can point to that file.
    backup.OnNeedDisk = [&](quint16 volume, bool& continua) {
        const QString proximo = TBackupFile::VolumeName(arquivo, volume);
        continua = QFileInfo::exists(proximo);
        if (!continua) volumeAusente = proximo;
    };
    // Only an entry named dados.mdb, in any case, is written, and it goes to `restaurado`. Every
    // other entry is skipped.
    backup.OnRestoreFile = [&](QString& saida, qint32, bool& restaura) {
        if (QFileInfo(saida).fileName().compare(QStringLiteral("dados.mdb"), Qt::CaseInsensitive) == 0)
            saida = restaurado;
        else
            restaura = false;
    };
    backup.OnProgress = [&](const QString&, TPercentage porcento, bool& continua) {
        if (progresso &&
            !progresso({QStringLiteral("Restaurando o banco de dados do backup"), porcento, 100})) {
            continua = false;
            parado = true;
        }
    };
    bool ok = false;
    try {
        ok = backup.Restaurar(arquivo, pasta);
    } catch (const BackupError& e) {
        throw ErroImportacao(
            QStringLiteral("O arquivo %1 não é um banco de dados do Access nem um backup do RZT "
                           "(%2).")
                .arg(arquivo, e.text()));
    }
    // The checks run from the most specific cause to the most general: a stop by the user, then a
    // missing volume, then the library's own error.
    if (parado) throw ErroImportacao(QStringLiteral("Importação interrompida. Nada foi gravado."));
    if (!volumeAusente.isEmpty())
        throw ErroImportacao(QStringLiteral("Falta o volume %1 do backup.").arg(volumeAusente));
    if (!ok)
        throw ErroImportacao(QStringLiteral("Não foi possível restaurar o backup %1: %2").arg(arquivo, erro));
    if (!QFileInfo::exists(restaurado))
        throw ErroImportacao(
            QStringLiteral("O backup %1 não contém o banco de dados (dados.mdb).").arg(arquivo));
    // A restored file without the Access header is taken as a database already in this program's
    // own format.
    if (!ArquivoAccess::pareceAccess(restaurado))
        throw ErroImportacao(
            QStringLiteral("O banco de dados deste backup já é do RZT para Linux: restaure-o pela "
                           "janela Backup e Restauração."));
    return restaurado;
}

} // namespace

ResultadoImportacao importaArquivo(const QString& arquivo, const QString& pasta,
                                   const OpcoesImportacao& opcoes, const AoProgredir& progresso)
{
    if (!QFileInfo(arquivo).isFile())
        throw ErroImportacao(QStringLiteral("Arquivo não encontrado: %1").arg(arquivo));
    // The folder is made on every call but used only for a backup. It is declared before fonte, so
    // the Access file is closed before the folder holding it is removed.
    QTemporaryDir temporaria;
    QString mdb = arquivo;
    if (!ArquivoAccess::pareceAccess(arquivo)) {
        if (!temporaria.isValid())
            throw ErroImportacao(QStringLiteral("Não foi possível criar uma pasta temporária: %1")
                                     .arg(temporaria.errorString()));
        mdb = restauraDoBackup(arquivo, temporaria.path(), progresso);
    }
    ArquivoAccess fonte(mdb);
    ResultadoImportacao r = importa(fonte, pasta, opcoes, progresso);
    // For a backup, this is the format of the dados.mdb restored from it.
    r.formato = fonte.formato();
    return r;
}

} // namespace rzt::importing
