/*
 * The window that imports the Windows version's data. The constructor lays out the file and folder
 * fields, a progress label and bar, a table of imported rows and three buttons, and routes each
 * click through guarded. btImportaClick checks both fields, then runs the static importa with a
 * progress callback that repaints, processes events and returns !m_parar, so Parar stops the
 * import from inside that callback. m_running, kept by setRunning, makes reject and closeEvent
 * keep the window open while the import runs. importaDadosDoWindows opens the window modally and
 * returns pastaEscolhida, which is set only when the user agrees to use the new database;
 * botaoImportaDoWindows puts that behind a button.
 */
#include "importing/ui/ImportaMdb.h"

#include "core/Messages.h"
#include "core/Settings.h"
#include "widgets/AbreForm.h"
#include "widgets/Application.h"
#include "widgets/Dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {

// Removes trailing slashes and backslashes but never the last character, so "/" stays as it is and
// "C:/dados//" becomes "C:/dados".
QString semBarraFinal(QString pasta)
{
    while (pasta.size() > 1 && (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))))
        pasta.chop(1);
    return pasta;
}

// Text of the closing message: the rows of every table are summed and written with Brazilian
// grouping (12345 becomes "12.345"). The folder shown is the one that holds r.banco. Any warnings
// follow after a blank line, one per line.
QString resumo(const importing::ResultadoImportacao& r)
{
    qint64 linhas = 0;
    for (const importing::TabelaImportada& t : r.tabelas)
        linhas += t.linhas;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString texto =
        QStringLiteral("Importação concluída: %1 tabela(s), %2 linha(s).\rO novo banco de dados está "
                       "em %3.")
            .arg(r.tabelas.size())
            .arg(br.toString(linhas), QDir::toNativeSeparators(QFileInfo(r.banco).absolutePath()));
    if (!r.avisos.isEmpty()) texto += QStringLiteral("\r\r") + r.avisos.join(QLatin1Char('\r'));
    return texto;
}

} // namespace

