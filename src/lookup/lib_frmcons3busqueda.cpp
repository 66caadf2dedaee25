// The list lookup window: searches, sorting, marks, keys and the handing back of the choice.
#include "lookup/lib_frmcons3.h"

#include "lookup/controlesconsulta.h"
#include "lookup/lanzador.h"
#include "lookup/sentenciasql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtable.h"
#include "base/blanks.h"
#include "settings/globals.h"
#include "errors/steps.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

QString Lib_FrmCons3::valorColumna(const QTreeWidgetItem *item, int c)
{
    return item && c >= 1 ? item->text(c - 1) : QString();
}

int Lib_FrmCons3::IndiceColumna(const QString &Columna) const
{
    const QString buscada = trimBlanks(Columna);
    const QTreeWidgetItem *cabecera = ListView1->headerItem();
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        if (trimBlanks(cabecera->text(i)).compare(buscada, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

int Lib_FrmCons3::Busqueda(int Clave, const QString &QueValor) const
{
    const QString buscado = trimBlanks(QueValor);
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
        if (trimBlanks(ListView1->topLevelItem(r)->text(Clave))
                .startsWith(buscado, Qt::CaseInsensitive))
            return r + 1;
    }
    return 0;
}

void Lib_FrmCons3::CmbSearch_Change(int i)
{
    if (i >= CmbSearch.size())
        return;
    const int r = Busqueda(i, trimBlanks(CmbSearch.at(i)->currentText()));
    if (r == 0)
        return;
    QTreeWidgetItem *item = ListView1->topLevelItem(r - 1);
    ListView1->setCurrentItem(item);
    ListView1->scrollToItem(item);
}

void Lib_FrmCons3::BuscarEnBase(int i)
{
    if (i >= CmbSearch.size())
        return;
    QComboBox *caja = CmbSearch.at(i);
    QString calificador;
    QString patron;
    lookup::sinFalla([&] {
        if (lookup::contiene(SqlBase, QStringLiteral("stk_ma_articulos.")))
            calificador = QStringLiteral("stk_ma_articulos.");
        if (lookup::contiene(SqlBase, QStringLiteral("v_ma_articulos.")))
            calificador = QStringLiteral("v_ma_articulos.");
    });
    lookup::sinFalla([&] {
        if (CfgUsaConsultaLIKE) {
            patron = u'%' + QString(caja->currentText()).replace(u' ', u'%') + u'%';
        } else {
            const QString texto = util().Reemplaza(caja->currentText(), QStringLiteral("*"),
                                                   QStringLiteral("%"));
            caja->setEditText(texto);
            patron = texto + u'%';
        }
    });
    lookup::sinFalla([&] {
        const QString condicion = calificador + fieldtable::tag(caja)
            + QStringLiteral(" LIKE ") + DB_Dll::textLiteral(patron);
        SqlBase = lookup::agregaCondicion(sql, condicion);
    });
    lookup::sinFalla([&] {
        caja->setEditText(QString());
        sql = SqlBase;
        Form_Load();
    });
}

void Lib_FrmCons3::CmdNueva_Click()
{
    lookup::sinFalla([&] { sql = SqlInicial; });
    lookup::sinFalla([&] { Form_Load(); });
    lookup::sinFalla([&] { CmbSearch.at(0)->setFocus(); });
}

void Lib_FrmCons3::ColumnClick(int columna)
{
    lookup::sinFalla([&] {
        m_ordenColumna = columna;
        m_orden = m_orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        ListView1->sortItems(columna, m_orden);
    });
    lookup::sinFalla([&] {
        const QString titulo = ListView1->headerItem()->text(columna);
        if (lookup::contiene(titulo, QStringLiteral("fecha"))
            || lookup::contiene(titulo, QStringLiteral("VENCIMIENTO")))
            OrdenarPorFecha(titulo);
    });
}

void Lib_FrmCons3::OrdenarPorFecha(const QString &Cual)
{
    const QString guardada = sql;
    lookup::sinFalla([&] {
        if (lookup::contiene(sql, QStringLiteral("order")))
            return;
        OrdenarPorLwv = false;
        m_ordenColumna = 0;
        m_orden = Qt::AscendingOrder;
        const bool descendente = Cual.compare(u"fechahorafinromaneo", Qt::CaseInsensitive) == 0;
        sql += QStringLiteral(" ORDER BY ") + Cual
            + (descendente ? QStringLiteral(" DESC") : QString());
    });
    lookup::sinFalla([&] { Form_Load(); });
    sql = guardada;
}

void Lib_FrmCons3::CmdTodos_Click()
{
    if (!CheckBoxes)
        return;
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = ListView1->topLevelItem(r);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked
                                                                   : Qt::Checked);
    }
}

