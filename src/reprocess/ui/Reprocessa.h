#pragma once

// The accumulated value of the month, from the month chosen on.

#include "reprocess/ui/ReprocessaBase.h"

#include <QPointer>

class QDateEdit;

namespace rzt::ui {

class TfrmReprocessa : public ReprocessaBase
{
    Q_OBJECT
public:
    explicit TfrmReprocessa(QWidget* parent = nullptr);

    QDateEdit* dtMes = nullptr; // "Mês/Ano", shown as MM/yyyy

    // The handler of "&Reprocessa".
    void btCopiaClick() { btReprocessaClick(); }

protected:
    bool completaSelecao(SelecaoReprocesso& selecao) override;
};

inline QPointer<TfrmReprocessa> frmReprocessa;

} // namespace rzt::ui
