#pragma once

// The two reprocessing windows over a period: "A partir de" (required) and
// "Até" (optional). The stock balances also offer "Ignorar e zerar perdas e
// sobras"; the sales (meter chain) have nothing more.

#include "reprocess/ui/ReprocessaBase.h"

#include <QPointer>

class QCheckBox;

namespace rzt::ui {

class CampoData;

class ReprocessaPeriodo : public ReprocessaBase
{
    Q_OBJECT
public:
    CampoData* dtInicio = nullptr; // "A partir de"
    CampoData* dtFim = nullptr;    // "Até"

protected:
    ReprocessaPeriodo(const QString& nome, const QString& titulo, TipoReprocesso tipo, QWidget* parent);
    bool completaSelecao(SelecaoReprocesso& selecao) override;
    QWidget* m_area = nullptr;
};

class TfrmReprocessaSaldos : public ReprocessaPeriodo
{
    Q_OBJECT
public:
    explicit TfrmReprocessaSaldos(QWidget* parent = nullptr);
    QCheckBox* ckZera = nullptr; // "Ignorar e zerar perdas e sobras"

protected:
    bool completaSelecao(SelecaoReprocesso& selecao) override;
};

class TfrmReprocessaVendas : public ReprocessaPeriodo
{
    Q_OBJECT
public:
    explicit TfrmReprocessaVendas(QWidget* parent = nullptr);
};

inline QPointer<TfrmReprocessaSaldos> frmReprocessaSaldos;
inline QPointer<TfrmReprocessaVendas> frmReprocessaVendas;

} // namespace rzt::ui