void Lib_FrmCons3::CmdAceptar_Click()
{
    Steps steps(QStringLiteral("CmdAceptar_Click"), Steps::RetryIgnore);
    if (CheckBoxes) {
        steps.run([&] {
            if (CampoDevuelto.isEmpty())
                CampoDevuelto = ListView1->headerItem()->text(0);
        });
        steps.run([&] {
            const int c = IndiceColumna(CampoDevuelto);
            QString valor;
            for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
                const QTreeWidgetItem *item = ListView1->topLevelItem(r);
                if (item->checkState(0) != Qt::Checked)
                    continue;
                if (c > 0)
                    valor = valorColumna(item, c);
                Valores.append(valor);
            }
        });
    } else {
        const QList<QTreeWidgetItem *> elegidas = ListView1->selectedItems();
        const QTreeWidgetItem *item = elegidas.value(0);
        if (item) {
            QString valor;
            steps.run([&] {
                for (const QString &nombre : std::as_const(CmpsDevueltos)) {
                    const int c = IndiceColumna(nombre);
                    if (c > 0)
                        valor = valorColumna(item, c);
                    Valores.append(valor);
                }
            });
            steps.run([&] {
                if (!trimBlanks(CampoDevuelto).isEmpty())
                    valor = valorColumna(item, IndiceColumna(CampoDevuelto));
            });
            steps.run([&] { ValorDevuelto = valor; });
        }
    }
    if (steps.left())
        return;
    Cancelado = false;
    ocultar();
}

void Lib_FrmCons3::cmdCancelar_Click()
{
    ValorDevuelto.clear();
    CmpsDevueltos.clear();
    Valores.clear();
    Cancelado = true;
    ocultar();
}

void Lib_FrmCons3::reject()
{
    cmdCancelar_Click();
}

void Lib_FrmCons3::ocultar()
{
    done(QDialog::Accepted);
}

Lib_FrmCons3::Mantenimiento Lib_FrmCons3::mantenimientoDe(const QString &tabla)
{
    const QString t = trimBlanks(tabla).toUpper();
    if (t == u"VT_CLIENTES")
        return {QStringLiteral("KQClientesProveedores.exe"), QStringLiteral("1")};
    if (t == u"VT_PROVEEDORES")
        return {QStringLiteral("KQClientesProveedores.exe"), QStringLiteral("0")};
    if (t == u"V_TA_TECNICOS")
        return {QStringLiteral("KQTecnicos.exe"), QString()};
    if (t == u"V_TA_VENDEDORES")
        return {QStringLiteral("KQVendedores.exe"), QString()};
    if (t == u"V_MA_ARTICULOS" || t == u"VT_MA_ARTICULOS")
        return {QStringLiteral("KQArticulos.exe"), QString()};
    return {QStringLiteral("KQTablas.exe"), trimBlanks(tabla)};
}

void Lib_FrmCons3::CmdNuevo_Click()
{
    lookup::sinFalla([&] {
        Mantenimiento m = mantenimientoDe(TablaConsulta);
        lookup::lanzaPrograma(QStringLiteral("SHELL:") + m.programa, m.parametro);
    });
}

