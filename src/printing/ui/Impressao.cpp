/*
 * The print window lets the user pick the printer kind, station, fuel, parts of the book, order
 * number, print date, first page number and period. Each of the three action buttons calls
 * ImprimeLivro with a mode letter. ImprimeLivro gathers the widgets into a SelecaoLivro and has
 * PreparaLivro build the book from the movement dataset. It then hands the book to the dot-matrix
 * or page-printer document for preview, printing or PDF. Choosing a station reloads the fuel list
 * with that station's description field, keeping the chosen fuel when it is still listed.
 */
#include "printing/ui/Impressao.h"

#include "core/Clock.h"
#include "core/Messages.h"
#include "data/DataModule.h"
#include "pages/ui/Saidas.h"
#include "pages/ui/VisualizaPaginas.h"
#include "printing/LivroJato.h"
#include "printing/LivroMatricial.h"
#include "printing/ui/ImpressaoMatricial.h"
#include "sql/Dataset.h"
#include "widgets/AbreForm.h"
#include "widgets/Application.h"
#include "widgets/BotaoFerramenta.h"
#include "widgets/BuscaNaLista.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QLineEdit* editData(const char* nome)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    // The mask takes two, two and four digits separated by slashes, with '_' shown in empty
    // positions.
    e->setInputMask(QStringLiteral("00/00/0000;_"));
    e->setFixedWidth(90);
    return e;
}

QGroupBox* grupo(const QString& titulo, QLayout* conteudo)
{
    auto* g = new QGroupBox(titulo);
    g->setLayout(conteudo);
    return g;
}

template <class L> L* semMargem(L* l)
{
    // Sets margins of 6 pixels at the sides and 4 at the top and bottom around a group's contents.
    l->setContentsMargins(6, 4, 6, 4);
    return l;
}

} // namespace

