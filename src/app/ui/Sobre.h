/*
 * Declares the about dialog with its two link labels public, and a global pointer that Qt clears
 * when the dialog is destroyed.
 */
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;

namespace rzt::ui {

class TfrmSobre : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget* parent = nullptr);

    QLabel* lblEmail = nullptr;
    QLabel* lblSite = nullptr;
};

inline QPointer<TfrmSobre> frmSobre;

} // namespace rzt::ui
