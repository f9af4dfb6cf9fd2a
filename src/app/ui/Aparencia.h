#pragma once

// The "&Aparência" menu: the visual styles the program offers, the one saved
// in the settings file applied at start-up and after every choice.

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace rzt::ui {

// The style list in its own order: the toolkit's styles, then the program's
// colour schemes. Personalizacao/Skin is a position in this list.
QStringList ListaDoGerenciador();
// The style the program starts with when none is saved.
QString EstiloPadrao();
// The style in use now.
QString EstiloAtivo();

// Applies the saved style; an empty, unreadable or out-of-range setting
// leaves the style as it is.
void AplicaEstilo();
// Fills the menu once: one radio item per style, sorted, the default first,
// the active one checked.
void MontaMenuEstilos(QMenu* mnuAparencia);

class TAcaoMenu : public QObject
{
    Q_OBJECT
public:
    // A style item was chosen: check it, save its position, apply it.
    static void AparenciaClick(QAction* item);
};

} // namespace rzt::ui
