/*
 * Builds the help window as a top-level text browser rooted at the help folder. It opens
 * index.html from that folder, or shows a message naming the folder when that page is absent.
 * Back, contents and close buttons sit above the browser.
 */
#include "app/ui/Ajuda.h"
#include "core/InstallLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace rzt::ui {

QString TfrmAjuda::pastaDaAjuda()
{
    return InstallLayout::current().helpFolder();
}

TfrmAjuda::TfrmAjuda(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda do RZT"));
    resize(820, 640);

    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    // The search path lets relative links between help pages resolve inside the help folder.
    m_browser->setSearchPaths({pastaDaAjuda()});
    const QString index = QDir(pastaDaAjuda()).filePath(QStringLiteral("index.html"));
    // setSource records index.html as the browser's home page, which the Conteúdo button and
    // home() return to.
    if (QFileInfo::exists(index))
        m_browser->setSource(QUrl::fromLocalFile(index));
    else
        m_browser->setHtml(QStringLiteral("<p>O arquivo de ajuda não foi encontrado em %1.</p>")
                               .arg(pastaDaAjuda().toHtmlEscaped()));

    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    auto* home = new QPushButton(QStringLiteral("&Conteúdo"), this);
    auto* close = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    // Back follows the browser's history: it is disabled at first and enabled once there is a page
    // to go back to.
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    back->setEnabled(false);
    connect(home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(home);
    bar->addStretch();
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser);
}

} // namespace rzt::ui
