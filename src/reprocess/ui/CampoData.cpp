/*
 * Builds a masked date field with "Hoje" and "Limpar" buttons and reads it back. Both buttons
 * write through setData, which formats with the same dd/MM/yyyy pattern that data parses. leData
 * turns the field into a date for a run: a blank field gives no date, and a typed non-date is an
 * error that shows a warning box.
 */
#include "reprocess/ui/CampoData.h"

#include "core/Clock.h"
#include "core/Messages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace rzt::ui {

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");

} // namespace

CampoData::CampoData(const QString& nome, QWidget* parent) : QWidget(parent)
{
    setObjectName(nome);
    m_edicao = new QLineEdit(this);
    m_edicao->setObjectName(QStringLiteral("txt") + nome);
    // With the mask on, the slashes stay in the text even when nothing is typed, which is why
    // vazio removes them before testing.
    m_edicao->setInputMask(QStringLiteral("00/00/0000;_"));
    m_edicao->setFixedWidth(90);
    const auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btHoje = botao("btHoje", QStringLiteral("Hoje"));
    btLimpar = botao("btLimpar", QStringLiteral("Limpar"));
    connect(btHoje, &QToolButton::clicked, this, [this] { setData(clock().today()); });
    connect(btLimpar, &QToolButton::clicked, this, [this] { setData(QDate()); });
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(2);
    linha->addWidget(m_edicao);
    linha->addWidget(btHoje);
    linha->addWidget(btLimpar);
    // Focus given to the widget goes to the line edit, so tab order and setFocus land in the text.
    setFocusProxy(m_edicao);
}

bool CampoData::vazio() const
{
    // A partly typed field such as "12/" is not empty here, so data() gives an invalid date and
    // leData warns.
    return QString(m_edicao->text()).remove(QLatin1Char('/')).trimmed().isEmpty();
}

QDate CampoData::data() const
{
    return QDate::fromString(m_edicao->text(), kFormato);
}

void CampoData::setData(const QDate& data)
{
    // An invalid date clears the text, so "Limpar" puts the field back to the mask's blanks.
    m_edicao->setText(data.isValid() ? data.toString(kFormato) : QString());
}

bool leData(const CampoData& campo, const QString& rotulo, QDate& data)
{
    // Reset first, so the caller gets an invalid date on the blank path and on every false return.
    data = QDate();
    if (campo.vazio()) return true;
    data = campo.data();
    if (data.isValid()) return true;
    showMessage(QStringLiteral("A data informada em \"%1\" não é válida!").arg(rotulo),
                QStringLiteral("Atenção"), MessageIcon::Warning);
    campo.edicao()->setFocus();
    return false;
}

} // namespace rzt::ui
