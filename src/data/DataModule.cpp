/*
 * Owns the program's single database connection and the datasets built on it, and drives start-up.
 * Start-up finds the database folder from the user settings, the system settings or the program
 * folder, then opens the connection and reads Versao, running the upgrade ladder when that table
 * cannot be read. It then compares versions, loads the proxy, may run the update check, creates
 * indexes and opens ConfigImp. The constructor binds every dataset to m_banco without opening any
 * of them, and fechaBanco closes them all before the connection. descricao answers from
 * m_descricoes, which DefineCombustiveis fills from the Produtos column chosen by the station's
 * state.
 */
#include "data/DataModule.h"

#include "core/Clock.h"
#include "core/ConfiguracaoProxy.h"
#include "core/Messages.h"
#include "data/Atualizacao.h"
#include "data/Combustiveis.h"
#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace rzt {

namespace {

// Set by setDmPrincipal; the destructor clears it only while it still points at the object being
// destroyed.
TdmPrincipal* g_dm = nullptr;

const QString kDados = QStringLiteral("Dados");
const QString kBanco = QStringLiteral("Banco");

QString semBarraFinal(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// Digits of a version text read as one integer; "0" when there are none.
qint64 digitosDaVersao(const QString& versao)
{
    // Separators are ignored, so "1.2.3" gives 123, and a text with no digit gives 0.
    QString digits;
    for (QChar c : versao)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits.isEmpty() ? 0 : digits.toLongLong();
}

} // namespace

TdmPrincipal* dmPrincipal() { return g_dm; }
void setDmPrincipal(TdmPrincipal* dm) { g_dm = dm; }

// A null DataSite is invalid, so the check is due; a DataSite equal to today is also due.
bool verificacaoDevida(const QDate& dataSite, const QDate& hoje) { return !dataSite.isValid() || hoje >= dataSite; }

TdmPrincipal::TdmPrincipal(QObject* parent)
    : QObject(parent), m_banco(std::make_unique<sql::Database>())
{
    // m_banco is created in the initializer list first, so the reference each dataset keeps is
    // valid here; nothing is opened yet.
    m_qrVersao = std::make_unique<sql::Dataset>(*m_banco);
    m_qrVersao->setSql(QStringLiteral("SELECT * FROM Versao"));
    m_qrVersao->declareFields({QStringLiteral("Versao"), QStringLiteral("DataSite")});
    m_qrConfigImp = std::make_unique<sql::Dataset>(*m_banco);
    m_qrConfigImp->setSql(QStringLiteral("SELECT * FROM ConfigImp"));
    m_qrConfigImp->declareFields({QStringLiteral("MargemDir"), QStringLiteral("MargemEsq"),
                                  QStringLiteral("ImpPrecoComb"), QStringLiteral("ImpVendasPrecoComb")});

    // Builds a dataset whose SQL is the given lines added one after another with addSql.
    const auto lookup = [this](const QStringList& lines) {
        auto q = std::make_unique<sql::Dataset>(*m_banco);
        for (const QString& line : lines)
            q->addSql(line);
        return q;
    };
    // Access Format pads the code to three digits, so code 7 named Centro shows as "007 - Centro".
    m_qrPostos = lookup({QStringLiteral("SELECT (Format(Codigo, '000') + ' - ' + Nome) AS Posto, * FROM RZT"),
                         QStringLiteral("ORDER BY Nome")});
    m_qrCombustiveis = lookup({QStringLiteral("SELECT * "), QStringLiteral("FROM Produtos"), QStringLiteral("ORDER BY Descricao")});
    m_qrPesqCombustiveis = lookup({QStringLiteral("SELECT 0 AS Codigo, ' Todos Combustíveis' AS Descricao, "),
                                   QStringLiteral("' Todos Combustíveis' AS DescrAntiga,"),
                                   QStringLiteral("' Todos Combustíveis' AS DescrGO"), QStringLiteral("FROM Produtos"),
                                   QStringLiteral("UNION"),
                                   QStringLiteral("SELECT Codigo, Descricao, DescrAntiga, DescrGO FROM Produtos"),
                                   QStringLiteral("ORDER BY Descricao")});
    m_qrTipos = lookup({QStringLiteral("SELECT * FROM Tipos"), QStringLiteral("ORDER BY Tipo_ID")});
}

TdmPrincipal::~TdmPrincipal()
{
    if (g_dm == this)
        g_dm = nullptr;
}

QString TdmPrincipal::programVersion() { return QStringLiteral(RZT_VERSION); }

QString TdmPrincipal::databasePath() const { return QDir(CaminhoBanco).filePath(databaseFileName()); }

void TdmPrincipal::abreBanco()
{
    // Closes any previous connection before opening at databasePath(); the datasets are not closed
    // here.
    m_banco->close();
    m_banco->open(databasePath(), Settings::databasePassword());
}

void TdmPrincipal::fechaBanco()
{
    // Each dataset is closed before the connection it reads through.
    for (sql::Dataset* q : {m_qrVersao.get(), m_qrConfigImp.get(), m_qrPostos.get(), m_qrCombustiveis.get(),
                            m_qrPesqCombustiveis.get(), m_qrTipos.get()})
        q->close();
    m_banco->close();
}

void TdmPrincipal::abre(sql::Dataset& lookup)
{
    // Opens only an inactive dataset, so repeated calls from several windows keep the results
    // already loaded.
    if (!lookup.isActive())
        lookup.open();
}

namespace {
QString estadoDoPosto(sql::Database& db, qint64 empresa)
{
    sql::Dataset q(db);
    // empresa is a number, so the concatenated condition holds only digits; no matching station
    // gives an empty state.
    q.setSql(QStringLiteral("SELECT Estado FROM RZT WHERE Codigo = ") + QString::number(empresa));
    q.open();
    return q.isEmpty() ? QString() : q.value(QStringLiteral("Estado")).toString();
}
} // namespace

QString TdmPrincipal::CampoCombustivel(qint64 Empresa)
{
    // Unlike DefineCombustiveis, this never chooses DescrAntiga.
    return estadoDoPosto(*m_banco, Empresa) == QLatin1String("GO") ? QStringLiteral("DescrGO")
                                                                    : QStringLiteral("Descricao");
}

void TdmPrincipal::DefineCombustiveis(qint64 Empresa, bool Antigo)
{
    abre(*m_qrCombustiveis);
    const QString coluna = ColunaDescricao(estadoDoPosto(*m_banco, Empresa), Antigo);
    sql::Dataset& q = *m_qrCombustiveis;
    // Rows with codes outside 1 to 16 are ignored, and a code missing from Produtos keeps its
    // previous text; the cursor returns to the first row afterwards.
    for (q.first(); !q.eof(); q.next()) {
        const qint64 codigo = q.value(QStringLiteral("Codigo")).toLongLong();
        if (codigo >= 1 && codigo <= kTotalCombustiveis)
            m_descricoes[codigo] = q.value(coluna).toString();
    }
    q.first();
}

QString TdmPrincipal::descricao(int codigo) const
{
    // Slot 0 of the 17 is never filled, so slots are indexed by the fuel code itself.
    return codigo >= 1 && codigo <= kTotalCombustiveis ? m_descricoes[codigo] : QString();
}

QString TdmPrincipal::descricao(const QString& campo) const
{
    // A field name such as "DescGasCom" resolves through the catalogue to code 1.
    const Combustivel* c = CombustivelPorCampoDescricao(campo);
    return c ? m_descricoes[c->codigo] : QString();
}

// Returns whether Dados.mdb exists at CaminhoBanco after at most one request to the user. With no
// path set, the program folder is tried first and saved to settings when it holds the file.
// askForFolder re-reads the saved path after the window closes, so success depends on the window
// having stored a folder that holds the file.
bool TdmPrincipal::localizaBanco()
{
    const auto exists = [this] { return !CaminhoBanco.isEmpty() && QFileInfo::exists(databasePath()); };
    const auto askForFolder = [this] {
        showMessage(QStringLiteral("Informe o caminho onde encontra-se o banco de dados!"), QStringLiteral("Aviso"),
                    MessageIcon::Error);
        if (hooks.showConfigBD)
            hooks.showConfigBD();
        CaminhoBanco = semBarraFinal(Settings::read(kDados, kBanco));
    };

    if (!CaminhoBanco.isEmpty()) {
        if (!exists())
            askForFolder();
    } else {
        const QString folder = programFolder.isEmpty() ? QString() : semBarraFinal(programFolder);
        if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(databaseFileName()))) {
            CaminhoBanco = folder;
            Settings::write(kDados, kBanco, CaminhoBanco);
        } else {
            askForFolder();
        }
    }
    return exists();
}

