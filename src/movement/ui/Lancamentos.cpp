/*
 * The entry window of the daily movement book: a tool bar, a header with station, date, fuel and
 * prices, and five tabs for opening, received, sold, closing and remarks. All of them are bound
 * through a FieldBinder to an editable dataset over every row of Dados. Each committed field
 * reaches saiuDe, which picks the check or recomputation for that control. Calcula and Fechamento
 * compute the figures from the current row and the typed text, write recomputed values back while
 * editing, and show them. A save runs a fixed chain of checks before post, and an event filter
 * gives Enter and Up their moves between fields and tabs.
 */
#include "movement/ui/Lancamentos.h"

#include "core/Clock.h"
#include "core/Messages.h"
#include "data/DataModule.h"
#include "movement/MovimentoBanco.h"
#include "movement/ui/PesqLanctos.h"
#include "sql/Dataset.h"
#include "widgets/AbreForm.h"
#include "widgets/Application.h"
#include "widgets/BarraCadastro.h"
#include "widgets/BuscaNaLista.h"
#include "widgets/FieldBinder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {

// Caption of most of the window's warning and information boxes.
const QString kAtencao = QStringLiteral("Atenção");

QString coluna(const char* prefixo, int i)
{
    return QLatin1String(prefixo) + QString::number(i + 1);
}

// Tank numbers: whole, grouped, negatives in parentheses.
const NumberFormat kTanque{true, [](double v) { return FormataTanque(v); }, {}};
// Invoice volumes and meter readings: whole litres.
const NumberFormat kInteiro{true, [](double v) { return FormataInteiro(v); }, {}};
// Opening and closing stocks: any number, as the figures read them back.
const NumberFormat kLivre{false, [](double v) { return TextoGeral(v); }, {}};
// Prices: the four decimals of a Currency.
const NumberFormat kPreco{false, [](double v) { return FormataPreco(Currency::fromDouble(v)); }, {}, 4};

// An edit with a fixed width. The object name is set so that each control can be told apart by
// name.
QLineEdit* novaEdicao(const QString& nome, int largura)
{
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setFixedWidth(largura);
    return e;
}

// A read-only figure: a sunken, right-aligned label that starts at "0" and whose text can be
// selected and copied.
QLabel* novaFigura(const QString& nome, int largura = 110)
{
    auto* l = new QLabel(QStringLiteral("0"));
    l->setObjectName(nome);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(largura);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel* rotulo(const QString& texto)
{
    return new QLabel(texto);
}

} // namespace

