#pragma once

#include <QPointer>
#include <QWidget>

class QTextBrowser;

namespace rzt::ui {

// The help document (HTML pages in ajuda/ beside the program, or in
// PREFIX/share/rzt/ajuda when installed), shown at its contents page.
class TfrmAjuda : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAjuda(QWidget* parent = nullptr);
    static QString pastaDaAjuda();
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

inline QPointer<TfrmAjuda> frmAjuda;

} // namespace rzt::ui
