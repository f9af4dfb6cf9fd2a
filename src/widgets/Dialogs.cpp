#include "widgets/Dialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

namespace rzt::ui {

namespace {

// Qt's own file dialog (where the desktop gives none) opens small, with the
// date column cut. Open it at a size where names, sizes and dates are read
// whole; the name column takes what the others leave.
QString roda(QFileDialog& dialogo)
{
    // Qt builds the dialog's own widgets (and restores its last state) only
    // as it is shown: adjust them once the dialog is on screen.
    QTimer::singleShot(0, &dialogo, [&dialogo] {
        auto* lista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!lista) return; // the desktop's own dialog
        QSize tamanho(880, 520);
        if (const QScreen* tela = dialogo.screen()) tamanho = tamanho.boundedTo(tela->availableSize() * 0.9);
        const QPoint centro = dialogo.geometry().center();
        dialogo.resize(dialogo.size().expandedTo(tamanho));
        dialogo.move(centro - QPoint(dialogo.width() / 2, dialogo.height() / 2));
        QHeaderView* cabecalho = lista->header();
        cabecalho->setStretchLastSection(false);
        for (int i = 1; i < cabecalho->count(); ++i)
            cabecalho->setSectionResizeMode(i, QHeaderView::ResizeToContents);
        cabecalho->setSectionResizeMode(0, QHeaderView::Stretch);
    });
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

QString escolhe(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                QFileDialog::FileMode modo, QFileDialog::AcceptMode aceite)
{
    QFileDialog dialogo(parent, title, start, filter);
    dialogo.setFileMode(modo);
    dialogo.setAcceptMode(aceite);
    if (modo == QFileDialog::Directory) dialogo.setOption(QFileDialog::ShowDirsOnly);
    return roda(dialogo);
}

class RealFileDialogs : public FileDialogs
{
public:
    QString existingDirectory(QWidget* parent, const QString& title, const QString& start) override
    {
        return escolhe(parent, title, start, {}, QFileDialog::Directory, QFileDialog::AcceptOpen);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter) override
    {
        return escolhe(parent, title, start, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    }
};

RealFileDialogs g_real;
FileDialogs* g_dialogs = nullptr;

} // namespace

QString FileDialogs::openFileName(QWidget* parent, const QString& title, const QString& start,
                                  const QString& filter)
{
    return escolhe(parent, title, start, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

FileDialogs& fileDialogs() { return g_dialogs ? *g_dialogs : g_real; }
void setFileDialogs(FileDialogs* d) { g_dialogs = d; }

QString QueuedFileDialogs::existingDirectory(QWidget*, const QString& title, const QString& start)
{
    titles << title;
    starts << start;
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString QueuedFileDialogs::openFileName(QWidget*, const QString& title, const QString& start, const QString&)
{
    titles << title;
    starts << start;
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString QueuedFileDialogs::saveFileName(QWidget*, const QString& title, const QString& start, const QString&)
{
    titles << title;
    starts << start;
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

} // namespace rzt::ui