// Opens the lookup queries, builds the dataset and every control, binds them, and only then opens
// the dataset and computes the first row's figures.
TfrmLancamentos::TfrmLancamentos(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLancamentos"));
    setWindowTitle(QStringLiteral("Lançamentos"));
    // The window holds the keyboard itself while its fields are disabled.
    setFocusPolicy(Qt::ClickFocus);

    TdmPrincipal* dm = dmPrincipal();
    // The station, fuel and price-type lists of the binder read these three queries.
    TdmPrincipal::abre(dm->qrPostos());
    TdmPrincipal::abre(dm->qrCombustiveis());
    TdmPrincipal::abre(dm->qrTipos());

    m_tb = new sql::Dataset(dm->Banco(), this);
    m_tb->setObjectName(QStringLiteral("tbLancamentos"));
    m_tb->addSql(QStringLiteral("SELECT * "));
    m_tb->addSql(QStringLiteral("FROM Dados"));
    // This order is the order the navigation buttons walk through the rows.
    m_tb->addSql(QStringLiteral("ORDER BY Data, Codigo, Combustivel"));
    // Controls are bound later, in ligaCampos, once all of them exist.
    m_binder = new FieldBinder(*m_tb, this);

    auto* raiz = new QVBoxLayout(this);
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    montaBarra();
    raiz->addWidget(m_barra);

    montaCabecalho();
    raiz->addWidget(m_cabecalho);

    pcLancamentos = new QTabWidget;
    pcLancamentos->setObjectName(QStringLiteral("pcLancamentos"));
    pcLancamentos->setFocusPolicy(Qt::NoFocus);
    pcLancamentos->tabBar()->setFocusPolicy(Qt::NoFocus);
    // The tabs appear in the order these functions run, which is also the order Enter walks
    // through them.
    montaAbertura();
    montaRecebido();
    montaVendido();
    montaFechamento();
    montaObservacoes();
    raiz->addWidget(pcLancamentos);

    // Must come after every control is built: ligaCampos installs the event filter on every
    // QLineEdit found among the window's children.
    ligaCampos();
    ordemDeTabulacao();
    // While browsing, the header and the tabs are disabled but the row must
    // stay readable: disabled controls keep the normal text colours.
    for (QWidget* w : {m_cabecalho, tsAbertura, tsRecebido, tsVendido, tsFechamento, tsObservacoes}) {
        QPalette cores = w->palette();
        for (QPalette::ColorRole papel : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            cores.setColor(QPalette::Disabled, papel, cores.color(QPalette::Active, papel));
        w->setPalette(cores);
    }
    // Hoje and Limpar do nothing while browsing, and look it.
    for (QToolButton* b : {btHoje, btLimpar}) {
        QPalette cores = b->palette();
        cores.setColor(QPalette::Disabled, QPalette::ButtonText,
                       QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
        b->setPalette(cores);
    }

    // After each move to another row, the buttons follow the row's state and the fuel list
    // switches to the display column of the new row's station.
    connect(m_tb, &sql::Dataset::afterScroll, this, [this] {
        atualizaBotoes();
        guarded([this] { atualizaCampoCombustivel(); });
    });
    connect(m_tb, &sql::Dataset::stateChanged, this, &TfrmLancamentos::atualizaBotoes);
    // Every value the binder commits from a control reaches saiuDe, which runs the checks and
    // figures belonging to that control.
    connect(m_binder, &FieldBinder::committed, this,
            [this](QWidget* control, const QString& field) { guarded([&] { saiuDe(control, field); }); });

    m_tb->open();
    // Cancela is reset here and again when an insert or edit starts; btCancelaClick sets it.
    Cancela = false;
    atualizaBotoes();
    // An empty table has no row and so no figures to compute.
    if (!m_tb->isEmpty()) Calcula();
}

TfrmLancamentos::~TfrmLancamentos() = default;

// ---------------------------------------------------------------------------
// Construction of the controls.

void TfrmLancamentos::montaBarra()
{
    BarraCadastro::Dicas dicas;
    dicas.incluir = QStringLiteral("Inclui um novo lançamento");
    dicas.alterar = QStringLiteral("Altera o lançamento atual");
    dicas.excluir = QStringLiteral("Exclui o lançamento atual");
    dicas.grava = QStringLiteral("Salva as alterações");
    dicas.cancela = QStringLiteral("Cancela as alterações");
    dicas.primeiro = QStringLiteral("Vai para o primeiro lançamento");
    dicas.anterior = QStringLiteral("Vai para o lançamento anterior");
    dicas.proximo = QStringLiteral("Vai para o próximo lançamento");
    dicas.ultimo = QStringLiteral("Vai para o último lançamento");
    dicas.retorna = QStringLiteral("Fecha esta janela");
    BarraCadastro::Acoes acoes;
    // The editing actions are wired by BarraCadastro itself; only navigation and closing are set
    // here.
    BarraCadastro::ligaEdicao(acoes, this);
    acoes.primeiro = [this] { btPrimeiroClick(); };
    acoes.anterior = [this] { btAnteriorClick(); };
    acoes.proximo = [this] { btProximoClick(); };
    acoes.ultimo = [this] { btUltimoClick(); };
    acoes.retorna = [this] { btRetornaClick(); };
    m_barra = new BarraCadastro(dicas, acoes, this);
    // Kept so that Enter on the last closing stock can press the Grava button.
    botoes = m_barra->botoes();
}

void TfrmLancamentos::montaCabecalho()
{
    m_cabecalho = new QWidget;
    m_cabecalho->setObjectName(QStringLiteral("pnCabecalho"));
    auto* g = new QGridLayout(m_cabecalho);
    g->setContentsMargins(0, 0, 0, 0);

    cblkPosto = new QComboBox;
    cblkPosto->setObjectName(QStringLiteral("cblkPosto"));
    cblkPosto->setFixedWidth(380);
    txtData = novaEdicao(QStringLiteral("txtData"), 90);
    const auto botaoData = [this](const char* nome, const QString& texto) {
        auto* b = new QToolButton;
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btHoje = botaoData("btHoje", QStringLiteral("Hoje"));
    btLimpar = botaoData("btLimpar", QStringLiteral("Limpar"));
    // Hoje writes the clock's date into the Data column, and does so only while editing.
    connect(btHoje, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (editando()) m_tb->field(QStringLiteral("Data")).setValue(clock().today());
        });
    });
    // Limpar sets the Data column to null while editing.
    connect(btLimpar, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (editando()) m_tb->field(QStringLiteral("Data")).clear();
        });
    });
    auto* data = new QHBoxLayout;
    data->setSpacing(2);
    data->addWidget(txtData);
    data->addWidget(btHoje);
    data->addWidget(btLimpar);
    data->addStretch();

    cblkCombustivel = new QComboBox;
    cblkCombustivel->setObjectName(QStringLiteral("cblkCombustivel"));
    cblkCombustivel->setFixedWidth(380);
    // A scrolling list of 12 rows, in every style.
    cblkCombustivel->setStyleSheet(
        QStringLiteral("QComboBox { combobox-popup: 0; } QComboBox:disabled { color: palette(window-text); }"));
    cblkCombustivel->setMaxVisibleItems(12);
    // The drop-down part is wider than the list itself, so long fuel names fit.
    cblkCombustivel->view()->setMinimumWidth(500);
    buscaAoDigitar(cblkPosto);
    buscaAoDigitar(cblkCombustivel);
    txtPrecoA = novaEdicao(QStringLiteral("txtPrecoA"), 110);
    txtPrecoB = novaEdicao(QStringLiteral("txtPrecoB"), 110);

    g->addWidget(rotulo(QStringLiteral("Posto")), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Data")), 0, 1, 1, 2);
    g->addWidget(cblkPosto, 1, 0);
    g->addLayout(data, 1, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Produto")), 2, 0);
    g->addWidget(rotulo(QStringLiteral("Preço à Vista")), 2, 1);
    g->addWidget(rotulo(QStringLiteral("Preço a Prazo")), 2, 2);
    g->addWidget(cblkCombustivel, 3, 0);
    g->addWidget(txtPrecoA, 3, 1);
    g->addWidget(txtPrecoB, 3, 2);
    g->setColumnStretch(3, 1);
}

void TfrmLancamentos::montaAbertura()
{
    tsAbertura = new QWidget;
    tsAbertura->setObjectName(QStringLiteral("tsAbertura"));
    auto* v = new QVBoxLayout(tsAbertura);
    auto* grupo =
        new QGroupBox(QStringLiteral("2 ] - Estoque de Abertura (Medição física no início do dia)"));
    auto* g = new QGridLayout(grupo);
    for (int k = 0; k < kTanques; ++k) {
        txtTQ[k] = novaEdicao(coluna("txtTQ", k), 60);
        txtTanqueA[k] = novaEdicao(coluna("txtTanqueA", k), 130);
        g->addWidget(rotulo(QStringLiteral("Tq Nº")), k, 0);
        g->addWidget(txtTQ[k], k, 1);
        g->addWidget(txtTanqueA[k], k, 2);
    }
    g->setColumnStretch(3, 1);
    auto* linhaGrupo = new QHBoxLayout;
    linhaGrupo->addWidget(grupo);
    linhaGrupo->addStretch();
    v->addLayout(linhaGrupo);
    auto* total = new QHBoxLayout;
    lblAbertura = novaFigura(QStringLiteral("lblAbertura"), 130);
    total->addWidget(rotulo(QStringLiteral("3.1 - Estoque de Abertura:")));
    total->addWidget(lblAbertura);
    total->addStretch();
    v->addLayout(total);
    v->addStretch();
    pcLancamentos->addTab(tsAbertura, QStringLiteral("Abertura"));
}

void TfrmLancamentos::montaRecebido()
{
    tsRecebido = new QWidget;
    tsRecebido->setObjectName(QStringLiteral("tsRecebido"));
    auto* v = new QVBoxLayout(tsRecebido);
    auto* grupo = new QGroupBox(QStringLiteral("4 ] Vol. Recebido no dia (em Litros)                4 ] TQ. "
                                               "Descarga     4.2 ] Vol. Recebido"));
    auto* g = new QGridLayout(grupo);
    // The title names the tank and volume columns: they start under those
    // words, whatever the font.
    const QFontMetrics fm(grupo->font());
    // Both positions are measured in the group box's own font, from the start of the title to each
    // column's heading word.
    const int inicioTanque =
        fm.horizontalAdvance(QStringLiteral("4 ] Vol. Recebido no dia (em Litros)                "));
    const int inicioVolume = fm.horizontalAdvance(
        QStringLiteral("4 ] Vol. Recebido no dia (em Litros)                4 ] TQ. Descarga     "));
    // A negative spacing means the layout could not determine one; 6 pixels is used then.
    const int espaco = g->horizontalSpacing() >= 0 ? g->horizontalSpacing() : 6;
    const int larguraNF = 120;
    // For example, a tank heading 400 pixels in with a spacing of 6 gives a remark column of 400 -
    // 120 - 6 = 274 pixels, and never less than 200.
    const int larguraObs = std::max(200, inicioTanque - larguraNF - espaco);
    // Makes the volume column start under "4.2 ] Vol. Recebido", with at least 60 pixels for the
    // tank column.
    g->setColumnMinimumWidth(2, std::max(60, inicioVolume - inicioTanque - espaco));
    g->addWidget(rotulo(QStringLiteral("Nota Fiscal Nº")), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Obs. da Nota Fiscal")), 0, 1);
    g->addWidget(rotulo(QStringLiteral("Tanque")), 0, 2);
    g->addWidget(rotulo(QStringLiteral("Volume Recebido")), 0, 3);
    for (int i = 0; i < kNotas; ++i) {
        txtNF[i] = novaEdicao(coluna("txtNF", i), larguraNF);
        txtDescNF[i] = novaEdicao(coluna("txtDescNF", i), larguraObs);
        txtTanqRec[i] = novaEdicao(coluna("txtTanqRec", i), 60);
        txtVolRec[i] = novaEdicao(coluna("txtVolRec", i), 120);
        g->addWidget(txtNF[i], i + 1, 0);
        g->addWidget(txtDescNF[i], i + 1, 1);
        g->addWidget(txtTanqRec[i], i + 1, 2);
        g->addWidget(txtVolRec[i], i + 1, 3);
    }
    g->setColumnStretch(4, 1);
    v->addWidget(grupo);
    auto* totais = new QGridLayout;
    lblTotalRecebido = novaFigura(QStringLiteral("lblTotalRecebido"), 130);
    lblVolumeDisponivel = novaFigura(QStringLiteral("lblVolumeDisponivel"), 130);
    totais->addWidget(rotulo(QStringLiteral("Total Recebido:")), 0, 0);
    totais->addWidget(lblTotalRecebido, 0, 1);
    totais->addWidget(rotulo(QStringLiteral("Volume Disponível:")), 1, 0);
    totais->addWidget(lblVolumeDisponivel, 1, 1);
    totais->setColumnStretch(2, 1);
    v->addLayout(totais);
    v->addStretch();
    pcLancamentos->addTab(tsRecebido, QStringLiteral("Volume Recebido"));
}

void TfrmLancamentos::montaVendido()
{
    tsVendido = new QWidget;
    tsVendido->setObjectName(QStringLiteral("tsVendido"));
    auto* v = new QVBoxLayout(tsVendido);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(3);
    const QStringList titulos{QStringLiteral("TQ"),
                              QStringLiteral("Bico"),
                              QStringLiteral("Preço"),
                              QStringLiteral("Fechamento"),
                              QStringLiteral("Abertura"),
                              QStringLiteral("Aferições"),
                              QStringLiteral("Vendas no Bico")};
    for (int c = 0; c < titulos.size(); ++c)
        g->addWidget(rotulo(titulos[c]), 0, c);
    for (int i = 0; i < kBicos; ++i) {
        txtVendasTQ[i] = novaEdicao(coluna("txtVendasTQ", i), 50);
        txtVendasBQ[i] = novaEdicao(coluna("txtVendasBQ", i), 50);
        cblkVendasPr[i] = new QComboBox;
        cblkVendasPr[i]->setObjectName(coluna("cblkVendasPr", i));
        cblkVendasPr[i]->setFixedWidth(80);
        txtFechamento[i] = novaEdicao(coluna("txtFechamento", i), 110);
        txtAbertura[i] = novaEdicao(coluna("txtAbertura", i), 110);
        txtAfericoes[i] = novaEdicao(coluna("txtAfericoes", i), 80);
        lblVendas[i] = novaFigura(coluna("lblVendas", i), 100);
        int c = 0;
        // The column order matches the titles: tank, nozzle, price type, closing, opening,
        // calibration, sale.
        for (QWidget* w :
             std::initializer_list<QWidget*>{txtVendasTQ[i], txtVendasBQ[i], cblkVendasPr[i],
                                             txtFechamento[i], txtAbertura[i], txtAfericoes[i], lblVendas[i]})
            g->addWidget(w, i + 1, c++);
    }
    g->setColumnStretch(7, 1);
    v->addLayout(g);
    v->addStretch();
    pcLancamentos->addTab(tsVendido, QStringLiteral("Volume Vendido"));
}

void TfrmLancamentos::montaFechamento()
{
    tsFechamento = new QWidget;
    tsFechamento->setObjectName(QStringLiteral("tsFechamento"));
    auto* h = new QHBoxLayout(tsFechamento);

    auto* figuras = new QGridLayout;
    const auto caixa = [](const QString& titulo, QLabel* figura) {
        auto* box = new QGroupBox(titulo);
        auto* l = new QVBoxLayout(box);
        l->addWidget(figura);
        return box;
    };
    lblVendasBico = novaFigura(QStringLiteral("lblVendasBico"), 140);
    lblEstoqueEsc = novaFigura(QStringLiteral("lblEstoqueEsc"), 140);
    lblEstFech = novaFigura(QStringLiteral("lblEstFech"), 140);
    lblPerdas = novaFigura(QStringLiteral("lblPerdas"), 140);
    lblValorVendas = novaFigura(QStringLiteral("lblValorVendas"), 140);
    lblValorAcum = novaFigura(QStringLiteral("lblValorAcum"), 140);
    // Item 7 starts empty instead of "0": an empty item 7 is what VariacaoDasFiguras reads as no
    // measured closing stock.
    lblEstFech->clear();
    figuras->addWidget(caixa(QStringLiteral("5.7 ] Vendas no Bico"), lblVendasBico), 0, 0);
    figuras->addWidget(caixa(QStringLiteral("6 ] Estoque Escritural"), lblEstoqueEsc), 0, 1);
    figuras->addWidget(caixa(QStringLiteral("7 ] Estoque Fech."), lblEstFech), 1, 0);
    lblVariacao = new QLabel;
    lblVariacao->setObjectName(QStringLiteral("lblVariacao"));
    // Wide enough for the longest percentage text expected, "-100,00 %".
    lblVariacao->setMinimumWidth(QFontMetrics(lblVariacao->font()).horizontalAdvance(QStringLiteral("-100,00 %")));
    lblVariacao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        // Puts the losses figure and the variation label side by side in the same box.
        auto* box = caixa(QStringLiteral("8 ] Perdas e Sobras"), lblPerdas);
        auto* l = static_cast<QVBoxLayout*>(box->layout());
        l->removeWidget(lblPerdas);
        auto* linha = new QHBoxLayout;
        linha->addWidget(lblPerdas);
        linha->addWidget(lblVariacao);
        l->addLayout(linha);
        figuras->addWidget(box, 1, 1);
    }
    figuras->addWidget(caixa(QStringLiteral("10 ] Valor das Vendas"), lblValorVendas), 2, 0);
    figuras->addWidget(caixa(QStringLiteral("10.2 ] Valor Acumulado"), lblValorAcum), 2, 1);
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(figuras);
    esquerda->addStretch();
    h->addLayout(esquerda);

    auto* grupo = new QGroupBox(QStringLiteral("Conciliação dos Estoques"));
    auto* g = new QGridLayout(grupo);
    for (int k = 0; k < kTanques; ++k) {
        txtTQFecha[k] = novaEdicao(coluna("txtTQFecha", k), 60);
        txtTQFechaC[k] = novaEdicao(coluna("txtTQFechaC", k), 120);
        txtTQFechaC[k]->setAlignment(Qt::AlignRight);
        // The tank number and book stock columns only show values. They take no focus, and their
        // background is the window colour so they do not look editable.
        for (QLineEdit* e : {txtTQFecha[k], txtTQFechaC[k]}) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            QPalette cores = e->palette();
            cores.setColor(QPalette::Base, cores.color(QPalette::Window));
            e->setPalette(cores);
        }
        // The measured closing stock of the tank, typed by the user; saiuDe runs Fechamento when
        // it is left.
        txtTanqueF[k] = novaEdicao(coluna("txtTanqueF", k), 120);
        g->addWidget(rotulo(QStringLiteral("TQ Nº")), k, 0);
        g->addWidget(txtTQFecha[k], k, 1);
        g->addWidget(txtTQFechaC[k], k, 2);
        g->addWidget(txtTanqueF[k], k, 3);
    }
    auto* direita = new QVBoxLayout;
    direita->addWidget(grupo);
    direita->addStretch();
    h->addLayout(direita);
    h->addStretch();
    pcLancamentos->addTab(tsFechamento, QStringLiteral("Fechamento"));
}

