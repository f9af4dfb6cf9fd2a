/*
 * Builds the program's colour schemes once and joins their names to the toolkit's style names to
 * form the list the style menu shows. The setting stores a position in that list as decimal text.
 * EstiloDaPosicao turns that text back into a name and GravaEstilo stores a position, so both must
 * work on the same list in the same order.
 */
#include "core/Estilos.h"

#include "core/Settings.h"

#include <QColor>
#include <algorithm>

namespace rzt {

namespace {

struct Cores
{
    QColor janela, texto, base, alternada, botao, textoBotao, destaque, textoDestaque, desabilitado, link;
};

// Takes the main roles straight from the scheme and derives the bevel shades, Light to Shadow,
// from the button colour, made lighter or darker by the given percentage.
QPalette paleta(const Cores& c)
{
    QPalette p;
    p.setColor(QPalette::Window, c.janela);
    p.setColor(QPalette::WindowText, c.texto);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternada);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.texto);
    p.setColor(QPalette::PlaceholderText, c.desabilitado);
    p.setColor(QPalette::Text, c.texto);
    p.setColor(QPalette::Button, c.botao);
    p.setColor(QPalette::ButtonText, c.textoBotao);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, c.link);
    p.setColor(QPalette::Highlight, c.destaque);
    p.setColor(QPalette::HighlightedText, c.textoDestaque);
    p.setColor(QPalette::Light, c.botao.lighter(150));
    p.setColor(QPalette::Midlight, c.botao.lighter(115));
    p.setColor(QPalette::Mid, c.botao.darker(130));
    p.setColor(QPalette::Dark, c.botao.darker(200));
    p.setColor(QPalette::Shadow, c.botao.darker(300));
    // setColor without a group sets every group, so these calls change only the disabled group,
    // greying its text.
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, c.desabilitado);
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.botao.darker(130));
    return p;
}

QList<EsquemaDeCores> criaEsquemas()
{
    const QString fusion = QStringLiteral("Fusion");
    // The colours follow the field order of Cores: window, text, base, alternate, button, button
    // text, highlight, highlighted text, disabled, link.
    return {
        {QStringLiteral("Areia"), fusion,
         paleta({QColor(0xEF, 0xE8, 0xDA), QColor(0x3B, 0x30, 0x22), QColor(0xFF, 0xFC, 0xF5),
                 QColor(0xF6, 0xF0, 0xE4), QColor(0xE4, 0xDA, 0xC6), QColor(0x3B, 0x30, 0x22),
                 QColor(0xA6, 0x6A, 0x2C), Qt::white, QColor(0x9A, 0x8F, 0x80), QColor(0x8A, 0x4B, 0x0F)})},
        {QStringLiteral("Azul"), fusion,
         paleta({QColor(0xDD, 0xE7, 0xF2), QColor(0x10, 0x22, 0x3A), Qt::white, QColor(0xEE, 0xF3, 0xF9),
                 QColor(0xC9, 0xD8, 0xEA), QColor(0x10, 0x22, 0x3A), QColor(0x1F, 0x5F, 0xA8), Qt::white,
                 QColor(0x80, 0x8C, 0x9A), QColor(0x1F, 0x5F, 0xA8)})},
        {QStringLiteral("Escuro"), fusion,
         paleta({QColor(0x2D, 0x2F, 0x33), QColor(0xE6, 0xE6, 0xE6), QColor(0x1E, 0x1F, 0x22),
                 QColor(0x28, 0x2A, 0x2E), QColor(0x3A, 0x3D, 0x42), QColor(0xE6, 0xE6, 0xE6),
                 QColor(0x3D, 0x8E, 0xD8), Qt::white, QColor(0x7A, 0x7D, 0x82), QColor(0x6C, 0xB2, 0xF0)})},
    };
}

} // namespace

const QList<EsquemaDeCores>& EsquemasDeCores()
{
    // Built on the first call and kept for the program's life, so the pointers EsquemaPorNome
    // returns stay valid.
    static const QList<EsquemaDeCores> esquemas = criaEsquemas();
    return esquemas;
}

const EsquemaDeCores* EsquemaPorNome(const QString& nome)
{
    // Exact, case-sensitive match; nullptr when no scheme has that name.
    for (const EsquemaDeCores& e : EsquemasDeCores())
        if (e.nome == nome) return &e;
    return nullptr;
}

QStringList ListaDeEstilos(const QStringList& estilosDoToolkit)
{
    QStringList lista = estilosDoToolkit;
    for (const EsquemaDeCores& e : EsquemasDeCores())
        lista << e.nome;
    return lista;
}

QStringList OrdemDoMenu(const QStringList& lista, const QString& padrao)
{
    QStringList menu = lista;
    std::sort(menu.begin(), menu.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const auto it = std::find_if(menu.begin(), menu.end(), [&](const QString& s) {
        return s.compare(padrao, Qt::CaseInsensitive) == 0;
    });
    // Rotating the one found element to the front keeps the others sorted; e.g. {"Windows",
    // "Fusion", "Areia"} with default "fusion" sorts to Areia, Fusion, Windows and becomes Fusion,
    // Areia, Windows. An absent default leaves the plain sorted list.
    if (it != menu.end()) std::rotate(menu.begin(), it, it + 1);
    return menu;
}

int PosicaoDoEstilo(const QStringList& lista, const QString& nome)
{
    // indexOf gives -1 for an absent name, which max turns into 0.
    return std::max(0, int(lista.indexOf(nome)));
}

std::optional<QString> EstiloDaPosicao(const QStringList& lista, const QString& gravado)
{
    bool ok = false;
    const int posicao = gravado.trimmed().toInt(&ok);
    // An empty or blank setting fails toInt, so it gives nullopt like any other non-number.
    if (!ok || posicao < 0 || posicao >= lista.size()) return std::nullopt;
    return lista.at(posicao);
}

QString EstiloGravado()
{
    return Settings::read(QStringLiteral("Personalizacao"), QStringLiteral("Skin"));
}

void GravaEstilo(int posicao)
{
    Settings::write(QStringLiteral("Personalizacao"), QStringLiteral("Skin"), QString::number(posicao));
}

} // namespace rzt
