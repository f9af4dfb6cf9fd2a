#pragma once

// The data module: lives for the whole run, owns the one database connection
// and the shared queries, and brings the program up (DataModuleCreate).

#include "sql/Database.h"
#include "sql/Dataset.h"
#include "core/ProgramExit.h"

#include <QDate>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace rzt {

class TdmPrincipal : public QObject
{
    Q_OBJECT
public:
    explicit TdmPrincipal(QObject* parent = nullptr);
    ~TdmPrincipal() override;

    // The program's version string, as the main window's caption shows it.
    static QString programVersion();
    static QString databaseFileName() { return QStringLiteral("Dados.mdb"); }

    // What start-up needs from the windows; the program sets them before
    // DataModuleCreate, tests set doubles.
    struct Hooks
    {
        // Shows the database-location window modally (TformConfigBD).
        std::function<void()> showConfigBD;
        // The version check of the update subsystem (flag 0 silent, 1 interactive).
        std::function<void(int flag)> verificaAtualizacao;
    };
    Hooks hooks;

    // The folder that holds the executable; tests point it elsewhere.
    QString programFolder;

    // Start-up. A database error leaves it (the caller shows it in the
    // general error box and goes on); ProgramExit ends the program.
    void DataModuleCreate();
    bool ChecaVersao();
    // Schema upgrade ladder.
    void AtualizaEstrutura();
    // Our own indexes, created when missing.
    void CriaIndices();
    // How many times the ladder ran in this start-up.
    int atualizacoesExecutadas() const { return m_atualizacoes; }

    // Asked by start-up when the program must close after it (version
    // conflict, failed upgrade, cancelled location window).
    bool terminateRequested() const { return m_terminate; }
    void requestTerminate() { m_terminate = true; }

    QString CaminhoBanco;
    int VersaoBanco = 0;

    // The HTTP client settings of the version check and the update download:
    // the proxy of section [Proxy], loaded once at start-up (CarregaProxy).
    QNetworkProxy download{QNetworkProxy::NoProxy};
    void CarregaProxy();

    QString databasePath() const;
    sql::Database& Banco() { return *m_banco; }
    // Opens the connection to CaminhoBanco with the configured password.
    void abreBanco();
    void fechaBanco();
    // Opens the connection again the way start-up does, after the database
    // file was replaced (a restore, a compaction): the ladder when the
    // version table cannot be read, the version check (which upgrades an
    // older database, or asks the program to end on a newer one), our
    // indexes and the print configuration.
    void ReabreBanco();

    sql::Dataset& qrVersao() { return *m_qrVersao; }
    sql::Dataset& qrConfigImp() { return *m_qrConfigImp; }

    // Shared lookup lists. They are opened by the first window that needs
    // them (abre) and stay open; the station window refreshes qrPostos.
    sql::Dataset& qrPostos() { return *m_qrPostos; }
    sql::Dataset& qrCombustiveis() { return *m_qrCombustiveis; }
    sql::Dataset& qrPesqCombustiveis() { return *m_qrPesqCombustiveis; }
    sql::Dataset& qrTipos() { return *m_qrTipos; }
    static void abre(sql::Dataset& lookup);

    // The Produtos column that describes the fuels for station Empresa:
    // "DescrGO" for a station in GO, else "Descricao".
    QString CampoCombustivel(qint64 Empresa);
    // Fills the sixteen description fields for station Empresa (Antigo: a
    // date before 2010).
    void DefineCombustiveis(qint64 Empresa, bool Antigo);
    // The description fields, by fuel code (1 to 16) or by field name
    // (DescGasCom, ...); empty before the first DefineCombustiveis.
    QString descricao(int codigo) const;
    QString descricao(const QString& campo) const;

private:
    bool localizaBanco();
    void abreEVerificaVersao();
    void concluiAbertura();

    std::unique_ptr<sql::Database> m_banco;
    std::unique_ptr<sql::Dataset> m_qrVersao;
    std::unique_ptr<sql::Dataset> m_qrConfigImp;
    std::unique_ptr<sql::Dataset> m_qrPostos;
    std::unique_ptr<sql::Dataset> m_qrCombustiveis;
    std::unique_ptr<sql::Dataset> m_qrPesqCombustiveis;
    std::unique_ptr<sql::Dataset> m_qrTipos;
    std::array<QString, 17> m_descricoes; // index = fuel code
    bool m_terminate = false;
    int m_atualizacoes = 0;
};

// The single instance (dmPrincipal); null before the program creates it.
TdmPrincipal* dmPrincipal();
void setDmPrincipal(TdmPrincipal* dm);

// Whether the automatic update check is due: today on or after DataSite
// (an empty DataSite counts as the earliest date).
bool verificacaoDevida(const QDate& dataSite, const QDate& hoje);

} // namespace rzt