void TfrmLancamentos::montaObservacoes()
{
    tsObservacoes = new QWidget;
    tsObservacoes->setObjectName(QStringLiteral("tsObservacoes"));
    auto* v = new QVBoxLayout(tsObservacoes);
    memObservacoes = new QPlainTextEdit;
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    v->addWidget(memObservacoes);
    pcLancamentos->addTab(tsObservacoes, QStringLiteral("Observações"));
}

void TfrmLancamentos::ligaCampos()
{
    TdmPrincipal* dm = dmPrincipal();
    FieldBinder& b = *m_binder;
    b.lookup(cblkPosto, QStringLiteral("Posto"), dm->qrPostos(), QStringLiteral("Codigo"),
             QStringLiteral("Posto"));
    b.date(txtData, QStringLiteral("Data"));
    // Records the display column the fuel list uses, so that atualizaCampoCombustivel reloads the
    // list only when a station needs another column.
    m_campoCombustivel = QStringLiteral("Descricao");
    b.lookup(cblkCombustivel, QStringLiteral("Combustivel"), dm->qrCombustiveis(), QStringLiteral("Codigo"),
             m_campoCombustivel);
    b.number(txtPrecoA, QStringLiteral("Preco_A"), kPreco);
    b.number(txtPrecoB, QStringLiteral("Preco_B"), kPreco);
    for (int k = 0; k < kTanques; ++k) {
        b.number(txtTQ[k], coluna("TQ", k), kTanque);
        b.number(txtTanqueA[k], coluna("Tanque_A", k), kLivre);
        // The conciliation tab shows the same TQ column as the opening tab.
        b.shownNumber(txtTQFecha[k], coluna("TQ", k), kTanque);
        b.number(txtTanqueF[k], coluna("Tanque_F", k), kLivre);
    }
    for (int i = 0; i < kNotas; ++i) {
        b.text(txtNF[i], coluna("NF", i));
        b.text(txtDescNF[i], coluna("DescNF", i));
        b.number(txtTanqRec[i], coluna("Tanq_Rec", i), kTanque);
        b.number(txtVolRec[i], coluna("Vol_Rec", i), kInteiro);
    }
    for (int i = 0; i < kBicos; ++i) {
        b.number(txtVendasTQ[i], coluna("Vendas_TQ", i), kTanque);
        // The nozzle number has no display format, unlike the other numeric fields.
        b.number(txtVendasBQ[i], coluna("Vendas_BQ", i));
        b.lookup(cblkVendasPr[i], coluna("Vendas_Pr", i), dm->qrTipos(), QStringLiteral("Tipo_ID"),
                 QStringLiteral("Descricao"));
        b.number(txtFechamento[i], coluna("Fechamento", i), kInteiro);
        b.number(txtAbertura[i], coluna("Abertura", i), kInteiro);
        b.number(txtAfericoes[i], coluna("Afericoes", i), kInteiro);
    }
    b.memo(memObservacoes, QStringLiteral("Observacoes"));

    // Keyboard rules and the price-type lists dropping down.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    for (QComboBox* c : {cblkPosto, cblkCombustivel})
        c->installEventFilter(this);
    for (QComboBox* c : cblkVendasPr) {
        c->installEventFilter(this);
        // Watching the drop-down container lets its Show and Hide events keep Dropped up to date.
        c->view()->parentWidget()->installEventFilter(this);
    }
}

