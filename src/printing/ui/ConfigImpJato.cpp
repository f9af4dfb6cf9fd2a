/*
 * Edits the single ConfigImp row for the page-printer layout. The constructor opens the shared
 * query and puts its first row in edit, inserting a row with the ConfigImpressao defaults when the
 * table is empty. Every widget change writes straight into that row's fields. Only btRestaura
 * posts the row; btCopia, Escape and closing the window cancel it. carrega shows the row in the
 * widgets with m_carregando set, so loading writes nothing back through the margin slots.
 */
#include "printing/ui/ConfigImpJato.h"

#include "data/DataModule.h"
#include "printing/Livro.h"
#include "sql/Dataset.h"
#include "widgets/Application.h"
#include "widgets/BotaoFerramenta.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {
// The two margins always add up to this (millimetres of the A4 width the
// 190 mm daily layout leaves).
constexpr int kMargens = 20;
} // namespace

// m_q is a reference to the data module's shared query, so that query must outlive the dialog.
TfrmConfigImpJato::TfrmConfigImpJato(QWidget* parent) : QDialog(parent), m_q(dmPrincipal()->qrConfigImp())
{
    setObjectName(QStringLiteral("frmConfigImpJato"));
    setWindowTitle(QStringLiteral("Configurações de impressão R.Z.T. Jato/Laser"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    const auto botao = [this, barra](const char* nome, const QString& texto, QStyle::StandardPixmap icone) {
        QToolButton* b = novoBotaoFerramenta(this, nome, texto, icone, 64);
        barra->addWidget(b);
        return b;
    };
    ToolButton1 = botao("ToolButton1", QStringLiteral("Restaura Padrões"), QStyle::SP_BrowserReload);
    auto* separador = new QFrame;
    separador->setFrameShape(QFrame::VLine);
    barra->addWidget(separador);
    btRestaura = botao("btRestaura", QStringLiteral("&Gravar"), QStyle::SP_DialogSaveButton);
    btCopia = botao("btCopia", QStringLiteral("&Cancelar"), QStyle::SP_DialogCancelButton);
    barra->addStretch();
    raiz->addLayout(barra);

    auto* campos = new QGridLayout;
    seDir = new QSpinBox;
    seDir->setObjectName(QStringLiteral("seDir"));
    seEsq = new QSpinBox;
    seEsq->setObjectName(QStringLiteral("seEsq"));
    // The range 0 to kMargens keeps the complement kMargens - v, which is set on the other box,
    // inside the same range.
    for (QSpinBox* s : {seDir, seEsq}) {
        s->setRange(0, kMargens);
        s->setFixedWidth(60);
    }
    auto* lblDir = new QLabel(QStringLiteral("Margem &Direita"));
    lblDir->setBuddy(seDir);
    auto* lblEsq = new QLabel(QStringLiteral("Margem &Esquerda"));
    lblEsq->setBuddy(seEsq);
    campos->addWidget(lblEsq, 0, 0);
    campos->addWidget(seEsq, 0, 1);
    campos->addWidget(lblDir, 0, 2);
    campos->addWidget(seDir, 0, 3);
    cbImpPreco = new QCheckBox(QStringLiteral("Imprime o preço dos combustíveis"));
    cbImpPreco->setObjectName(QStringLiteral("cbImpPreco"));
    RzDBCheckBox1 = new QCheckBox(QStringLiteral("Imprime o valor das vendas no dia"));
    RzDBCheckBox1->setObjectName(QStringLiteral("RzDBCheckBox1"));
    campos->addWidget(cbImpPreco, 1, 0, 1, 4);
    campos->addWidget(RzDBCheckBox1, 2, 0, 1, 4);
    campos->setColumnStretch(4, 1);
    raiz->addLayout(campos);
    raiz->addStretch();

    // Each margin box writes its field and sets the other box to the complement. For example,
    // setting seEsq to 8 stores MargemEsq 8 and moves seDir to 12. seDir's slot then stores
    // MargemDir 12 and sets seEsq back to 8. That value is unchanged, so no signal follows and the
    // chain stops.
    connect(seEsq, &QSpinBox::valueChanged, this, [this](int v) {
        guarded([this, v] {
            // While carrega fills the boxes nothing is written, and the stored pair is shown as it
            // is, even when it does not add up to kMargens.
            if (m_carregando) return;
            grava("MargemEsq", v);
            seDir->setValue(kMargens - v);
        });
    });
    connect(seDir, &QSpinBox::valueChanged, this, [this](int v) {
        guarded([this, v] {
            if (m_carregando) return;
            grava("MargemDir", v);
            seEsq->setValue(kMargens - v);
        });
    });
    // The checkboxes have no m_carregando test. When carrega changes one, the value written back
    // is the one just read from the row.
    connect(cbImpPreco, &QCheckBox::toggled, this,
            [this](bool v) { guarded([this, v] { grava("ImpPrecoComb", v); }); });
    connect(RzDBCheckBox1, &QCheckBox::toggled, this,
            [this](bool v) { guarded([this, v] { grava("ImpVendasPrecoComb", v); }); });
    connect(ToolButton1, &QToolButton::clicked, this, [this] { guarded([this] { ToolButton1Click(); }); });
    connect(btRestaura, &QToolButton::clicked, this, [this] { guarded([this] { btRestauraClick(); }); });
    connect(btCopia, &QToolButton::clicked, this, [this] { guarded([this] { btCopiaClick(); }); });

    // FormCreate: the first row in edit (a table left empty gets its row).
    TdmPrincipal::abre(m_q);
    // The first row must be current before edit or append, because every later grava writes to it.
    m_q.first();
    if (m_q.isEmpty()) {
        m_q.append();
        // A new row gets every field from a default ConfigImpressao before carrega reads the row
        // back into the widgets.
        const ConfigImpressao padrao;
        grava("MargemDir", padrao.margemDir);
        grava("MargemEsq", padrao.margemEsq);
        grava("ImpPrecoComb", padrao.impPrecoComb);
        grava("ImpVendasPrecoComb", padrao.impVendasPrecoComb);
    } else {
        m_q.edit();
    }
    carrega();
    // The window is fixed at its size hint, enlarged where needed to at least the given size.
    setFixedSize(sizeHint().expandedTo(QSize(342, 161)));
}

void TfrmConfigImpJato::grava(const char* campo, const QVariant& valor)
{
    // Writes to the row in edit without posting; the value reaches the table only through
    // btRestauraClick.
    m_q.field(QLatin1String(campo)).setValue(valor);
}

void TfrmConfigImpJato::carrega()
{
    const ConfigImpressao c = LeConfigImpressao(m_q);
    m_carregando = true;
    seDir->setValue(c.margemDir);
    seEsq->setValue(c.margemEsq);
    cbImpPreco->setChecked(c.impPrecoComb);
    RzDBCheckBox1->setChecked(c.impVendasPrecoComb);
    m_carregando = false;
}

void TfrmConfigImpJato::ToolButton1Click()
{
    const ConfigImpressao padrao;
    grava("MargemEsq", padrao.margemEsq);
    grava("MargemDir", padrao.margemDir);
    grava("ImpPrecoComb", padrao.impPrecoComb);
    grava("ImpVendasPrecoComb", padrao.impVendasPrecoComb);
    // The defaults go into the fields first. carrega then shows them, and the margin slots write
    // nothing more because m_carregando is set.
    carrega();
}

void TfrmConfigImpJato::btRestauraClick()
{
    // Posting stores the edited or inserted row; only then does the dialog close as accepted.
    m_q.post();
    accept();
}

void TfrmConfigImpJato::btCopiaClick()
{
    // cancel is called only when the row is not already in Browse, that is, while changes are
    // still unposted.
    if (m_q.state() != sql::DatasetState::Browse) m_q.cancel();
    QDialog::reject();
}

// Escape and every other reject path go through btCopiaClick, so they too drop the unposted
// changes.
void TfrmConfigImpJato::reject()
{
    guarded([this] { btCopiaClick(); });
}

void TfrmConfigImpJato::closeEvent(QCloseEvent* e)
{
    guarded([this] {
        // Closing from the title bar also drops unposted changes before the default close handling
        // runs.
        if (m_q.state() != sql::DatasetState::Browse) m_q.cancel();
    });
    QDialog::closeEvent(e);
}

} // namespace rzt::ui