void TdmPrincipal::DataModuleCreate()
{
    // 1. Dates are read and written as dd/MM/yyyy everywhere.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    // 2.
    CaminhoBanco.clear();
    // Clearing the path and closing everything lets a second call start from the same state as the
    // first.
    fechaBanco();

    // 3–4. Settings file, then the system-wide file.
    CaminhoBanco = semBarraFinal(Settings::read(kDados, kBanco));
    if (CaminhoBanco.isEmpty()) {
        // Whatever the system-wide file holds, even an empty value, is copied into the user
        // settings.
        CaminhoBanco = semBarraFinal(Settings::readSystem(kDados, kBanco));
        Settings::write(kDados, kBanco, CaminhoBanco);
    }

    // 5–6.
    if (!localizaBanco()) {
        // Without a database, start-up stops here, and ProgramExit{1} skips every later step.
        requestTerminate();
        throw ProgramExit{1};
    }

    // 7–10.
    abreEVerificaVersao();

    // 11.
    CarregaProxy();

    // 12.
    if (verificacaoDevida(m_qrVersao->value(QStringLiteral("DataSite")).toDate(), clock().today()) &&
        hooks.verificaAtualizacao)
        hooks.verificaAtualizacao(0);

    // 13–15.
    concluiAbertura();
}

