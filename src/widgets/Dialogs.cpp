#include "widgets/Dialogs.h"

#include <QFileDialog>

namespace rzt::ui {

namespace {

class RealFileDialogs : public FileDialogs
{
public:
    QString existingDirectory(QWidget* parent, const QString& title, const QString& start) override
    {
        return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& start, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, start, filter);
    }
};

RealFileDialogs g_real;
FileDialogs* g_dialogs = nullptr;

} // namespace

QString FileDialogs::openFileName(QWidget* parent, const QString& title, const QString& start,
                                  const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, start, filter);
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
