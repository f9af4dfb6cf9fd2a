#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace rzt::ui {

// Asks where the database is, when start-up cannot find it.
class TformConfigBD : public QDialog
{
    Q_OBJECT
public:
    explicit TformConfigBD(QWidget* parent = nullptr);

    QLineEdit* txtCaminho = nullptr;
    QToolButton* btProcura = nullptr;
    QPushButton* btConfirma = nullptr;
    QPushButton* btCancela = nullptr;
    QPushButton* btRestaurar = nullptr;
    // "Importar dados do RZT para Windows": a database imported from the
    // Windows version that the user chose to use is confirmed at once.
    QPushButton* btImportaWindows = nullptr;

    void btConfirmaClick();
    void btCancelaClick();
    void btProcuraClick();
    void btRestaurarClick();

    // Restores a backup into a folder and gives that folder (restore-only
    // mode of the backup window); set by the backup window's module.
    static inline std::function<bool(QString& caminho)> restauraBackup;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline QPointer<TformConfigBD> formConfigBD;

} // namespace rzt::ui
