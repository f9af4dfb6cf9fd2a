#pragma once

#include <QDialog>
#include <QPointer>

namespace rzt::ui {

// Shown for about a second once the data module is ready.
class TfrmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
};

inline QPointer<TfrmSplash> frmSplash;

} // namespace rzt::ui
