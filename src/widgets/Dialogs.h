#pragma once

// Folder and file pickers go through here so that tests can answer them.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace rzt::ui {

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // Empty text when the user cancels.
    virtual QString existingDirectory(QWidget* parent, const QString& title, const QString& start) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& start,
                                 const QString& filter) = 0;
    // An existing file to read.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& start,
                                 const QString& filter);
};

FileDialogs& fileDialogs();
// Installs pickers (not owned); nullptr restores the real ones.
void setFileDialogs(FileDialogs* d);

// Test double: answers from a queue (empty answer = cancelled) and records the titles.
class QueuedFileDialogs : public FileDialogs
{
public:
    QString existingDirectory(QWidget*, const QString& title, const QString& start) override;
    QString saveFileName(QWidget*, const QString& title, const QString& start, const QString&) override;
    QString openFileName(QWidget*, const QString& title, const QString& start, const QString&) override;
    QStringList answers;
    QStringList titles;
    QStringList starts;
};

class ScopedFileDialogs
{
public:
    explicit ScopedFileDialogs(FileDialogs* d) : m_previous(&fileDialogs()) { setFileDialogs(d); }
    ~ScopedFileDialogs() { setFileDialogs(m_previous); }

private:
    FileDialogs* m_previous;
};

} // namespace rzt::ui