void TfrmLancamentos::ordemDeTabulacao()
{
    // Tab order: the header, then all tank numbers followed by all openings, the invoices row by
    // row, the nozzle lines row by row, the closing stocks, and finally the remarks.
    QList<QWidget*> ordem{cblkPosto, txtData, cblkCombustivel, txtPrecoA, txtPrecoB};
    for (QLineEdit* e : txtTQ)
        ordem << e;
    for (QLineEdit* e : txtTanqueA)
        ordem << e;
    for (int i = 0; i < kNotas; ++i)
        ordem << txtNF[i] << txtDescNF[i] << txtTanqRec[i] << txtVolRec[i];
    for (int i = 0; i < kBicos; ++i)
        ordem << txtVendasTQ[i] << txtVendasBQ[i] << cblkVendasPr[i] << txtFechamento[i] << txtAbertura[i]
              << txtAfericoes[i];
    for (QLineEdit* e : txtTanqueF)
        ordem << e;
    ordem << memObservacoes;
    // Chains each control to the next in the list.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// ---------------------------------------------------------------------------
// State of the row and the buttons.

bool TfrmLancamentos::editando() const
{
    const sql::DatasetState s = m_tb->state();
    return s == sql::DatasetState::Edit || s == sql::DatasetState::Insert;
}

// Runs on every dataset state change and scroll. The header and the tabs are enabled only while
// editing.
void TfrmLancamentos::atualizaBotoes()
{
    const bool edita = editando();
    m_barra->atualiza(*m_tb);
    // The keyboard is taken before the fields are disabled further down.
    if (!edita) seguraOTeclado();
    m_cabecalho->setEnabled(edita);
    for (QWidget* pagina : {tsAbertura, tsRecebido, tsVendido, tsFechamento, tsObservacoes})
        pagina->setEnabled(edita);
}

void TfrmLancamentos::seguraOTeclado()
{
    // Before the fields are disabled: the keyboard goes to the window itself,
    // not to whatever comes next outside it.
    QWidget* foco = focusWidget();
    // Focus is taken back only when it is inside the window's fields or nowhere; focus that is
    // elsewhere stays where it is.
    if (!foco || foco == this || m_cabecalho->isAncestorOf(foco) || pcLancamentos->isAncestorOf(foco))
        setFocus(Qt::OtherFocusReason);
}

void TfrmLancamentos::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown while browsing, the disabled fields cannot hold the keyboard, so the window takes it.
    if (!editando()) seguraOTeclado();
}