TfrmImpressao::TfrmImpressao(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImpressao"));
    setWindowTitle(QStringLiteral("Impressão"));
    TdmPrincipal* dm = dmPrincipal();
    // The movement dataset is owned by this window and is passed to PreparaLivro on every run.
    m_tbLancamentos = new sql::Dataset(dm->Banco(), this);
    m_tbLancamentos->setObjectName(QStringLiteral("tbLancamentos"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setSpacing(4);
    auto* barra = new QHBoxLayout;
    const auto botao = [this, barra](const char* nome, const QString& texto, QStyle::StandardPixmap icone) {
        QToolButton* b = novoBotaoFerramenta(this, nome, texto, icone, 64);
        barra->addWidget(b);
        return b;
    };
    btImprime = botao("btImprime", QStringLiteral("&Imprimir"), QStyle::SP_DialogApplyButton);
    btVisualizar = botao("btVisualizar", QStringLiteral("&Visualizar"), QStyle::SP_FileDialogContentsView);
    btnArquivo = botao("btnArquivo", QStringLiteral("PDF"), QStyle::SP_DialogSaveButton);
    btnArquivo->setToolTip(QStringLiteral("Grava o livro (Jato de Tinta / Laser) num arquivo PDF"));
    btFechar = botao("btFechar", QStringLiteral("&Sair"), QStyle::SP_DialogCloseButton);
    barra->addStretch();
    raiz->addLayout(barra);

    rbLaser = new QRadioButton(QStringLiteral("&Jato de Tinta / Laser"));
    rbLaser->setObjectName(QStringLiteral("rbLaser"));
    rbMatricial = new QRadioButton(QStringLiteral("&Matricial"));
    rbMatricial->setObjectName(QStringLiteral("rbMatricial"));
    // Page printer is the default kind, and rbLaserClick in the set-up below enables the PDF
    // button to match.
    rbLaser->setChecked(true);
    auto* tipo = semMargem(new QHBoxLayout);
    tipo->addWidget(rbLaser);
    tipo->addWidget(rbMatricial);
    tipo->addStretch();
    raiz->addWidget(grupo(QStringLiteral("Selecione o Tipo de Impressão"), tipo));

    cblkPosto = new QComboBox;
    cblkPosto->setObjectName(QStringLiteral("cblkPosto"));
    auto* posto = semMargem(new QVBoxLayout);
    posto->addWidget(cblkPosto);
    raiz->addWidget(grupo(QStringLiteral("Selecione o Posto a Imprimir"), posto));

    lkCombustivel = new QComboBox;
    lkCombustivel->setObjectName(QStringLiteral("lkCombustivel"));
    lkCombustivel->view()->setMinimumWidth(500);
    auto* combustivel = semMargem(new QVBoxLayout);
    combustivel->addWidget(lkCombustivel);
    raiz->addWidget(grupo(QStringLiteral("Selecione o Combustível"), combustivel));

    ckAbertura = new QCheckBox(QStringLiteral("&Abertura"));
    ckAbertura->setObjectName(QStringLiteral("ckAbertura"));
    ckLancamentos = new QCheckBox(QStringLiteral("&Lançamentos"));
    ckLancamentos->setObjectName(QStringLiteral("ckLancamentos"));
    ckFechamento = new QCheckBox(QStringLiteral("&Fechamento"));
    ckFechamento->setObjectName(QStringLiteral("ckFechamento"));
    auto* opcoes = semMargem(new QVBoxLayout);
    // All three parts start ticked.
    for (QCheckBox* c : {ckAbertura, ckLancamentos, ckFechamento}) {
        c->setChecked(true);
        opcoes->addWidget(c);
    }
    opcoes->addStretch();

    txtOrdem = new QLineEdit;
    txtOrdem->setObjectName(QStringLiteral("txtOrdem"));
    txtOrdem->setMaxLength(30);
    dtData = editData("dtData");
    txtNumeracao = new QLineEdit;
    txtNumeracao->setObjectName(QStringLiteral("txtNumeracao"));
    // Accepts up to nine digits or nothing, so the largest first number is 999999999.
    txtNumeracao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), txtNumeracao));
    txtNumeracao->setAlignment(Qt::AlignRight);
    auto* direita = new QGridLayout;
    const auto caixa = [](const QString& titulo, QWidget* w) {
        auto* l = semMargem(new QVBoxLayout);
        l->addWidget(w);
        return grupo(titulo, l);
    };
    direita->addWidget(caixa(QStringLiteral("Nº de Ordem"), txtOrdem), 0, 0, 1, 2);
    direita->addWidget(caixa(QStringLiteral("Data da Impressão"), dtData), 1, 0);
    direita->addWidget(caixa(QStringLiteral("Iniciar no Nº"), txtNumeracao), 1, 1);
    auto* meio = new QHBoxLayout;
    meio->addWidget(grupo(QStringLiteral("Selecione as opções a imprimir"), opcoes));
    meio->addLayout(direita, 1);
    raiz->addLayout(meio);

    dtDataInicial = editData("dtDataInicial");
    dtDataFinal = editData("dtDataFinal");
    auto* periodo = semMargem(new QHBoxLayout);
    auto* de = new QLabel(QStringLiteral("&De"));
    de->setBuddy(dtDataInicial);
    auto* ate = new QLabel(QStringLiteral("A&té"));
    ate->setBuddy(dtDataFinal);
    periodo->addWidget(de);
    periodo->addWidget(dtDataInicial);
    periodo->addSpacing(12);
    periodo->addWidget(ate);
    periodo->addWidget(dtDataFinal);
    periodo->addStretch();
    raiz->addWidget(grupo(QStringLiteral("Periodo de Impressão:"), periodo));
    raiz->addStretch();

    connect(btImprime, &QToolButton::clicked, this, [this] { guarded([this] { ImprimeLivro('I'); }); });
    // The mode letter picks the output: 'I' prints, 'T' previews and 'A' writes the PDF.
    connect(btVisualizar, &QToolButton::clicked, this, [this] { guarded([this] { ImprimeLivro('T'); }); });
    connect(btnArquivo, &QToolButton::clicked, this, [this] { guarded([this] { ImprimeLivro('A'); }); });
    connect(btFechar, &QToolButton::clicked, this, &QWidget::close);
    // toggled fires both when the button turns on and when it turns off; rbLaserClick reads the
    // current state either way.
    connect(rbLaser, &QRadioButton::toggled, this, [this] { guarded([this] { rbLaserClick(); }); });

    // FormCreate.
    TdmPrincipal::abre(dm->qrPostos());
    TdmPrincipal::abre(dm->qrPesqCombustiveis());
    listaPostos(cblkPosto, dm->qrPostos());
    // No station is chosen at first, so the selection carries no posto until one is.
    cblkPosto->setCurrentIndex(-1);
    // Until a station is chosen, the fuels are listed by their Descricao field.
    carregaCombustiveis(QStringLiteral("Descricao"));
    TdmPrincipal::abre(dm->qrConfigImp());
    const QDate hoje = clock().today();
    dtData->setText(hoje.toString(kFormatoData));
    txtNumeracao->clear();
    // The period defaults to the current month, from day 1 to its last day (day 30 in a 30-day
    // month).
    dtDataInicial->setText(QDate(hoje.year(), hoje.month(), 1).toString(kFormatoData));
    dtDataFinal->setText(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()).toString(kFormatoData));
    // setChecked ran before the toggled connection existed, so the PDF button is set here to match
    // the default kind.
    rbLaserClick();
    // Connected only now, so that filling the list and clearing its selection above do not reload
    // the fuels.
    connect(cblkPosto, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { cblkPostoClick(); }); });

    setFixedSize(sizeHint().expandedTo(QSize(357, 341)));
}

