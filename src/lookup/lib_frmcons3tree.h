#pragma once

#include "lookup/pedidoconsulta.h"
#include "platform/ado/recordset.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The tree lookup window: article families, or any statement of codes and descriptions
// arranged by code prefixes. Hands back the chosen code (or the ticked codes); CampoDevuelto
// is "IDFAMILIA", "IDPOSICION" or "CODIGO" (any case).
class Lib_FrmCons3Tree : public QDialog,
                         public lookup::PedidoConsulta,
                         public lookup::RespuestaConsulta
{
    Q_OBJECT

public:
    explicit Lib_FrmCons3Tree(QWidget *parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    QTreeWidget *TreeV = nullptr;
    QWidget *picFields = nullptr;
    QLabel *lblFieldName = nullptr;
    QComboBox *CmbSearch = nullptr;
    QFrame *Frame1 = nullptr;
    QPushButton *CmdAceptar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *CmdNueva = nullptr;

    // Builds the tree from sql (the family builder for V_TA_FAMILIAS).
    void Form_Load();
    void ArmarTreeVFamilias();

    void CmdAceptar_Click();
    void cmdCancelar_Click();
    void CmdNueva_Click();
    // F5 in the search box: narrows the statement by description and reloads.
    void BuscarEnBase();
    // Selects the first node whose code or description begins with the search text.
    void CmbSearch_Change();

    // The node of a code ("" the root), nullptr when none.
    QTreeWidgetItem *nodo(const QString &codigo) const;
    // The code a node stands for (its key without the leading "A").
    static QString codigoDe(const QTreeWidgetItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void ArmarTreeVAutomatico();
    void armar(const QString &rutina, const std::function<void()> &antes,
               const std::function<void(const ado::Recordset &)> &fila);
    void empezarArbol();
    QTreeWidgetItem *agregarNodo(QTreeWidgetItem *padre, const QString &codigo,
                                 const QString &texto);
    void marcado(QTreeWidgetItem *item);

    QString m_base;
    QString m_orden;
    QList<QTreeWidgetItem *> m_nodos;           // in the order they were added
    QHash<QString, QTreeWidgetItem *> m_claves;  // keys in capitals
    bool m_propagando = false;
};