// The fuel list's display column depends on the row's station. Nothing is done without an open
// dataset, with an empty table while browsing, or with no station chosen.
void TfrmLancamentos::atualizaCampoCombustivel()
{
    if (!m_tb->isActive() || (!editando() && m_tb->isEmpty())) return;
    const QVariant posto = m_tb->value(QStringLiteral("Posto"));
    if (posto.isNull()) return;
    const QString campo = dmPrincipal()->CampoCombustivel(posto.toLongLong());
    if (campo == m_campoCombustivel) return;
    m_campoCombustivel = campo;
    m_binder->reloadLookup(cblkCombustivel, campo);
}

// ---------------------------------------------------------------------------
// Figures.

EdicoesMovimento TfrmLancamentos::edicoes() const
{
    // Uses the edits' text rather than the stored columns, so the figures follow what is typed
    // even before it is committed.
    EdicoesMovimento e;
    for (int k = 0; k < kTanques; ++k) {
        e.aberturaTanque[k] = txtTanqueA[k]->text();
        e.fechamentoTanque[k] = txtTanqueF[k]->text();
    }
    for (int i = 0; i < kNotas; ++i)
        e.volumeRecebido[i] = txtVolRec[i]->text();
    e.precoVista = txtPrecoA->text();
    e.precoPrazo = txtPrecoB->text();
    return e;
}

// The recomputed values are written to the row only while editing. The figures are kept as the
// previous figures for the next Calcula or Fechamento, and any error is shown after they are
// displayed.
void TfrmLancamentos::aplica(const ResultadoCalculo& r)
{
    if (editando()) AplicaGravacao(r.gravacao, *m_tb);
    m_figuras = r.figuras;
    mostraFiguras();
    if (r.erro) showMessage(*r.erro, QStringLiteral("Erro"), MessageIcon::Error);
}

void TfrmLancamentos::Calcula()
{
    if (!m_tb->isActive() || (!editando() && m_tb->isEmpty())) return;
    // A fresh database source for each calculation, used for the month's accumulated value.
    ValorAcumuladoBanco fonte(dmPrincipal()->Banco());
    const ResultadoCalculo r =
        rzt::Calcula(LeLinhaMovimento(*m_tb), edicoes(), EstadoDe(*m_tb), fonte, m_figuras, m_preenchido);
    // The fill-in is kept only from a successful calculation while editing. It goes back into the
    // next Calcula and into PreparaGravacao.
    if (editando() && !r.erro) m_preenchido = r.preenchido;
    aplica(r);
}

// Recomputes from the measured closing stocks with the last figures and no database lookup, so the
// accumulated value shown stays the one already computed.
void TfrmLancamentos::Fechamento()
{
    if (!m_tb->isActive() || (!editando() && m_tb->isEmpty())) return;
    aplica(rzt::Fechamento(LeLinhaMovimento(*m_tb), edicoes(), EstadoDe(*m_tb), m_figuras));
}

void TfrmLancamentos::limpaFiguras()
{
    // Every figure is reset, and each tank's stock text is then emptied instead of showing a
    // number.
    m_figuras = FigurasMovimento{};
    for (Figura& f : m_figuras.estoqueTanque)
        f = Figura{QString(), 0};
    mostraFiguras();
}

void TfrmLancamentos::mostraFiguras()
{
    const FigurasMovimento& f = m_figuras;
    lblAbertura->setText(f.abertura.texto);
    lblTotalRecebido->setText(f.totalRecebido.texto);
    lblVolumeDisponivel->setText(f.volumeDisponivel.texto);
    for (int j = 0; j < kBicos; ++j)
        lblVendas[j]->setText(f.vendas[j].texto);
    lblVendasBico->setText(f.vendasBico.texto);
    lblValorVendas->setText(f.valorVendas.texto);
    lblValorAcum->setText(f.valorAcumulado.texto);
    lblEstoqueEsc->setText(f.estoqueEscritural.texto);
    for (int k = 0; k < kTanques; ++k)
        txtTQFechaC[k]->setText(f.estoqueTanque[k].texto);
    lblEstFech->setText(f.estoqueFech.texto);
    lblPerdas->setText(f.perdas.texto);
    // The limit is read from the settings again each time the figures are shown.
    const LimiteVariacao limite = LeLimiteVariacao();
    mostraVariacao(VariacaoDasFiguras(f, limite), limite);
}