void TdmPrincipal::abreEVerificaVersao()
{
    // 7–8.
    abreBanco();

    // 9.
    try {
        // A busy error propagates; any other failure is taken as a missing Versao table, so the
        // ladder runs and the second open is retried, with its own failure propagating.
        m_qrVersao->open();
    } catch (const sql::DatabaseError& e) {
        // a file in use says so; only a database without the table is upgraded here
        if (e.isBusy())
            throw;
        AtualizaEstrutura();
        m_qrVersao->open();
    }

    // 10.
    VersaoBanco = static_cast<int>(digitosDaVersao(m_qrVersao->value(QStringLiteral("Versao")).toString()));
}

// Indexes are skipped once termination was requested, so a newer program's database or a failed
// upgrade is not touched further.
void TdmPrincipal::concluiAbertura()
{
    // 13.
    if (!ChecaVersao())
        requestTerminate();

    // Our indexes, whatever the ladder did (not on a newer program's database).
    if (!terminateRequested())
        CriaIndices();

    // 14–15.
    m_qrVersao->close();
    // m_qrVersao is closed before this, so only ConfigImp stays open after start-up.
    m_qrConfigImp->open();
}

// The same path as start-up from opening onward, without the folder search, proxy loading or
// update check.
void TdmPrincipal::ReabreBanco()
{
    abreEVerificaVersao();
    concluiAbertura();
}

bool TdmPrincipal::ChecaVersao()
{
    const QString versao = m_qrVersao->value(QStringLiteral("Versao")).toString();
    // An identical text returns at once without running the ladder.
    if (versao == programVersion())
        return true;

    VersaoBanco = static_cast<int>(digitosDaVersao(versao));
    const qint64 programa = digitosDaVersao(programVersion());
    // Versions compare by their digits alone: "1.23" and "12.3" both give 123, so neither counts
    // as newer and the ladder runs.
    if (programa < VersaoBanco) {
        showMessage(QStringLiteral("Conflito entre versões! Atualize o sistema para a versão ") + versao +
                        QStringLiteral("!"),
                    QStringLiteral("Erro"), MessageIcon::Error);
        if (hooks.verificaAtualizacao)
            hooks.verificaAtualizacao(0);
        return false;
    }

    // The ladder also runs for an older database; any std::exception from it becomes a message and
    // false, which leads concluiAbertura to request termination.
    try {
        AtualizaEstrutura();
    } catch (const std::exception&) {
        showMessage(QStringLiteral("Erro durante a atualização do sistema! Entre em contato conosco e envie seu backup!"),
                    QStringLiteral("Erro"), MessageIcon::Error);
        return false;
    }
    return true;
}

void TdmPrincipal::CarregaProxy()
{
    // An empty server means no proxy, whatever else is filled in; the
    // keyring is then not asked at all.
    if (Settings::read(QStringLiteral("Proxy"), QStringLiteral("Servidor")).trimmed().isEmpty()) {
        // An empty or blank server gives NoProxy, without reading the rest of the proxy
        // configuration.
        download = QNetworkProxy(QNetworkProxy::NoProxy);
        return;
    }
    const ConfiguracaoProxy p = LeConfiguracaoProxy();
    // Qt answers the proxy's Basic challenge with these credentials.
    download = QNetworkProxy(QNetworkProxy::HttpProxy, p.servidor.trimmed(), quint16(PortaDoProxy(p.porta)),
                             p.usuario, p.senha);
}

void TdmPrincipal::AtualizaEstrutura()
{
    // Counted before the ladder runs, so a ladder that throws still counts.
    ++m_atualizacoes;
    Atualizacao(*m_banco).AtualizaEstrutura();
}

void TdmPrincipal::CriaIndices()
{
    // IF NOT EXISTS lets this run on every start-up and reopen without failing on indexes that
    // already exist.
    m_banco->executeNative(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS \"Dados_PostoCombustivelData\" ON \"Dados\" (\"Posto\", \"Combustivel\", \"Data\")"));
    m_banco->executeNative(QStringLiteral("CREATE INDEX IF NOT EXISTS \"Dados_Data\" ON \"Dados\" (\"Data\")"));
}

} // namespace rzt
