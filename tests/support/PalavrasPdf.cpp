/*
 * Runs poppler's command-line tools as subprocesses and parses their text output. The constructor
 * reads pdftotext's -bbox XHTML once, turning each word's box from points into millimetres and
 * tagging it with the page counted so far. Every query then filters that stored list by page.
 * Phrase searches go through ocorrencias, which slides the phrase's words along a page's words and
 * merges the boxes of each match.
 */
#include "support/PalavrasPdf.h"

#include <QProcess>
#include <QRegularExpression>

namespace rzt::test {

namespace {

// PDF space has 72 points per inch and an inch is 25.4 mm, so 72 points become 25.4 mm.
constexpr double kMmPorPonto = 25.4 / 72.0;

QString roda(const QString& programa, const QStringList& args, QString* erro = nullptr)
{
    QProcess p;
    p.start(programa, args);
    // A timeout, a failed start or a non-zero exit all give an empty string, with the reason in
    // *erro when one is asked for.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (erro)
            *erro = QStringLiteral("%1 falhou: %2 %3")
                        .arg(programa, p.errorString(), QString::fromUtf8(p.readAllStandardError()));
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString desfazEntidades(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // &amp; is undone last, so a text "&amp;lt;" becomes "&lt;" and not "<".
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

} // namespace

PalavrasPdf::PalavrasPdf(const QString& arquivo)
{
    const QString xhtml =
        roda(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")}, &m_erro);
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = item.globalMatch(xhtml); it.hasNext();) {
        const auto m = it.next();
        // Each page tag advances the counter, so the words after it carry page numbers from 1.
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++m_paginas;
            continue;
        }
        const auto mm = [&m](int i) { return m.captured(i).toDouble() * kMmPorPonto; };
        m_palavras.append({m_paginas, desfazEntidades(m.captured(5)),
                           QRectF(QPointF(mm(1), mm(2)), QPointF(mm(3), mm(4)))});
    }
}

QList<PalavraPdf> PalavrasPdf::daPagina(int pagina) const
{
    QList<PalavraPdf> r;
    for (const PalavraPdf& p : m_palavras)
        if (p.pagina == pagina) r.append(p);
    return r;
}

QString PalavrasPdf::texto(int pagina) const
{
    QStringList t;
    for (const PalavraPdf& p : daPagina(pagina))
        t << p.texto;
    return t.join(QLatin1Char(' '));
}

QList<QRectF> PalavrasPdf::ocorrencias(int pagina, const QString& frase) const
{
    const QStringList alvo = frase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QList<PalavraPdf> palavras = daPagina(pagina);
    QList<QRectF> achadas;
    // Every start whose run of alvo.size() words fits is tried: 10 words and a 3-word phrase try i
    // = 0 to 7, so overlapping runs are each found.
    for (qsizetype i = 0; i + alvo.size() <= palavras.size(); ++i) {
        QRectF caixa;
        bool igual = true;
        for (qsizetype k = 0; k < alvo.size() && igual; ++k) {
            igual = palavras[i + k].texto == alvo[k];
            caixa = caixa.isNull() ? palavras[i + k].caixa : caixa.united(palavras[i + k].caixa);
        }
        if (igual && !alvo.isEmpty()) achadas.append(caixa);
    }
    return achadas;
}

QRectF PalavrasPdf::procura(int pagina, const QString& frase, double aPartir) const
{
    for (const QRectF& c : ocorrencias(pagina, frase))
        if (c.bottom() >= aPartir) return c;
    return QRectF();
}

int PalavrasPdf::conta(int pagina, const QString& frase) const
{
    return int(ocorrencias(pagina, frase).size());
}

int PaginasPdf(const QString& arquivo)
{
    static const QRegularExpression paginas(QStringLiteral("^Pages:\\s+(\\d+)"),
                                            QRegularExpression::MultilineOption);
    const auto m = paginas.match(roda(QStringLiteral("pdfinfo"), {arquivo}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString FontesPdf(const QString& arquivo)
{
    return roda(QStringLiteral("pdffonts"), {arquivo});
}

} // namespace rzt::test
