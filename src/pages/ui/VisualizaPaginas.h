#pragma once

// The preview of a document: the pages as they will print, one at a time
// (made when shown), with thumbnails of the pages beside it, page
// navigation, zoom, and printing from it. It opens maximised with the page
// fitted to the window's width.

#include "pages/Documento.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <functional>

class QLabel;
class QListView;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace rzt::ui {

class MiniaturasPaginas;

// The paper of the page shown, drawn at the zoom.
class FolhaDesenhada : public QWidget
{
    Q_OBJECT
public:
    explicit FolhaDesenhada(DocumentoImpresso& documento, QWidget* parent = nullptr);
    // -1: nothing (a document without pages).
    void setPagina(int indice);
    int pagina() const { return m_pagina; }
    // 1.0 = the paper at its size on the screen.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The paper of the page shown, in logical pixels at 100 %.
    QSizeF tamanhoPapel() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void redesenha();

    DocumentoImpresso& m_documento;
    int m_pagina = -1;
    double m_zoom = 1.0;
    QPixmap m_imagem;
};

class TfrmVisualizaPaginas : public QDialog
{
    Q_OBJECT
public:
    // `imprime` prints the document (the "Imprimir" button); none: no button.
    TfrmVisualizaPaginas(DocumentoImpresso& documento, std::function<void(QWidget*)> imprime,
                         QWidget* parent = nullptr);
    ~TfrmVisualizaPaginas() override;

    DocumentoImpresso& documento() const { return m_documento; }
    // Page shown, from 0; -1 when the document has no pages.
    int paginaAtual() const { return folha->pagina(); }
    void mostraPagina(int indice);
    void zoomMais();
    void zoomMenos();
    void larguraDaPagina();
    void paginaInteira();

    FolhaDesenhada* folha = nullptr;
    QListView* lstMiniaturas = nullptr;
    QToolButton* btPrimeira = nullptr;
    QToolButton* btAnterior = nullptr;
    QToolButton* btProxima = nullptr;
    QToolButton* btUltima = nullptr;
    QSpinBox* sePagina = nullptr;
    QLabel* lblTotal = nullptr;
    QToolButton* btZoomMenos = nullptr;
    QToolButton* btZoomMais = nullptr;
    QToolButton* btLargura = nullptr;
    QToolButton* btInteira = nullptr;
    QToolButton* btMiniaturas = nullptr;
    QToolButton* btImprimir = nullptr;
    QToolButton* btFechar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void atualizaBotoes();
    void aplicaZoom(double zoom);
    bool teclaDePagina(int tecla);

    DocumentoImpresso& m_documento;
    std::function<void(QWidget*)> m_imprime;
    MiniaturasPaginas* m_miniaturas = nullptr;
    QScrollArea* m_rolagem = nullptr;
    bool m_ajustarAoMostrar = true;
};

inline QPointer<TfrmVisualizaPaginas> frmVisualizaPaginas;

// Shows the document modally, starting at its first page.
void VisualizaPaginas(QWidget* parent, DocumentoImpresso& documento, std::function<void(QWidget*)> imprime);

} // namespace rzt::ui