TfrmImportaMdb::TfrmImportaMdb(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImportaMdb"));
    setWindowTitle(QStringLiteral("Importar dados do RZT para Windows"));

    auto* lblArquivo =
        new QLabel(QStringLiteral("&Arquivo do RZT para Windows (Dados.mdb ou backup RZT.bkp):"), this);
    txtArquivo = new QLineEdit(this);
    txtArquivo->setObjectName(QStringLiteral("txtArquivo"));
    txtArquivo->setMinimumWidth(380);
    lblArquivo->setBuddy(txtArquivo);
    btArquivo = new QToolButton(this);
    btArquivo->setObjectName(QStringLiteral("btArquivo"));
    btArquivo->setText(QStringLiteral("..."));
    btArquivo->setToolTip(QStringLiteral("Clique aqui para selecionar o arquivo"));

    auto* lblPasta = new QLabel(QStringLiteral("&Pasta do novo banco de dados:"), this);
    txtPasta = new QLineEdit(this);
    txtPasta->setObjectName(QStringLiteral("txtPasta"));
    lblPasta->setBuddy(txtPasta);
    btPasta = new QToolButton(this);
    btPasta->setObjectName(QStringLiteral("btPasta"));
    btPasta->setText(QStringLiteral("..."));
    btPasta->setToolTip(QStringLiteral("Clique aqui para selecionar a pasta"));

    lblEtapa = new QLabel(this);
    lblEtapa->setObjectName(QStringLiteral("lblEtapa"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    // The bar shows a percentage, which the progress callback computes from feito and total.
    pbProgresso->setRange(0, 100);
    pbProgresso->setValue(0);

    grdTabelas = new QTableWidget(0, 2, this);
    grdTabelas->setObjectName(QStringLiteral("grdTabelas"));
    grdTabelas->setHorizontalHeaderLabels({QStringLiteral("Tabela"), QStringLiteral("Linhas")});
    grdTabelas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdTabelas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdTabelas->verticalHeader()->setVisible(false);
    grdTabelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTabelas->setSelectionMode(QAbstractItemView::NoSelection);
    grdTabelas->setMinimumHeight(150);

    btImporta = new QPushButton(QStringLiteral("&Importar"), this);
    btImporta->setObjectName(QStringLiteral("btImporta"));
    btImporta->setDefault(true);
    btPara = new QPushButton(QStringLiteral("Pa&rar"), this);
    btPara->setObjectName(QStringLiteral("btPara"));
    // Parar is enabled only while an import runs; setRunning switches it together with the other
    // controls.
    btPara->setEnabled(false);
    btFecha = new QPushButton(QStringLiteral("&Fechar"), this);
    btFecha->setObjectName(QStringLiteral("btFecha"));

    auto* campos = new QGridLayout;
    campos->addWidget(lblArquivo, 0, 0, 1, 2);
    campos->addWidget(txtArquivo, 1, 0);
    campos->addWidget(btArquivo, 1, 1);
    campos->addWidget(lblPasta, 2, 0, 1, 2);
    campos->addWidget(txtPasta, 3, 0);
    campos->addWidget(btPasta, 3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btImporta);
    botoes->addWidget(btPara);
    botoes->addWidget(btFecha);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addSpacing(6);
    layout->addWidget(lblEtapa);
    layout->addWidget(pbProgresso);
    layout->addWidget(grdTabelas, 1);
    layout->addLayout(botoes);

    // Fechar is connected straight to reject, which does nothing while an import is running.
    connect(btArquivo, &QToolButton::clicked, this, [this] { guarded([this] { btArquivoClick(); }); });
    connect(btPasta, &QToolButton::clicked, this, [this] { guarded([this] { btPastaClick(); }); });
    connect(btImporta, &QPushButton::clicked, this, [this] { guarded([this] { btImportaClick(); }); });
    connect(btPara, &QPushButton::clicked, this, [this] { guarded([this] { btParaClick(); }); });
    connect(btFecha, &QPushButton::clicked, this, &TfrmImportaMdb::reject);
}

void TfrmImportaMdb::btArquivoClick()
{
    // The file dialog opens in the folder of the file already typed, or in the home folder when
    // the field is empty.
    const QString atual = txtArquivo->text().trimmed();
    const QString escolhido = fileDialogs().openFileName(
        this, QStringLiteral("Selecione o banco de dados ou o backup do RZT para Windows"),
        atual.isEmpty() ? QDir::homePath() : QFileInfo(atual).absolutePath(),
        QStringLiteral("Banco de dados ou backup do RZT (*.mdb *.MDB *.bkp *.BKP);;Todos os arquivos (*)"));
    if (!escolhido.isEmpty()) txtArquivo->setText(QDir::toNativeSeparators(escolhido));
}

void TfrmImportaMdb::btPastaClick()
{
    const QString atual = txtPasta->text().trimmed();
    const QString escolhida =
        fileDialogs().existingDirectory(this, QStringLiteral("Selecione a pasta do novo banco de dados"),
                                        atual.isEmpty() ? QDir::homePath() : atual);
    if (!escolhida.isEmpty()) txtPasta->setText(QDir::toNativeSeparators(escolhida));
}

void TfrmImportaMdb::btImportaClick()
{
    // The progress callback calls processEvents, so a click can arrive during an import; this
    // guard keeps the import from starting a second time.
    if (m_running) return;
    const QString arquivo = QDir::fromNativeSeparators(txtArquivo->text().trimmed());
    // Trailing separators are removed before the folder is handed to importa.
    const QString pasta = semBarraFinal(QDir::fromNativeSeparators(txtPasta->text().trimmed()));
    // isFile refuses both a missing path and a folder, so the import only ever gets a regular
    // file.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        showMessage(QStringLiteral("Informe o arquivo do RZT para Windows a importar."),
                    QStringLiteral("Aviso"), MessageIcon::Warning);
        txtArquivo->setFocus();
        return;
    }
    if (pasta.isEmpty()) {
        showMessage(QStringLiteral("Informe a pasta do novo banco de dados."), QStringLiteral("Aviso"),
                    MessageIcon::Warning);
        txtPasta->setFocus();
        return;
    }

    // The table is emptied first, so a failed or stopped run leaves no rows from an earlier
    // import.
    grdTabelas->setRowCount(0);
    importing::ResultadoImportacao r;
    // setRunning also clears m_parar, so a Parar clicked during an earlier run cannot stop this
    // one.
    setRunning(true);
    try {
        r = importa(arquivo, pasta, {}, [this](const importing::Progresso& p) {
            lblEtapa->setText(p.etapa);
            // The percentage is computed in qint64 before the cast: feito 30 of total 120 gives
            // 25, and a total of 0 gives 0 rather than a division by zero.
            pbProgresso->setValue(p.total > 0 ? int(p.feito * 100 / p.total) : 0);
            // Handling events here repaints the bar and lets a Parar click set m_parar. Returning
            // false then stops the import with ErroImportacao, which the catch below handles.
            QCoreApplication::processEvents();
            return !m_parar;
        });
    } catch (const importing::ErroImportacao& e) {
        // On failure the controls are unlocked, the progress is cleared and the error text is
        // shown to the user.
        setRunning(false);
        lblEtapa->clear();
        pbProgresso->setValue(0);
        showMessage(e.texto(), QStringLiteral("Erro"), MessageIcon::Error);
        return;
    }
    setRunning(false);
    lblEtapa->setText(QStringLiteral("Importação concluída."));
    pbProgresso->setValue(100);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (const importing::TabelaImportada& t : r.tabelas) {
        const int linha = grdTabelas->rowCount();
        grdTabelas->insertRow(linha);
        grdTabelas->setItem(linha, 0, new QTableWidgetItem(t.nome));
        auto* linhas = new QTableWidgetItem(br.toString(t.linhas));
        linhas->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdTabelas->setItem(linha, 1, linhas);
    }
    // Only a Yes answer records the folder and accepts the dialog; with No, pastaEscolhida stays
    // empty.
    if (showMessage(resumo(r) + QStringLiteral("\r\rDeseja usar o banco de dados importado no RZT?"),
                    QStringLiteral("Concluído!"), MessageIcon::Question, Yes | No, Yes) == Yes) {
        pastaEscolhida = QFileInfo(r.banco).absolutePath();
        accept();
    }
}

