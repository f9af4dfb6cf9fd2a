#include "printing/PaginaMatricial.h"

#include <array>

namespace rzt {

QString NomeEstilo(EstiloTexto estilo)
{
    switch (estilo) {
    case EstiloTexto::Negrito:
        return QStringLiteral("negrito");
    case EstiloTexto::Condensado:
        return QStringLiteral("condensado");
    default:
        return QStringLiteral("normal");
    }
}

namespace {

QChar simples(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7f) return QLatin1Char(' ');
    if (u < 0x7f) return c;
    switch (u) {
    case u'º':
    case u'°':
        return QLatin1Char('o');
    case u'ª':
        return QLatin1Char('a');
    case u'\u2018':
    case u'\u2019':
        return QLatin1Char('\'');
    case u'\u201c':
    case u'\u201d':
        return QLatin1Char('"');
    case u'\u2013':
    case u'\u2014':
        return QLatin1Char('-');
    case u'\u00a0':
        return QLatin1Char(' ');
    default:
        break;
    }
    if (c.decompositionTag() == QChar::Canonical) {
        const QChar base = c.decomposition().at(0);
        if (base.unicode() >= 0x20 && base.unicode() < 0x7f) return base;
    }
    return QLatin1Char('?');
}

} // namespace

QString Translitera(const QString& texto)
{
    QString r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        r[i] = simples(texto[i]);
    return r;
}

void PaginaMatricial::imprime(int linha, int coluna, EstiloTexto estilo, const QString& texto)
{
    if (texto.isEmpty()) return;
    m_textos.push_back({linha, coluna, estilo, Translitera(texto)});
}

void PaginaMatricial::imprimeDireita(int linha, int coluna, const QString& texto)
{
    imprime(linha, std::max(1, coluna - int(texto.size())), EstiloTexto::Normal, texto);
}

void PaginaMatricial::imprimeCentro(int linha, int coluna, EstiloTexto estilo, const QString& texto)
{
    imprime(linha, std::max(1, coluna - int(texto.size()) / 2), estilo, texto);
}

namespace {

constexpr int kMeias = PaginaMatricial::kColunas * 2;

// One half column of a line: empty, a condensed character, or one half of
// a normal or bold character (the texts' index and the character's place
// tell whether both halves are still of the same character).
struct Meia
{
    enum Parte : char { Vazia, Inteira, Esquerda, Direita } parte = Vazia;
    EstiloTexto estilo = EstiloTexto::Normal;
    QChar c;
    int dono = -1;
};

void poeTrecho(std::vector<Trecho>& trechos, int meia, EstiloTexto estilo, QChar c)
{
    if (trechos.empty() || trechos.back().estilo != estilo)
        trechos.push_back({meia, estilo, QString()});
    trechos.back().texto += c;
}

} // namespace

std::vector<Trecho> ComponeLinha(const PaginaMatricial& pagina, int linha)
{
    std::array<Meia, kMeias> meias{};
    const auto& textos = pagina.textos();
    for (int t = 0; t < int(textos.size()); ++t) {
        const TextoPosicionado& tp = textos[std::size_t(t)];
        if (tp.linha != linha || tp.coluna < 1) continue;
        int m = (tp.coluna - 1) * 2;
        for (qsizetype i = 0; i < tp.texto.size() && m < kMeias; ++i) {
            if (tp.estilo == EstiloTexto::Condensado) {
                meias[std::size_t(m++)] = {Meia::Inteira, tp.estilo, tp.texto[i], t};
            } else {
                meias[std::size_t(m++)] = {Meia::Esquerda, tp.estilo, tp.texto[i], t};
                if (m < kMeias) meias[std::size_t(m++)] = {Meia::Direita, tp.estilo, tp.texto[i], t};
            }
        }
    }
    int fim = 0;
    for (int m = 0; m < kMeias; ++m)
        if (meias[std::size_t(m)].parte != Meia::Vazia && meias[std::size_t(m)].c != QLatin1Char(' ')) fim = m + 1;

    std::vector<Trecho> trechos;
    for (int m = 0; m < fim;) {
        const Meia& a = meias[std::size_t(m)];
        const Meia* b = m + 1 < kMeias ? &meias[std::size_t(m + 1)] : nullptr;
        if (a.parte == Meia::Esquerda && b && b->parte == Meia::Direita && b->dono == a.dono && b->c == a.c) {
            poeTrecho(trechos, m, a.estilo, a.c);
            m += 2;
        } else if (a.parte == Meia::Inteira) {
            poeTrecho(trechos, m, a.estilo, a.c);
            m += 1;
        } else if (a.parte == Meia::Vazia && m % 2 == 0 && b && b->parte == Meia::Vazia) {
            poeTrecho(trechos, m, EstiloTexto::Normal, QLatin1Char(' '));
            m += 2;
        } else {
            poeTrecho(trechos, m, EstiloTexto::Condensado, QLatin1Char(' '));
            m += 1;
        }
    }
    return trechos;
}

QString TextoDaLinha(const std::vector<Trecho>& trechos)
{
    QString s;
    for (const Trecho& t : trechos)
        s += t.texto;
    return s;
}

QStringList TextoDaPagina(const PaginaMatricial& pagina)
{
    QStringList linhas;
    for (int l = 1; l <= PaginaMatricial::kLinhas; ++l)
        linhas << TextoDaLinha(ComponeLinha(pagina, l));
    return linhas;
}

} // namespace rzt