void Lib_FrmCons3::ReportarFaltante()
{
    const QList<QTreeWidgetItem *> elegidas = ListView1->selectedItems();
    if (elegidas.isEmpty())
        return;
    const QTreeWidgetItem *item = elegidas.first();
    const QString id = trimBlanks(valorColumna(item, IndiceColumna(QStringLiteral("idarticulo"))));
    const QString descripcion =
        trimBlanks(valorColumna(item, IndiceColumna(QStringLiteral("Descripcion"))));
    const int respuesta = ui::msgBox(QStringLiteral("Desea informar el articulo ") + id
                                         + u' ' + descripcion
                                         + QStringLiteral("\r\ncomo un faltante de stock?"),
                                     ui::YesNo + ui::Question, QStringLiteral("Atención!"));
    if (respuesta != ui::AnswerYes)
        return;
    const QString usuario = usuarioOLogin(sesion(), gDB_Dll());
    const QString ahora = QDateTime::currentDateTime().toString(u"yyyy-MM-ddTHH:mm:ss");
    QString sentencia =
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario)"
                       " VALUES (")
        + DB_Dll::textLiteral(ahora) + u',' + DB_Dll::textLiteral(util().AlineaDerecha(id, 25))
        + u',' + DB_Dll::textLiteral(descripcion) + u',' + DB_Dll::textLiteral(usuario) + u')';
    gDB_Dll().EjecutaConsultaSQL(sentencia);
}

// Keys reach the window first: F12 reports a shortage on article lists wherever the focus is.
bool Lib_FrmCons3::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const QVariant indice = watched->property("Index");
        if (indice.isValid() && indice.toInt() < CmbSearch.size()) {
            QComboBox *caja = CmbSearch.at(indice.toInt());
            if (event->type() == QEvent::FocusIn)
                BusquedaActiva = indice.toInt();
            // FFFF00 in blue-green-red order.
            caja->setStyleSheet(event->type() == QEvent::FocusIn
                                    ? QStringLiteral("QComboBox { background: #00FFFF; }")
                                    : QStringLiteral("QComboBox { background: #FFFFFF; }"));
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *tecla = static_cast<QKeyEvent *>(event);
    if (tecla->key() == Qt::Key_F12 && EsConsultaArticulos) {
        ReportarFaltante();
        return true;
    }
    if (watched == ListView1)
        return teclaLista(tecla);
    const QVariant indice = watched->property("Index");
    if (indice.isValid())
        return teclaBusqueda(indice.toInt(), tecla);
    return QDialog::eventFilter(watched, event);
}

bool Lib_FrmCons3::teclaBusqueda(int i, QKeyEvent *tecla)
{
    switch (tecla->key()) {
    case Qt::Key_F5:
        BuscarEnBase(i);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        ListView1->setFocus();
        return true;
    default:
        return false;
    }
}

bool Lib_FrmCons3::teclaLista(QKeyEvent *tecla)
{
    Steps steps(QStringLiteral("ListView1_KeyDown"), Steps::RetryIgnore);
    bool tomada = false;
    steps.run([&] {
        const int key = tecla->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CmdAceptar_Click();
            tomada = true;
            return;
        }
        if (key == Qt::Key_Space && CheckBoxes) {
            if (QTreeWidgetItem *item = ListView1->currentItem())
                item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked
                                                                          : Qt::Checked);
            tomada = true;
            return;
        }
        if (BusquedaActiva >= CmbSearch.size())
            return;
        QComboBox *caja = CmbSearch.at(BusquedaActiva);
        // What the key types, as the keyboard gives it: keypad digits stay digits, and keys
        // that type nothing (function keys, arrows) leave the box alone.
        const QString texto = tecla->text();
        if (key == Qt::Key_Backspace) {
            caja->setEditText(caja->currentText().chopped(
                qMin<qsizetype>(1, caja->currentText().size())));
        } else if (texto.size() == 1 && texto.at(0).isPrint()) {
            caja->setEditText(caja->currentText() + texto);
        } else {
            return;
        }
        caja->setFocus();
        tomada = true;
    });
    return tomada;
}
