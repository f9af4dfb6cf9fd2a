#include "app/ui/Sobre.h"

#include "core/Contato.h"
#include "core/Launcher.h"
#include "app/ui/Artwork.h"
#include "data/DataModule.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {
// The "#" href exists only so that QLabel emits linkActivated; the handlers ignore it. The text is
// HTML-escaped so that an address containing & or < shows as typed. Only the mouse can activate
// the link.
QLabel* link(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}
} // namespace

TfrmSobre::TfrmSobre(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre o programa R.Z.T"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* picture = new QLabel(this);
    picture->setPixmap(logoPixmap(QSize(160, 94)));
    picture->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(QStringLiteral("R.Z.T. - Versão ") + TdmPrincipal::programVersion(), this);
    QFont bold = version->font();
    bold.setBold(true);
    // The version line is two points larger than the label's default font.
    bold.setPointSize(bold.pointSize() + 2);
    version->setFont(bold);

    auto* maker = new QLabel(Contato::empresa(), this);
    // The year is read from the clock when the dialog is built, so the line shows the current year
    // rather than a fixed one.
    auto* rights = new QLabel(QStringLiteral("Copyright © %1 %2. Todos os direitos reservados.")
                                  .arg(QDate::currentDate().year())
                                  .arg(Contato::empresa()),
                              this);
    auto* phones = new QLabel(QStringLiteral("Fones: ") + Contato::telefones(), this);
    lblEmail = link(Contato::email(), this);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    // The mailto: URL is built on each click from Contato::email(), not from the label's text.
    connect(lblEmail, &QLabel::linkActivated, this,
            [] { launcher().openUrl(QUrl(QStringLiteral("mailto:") + Contato::email())); });
    lblSite = link(Contato::site(), this);
    lblSite->setObjectName(QStringLiteral("lblSite"));
    lblSite->setToolTip(QStringLiteral("Home page!"));
    connect(lblSite, &QLabel::linkActivated, this, [] { launcher().openUrl(QUrl(Contato::site())); });

    auto* legal = new QLabel(
        QStringLiteral("Aviso: este programa de computador é protegido pela lei de direitos autorais "
                       "(Lei nº 9.609/98). A reprodução ou distribuição não autorizada deste programa, "
                       "ou de qualquer parte dele, sujeita o infrator a sanções civis e criminais."),
        this);
    legal->setWordWrap(true);
    legal->setMinimumWidth(360);
    QFont small = legal->font();
    // The notice is one point smaller, but never below 6 points. For example, a 9-point font gives
    // 8 and a 6-point font stays at 6.
    small.setPointSize(qMax(6, small.pointSize() - 1));
    legal->setFont(small);

    auto* text = new QVBoxLayout;
    // The labels are stacked top to bottom in this order, with the e-mail and site links last
    // before the spacing.
    for (QWidget* w : std::initializer_list<QWidget*>{version, maker, rights, phones, lblEmail, lblSite})
        text->addWidget(w);
    text->addSpacing(8);
    text->addWidget(legal);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    // Stretch 1 gives any extra width to the text column, so the picture keeps the pixmap's width.
    top->addLayout(text, 1);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // SetFixedSize fixes the dialog at its layout's size hint, so the user cannot resize it. The
    // width comes mostly from the notice's minimum of 360 pixels with word wrap on.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace rzt::ui
