#pragma once

// Where a document of pages goes from a window: the printer (through the
// print dialog) and a PDF file (through the save dialog), each with a
// progress window that lets the user stop a long document while the
// program stays responsive.

#include "pages/Documento.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QProgressDialog;
class QWidget;

namespace rzt::ui {

// The message when the computer has no printer.
extern const QString kSemImpressora;

// The print dialog over `printer` (printer, copies, pages 1 to `totalPaginas`);
// false when the user cancels. Tests replace it.
using DialogoDeImpressao = std::function<bool(QWidget* parent, QPrinter& printer, int totalPaginas)>;
DialogoDeImpressao& dialogoDeImpressao();

// A progress window for an output of `total` pages: it shows after a short
// while, keeps the program's windows painting, and its "Cancelar" stops the
// output at the next page.
class ProgressoNaTela
{
public:
    ProgressoNaTela(QWidget* parent, const QString& texto, int total);
    ~ProgressoNaTela();
    Progresso passo();

private:
    std::unique_ptr<QProgressDialog> m_dialogo;
};

// Prints the document: with no printer installed, a message; else the print
// dialog (cancel ends silently), then the pages the user chose drawn on the
// chosen printer. Throws ErroImpressao when the printer fails. False when
// nothing was printed.
bool ImprimePaginas(QWidget* parent, DocumentoImpresso& documento);

// Writes the document as PDF to a file chosen in the save dialog, which
// proposes `nomeProposto` in the user's documents folder; cancelling the
// dialog ends silently. Throws ErroImpressao. False when nothing was written.
bool SalvaPdf(QWidget* parent, DocumentoImpresso& documento, const QString& tituloDoDialogo,
              const QString& nomeProposto);

} // namespace rzt::ui
