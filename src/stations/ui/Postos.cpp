/*
 * A register window over table RZT. Its fields are linked to the dataset m_tbPostos through a
 * FieldBinder, and its fuel grid is filled from, and written back to, the same row. Each scroll of
 * the dataset reloads the grid cells, rebuilds the grid's captions and column widths, and
 * refreshes the buttons. A change of state enables the panel only in Edit or Insert. Saving closes
 * the grid editor, commits the binder, copies the grid into the row and posts, then refreshes the
 * shared station list. An event filter on the fields turns Enter and Up into field moves. It also
 * tracks whether the user left a field, which decides whether the CNPJ and CPF checks ask their
 * question.
 */
#include "stations/ui/Postos.h"

#include "core/Clock.h"
#include "core/Messages.h"
#include "widgets/AbreForm.h"
#include "widgets/Application.h"
#include "widgets/BarraCadastro.h"
#include "widgets/FieldBinder.h"
#include "data/DataModule.h"
#include "sql/Dataset.h"
#include "stations/ui/GradeCombustiveis.h"
#include "stations/ui/PesqPostos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace rzt::ui {

namespace {

// The page of the national statistics institute that lists the municipal codes.
const char* const kPaginaIBGE = "https://www.ibge.gov.br/geociencias/organizacao-do-territorio/"
                                "estrutura-territorial/15761-areas-dos-municipios.html";

bool teclaEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

// The order matters: montaTela() creates the widgets, the binder needs the dataset, and
// ligaCampos() needs the binder. The signal connections come after the binder's own.
TfrmPostos::TfrmPostos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPostos"));
    setWindowTitle(QStringLiteral("Postos"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window holds the focus itself while its fields are disabled.
    setFocusPolicy(Qt::ClickFocus);

    m_tbPostos = std::make_unique<sql::Dataset>(dmPrincipal()->Banco());
    m_tbPostos->setSql(QStringLiteral("SELECT * FROM RZT ORDER BY Codigo"));

    montaTela();
    m_binder = new FieldBinder(*m_tbPostos, this);
    ligaCampos();

    // The binder shows the fields first (it connected first), so the grid
    // is laid out for the state the combo shows.
    connect(m_tbPostos.get(), &sql::Dataset::afterScroll, this, [this] {
        guarded([this] {
            CarregaGrade();
            MontaGrade();
            atualizaBotoes();
        });
    });
    connect(m_tbPostos.get(), &sql::Dataset::stateChanged, this,
            [this] { guarded([this] { atualizaBotoes(); }); });
    connect(m_binder, &FieldBinder::committed, this,
            [this](QWidget* control, const QString&) { guarded([&] { aoSairDoCampo(control); }); });
    connect(grdCombustiveis, &GradeCombustiveis::ultimaCelula, this,
            [this] { guarded([this] { btGravaClick(); }); });

    // The dataset is opened only after every handler is connected, and atualizaBotoes() is called
    // explicitly afterwards for the opening state.
    m_checagem.Cancela = false;
    m_tbPostos->open();
    // One limit per column, taken from the widths of row 1's capacity and distributor fields, is
    // applied to every row of the grid.
    grdCombustiveis->setLimites(m_tbPostos->field(CombustivelDaLinha(1).capacidade).width(),
                                m_tbPostos->field(CombustivelDaLinha(1).distribuidora).width());
    atualizaBotoes();
    // Wide enough for the grid and the tool bar; the free-text fields share the rest.
    const QSize minimo = layout()->minimumSize();
    // The window is fixed at no less than 780 pixels wide and at the layout's preferred height. A
    // layout that needs 700 pixels gets 780.
    setFixedSize(qMax(minimo.width(), 780), qMax(minimo.height(), layout()->sizeHint().height()));
}

TfrmPostos::~TfrmPostos()
{
    // The controls outlive the dataset (they go with the base class): the
    // focus leaving them on the way out must find no binder and no handler.
    m_tbPostos->disconnect(this);
    delete m_binder;
    m_binder = nullptr;
}

QSize TfrmPostos::sizeHint() const
{
    // The frame around the window asks for this: the window's own fixed size.
    return minimumSize().isEmpty() ? QWidget::sizeHint() : minimumSize();
}

void TfrmPostos::montaTela()
{
    BarraCadastro::Dicas dicas;
    dicas.grava = QStringLiteral("Salva as alterações");
    dicas.cancela = QStringLiteral("Cancela as alterações");
    BarraCadastro::Acoes acoes;
    BarraCadastro::ligaEdicao(acoes, this);
    // The navigation buttons move the dataset directly, and its afterScroll handler refreshes the
    // grid and the buttons.
    acoes.primeiro = [this] { m_tbPostos->first(); };
    acoes.anterior = [this] { m_tbPostos->prior(); };
    acoes.proximo = [this] { m_tbPostos->next(); };
    acoes.ultimo = [this] { m_tbPostos->last(); };
    acoes.retorna = [this] { close(); };
    auto* barra = new BarraCadastro(dicas, acoes, this);
    barra->setFrameShape(QFrame::StyledPanel);
    m_barra = barra;
    botoes = barra->botoes();

    auto* painel = new QFrame(this);
    plCadastro = painel;
    painel->setObjectName(QStringLiteral("plCadastro"));
    painel->setFrameShape(QFrame::StyledPanel);
    // While browsing the panel is disabled, but the station must still be
    // easy to read: disabled text keeps the colours of enabled text.
    QPalette leitura = painel->palette();
    // Copies the Active colour of each of the three text roles into the Disabled group.
    for (QPalette::ColorRole papel : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        leitura.setColor(QPalette::Disabled, papel, leitura.color(QPalette::Active, papel));
    painel->setPalette(leitura);
    auto* corpo = new QVBoxLayout(painel);
    corpo->setContentsMargins(8, 4, 8, 4);
    corpo->setSpacing(2);

    const int letra = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths use the width of '0' as the unit, plus 12 pixels. With a 7-pixel digit, 15 characters
    // give 117 pixels. A count of 0 leaves the width free.
    auto edit = [&](const char* nome, int caracteres = 0) {
        auto* e = new QLineEdit(painel);
        e->setObjectName(QLatin1String(nome));
        if (caracteres > 0) e->setFixedWidth(caracteres * letra + 12);
        return e;
    };
    // Captions beside the fields: the first caption of every row in a column
    // of its own, the others just before their field. Fields without a fixed
    // width share what is left of the row. A row may end in the right-hand
    // column, so that the short fields there line up.
    const int larguraRotulo = fontMetrics().horizontalAdvance(QStringLiteral("Complemento")) + 8;
    auto* campos = new QGridLayout();
    campos->setHorizontalSpacing(6);
    campos->setVerticalSpacing(3);
    corpo->addLayout(campos);
    auto rotulo = [&](const char* texto, QWidget* campo) {
        auto* l = new QLabel(QString::fromUtf8(texto), painel);
        l->setBuddy(campo);
        return l;
    };
    // Each call adds one grid row at the current rowCount(). Column 0 holds the first caption and
    // column 1 holds a horizontal box with the rest. With fimAlinhado, the last caption and field
    // go to columns 2 and 3, and the box spans one column instead of three.
    auto linha = [&](std::initializer_list<std::pair<const char*, QWidget*>> itens,
                     bool fimAlinhado = false) {
        const int r = campos->rowCount();
        auto* h = new QHBoxLayout();
        h->setSpacing(6);
        // The item lists are never empty, so end() - 1 is the last pair.
        const auto* ultimo = itens.end() - 1;
        for (const auto* it = itens.begin(); it != itens.end(); ++it) {
            QLabel* l = rotulo(it->first, it->second);
            if (it == itens.begin()) {
                // A longer caption goes on two lines.
                l->setWordWrap(l->sizeHint().width() > larguraRotulo);
                l->setFixedWidth(larguraRotulo);
                campos->addWidget(l, r, 0);
            } else if (it == ultimo && fimAlinhado) {
                campos->addWidget(l, r, 2);
                campos->addWidget(it->second, r, 3);
                // The last pair is already placed in the grid, so it must not also be added to the
                // box.
                break;
            } else {
                h->addSpacing(8);
                h->addWidget(l);
            }
            // A field with equal minimum and maximum width has a fixed width and gets stretch 0.
            // The others share the row's free space with stretch 1.
            const bool fixo = it->second->minimumWidth() == it->second->maximumWidth();
            h->addWidget(it->second, fixo ? 0 : 1);
        }
        campos->addLayout(h, r, 1, 1, fimAlinhado ? 1 : 3);
    };

    txtNome = edit("txtNome");
    txtTelefone = edit("txtTelefone", 15);
    txtFantasia = edit("txtFantasia");
    txtFax = edit("txtFax", 15);
    txtCep = edit("txtCep", 10);
    txtEndereco = edit("txtEndereco");
    txtNumero = edit("txtNumero", 6);
    txtComplemento = edit("txtComplemento");
    txtBairro = edit("txtBairro");
    txtCidade = edit("txtCidade");
    txtIBGE = edit("txtIBGE", 9);
    txtIBGE->setToolTip(QStringLiteral("Para saber o Cód. IBGE de seu município acesse o link ") +
                        QLatin1String(kPaginaIBGE));
    cbEstado = new QComboBox(painel);
    cbEstado->setObjectName(QStringLiteral("cbEstado"));
    cbEstado->addItems(EstadosBrasileiros());
    // Index -1 shows no state until the binder fills the combo from the current row.
    cbEstado->setCurrentIndex(-1);
    cbEstado->setFixedWidth(7 * letra + 30);
    txtCNPJ = edit("txtCNPJ", 19);
    txtIE = edit("txtIE");
    txtIM = edit("txtIM", 11);
    txtJunta = edit("txtJunta");
    txtContribuinte = edit("txtContribuinte");
    txtCPF = edit("txtCPF", 15);
    txtEmail = edit("txtEmail");
    txtContabilista = edit("txtContabilista");
    txtCRC = edit("txtCRC", 15);

    linha({{"Nome", txtNome}, {"Telefone", txtTelefone}}, true);
    linha({{"Fantasia", txtFantasia}, {"Fax", txtFax}}, true);
    linha({{"Cep", txtCep}, {"Endereço", txtEndereco}, {"Número", txtNumero}});
    linha({{"Complemento", txtComplemento}, {"Bairro", txtBairro}});
    linha({{"Cidade", txtCidade}, {"Cód. IBGE", txtIBGE}, {"Estado", cbEstado}});
    linha({{"CNPJ", txtCNPJ}, {"Insc. Estadual", txtIE}});
    linha({{"Insc. Mun.", txtIM}, {"Junta Comercial", txtJunta}});
    linha({{"Responsável pela Empresa", txtContribuinte}, {"CPF", txtCPF}}, true);
    linha({{"E-mail", txtEmail}, {"Contabilista", txtContabilista}, {"C.R.C.", txtCRC}}, true);

    // The title beside the four choices, in one row, so that the window
    // fits a 1366 x 768 screen below the main window's menu and tool bar.
    auto* perfil = new QFrame(painel);
    perfil->setObjectName(QStringLiteral("grpPerfil"));
    auto* radios = new QHBoxLayout(perfil);
    radios->setContentsMargins(0, 2, 0, 2);
    radios->addWidget(new QLabel(QStringLiteral("Perfil de apresentação do SPED-FISCAL:"), perfil));
    rbPerfilA = new QRadioButton(QStringLiteral("Perfil A"), perfil);
    rbPerfilB = new QRadioButton(QStringLiteral("Perfil B"), perfil);
    rbPerfilC = new QRadioButton(QStringLiteral("Perfil C"), perfil);
    rbDesobrigado = new QRadioButton(QStringLiteral("Desobrigado"), perfil);
    rbPerfilA->setObjectName(QStringLiteral("rbPerfilA"));
    rbPerfilB->setObjectName(QStringLiteral("rbPerfilB"));
    rbPerfilC->setObjectName(QStringLiteral("rbPerfilC"));
    rbDesobrigado->setObjectName(QStringLiteral("rbDesobrigado"));
    for (QRadioButton* r : {rbPerfilA, rbPerfilB, rbPerfilC, rbDesobrigado})
        radios->addWidget(r, 1);
    corpo->addWidget(perfil);

    grdCombustiveis = new GradeCombustiveis(painel);
    grdCombustiveis->setObjectName(QStringLiteral("grdCombustiveis"));
    // Widths for an empty state give the first layout; MontaGrade() widens the description column
    // later for the station shown.
    const auto larguras = LargurasGrade(QString());
    int largura = 2 * grdCombustiveis->frameWidth();
    for (int i = 0; i < kColunasGrade; ++i) {
        grdCombustiveis->setColumnWidth(i, larguras[i]);
        largura += larguras[i];
    }
    // 15 pixels per row matches the grid's fixed row height. The frame is counted on both sides.
    grdCombustiveis->setFixedSize(largura, kLinhasGrade * 15 + 2 * grdCombustiveis->frameWidth());
    corpo->addSpacing(2);
    corpo->addWidget(grdCombustiveis, 0, Qt::AlignHCenter);

    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(4, 4, 4, 4);
    tudo->setSpacing(4);
    tudo->addWidget(barra);
    tudo->addWidget(painel);

    // Tab order is the order of the fields on the form, the grid last.
    const QList<QWidget*> ordem = {
        txtNome,       txtTelefone,     txtFantasia, txtFax,    txtCep,          txtEndereco,
        txtNumero,     txtComplemento,  txtBairro,   txtCidade, txtIBGE,         cbEstado,
        txtCNPJ,       txtIE,           txtIM,       txtJunta,  txtContribuinte, txtCPF,
        txtEmail,      txtContabilista, txtCRC,      rbPerfilA, rbPerfilB,       rbPerfilC,
        rbDesobrigado, grdCombustiveis};
    // setTabOrder() is chained pair by pair, so the focus follows the list from the first field to
    // the grid.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

void TfrmPostos::ligaCampos()
{
    FieldBinder& b = *m_binder;
    b.text(txtNome, QStringLiteral("Nome"));
    b.text(txtTelefone, QStringLiteral("Telefone"));
    b.text(txtFantasia, QStringLiteral("Fantasia"));
    b.text(txtFax, QStringLiteral("Fax"));
    b.masked(txtCep, QStringLiteral("Cep"), QStringLiteral("99999-999;0;_"));
    b.text(txtEndereco, QStringLiteral("Endereco"));
    b.text(txtNumero, QStringLiteral("Numero"));
    b.text(txtComplemento, QStringLiteral("Complemento"));
    b.text(txtBairro, QStringLiteral("Bairro"));
    b.text(txtCidade, QStringLiteral("Cidade"));
    b.text(txtIBGE, QStringLiteral("IBGE"));
    b.combo(cbEstado, QStringLiteral("Estado"));
    b.masked(txtCNPJ, QStringLiteral("CGC"), QStringLiteral("99.999.999/9999-99;1;_"));
    b.text(txtIE, QStringLiteral("IE"));
    b.text(txtIM, QStringLiteral("IM"));
    b.text(txtJunta, QStringLiteral("Junta"));
    b.text(txtContribuinte, QStringLiteral("Contribuinte"));
    b.masked(txtCPF, QStringLiteral("CPF"), QStringLiteral("999.999.999-99;1; "));
    b.text(txtEmail, QStringLiteral("Email"));
    b.text(txtContabilista, QStringLiteral("Contabilista"));
    b.text(txtCRC, QStringLiteral("CRC"));
    // The four buttons map in order to the stored codes A, B, C and Z of PerfilFiscal.
    b.radio({rbPerfilA, rbPerfilB, rbPerfilC, rbDesobrigado},
            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Z")},
            QStringLiteral("PerfilFiscal"));

    // Installed after the binder's: filters run newest first, so the keys
    // and the focus changes are seen here before the binder writes a field.
    for (QLineEdit* e : plCadastro->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        e->installEventFilter(this);
    // The combo and the radio buttons are filtered too, so Enter moves on from them as well.
    cbEstado->installEventFilter(this);
    for (QRadioButton* r : {rbPerfilA, rbPerfilB, rbPerfilC, rbDesobrigado})
        r->installEventFilter(this);
}

bool TfrmPostos::editando() const
{
    const sql::DatasetState s = m_tbPostos->state();
    return s == sql::DatasetState::Edit || s == sql::DatasetState::Insert;
}

void TfrmPostos::atualizaBotoes()
{
    const bool ed = editando();
    m_barra->atualiza(*m_tbPostos);
    // The focus moves before the panel is disabled. Disabling a panel that holds the focus would
    // hand it to the next control outside.
    if (!ed && plCadastro->isAncestorOf(QApplication::focusWidget())) {
        // The focus leaves the panel for the window itself, not for whatever
        // comes next outside it: the buttons' Alt keys keep working.
        setFocus(Qt::OtherFocusReason);
    }
    plCadastro->setEnabled(ed);
}

void TfrmPostos::MontaGrade()
{
    GradeCombustiveis& g = *grdCombustiveis;
    g.setColumnCount(kColunasGrade);
    g.setRowCount(kLinhasGrade);
    // Widths depend on the state the combo shows, so this must run after the binder has filled
    // cbEstado.
    auto larguras = LargurasGrade(cbEstado->currentText());
    const QStringList titulos = TitulosGrade();
    for (int i = 0; i < kColunasGrade; ++i)
        g.setCelula(i, 0, titulos[i]);

    TdmPrincipal& dm = *dmPrincipal();
    dm.DefineCombustiveis(m_tbPostos->value(QStringLiteral("Codigo")).toLongLong(),
                          DescricoesAntigas(clock().today()));
    const QStringList descricoes = DescricoesGrade(dm);
    // Rows 1 to 16 take descriptions 0 to 15. A list shorter than that leaves the remaining rows
    // empty.
    for (int r = 1; r < kLinhasGrade; ++r)
        g.setCelula(0, r, descricoes.value(r - 1));
    // The descriptions are drawn whole: where the font needs more than the
    // description column has, the distributor column gives it up.
    const QFontMetrics fm(fonteCelulasGrade(g.font()));
    int maior = 0;
    for (const QString& d : descricoes)
        maior = std::max(maior, fm.horizontalAdvance(d) + 6);
    // Example: widths {100, 60, 200} with a longest description of 130 give falta 30 and widths
    // {130, 60, 170}. A description of 400 is held at 80, giving {180, 60, 120}, so the
    // distributor column keeps 120 pixels.
    const int falta = std::clamp(maior - larguras[0], 0, larguras[2] - 120);
    larguras[0] += falta;
    larguras[2] -= falta;
    for (int i = 0; i < kColunasGrade; ++i)
        g.setColumnWidth(i, larguras[i]);
}

void TfrmPostos::CarregaGrade()
{
    // An open edit is dropped first, so that its text is not committed later over the newly loaded
    // row.
    grdCombustiveis->encerraEdicao(false);
    const CelulasGrade c = LeGrade(*m_tbPostos);
    for (int r = 1; r < kLinhasGrade; ++r) {
        grdCombustiveis->setCelula(kColunaCapacidade, r, c.capacidade[r - 1]);
        grdCombustiveis->setCelula(kColunaDistribuidor, r, c.distribuidor[r - 1]);
    }
}

void TfrmPostos::SalvaGrade()
{
    CelulasGrade c;
    for (int r = 1; r < kLinhasGrade; ++r) {
        c.capacidade[r - 1] = grdCombustiveis->celula(kColunaCapacidade, r);
        c.distribuidor[r - 1] = grdCombustiveis->celula(kColunaDistribuidor, r);
    }
    // Writes into the current row of m_tbPostos, so it has to run while the row is in edit and
    // before post().
    GravaGrade(c, *m_tbPostos);
}

void TfrmPostos::atualizaListaDePostos()
{
    sql::Dataset& lista = dmPrincipal()->qrPostos();
    // The shared station list is refreshed only when it is open; a closed list reads fresh data
    // when it opens.
    if (lista.isActive()) lista.refresh();
}

void TfrmPostos::btIncluirClick()
{
    // Cancela is cleared when an edit starts, so leaving a field runs the checks. btGravaClick()
    // and btCancelaClick() set it again.
    m_checagem.Cancela = false;
    m_tbPostos->append();
    grdCombustiveis->setCurrentCell(1, kColunaCapacidade);
    txtNome->setFocus();
}

void TfrmPostos::btAlterarClick()
{
    m_checagem.Cancela = false;
    m_tbPostos->edit();
    txtNome->setFocus();
}

void TfrmPostos::btExcluirClick()
{
    const QString texto =
        QStringLiteral("Deseja realmente exluir o posto ") + txtNome->text() + QLatin1Char('?');
    // Any answer other than Yes, closing the box included, leaves the station in place.
    if (showMessage(texto, QStringLiteral("Exclusão de Postos"), MessageIcon::Question, Yes | No) != Yes)
        return;
    // Only the station goes: its movement rows stay in Dados.
    m_tbPostos->remove();
    atualizaListaDePostos();
}

void TfrmPostos::btProcuraClick()
{
    // frmPesqPostos is a QPointer, so it is null when no dialog exists or when the one shown was
    // destroyed while open.
    if (!frmPesqPostos) frmPesqPostos = new TfrmPesqPostos(this);
    AbreForm(frmPesqPostos, true);
    std::optional<qint64> codigo;
    if (frmPesqPostos) {
        sql::Dataset& q = frmPesqPostos->qrPesq();
        // The code is read before the dialog is deleted, because the query belongs to the dialog.
        // Deleting it each time makes the next search start anew with its own first search.
        if (q.isActive() && !q.isEmpty()) codigo = q.value(QStringLiteral("Codigo")).toLongLong();
        delete frmPesqPostos.data();
    }
    // gotoKey() is tried first; when it fails, locate() searches by the Codigo field.
    if (codigo && !m_tbPostos->gotoKey(*codigo)) m_tbPostos->locate({{QStringLiteral("Codigo"), *codigo}});
}

void TfrmPostos::btGravaClick()
{
    m_checagem.Cancela = true;
    try {
        // The grid editor's text goes into its cell first, then the binder's controls into the
        // row, then the grid cells into the row. Only then is the row posted, so nothing typed is
        // lost.
        grdCombustiveis->encerraEdicao(true);
        m_binder->commitAll();
        SalvaGrade();
        m_tbPostos->post();
    } catch (...) {
        // The row stays in edit: leaving a field checks again.
        m_checagem.Cancela = false;
        throw;
    }
    // The list and the grid are rebuilt only after a successful post. An exception skips this and
    // reaches the caller.
    atualizaListaDePostos();
    MontaGrade();
}

void TfrmPostos::btCancelaClick()
{
    m_checagem.Cancela = true;
    // The open grid edit is dropped before cancel(), so no typed text is written into the grid
    // afterwards.
    grdCombustiveis->encerraEdicao(false);
    m_tbPostos->cancel();
}

void TfrmPostos::aoSairDoCampo(QWidget* control)
{
    // Runs from the binder's committed signal. It does nothing outside Edit or Insert, or when the
    // focus went to another window or a popup.
    if (!editando() || !m_saidaDoUsuario) return;
    QString texto;
    QWidget* voltarPara = nullptr;
    if (control == txtCNPJ) {
        texto = m_checagem.saiCNPJ(txtCNPJ->text());
        voltarPara = txtCNPJ;
    } else if (control == txtCPF || control == txtEmail || control == txtContabilista || control == txtCRC) {
        texto = m_checagem.saiCPF(txtCPF->text(), m_tbPostos->value(QStringLiteral("CPF")).toString());
        voltarPara = txtCPF;
    }
    if (texto.isEmpty()) return;
    // Asked once the focus has settled in the next field, not in the middle of the change.
    QTimer::singleShot(0, this, [this, texto, voltarPara] { guarded([&] { pergunta(texto, voltarPara); }); });
}

void TfrmPostos::pergunta(const QString& texto, QWidget* voltarPara)
{
    // The row may have been saved or cancelled before this queued call ran; then nothing is asked.
    // No is the default button, and choosing it sends the focus back to the field.
    if (!editando()) return;
    if (showMessage(texto, QStringLiteral("Inconsistências"), MessageIcon::Warning, Yes | No, No) == No)
        voltarPara->setFocus();
}

bool TfrmPostos::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // A letter typed on a closed combo opens its list, and the same key is sent on to the list
        // so it jumps to a matching state.
        if (watched == cbEstado) {
            // The list opens on typing and looks for what is typed.
            if (!cbEstado->view()->isVisible() && !k->text().isEmpty() && k->text().at(0).isLetter()) {
                cbEstado->showPopup();
                QCoreApplication::sendEvent(cbEstado->view(), event);
                return true;
            }
        }
        // A keypad Enter carries KeypadModifier, so that bit is masked out. Enter with Shift, Ctrl
        // or Alt is left alone.
        if (teclaEnter(k) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            focusNextPrevChild(true);
            return true;
        }
        // Up moves back a field only from line edits; the combo and the radio buttons keep Up for
        // their own choices.
        if (k->key() == Qt::Key_Up && k->modifiers() == Qt::NoModifier && qobject_cast<QLineEdit*>(w)) {
            focusNextPrevChild(false);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == txtCNPJ && editando()) m_checagem.entraCNPJ();
        break;
    case QEvent::FocusOut: {
        // Another window taking the focus (a message box, another program,
        // an open list) is not the user leaving the field.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        QWidget* novo = QApplication::focusWidget();
        // The user left the field only when the reason is neither another window nor a popup, and
        // the new focus is inside this window or nowhere. Because this filter runs before the
        // binder's, the flag is set before aoSairDoCampo() reads it.
        m_saidaDoUsuario = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
                           (novo == nullptr || isAncestorOf(novo));
        break;
    }
    default:
        break;
    }
    // Returning the base result lets the binder's filter see the event too.
    return QWidget::eventFilter(watched, event);
}

void TfrmPostos::closeEvent(QCloseEvent* e)
{
    // The window refuses to close while a row is in Edit or Insert. Once the close is accepted,
    // WA_DeleteOnClose deletes the window.
    if (editando()) {
        showMessage(QStringLiteral("É necessário salvar o cadastro antes de fechar!!"),
                    QStringLiteral("Atenção"), MessageIcon::Warning);
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace rzt::ui
