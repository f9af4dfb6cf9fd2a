/*
 * Makes the tool buttons and tool-bar actions of the windows with one look: the style's standard
 * icon at 24×24 above the caption, a flat button, and no keyboard focus.
 */
#include "widgets/BotaoFerramenta.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace rzt::ui {

QToolButton* novoBotaoFerramenta(QWidget* pai, const char* nome, const QString& texto,
                                 QStyle::StandardPixmap icone, int larguraMinima)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    // The icon comes from the parent's style, so pai must not be null.
    b->setIcon(pai->style()->standardIcon(icone));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(larguraMinima);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QToolBar* novaBarraFerramentas(QWidget* pai)
{
    auto* barra = new QToolBar(pai);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    barra->setMovable(false);
    return barra;
}

QAction* novaAcaoNaBarra(QToolBar* barra, const QString& nome, const QString& texto,
                         QStyle::StandardPixmap icone, QSize minimo)
{
    auto* a = barra->addAction(barra->style()->standardIcon(icone), texto);
    a->setObjectName(nome);
    // A tool bar shows the action's icon text, which drops the "&" unless
    // set explicitly; the button then owns the Alt key of its letter.
    a->setIconText(texto);
    // The hint is the caption without its ampersand: "&Grava" gives "Grava".
    a->setToolTip(QString(texto).remove(QLatin1Char('&')).trimmed());
    // widgetForAction gives the button the bar made for the action. The name, minimum size and
    // focus rule are set on that button, because the action itself has none of them.
    if (QWidget* botao = barra->widgetForAction(a)) {
        botao->setObjectName(nome);
        botao->setMinimumSize(minimo);
        botao->setFocusPolicy(Qt::NoFocus);
    }
    return a;
}

} // namespace rzt::ui
