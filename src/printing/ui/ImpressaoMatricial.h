#pragma once

// Printing the dot-matrix book: the printer is chosen from the print
// service's queues; dot-matrix printers get the ESC/P bytes as a raw job,
// graphic ones (by their names) get the same pages drawn through Qt's
// printer. A progress window lets the user stop.

#include "printing/Impressoras.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;

namespace rzt {
class LivroMatricial;
}

namespace rzt::ui {

// The printer choice (title "Impressão"): the queues, the default one chosen.
class TfrmEscolheImpressora : public QDialog
{
    Q_OBJECT
public:
    TfrmEscolheImpressora(const QList<Impressora>& impressoras, QWidget* parent = nullptr);
    QString escolhida() const;

    QListWidget* lstImpressoras = nullptr;
    QLabel* lblModo = nullptr;

private:
    void mostraModo();
    QList<Impressora> m_impressoras;
};

// Asks for a printer; nothing when the user cancels. Tests replace it.
using EscolhaDeImpressora = std::function<std::optional<QString>(QWidget* parent, const QList<Impressora>&)>;
EscolhaDeImpressora& escolhaDeImpressora();

// The print service the program talks to (empty: the user's default).
QString& servidorDeImpressao();

void ImprimeMatricial(QWidget* parent, LivroMatricial& livro);

// The pages drawn on a Qt printer of that name. False when the progress
// stopped it; throws ErroImpressao.
bool ImprimeGrafico(LivroMatricial& livro, const QString& impressora, const Progresso& progresso = {});

} // namespace rzt::ui
