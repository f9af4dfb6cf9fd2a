/*
 * Adds type-ahead to combo boxes through an event filter owned by the combo, which watches both
 * the closed box and its drop-down view. listaPostos fills a combo from the station query and puts
 * the query back on its row by key.
 */
#include "widgets/BuscaNaLista.h"

#include "sql/Dataset.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace rzt::ui {

namespace {

class BuscaAoDigitar : public QObject
{
public:
    explicit BuscaAoDigitar(QComboBox* lista) : QObject(lista), m_lista(lista)
    {
        lista->installEventFilter(this);
        lista->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString texto = k->text();
        if (texto.isEmpty() || !texto.at(0).isPrint()) return false;
        // A blank that starts a search is the key that drops the list down.
        const bool continua = m_tempo.isValid() && m_tempo.elapsed() < QApplication::keyboardInputInterval();
        if (!continua && texto.at(0).isSpace()) return false;
        m_busca = continua ? m_busca + texto : texto;
        m_tempo.start();
        int i = m_lista->findText(m_busca, Qt::MatchStartsWith);
        // Example: after "Gas", typing "x" finds nothing that starts with "Gasx", so the search
        // becomes "x" alone. A failing blank is not retried by itself.
        if (i < 0 && !texto.at(0).isSpace()) {
            // Nothing starts with all of it: a new search from this key.
            m_busca = texto;
            i = m_lista->findText(m_busca, Qt::MatchStartsWith);
        }
        // The key is swallowed even when nothing matches, so the combo's own one-letter search
        // cannot move the selection.
        if (i < 0) return true;
        if (watched == m_lista->view()) {
            m_lista->view()->setCurrentIndex(m_lista->model()->index(i, m_lista->modelColumn()));
        } else if (i != m_lista->currentIndex()) {
            m_lista->setCurrentIndex(i);
            // activated is emitted as if the user had picked the item, so handlers connected to
            // it, such as FieldBinder's commit, run.
            Q_EMIT m_lista->activated(i);
        }
        return true;
    }

private:
    QComboBox* m_lista;
    QString m_busca;
    QElapsedTimer m_tempo;
};

} // namespace

void buscaAoDigitar(QComboBox* lista)
{
    new BuscaAoDigitar(lista);
}

void listaPostos(QComboBox* lista, sql::Dataset& postos)
{
    const QVariant marca = postos.key();
    for (postos.first(); !postos.eof(); postos.next())
        lista->addItem(postos.value(QStringLiteral("Posto")).toString(),
                       postos.value(QStringLiteral("Codigo")).toLongLong());
    // When key gives null, the query stays where the loop left it.
    if (!marca.isNull()) postos.gotoKey(marca);
}

} // namespace rzt::ui