TfrmImpressao::~TfrmImpressao() = default;

void TfrmImpressao::carregaCombustiveis(const QString& campo)
{
    // The fuel code chosen before the reload, or 0 while the list is still empty.
    const QVariant atual = lkCombustivel->count() > 0 ? lkCombustivel->currentData() : QVariant(0);
    sql::Dataset& q = dmPrincipal()->qrPesqCombustiveis();
    lkCombustivel->clear();
    // Each item shows the given field and carries the fuel's Codigo as its data.
    for (q.first(); !q.eof(); q.next())
        lkCombustivel->addItem(q.value(campo).toString(), q.value(QStringLiteral("Codigo")).toLongLong());
    // Leaves the shared query on its first row rather than past the end.
    q.first();
    // findData returns -1 when the code is no longer listed, and max then picks the first item.
    // For example, a chosen code 3 that the new station lacks falls back to index 0.
    lkCombustivel->setCurrentIndex(std::max(0, lkCombustivel->findData(atual.toLongLong())));
}

void TfrmImpressao::cblkPostoClick()
{
    // A change to no selection (index -1) leaves the fuel list as it is.
    if (cblkPosto->currentIndex() < 0) return;
    const qint64 posto = cblkPosto->currentData().toLongLong();
    carregaCombustiveis(dmPrincipal()->CampoCombustivel(posto));
}

void TfrmImpressao::rbLaserClick()
{
    btnArquivo->setEnabled(rbLaser->isChecked());
}

SelecaoLivro TfrmImpressao::selecao() const
{
    SelecaoLivro s;
    if (cblkPosto->currentIndex() >= 0) s.posto = cblkPosto->currentData().toLongLong();
    s.textoPosto = cblkPosto->currentText();
    // A combobox with no items gives an invalid QVariant, which reads as 0.
    s.combustivel = lkCombustivel->currentData().toInt();
    s.textoCombustivel = lkCombustivel->currentText();
    s.dataInicial = dtDataInicial->text();
    s.dataFinal = dtDataFinal->text();
    s.abertura = ckAbertura->isChecked();
    s.lancamentos = ckLancamentos->isChecked();
    s.fechamento = ckFechamento->isChecked();
    s.ordem = txtOrdem->text();
    s.numeracao = txtNumeracao->text();
    return s;
}

void TfrmImpressao::ImprimeLivro(char modo)
{
    TdmPrincipal* dm = dmPrincipal();
    auto livro = PreparaLivro(*dm, *m_tbLancamentos, selecao());
    // PreparaLivro returns no book when it cannot prepare one, and nothing is shown then.
    if (!livro) return;
    QWidget* pai = dialogParent(this);
    // The dot-matrix path has no PDF output: any mode other than 'T' prints. This is why
    // rbLaserClick disables the PDF button for it.
    if (rbMatricial->isChecked()) {
        LivroMatricial matricial(*livro, *dm);
        if (modo == 'T')
            VisualizaPaginas(pai, matricial, [&matricial](QWidget* w) { ImprimeMatricial(w, matricial); });
        else
            ImprimeMatricial(pai, matricial);
        return;
    }
    // Only the page-printer path checks here that some part is ticked.
    if (!VerificaPartesJato(livro->selecao)) return;
    LivroJato jato(*livro, *dm);
    switch (modo) {
    case 'T':
        // The preview's print action prints the same LivroJato that the preview shows.
        VisualizaPaginas(pai, jato, [&jato](QWidget* w) { ImprimePaginas(w, jato); });
        break;
    case 'A':
        SalvaPdf(pai, jato, QStringLiteral("Escolha a pasta onde será salvo o arquivo ..."),
                 QStringLiteral("RZT.pdf"));
        break;
    // 'I', or any letter other than 'T' and 'A', prints directly.
    default:
        ImprimePaginas(pai, jato);
        break;
    }
}

} // namespace rzt::ui
