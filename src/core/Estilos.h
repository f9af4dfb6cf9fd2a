#pragma once

// Visual styles: the list the style menu offers and the rules that turn a
// stored position into a style. The toolkit's own styles come first, in its
// order, then the colour schemes of the program (a base style with a palette
// of its own).

#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <optional>

namespace rzt {

struct EsquemaDeCores
{
    QString nome;
    QString estiloBase;
    QPalette paleta;
};

// The program's colour schemes, in the order they follow the toolkit's styles.
const QList<EsquemaDeCores>& EsquemasDeCores();
const EsquemaDeCores* EsquemaPorNome(const QString& nome);

// The style list: the toolkit's style names, then the schemes' names.
QStringList ListaDeEstilos(const QStringList& estilosDoToolkit);

// The menu order: sorted alphabetically (ignoring case), with the default
// style first.
QStringList OrdemDoMenu(const QStringList& lista, const QString& padrao);

// The position of a style in the list; 0 when it is not there.
int PosicaoDoEstilo(const QStringList& lista, const QString& nome);

// The style a stored position names; none for an empty setting, a text that
// is not a number, or a position outside the list (the default stays).
std::optional<QString> EstiloDaPosicao(const QStringList& lista, const QString& gravado);

// Personalizacao/Skin of the settings file.
QString EstiloGravado();
void GravaEstilo(int posicao);

} // namespace rzt
