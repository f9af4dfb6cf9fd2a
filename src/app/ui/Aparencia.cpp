/*
 * Applies the program's visual styles and offers them in a menu. A name is either one of the
 * program's colour schemes, set as a base toolkit style plus the scheme's palette, or a toolkit
 * style with its standard palette. The saved setting is a position in ListaDoGerenciador's list:
 * it becomes a name at start-up and goes back to a position when an item is chosen.
 */
#include "app/ui/Aparencia.h"

#include "core/Estilos.h"
#include "widgets/Application.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

namespace rzt::ui {

namespace {

// Empty until aplica succeeds; EstiloAtivo then falls back to the default.
QString g_ativo;

// Returns the toolkit's own spelling of the key so that it matches entries in the style list; an
// unknown name comes back unchanged.
QString nomeDoToolkit(const QString& nome)
{
    for (const QString& k : QStyleFactory::keys())
        if (k.compare(nome, Qt::CaseInsensitive) == 0) return k;
    return nome;
}

QString semAceleradores(QString texto)
{
    // Undoes the doubling done in MontaMenuEstilos so the text matches the list entry, e.g. "A&&B"
    // becomes "A&B".
    return texto.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void aplica(const QString& nome)
{
    if (const EsquemaDeCores* esquema = EsquemaPorNome(nome)) {
        QStyle* base = QStyleFactory::create(esquema->estiloBase);
        // When the base style cannot be made, nothing changes, g_ativo included.
        if (!base) return;
        QApplication::setStyle(base);
        QApplication::setPalette(esquema->paleta);
    } else {
        QStyle* estilo = QStyleFactory::create(nome);
        if (!estilo) return; // a style that cannot be made is skipped without a word
        QApplication::setStyle(estilo);
        QApplication::setPalette(estilo->standardPalette());
    }
    g_ativo = nome;
}

} // namespace

QString EstiloPadrao()
{
    // Taken before the first change of style.
    static const QString padrao = nomeDoToolkit(QApplication::style()->name());
    return padrao;
}

QStringList ListaDoGerenciador()
{
    return ListaDeEstilos(QStyleFactory::keys());
}

QString EstiloAtivo()
{
    return g_ativo.isEmpty() ? EstiloPadrao() : g_ativo;
}

void AplicaEstilo()
{
    // Called first so the default is taken from the style in effect before aplica replaces it.
    EstiloPadrao();
    if (const std::optional<QString> nome = EstiloDaPosicao(ListaDoGerenciador(), EstiloGravado()))
        aplica(*nome);
}

void MontaMenuEstilos(QMenu* mnuAparencia)
{
    // If the first item exists, the menu is already filled, and building it again would add
    // duplicate items.
    if (mnuAparencia->findChild<QAction*>(QStringLiteral("mnuAparencia0"))) return;
    auto* grupo = new QActionGroup(mnuAparencia);
    grupo->setExclusive(true);
    const QStringList menu = OrdemDoMenu(ListaDoGerenciador(), EstiloPadrao());
    const QString ativo = EstiloAtivo();
    for (int i = 0; i < menu.size(); ++i) {
        // "&" in a name is shown as itself, not taken as an accelerator.
        auto* item =
            new QAction(QString(menu[i]).replace(QLatin1Char('&'), QStringLiteral("&&")), mnuAparencia);
        item->setObjectName(QStringLiteral("mnuAparencia%1").arg(i));
        item->setCheckable(true);
        item->setData(-1);
        item->setChecked(menu[i] == ativo);
        grupo->addAction(item);
        mnuAparencia->addAction(item);
        QObject::connect(item, &QAction::triggered, item,
                         [item] { guarded([item] { TAcaoMenu::AparenciaClick(item); }); });
    }
}

void TAcaoMenu::AparenciaClick(QAction* item)
{
    item->setChecked(true);
    // The position is found by name because the menu order from OrdemDoMenu is not the list order.
    GravaEstilo(PosicaoDoEstilo(ListaDoGerenciador(), semAceleradores(item->text())));
    AplicaEstilo();
}

} // namespace rzt::ui
