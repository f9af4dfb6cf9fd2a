#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "importing/ImportaAccess.h"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolButton;

namespace rzt::ui {

// "Importar dados do RZT para Windows": picks the Windows version's Access
// database or its backup archive and a folder, imports it into a new
// database there, shows the rows of each table and offers to use it.
class TfrmImportaMdb : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImportaMdb(QWidget* parent = nullptr);

    QLineEdit* txtArquivo = nullptr;
    QToolButton* btArquivo = nullptr;
    QLineEdit* txtPasta = nullptr;
    QToolButton* btPasta = nullptr;
    QLabel* lblEtapa = nullptr;
    QProgressBar* pbProgresso = nullptr;
    QTableWidget* grdTabelas = nullptr;
    QPushButton* btImporta = nullptr;
    QPushButton* btPara = nullptr;
    QPushButton* btFecha = nullptr;

    void btArquivoClick();
    void btPastaClick();
    void btImportaClick();
    void btParaClick();

    // The folder of the new database, once the user has chosen to use it.
    QString pastaEscolhida;

    // The import the window runs; tests put tables of their own behind it.
    static inline std::function<importing::ResultadoImportacao(const QString& arquivo, const QString& pasta,
                                                               const importing::OpcoesImportacao&,
                                                               const importing::AoProgredir&)>
        importa = importing::importaArquivo;
    bool running() const { return m_running; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void setRunning(bool on);
    bool m_running = false;
    bool m_parar = false;
};

inline QPointer<TfrmImportaMdb> frmImportaMdb;

// Opens the window modally over `from`, the folder field filled with
// `pastaSugerida`; gives the folder of the new database when the user chose
// to use it, else empty.
QString importaDadosDoWindows(QWidget* from, const QString& pastaSugerida = {});

// The "Importar dados do RZT para Windows" button of the database-location
// and backup windows. `aoUsar` gets the folder the user chose to use; by
// default the settings point at it from the next start on.
QPushButton* botaoImportaDoWindows(QWidget* parent, std::function<void(const QString& pasta)> aoUsar = {});

} // namespace rzt::ui
