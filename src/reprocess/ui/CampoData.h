#pragma once

// A date typed as "dd/MM/yyyy" with the buttons "Hoje" and "Limpar".

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace rzt::ui {

class CampoData : public QWidget
{
    Q_OBJECT
public:
    explicit CampoData(const QString& nome, QWidget* parent = nullptr);

    QLineEdit* edicao() const { return m_edicao; }
    QToolButton* btHoje = nullptr;
    QToolButton* btLimpar = nullptr;

    // Nothing typed (the mask's blanks only).
    bool vazio() const;
    // The date typed; invalid when empty or not a date.
    QDate data() const;
    void setData(const QDate& data);

private:
    QLineEdit* m_edicao = nullptr;
};

// A date field of a reprocessing window, read for a run: an empty optional
// field gives an invalid date; a date that is not one (31/02/2024) shows
// "A data informada em "<rótulo>" não é válida!" and gives false.
bool leData(const CampoData& campo, const QString& rotulo, QDate& data);

} // namespace rzt::ui
