/*
 * Sends a document to a printer or a PDF file, each behind a progress dialog. The print dialog is
 * reached only through dialogoDeImpressao, so it can be replaced. ProgressoNaTela's passo callback
 * feeds the page count into the dialog and reports a cancel. ImprimePaginas turns the user's page
 * range into 0-based indices for DesenhaDocumento, then checks the printer state.
 */
#include "pages/ui/Saidas.h"

#include "core/Messages.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QStandardPaths>

namespace rzt::ui {

const QString kSemImpressora =
    QStringLiteral("Nenhuma impressora foi encontrada. Verifique se o serviço de impressão (CUPS) está "
                   "funcionando e se há uma impressora instalada.");

namespace {

bool dialogoPadrao(QWidget* parent, QPrinter& printer, int totalPaginas)
{
    QPrintDialog dialogo(&printer, parent);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    // The maximum never drops below 1, so a document with no pages still gets a range of 1 to 1
    // instead of 1 to 0.
    dialogo.setMinMax(1, std::max(1, totalPaginas));
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialogo.exec() == QDialog::Accepted;
}

} // namespace

DialogoDeImpressao& dialogoDeImpressao()
{
    // Initialized on the first call. Assigning through the returned reference replaces the dialog
    // for every later print.
    static DialogoDeImpressao dialogo = dialogoPadrao;
    return dialogo;
}

ProgressoNaTela::ProgressoNaTela(QWidget* parent, const QString& texto, int total)
    : m_dialogo(std::make_unique<QProgressDialog>(texto, QStringLiteral("Cancelar"), 0, total, parent))
{
    m_dialogo->setWindowTitle(QStringLiteral("R.Z.T."));
    m_dialogo->setWindowModality(Qt::WindowModal);
    // The dialog appears only when the output lasts longer than 400 ms, and it hides once the
    // value reaches the total.
    m_dialogo->setMinimumDuration(400);
    m_dialogo->setAutoClose(true);
}

ProgressoNaTela::~ProgressoNaTela() = default;

Progresso ProgressoNaTela::passo()
{
    // A window-modal progress dialog processes the pending events on each
    // value: the windows repaint and "Cancelar" is heard.
    return [d = m_dialogo.get()](int feitas, int) {
        d->setValue(feitas);
        return !d->wasCanceled();
    };
}

bool ImprimePaginas(QWidget* parent, DocumentoImpresso& documento)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        showMessage(kSemImpressora, QStringLiteral("Atenção"), MessageIcon::Warning);
        return false;
    }
    const int total = documento.totalPaginas();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documento.titulo());
    printer.setFullPage(true);
    // Sets the first page's paper before the dialog opens, so the dialog shows it. This needs at
    // least one page.
    if (total > 0) AjustaPapel(printer, documento.papel(0));
    if (!dialogoDeImpressao()(parent, printer, total)) return false;

    int primeira = 0;
    int ultima = total - 1;
    // The dialog's pages are 1-based and a fromPage of 0 means no range was chosen. For 10 pages
    // and a choice of 3 to 20, primeira is 2 and ultima is min(10, 20) - 1 = 9.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        primeira = printer.fromPage() - 1;
        ultima = std::min(total, printer.toPage()) - 1;
    }
    // Printing to a file names the file, otherwise the printer. The progress text and the error
    // message both use it.
    const QString destino =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    ProgressoNaTela progresso(parent, QStringLiteral("Imprimindo em %1...").arg(destino),
                              std::max(0, ultima - primeira + 1));
    // The last callback aborts the printer's job; DesenhaDocumento is given it to call.
    const bool completo = DesenhaDocumento(documento, printer, progresso.passo(), primeira, ultima,
                                           [&printer] { printer.abort(); });
    // Checked after drawing, so a printer failure becomes an exception, while false stays for a
    // stop or a cancel.
    if (printer.printerState() == QPrinter::Error)
        throw ErroImpressao(QStringLiteral("A impressora %1 não aceitou a impressão.").arg(destino));
    return completo;
}

bool SalvaPdf(QWidget* parent, DocumentoImpresso& documento, const QString& tituloDoDialogo,
              const QString& nomeProposto)
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString arquivo =
        fileDialogs().saveFileName(parent, tituloDoDialogo, QDir(pasta).filePath(nomeProposto), QString());
    // An empty name means the save dialog was cancelled.
    if (arquivo.isEmpty()) return false;
    ProgressoNaTela progresso(parent, QStringLiteral("Gravando %1...").arg(QDir::toNativeSeparators(arquivo)),
                              documento.totalPaginas());
    return GravaPdf(documento, arquivo, progresso.passo());
}

} // namespace rzt::ui