void TfrmLancamentos::mostraVariacao(const Variacao& v, const LimiteVariacao& limite)
{
    // Within the limit, or with nothing to compare, the label is empty and has no tooltip.
    if (!v.acima()) {
        lblVariacao->clear();
        lblVariacao->setToolTip(QString());
        return;
    }
    lblVariacao->setText(TextoPercentual(v) + QStringLiteral(" %"));
    lblVariacao->setToolTip(DicaVariacao(v, limite));
    // Red in every style, also while the tab is disabled.
    QPalette cores = lblVariacao->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        cores.setColor(g, QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    lblVariacao->setPalette(cores);
    QFont negrito = lblVariacao->font();
    negrito.setBold(true);
    lblVariacao->setFont(negrito);
}

// Judges the row as it will be stored, after the save values were applied, exactly as a listing of
// stored rows would. Returns true to go on with the save.
bool TfrmLancamentos::variacaoAceita()
{
    const LimiteVariacao limite = LeLimiteVariacao();
    const Variacao dia = VariacaoDoLancamento(LeLinhaMovimento(*m_tb), limite).dia;
    mostraVariacao(dia, limite);
    // A variation above the limit passes only when the Observacoes column already holds some
    // non-blank text.
    if (!dia.acima() || !m_tb->value(QStringLiteral("Observacoes")).toString().trimmed().isEmpty()) return true;
    // Yes, the default, means writing the remark now and stops the save. No leads to a
    // confirmation whose default is No, and only a Yes there saves without a remark.
    if (showMessage(PerguntaObservacaoVariacao(dia, limite), kAtencao, MessageIcon::Warning, Yes | No, Yes) ==
            No &&
        showMessage(ConfirmaSemObservacaoVariacao(), QStringLiteral("Confirmação"), MessageIcon::Warning,
                    Yes | No, No) == Yes)
        return true;
    // Back from the box the window must hold the keyboard again, or its Alt
    // keys (Grava) would type letters into the remark.
    activateWindow();
    vaiPara(tsObservacoes, memObservacoes);
    return false;
}

// ---------------------------------------------------------------------------
// Leaving a control.

void TfrmLancamentos::saiuDe(QWidget* control, const QString& field)
{
    // Which control was left decides the action; the column name is not needed.
    Q_UNUSED(field);
    // Position of the control in a row of edits; -1 when it is not there.
    const auto pos = [control](const auto& lista) {
        const auto it = std::find(lista.begin(), lista.end(), control);
        return it == lista.end() ? -1 : int(it - lista.begin());
    };
    // A control belongs to at most one of the three lists, and the others give -1. The maximum is
    // therefore its nozzle line, or -1.
    const int linha = std::max({pos(txtFechamento), pos(txtAbertura), pos(txtAfericoes)});
    if (linha >= 0) {
        Calcula();
        // While the day is being typed, a line whose closing meter is empty is not asked about.
        ConfirmaVendaNegativa(linha, false);
    } else if (pos(txtTanqueA) >= 0 || control == txtPrecoA || control == txtPrecoB) {
        Calcula();
    } else if (pos(txtTanqueF) >= 0) {
        Fechamento();
    } else if (pos(txtVolRec) >= 0) {
        VerificaRecebimento(pos(txtVolRec));
    } else if (pos(txtTQ) >= 0) {
        // The check runs only when the keyboard really left the edit and no cancel is under way; a
        // check that sent the keyboard back leaves the edit focused.
        if (!Cancela && !control->hasFocus()) ValidaTanqueAbertura(pos(txtTQ));
    } else if (pos(txtTanqRec) >= 0 || pos(txtVendasTQ) >= 0) {
        // Received and nozzle tanks must be among the tank numbers of the opening tab.
        if (!Cancela && !control->hasFocus()) ValidaTanqueExiste(static_cast<QLineEdit*>(control));
    } else if (control == cblkPosto) {
        cblkPostoExit();
    } else if (control == cblkCombustivel) {
        cblkCombustivelExit();
    }
}

void TfrmLancamentos::cblkPostoExit()
{
    // An index of -1 means no station is chosen, and there is then no display column to choose.
    if (cblkPosto->currentIndex() >= 0) atualizaCampoCombustivel();
}

// Built from the row's stored values, not from the list captions.
ChaveLancamento TfrmLancamentos::chave() const
{
    ChaveLancamento c;
    const LinhaMovimento linha = LeLinhaMovimento(*m_tb);
    c.posto = linha.posto;
    c.combustivel = linha.combustivel;
    c.data = linha.data;
    c.codigo = linha.codigo;
    return c;
}

void TfrmLancamentos::cblkCombustivelExit()
{
    if (Cancela) return;
    // An index of -1 means no fuel is chosen; the keyboard is sent back to the list.
    if (cblkCombustivel->currentIndex() < 0) {
        showMessage(QStringLiteral("Selecione um Combustível!"), kAtencao, MessageIcon::Information);
        cblkCombustivel->setFocus();
        return;
    }
    // Only a new day starts from the previous one: a stored day keeps what
    // it holds when it is corrected.
    if (m_tb->state() != sql::DatasetState::Insert) return;
    // Prices come from the latest earlier row of the station and fuel. Both are 0 when there is
    // none, and they are written only after the tank slots are loaded.
    const PrecosDoDia precos = PrecosAnteriores(dmPrincipal()->Banco(), chave());
    // Each slot holding a tank number takes its opening stock and nozzle openings from the tank's
    // previous day.
    for (int k = 0; k < kTanques; ++k)
        ValidaTanqueAbertura(k);
    m_tb->field(QStringLiteral("Preco_A")).setValue(QVariant::fromValue(precos.precoA));
    m_tb->field(QStringLiteral("Preco_B")).setValue(QVariant::fromValue(precos.precoB));
}

void TfrmLancamentos::ValidaTanqueAbertura(int k)
{
    const QVariant valor = m_tb->value(coluna("TQ", k));
    if (valor.isNull()) return; // an empty slot holds no tank
    const double tanque = valor.toDouble();
    // A number already held by another slot is cleared, and the keyboard returns to its edit.
    if (TanqueRepetido(LeLinhaMovimento(*m_tb).tq, k, tanque)) {
        showMessage(QStringLiteral("O Tanque ") + txtTQ[k]->text() +
                        QStringLiteral(" já foi digitado na abertura! Insira um valor válido!"),
                    kAtencao, MessageIcon::Information);
        m_tb->field(coluna("TQ", k)).clear();
        txtTQ[k]->setFocus();
        return;
    }
    // Only a new row loads the previous day; an edited row keeps the values it holds.
    if (m_tb->state() == sql::DatasetState::Insert) CarregaDiaAnterior(tanque, coluna("Tanque_A", k));
}

void TfrmLancamentos::CarregaDiaAnterior(double tanque, const QString& colunaAbertura)
{
    AplicaValores(rzt::CarregaDiaAnterior(dmPrincipal()->Banco(), chave(), tanque, colunaAbertura), *m_tb);
}

// Reads the column the edit is bound to. An empty value or 0 counts as no tank and is accepted.
void TfrmLancamentos::ValidaTanqueExiste(QLineEdit* edit)
{
    const QString campo = m_binder->fieldOf(edit);
    const QVariant valor = m_tb->value(campo);
    if (valor.isNull() || valor.toDouble() == 0) return;
    if (TanqueExiste(LeLinhaMovimento(*m_tb).tq, valor.toDouble())) return;
    showMessage(QStringLiteral("O Tanque ") + edit->text() +
                    QStringLiteral(" não existe! Insira um valor válido!"),
                kAtencao, MessageIcon::Information);
    m_tb->field(campo).clear();
    edit->setFocus();
}

// The volume is taken from the typed text. Empty, unreadable or non-positive volumes ask nothing
// and compute nothing.
void TfrmLancamentos::VerificaRecebimento(int i)
{
    const QString texto = txtVolRec[i]->text();
    const double volume = TextoVazio(texto) ? 0 : LeNumero(texto).value_or(0);
    if (volume <= 0) return;
    // With a discharge tank given, the received volume only changes the figures.
    if (m_tb->value(coluna("Tanq_Rec", i)).toDouble() != 0) {
        Calcula();
        return;
    }
    showMessage(QStringLiteral("É necessário informar o Tanque de descarga."), kAtencao,
                MessageIcon::Warning);
    txtTanqRec[i]->setFocus();
}

// m_vendaConfirmada remembers the sale confirmed for each line. The same sale is not asked about
// again, while a changed one is: after confirming -50, editing it to -60 asks once more.
bool TfrmLancamentos::ConfirmaVendaNegativa(int i, bool mesmoSemFechamento)
{
    const LinhaMovimento linha = LeLinhaMovimento(*m_tb);
    const std::optional<VendaNegativa> negativa = VendaNegativaDaLinha(linha, i);
    if (!negativa || m_vendaConfirmada[i] == negativa->venda) return true;
    // While the day is typed, a line whose closing meter is still empty is
    // only a line not reached yet.
    if (!mesmoSemFechamento && !linha.fechamento[i]) return true;
    if (showMessage(PerguntaVendaNegativa(linha, *negativa), QStringLiteral("Confirmação"),
                    MessageIcon::Warning, Yes | No, No) == Yes) {
        m_vendaConfirmada[i] = negativa->venda;
        return true;
    }
    // A No sends the user back to the line's closing meter on the sold tab.
    vaiPara(tsVendido, txtFechamento[i]);
    return false;
}

// ---------------------------------------------------------------------------
// Tool bar.

void TfrmLancamentos::btIncluirClick()
{
    // The station and date of the row being left are carried into the new row.
    QVariant posto, data;
    if (!m_tb->isEmpty()) {
        posto = m_tb->value(QStringLiteral("Posto"));
        data = m_tb->value(QStringLiteral("Data"));
    }
    pcLancamentos->setCurrentWidget(tsAbertura);
    m_tb->append();
    Cancela = false;
    m_preenchido = {};
    m_vendaConfirmada = {};
    // The tank slots start numbered 1 up to kTanques.
    for (int k = 0; k < kTanques; ++k)
        m_tb->field(coluna("TQ", k)).setValue(k + 1);
    if (!posto.isNull()) m_tb->field(QStringLiteral("Posto")).setValue(posto);
    if (!data.isNull()) m_tb->field(QStringLiteral("Data")).setValue(data);
    // The new row starts with zeroed figures before its station's fuel column is chosen.
    ZeraFigurasNovoLancamento(m_figuras);
    mostraFiguras();
    atualizaCampoCombustivel();
    cblkPosto->setFocus();
}

void TfrmLancamentos::btAlterarClick()
{
    pcLancamentos->setCurrentWidget(tsAbertura);
    // Kept before the edit starts, so that dadosDoDiaAceitos can tell whether station, fuel or day
    // changed.
    m_chaveOriginal = chave();
    m_tb->edit();
    Cancela = false;
    m_preenchido = {};
    m_vendaConfirmada = {};
    cblkPosto->setFocus();
}

void TfrmLancamentos::btExcluirClick()
{
    if (showMessage(QStringLiteral("Deseja realmente excluir este lançamento?"),
                    QStringLiteral("Exclusão de Lançamentos"), MessageIcon::Information, Yes | No) != Yes)
        return;
    m_tb->remove();
    // The row now shown has its own figures; with none left there are none.
    if (m_tb->isEmpty())
        limpaFiguras();
    else
        Calcula();
    showMessage(QStringLiteral("Execute o reprocessamento para atualizar o Valor Acumulado no MES!"),
                QStringLiteral("Aviso"), MessageIcon::Information);
}

void TfrmLancamentos::btProcuraClick()
{
    // The search window is created for this call, and the guard deletes it on every way out of the
    // function.
    if (!frmPesqLanctos) frmPesqLanctos = new TfrmPesqLanctos(dialogParent(this));
    const auto destroi = qScopeGuard([] { delete frmPesqLanctos; });
    showModal(frmPesqLanctos);
    if (frmPesqLanctos) {
        const std::optional<QVariantMap> escolha = frmPesqLanctos->escolha();
        // Moves to the row matching the chosen values, if the user chose one.
        if (escolha) m_tb->locate(*escolha);
    }
    // Recomputes for whichever row is now shown.
    Calcula();
}

void TfrmLancamentos::btGravaClick()
{
    // Order of the save: header checks, leaving the current control, committing every field, the
    // day checks, the computed values, the variation question, and then post.
    if (cblkPosto->currentIndex() < 0) {
        showMessage(QStringLiteral("Selecione o posto!"), kAtencao, MessageIcon::Information);
        cblkPosto->setFocus();
        cblkPosto->showPopup();
        return;
    }
    // Slashes are removed so that a date edit holding only its separators counts as empty.
    if (txtData->text().remove(QLatin1Char('/')).trimmed().isEmpty()) {
        showMessage(QStringLiteral("Insira a data!"), kAtencao, MessageIcon::Information);
        txtData->setFocus();
        return;
    }
    if (cblkCombustivel->currentIndex() < 0) {
        showMessage(QStringLiteral("Selecione o Combustível!"), kAtencao, MessageIcon::Information);
        cblkCombustivel->setFocus();
        cblkCombustivel->showPopup();
        return;
    }
    // Leaving the control being edited runs its checks and figures now; a
    // check that keeps the keyboard where it sent it stops the save.
    txtPrecoA->setFocus();
    // Stops when the row left editing, or when a check kept the keyboard elsewhere.
    if (!editando() || focusWidget() != txtPrecoA) return;
    try {
        // A value that the binder cannot store is reported, and the save stops.
        m_binder->commitAll();
    } catch (const InvalidInput& e) {
        reportInvalidInput(e);
        return;
    }
    if (!dadosDoDiaAceitos()) return;
    ValorAcumuladoBanco fonte(dmPrincipal()->Banco());
    const Gravacao g = PreparaGravacao(LeLinhaMovimento(*m_tb), EstadoDe(*m_tb), fonte, m_preenchido);
    if (g.erro) {
        showMessage(*g.erro, kAtencao, MessageIcon::Warning);
        // Shows the tab and the control of the column at fault, when one is named.
        vaiParaCampo(g.campo);
        return;
    }
    // Written before the variation check, because variacaoAceita reads the row as it will be
    // stored.
    AplicaValores(g.valores, *m_tb);
    if (!variacaoAceita()) return;
    m_tb->post();
    pcLancamentos->setCurrentWidget(tsAbertura);
    Calcula();
}

bool TfrmLancamentos::dadosDoDiaAceitos()
{
    const ChaveLancamento c = chave();
    // An edit that keeps the original station, fuel and day is not checked against other rows of
    // the day.
    const bool mesmoDia = m_tb->state() == sql::DatasetState::Edit && c.posto == m_chaveOriginal.posto &&
                          c.combustivel == m_chaveOriginal.combustivel && c.data == m_chaveOriginal.data;
    // A day already stored twice (older versions allowed it) can still be corrected.
    if (!mesmoDia && OutroLancamentoDoDia(dmPrincipal()->Banco(), c)) {
        showMessage(MensagemDiaRepetido(cblkPosto->currentText(), cblkCombustivel->currentText(), c.data),
                    kAtencao, MessageIcon::Warning);
        txtData->setFocus(Qt::TabFocusReason);
        txtData->selectAll();
        return false;
    }
    // At save time every nozzle line is checked, including lines whose closing meter is empty.
    for (int i = 0; i < kBicos; ++i)
        if (!ConfirmaVendaNegativa(i, true)) return false;
    return true;
}

// Finds the control bound to the column and the tab holding it. An empty column, or one with no
// control, does nothing.
void TfrmLancamentos::vaiParaCampo(const QString& coluna)
{
    QWidget* controle = coluna.isEmpty() ? nullptr : m_binder->controlOf(coluna);
    if (!controle) return;
    QWidget* pagina = nullptr;
    for (QWidget* p : {tsAbertura, tsRecebido, tsVendido, tsFechamento, tsObservacoes})
        if (p->isAncestorOf(controle)) pagina = p;
    vaiPara(pagina, controle);
}

void TfrmLancamentos::btCancelaClick()
{
    // Set before the cancel, so that the checks in saiuDe and cblkCombustivelExit that test it do
    // nothing from here on.
    Cancela = true;
    m_tb->cancel();
}

void TfrmLancamentos::btPrimeiroClick()
{
    // Every navigation button recomputes the figures of the row it reaches.
    m_tb->first();
    Calcula();
}

void TfrmLancamentos::btAnteriorClick()
{
    m_tb->prior();
    Calcula();
}

void TfrmLancamentos::btProximoClick()
{
    m_tb->next();
    Calcula();
}

void TfrmLancamentos::btUltimoClick()
{
    m_tb->last();
    Calcula();
}

void TfrmLancamentos::btRetornaClick()
{
    close();
}

void TfrmLancamentos::closeEvent(QCloseEvent* event)
{
    // A row in edit or insert keeps the window open until it is saved or cancelled.
    if (editando()) {
        showMessage(QStringLiteral("É necessário salvar o Lançamento antes de fechar!!"), kAtencao,
                    MessageIcon::Warning);
        event->ignore();
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// Keyboard.

void TfrmLancamentos::vaiPara(QWidget* pagina, QWidget* controle, Qt::FocusReason motivo)
{
    // Leave the control first, with its checks, while its page is still
    // shown; a check that sent the user back to some control wins.
    pcLancamentos->setFocus();
    // If a check took the keyboard while the tab widget was being focused, that check wins. This
    // is skipped while the window is inactive, as it is right after a message box.
    if (!pcLancamentos->hasFocus() && isActiveWindow()) return;
    if (pagina) pcLancamentos->setCurrentWidget(pagina);
    // As Tab does: the whole text is selected, so typing replaces it, also
    // when the window is not yet active again after a message box.
    controle->setFocus(motivo);
    if (auto* e = qobject_cast<QLineEdit*>(controle)) e->selectAll();
}

// Enter on the last control of a tab opens the next tab at its first control. On the last closing
// stock it saves, if Grava is enabled. Other edits and lists move to the next control, and any
// other widget returns false so normal handling goes on.
bool TfrmLancamentos::teclaEnter(QWidget* w)
{
    if (w == txtPrecoB)
        vaiPara(tsAbertura, txtTQ[0]);
    else if (w == txtTanqueA[kTanques - 1])
        vaiPara(tsRecebido, txtNF[0]);
    else if (w == txtVolRec[kNotas - 1])
        vaiPara(tsVendido, txtVendasTQ[0]);
    else if (w == txtAfericoes[kBicos - 1])
        vaiPara(tsFechamento, txtTanqueF[0]);
    else if (w == txtTanqueF[kTanques - 1]) {
        if (botoes.btGrava->isEnabled()) botoes.btGrava->click();
    } else if (qobject_cast<QLineEdit*>(w) || w == cblkPosto || w == cblkCombustivel ||
               std::find(cblkVendasPr.begin(), cblkVendasPr.end(), w) != cblkVendasPr.end())
        focusNextPrevChild(true);
    else
        return false;
    return true;
}

// The mirror of Enter, moving backwards. It applies only to the price edits and to the edits
// inside the tabs; Up in other controls keeps its normal meaning.
bool TfrmLancamentos::teclaAcima(QWidget* w)
{
    if (w == txtTQ[0])
        vaiPara(nullptr, txtPrecoB, Qt::BacktabFocusReason);
    else if (w == txtNF[0])
        vaiPara(tsAbertura, txtTanqueA[kTanques - 1], Qt::BacktabFocusReason);
    else if (w == txtVendasTQ[0])
        vaiPara(tsRecebido, txtVolRec[kNotas - 1], Qt::BacktabFocusReason);
    else if (w == txtTanqueF[0])
        vaiPara(tsVendido, txtAfericoes[kBicos - 1], Qt::BacktabFocusReason);
    else if (w == txtPrecoA || w == txtPrecoB ||
             (qobject_cast<QLineEdit*>(w) && pcLancamentos->isAncestorOf(w)))
        focusNextPrevChild(false);
    else
        return false;
    return true;
}

bool TfrmLancamentos::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    const auto tipo = std::find(cblkVendasPr.begin(), cblkVendasPr.end(), w);
    const bool listaDeTipo = tipo != cblkVendasPr.end();

    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // The drop-down part of a price-type list.
        for (QComboBox* c : cblkVendasPr)
            if (watched == c->view()->parentWidget()) Dropped = event->type() == QEvent::Show;
        break;
    case QEvent::FocusIn:
        if (listaDeTipo) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            // A click opens the list by itself; coming back from the list or
            // from another window is not entering it.
            if (r != Qt::MouseFocusReason && r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) {
                QComboBox* c = *tipo;
                // Deferred so that the focus change finishes first. The list opens only if it
                // still has the keyboard, is not already open and is enabled.
                QTimer::singleShot(0, c, [this, c] {
                    if (c->hasFocus() && !Dropped && c->isEnabled()) c->showPopup();
                });
            }
        }
        break;
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Keys with any modifier other than the keypad's are left alone, so Alt shortcuts such as
        // Grava pass through.
        if (k->modifiers() & ~Qt::KeypadModifier) break;
        bool tratado = false;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in an open price-type list is left to the list to choose its item.
            if (listaDeTipo && Dropped) break;
            guarded([&] { tratado = teclaEnter(w); });
        } else if (k->key() == Qt::Key_Up && !listaDeTipo) {
            guarded([&] { tratado = teclaAcima(w); });
        } else if (k->key() == Qt::Key_Left && listaDeTipo && !Dropped) {
            focusNextPrevChild(false);
            tratado = true;
        }
        if (tratado) return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rzt::ui
