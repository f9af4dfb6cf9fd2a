/*
 * Lets the user pick a printer queue and sends the dot-matrix book to it. ImprimeMatricial lists
 * the queues of servidorDeImpressao(), asks escolhaDeImpressora() for a name (by default through a
 * TfrmEscolheImpressora dialog) and refuses roll printers. It then hands the book to ImprimeEscP
 * as raw text, or draws it page by page with ImprimeGrafico; both report to the same on-screen
 * progress window. The chooser and the server name are function-local statics, so anything
 * assigned through the returned references holds for every later call.
 */
#include "printing/ui/ImpressaoMatricial.h"

#include "core/Messages.h"
#include "pages/ui/Saidas.h"
#include "printing/DesenhoMatricial.h"
#include "printing/LivroMatricial.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rzt::ui {

namespace {

// Grafico and Pcl share the graphic text; every other mode gets the dot-matrix text of the default
// branch.
QString nomeDoModo(ModoImpressora modo)
{
    switch (modo) {
    case ModoImpressora::Grafico:
    case ModoImpressora::Pcl:
        return QStringLiteral("gráfica: as páginas são desenhadas");
    case ModoImpressora::Bobina:
        return QStringLiteral("bobina de 40 colunas: não imprime o livro");
    default:
        return QStringLiteral("matricial: o texto vai direto à impressora (ESC/P)");
    }
}

// The default chooser: an empty choice counts as a cancel, just as a rejected dialog does, so
// callers get either a non-empty queue name or nothing.
std::optional<QString> escolhePorJanela(QWidget* parent, const QList<Impressora>& impressoras)
{
    TfrmEscolheImpressora janela(impressoras, parent);
    if (janela.exec() != QDialog::Accepted || janela.escolhida().isEmpty()) return std::nullopt;
    return janela.escolhida();
}

} // namespace

TfrmEscolheImpressora::TfrmEscolheImpressora(const QList<Impressora>& impressoras, QWidget* parent)
    : QDialog(parent), m_impressoras(impressoras)
{
    setObjectName(QStringLiteral("frmEscolheImpressora"));
    setWindowTitle(QStringLiteral("Impressão"));
    auto* raiz = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("&Impressora:"));
    lstImpressoras = new QListWidget;
    lstImpressoras->setObjectName(QStringLiteral("lstImpressoras"));
    rotulo->setBuddy(lstImpressoras);
    // The first queue is selected unless one is marked default; if several are marked, the last of
    // them wins.
    int padrao = 0;
    for (int i = 0; i < impressoras.size(); ++i) {
        const Impressora& imp = impressoras[i];
        // The name shows alone when the description is empty or repeats it; name "fila1" with
        // description "Sala 2" shows "fila1  (Sala 2)". The bare queue name goes in UserRole,
        // which is what escolhida returns.
        auto* item = new QListWidgetItem(imp.descricao.isEmpty() || imp.descricao == imp.nome
                                             ? imp.nome
                                             : QStringLiteral("%1  (%2)").arg(imp.nome, imp.descricao));
        item->setData(Qt::UserRole, imp.nome);
        lstImpressoras->addItem(item);
        if (imp.padrao) padrao = i;
    }
    lstImpressoras->setCurrentRow(padrao);
    lblModo = new QLabel;
    lblModo->setObjectName(QStringLiteral("lblModo"));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Imprimir"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    raiz->addWidget(rotulo);
    raiz->addWidget(lstImpressoras, 1);
    raiz->addWidget(lblModo);
    raiz->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // setCurrentRow ran before this connection existed, so the explicit mostraModo call below is
    // what fills the label for the initial row.
    connect(lstImpressoras, &QListWidget::currentRowChanged, this, &TfrmEscolheImpressora::mostraModo);
    connect(lstImpressoras, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    mostraModo();
    resize(420, 300);
}

// Empty when there is no current item, as with an empty list.
QString TfrmEscolheImpressora::escolhida() const
{
    const QListWidgetItem* item = lstImpressoras->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// The mode is guessed from the queue name alone; with nothing selected the label is cleared.
void TfrmEscolheImpressora::mostraModo()
{
    const QString nome = escolhida();
    lblModo->setText(nome.isEmpty() ? QString()
                                    : QStringLiteral("Modo: ") + nomeDoModo(ModoDaImpressora(nome)));
}

EscolhaDeImpressora& escolhaDeImpressora()
{
    // Starts as the dialog chooser; assigning through the returned reference swaps it for the rest
    // of the run.
    static EscolhaDeImpressora escolha = escolhePorJanela;
    return escolha;
}

QString& servidorDeImpressao()
{
    // Empty until someone assigns it through the returned reference.
    static QString servidor;
    return servidor;
}

bool ImprimeGrafico(LivroMatricial& livro, const QString& impressora, const Progresso& progresso)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(impressora);
    printer.setDocName(QStringLiteral("R.Z.T."));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ErroImpressao(QStringLiteral("Não foi possível começar a impressão em %1.").arg(impressora));
    // The drawing area is the printable rectangle in device pixels, taken from the origin, so each
    // page fills the printable area at the printer's resolution.
    const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    const int total = livro.totalPaginas();
    for (int i = 0; i < total; ++i) {
        // A new sheet comes before every page but the first, so no blank page is left at the end.
        if (i > 0) printer.newPage();
        DesenhaPaginaMatricial(painter, livro.pagina(i), area);
        // Progress is reported after each page with pages done and the total, e.g. (3, 10) after
        // the third of ten; a false answer aborts the job and returns false.
        if (progresso && !progresso(i + 1, total)) {
            printer.abort();
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

void ImprimeMatricial(QWidget* parent, LivroMatricial& livro)
{
    const QList<Impressora> impressoras = ListaImpressoras(servidorDeImpressao());
    // With no queues at all there is nothing to choose from, so the user is warned and nothing is
    // printed.
    if (impressoras.isEmpty()) {
        showMessage(kSemImpressora, QStringLiteral("Atenção"), MessageIcon::Warning);
        return;
    }
    const std::optional<QString> nome = escolhaDeImpressora()(parent, impressoras);
    if (!nome) return;
    const ModoImpressora modo = ModoDaImpressora(*nome);
    // Roll printers are refused here, after the choice, because the mode is known only from the
    // chosen name.
    if (modo == ModoImpressora::Bobina) {
        showMessage(
            QStringLiteral("A impressora %1 é de bobina de 40 colunas e não imprime o livro de 80 colunas. "
                           "Escolha outra impressora.")
                .arg(*nome),
            QStringLiteral("Atenção"), MessageIcon::Warning);
        return;
    }

    // The progress window counts the book's pages, the same total that both printing paths report
    // against.
    ProgressoNaTela progresso(parent, QStringLiteral("Imprimindo o livro em %1...").arg(*nome),
                              livro.totalPaginas());
    const Progresso passo = progresso.passo();
    // ImprimeEmTexto decides between raw ESC/P and drawn pages; a stop from the progress window
    // just ends the job, and thrown errors reach the caller.
    if (ImprimeEmTexto(modo))
        ImprimeEscP(livro, *nome, passo, servidorDeImpressao());
    else
        ImprimeGrafico(livro, *nome, passo);
}

} // namespace rzt::ui
