#pragma once

#include <QDialog>
#include <QMetaType>
#include <QPointer>

class QAction;
class QCheckBox;
class QToolBar;
class QTreeWidget;

namespace rzt::ui {

// What each line of the station list carries.
struct TInfoPosto
{
    qint64 PostoID = 0;
};

// "Limpa Banco": deletes, for the stations ticked in the list, their
// movement rows, or the stations with their movement rows. Modal; the
// database and the other windows stay open.
class TfrmLimpaBancos : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLimpaBancos(QWidget* parent = nullptr);

    QToolBar* ToolBar1 = nullptr;
    QAction* btReprocessa = nullptr; // "  &Excluir  "
    QAction* btFecha = nullptr;
    QTreeWidget* lvPostos = nullptr;
    QCheckBox* ckLancamentos = nullptr;
    QCheckBox* ckPostos = nullptr;

    // Deleting the stations always deletes their movement rows.
    void ckPostosClick();
    void btReprocessaClick();
    void btFechaClick() { close(); }
    // One line per station of qrPostos, in its order, none ticked.
    void PreencheLista();
};

inline QPointer<TfrmLimpaBancos> frmLimpaBancos;

} // namespace rzt::ui

Q_DECLARE_METATYPE(rzt::ui::TInfoPosto)