void TfrmImportaMdb::btParaClick()
{
    // This only raises the flag; the import stops the next time the progress callback runs.
    m_parar = true;
}

void TfrmImportaMdb::setRunning(bool on)
{
    // m_parar is cleared on both start and end, so a stop request never outlives its run.
    m_running = on;
    m_parar = false;
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtArquivo, btArquivo, txtPasta, btPasta, btImporta, btFecha})
        w->setEnabled(!on);
    btPara->setEnabled(on);
    if (on) btPara->setFocus();
}

void TfrmImportaMdb::reject()
{
    // While running, Escape and Fechar, which both reach reject, are ignored.
    if (m_running) return;
    QDialog::reject();
}

void TfrmImportaMdb::closeEvent(QCloseEvent* e)
{
    // Closing the window from its title bar is refused during an import as well.
    if (m_running) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Returns empty unless the user chose to use the imported database.
QString importaDadosDoWindows(QWidget* from, const QString& pastaSugerida)
{
    QString escolhida;
    AbreForm(frmImportaMdb, true, [&] {
        auto* w = new TfrmImportaMdb(dialogParent(from));
        w->txtPasta->setText(QDir::toNativeSeparators(pastaSugerida));
        // The window is gone when exec() returns: keep its answer first.
        QObject::connect(w, &QDialog::finished, w, [w, &escolhida] { escolhida = w->pastaEscolhida; });
        return w;
    });
    return escolhida;
}

QPushButton* botaoImportaDoWindows(QWidget* parent, std::function<void(const QString& pasta)> aoUsar)
{
    auto* bt = new QPushButton(QStringLiteral("&Importar dados do RZT para Windows"), parent);
    bt->setObjectName(QStringLiteral("btImportaWindows"));
    // With autoDefault off, Enter pressed in the host window does not open the import.
    bt->setAutoDefault(false);
    // Without a callback, the chosen folder is written to the settings and the user is told it
    // takes effect at the next start.
    if (!aoUsar)
        aoUsar = [](const QString& pasta) {
            Settings::write(QStringLiteral("Dados"), QStringLiteral("Banco"), pasta);
            showMessage(
                QStringLiteral("O RZT passará a usar o banco de dados importado na próxima vez que for "
                               "aberto."),
                QStringLiteral("RZT"), MessageIcon::Information);
        };
    // aoUsar is captured by value, so the callback lives as long as the connection does.
    QObject::connect(bt, &QPushButton::clicked, bt, [bt, aoUsar] {
        guarded([&] {
            // A folder of its own for the new database, among the user's files.
            QString sugerida = QDir(QDir::homePath()).filePath(QStringLiteral("RZT"));
            // Because the import refuses a folder that already holds a database, an occupied ~/RZT
            // is not suggested and the folder field starts empty.
            if (QFileInfo::exists(QDir(sugerida).filePath(QStringLiteral("Dados.mdb")))) sugerida.clear();
            const QString pasta = importaDadosDoWindows(bt, sugerida);
            if (!pasta.isEmpty()) aoUsar(pasta);
        });
    });
    return bt;
}

} // namespace rzt::ui
