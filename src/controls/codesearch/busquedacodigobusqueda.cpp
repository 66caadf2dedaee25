#include "controls/codesearch/busquedacodigo.h"

#include "controls/codesearch/textocodigo.h"
#include "errors/passover.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogs.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace {

constexpr auto CI = Qt::CaseInsensitive;
constexpr int RolCodigo = Qt::UserRole;
constexpr int RolDescripcion = Qt::UserRole + 1;

} // namespace

QStringList BusquedaCodigo::columnasDescripcion() const
{
    QStringList columnas;
    for (const QString &columna : m_campoDescripcion.split(u','))
        columnas << columna.trimmed();
    return columnas;
}

BusquedaCodigo::Consulta BusquedaCodigo::sentenciaBusqueda(const QString &x) const
{
    const QString patron = u'%' + x + u'%';
    if (!idLista.trimmed().isEmpty()) {
        return {QStringLiteral("SELECT TOP 100 DESCRIPCION, v_ma_articulos.IDarticulo FROM "
                               "v_ma_articulos INNER JOIN v_ma_precios ON "
                               "v_ma_articulos.idarticulo = v_ma_precios.idarticulo AND "
                               "v_ma_precios.idlista = ? WHERE (v_ma_articulos.idarticulo "
                               "LIKE ? OR Descripcion LIKE ?) ")
                    + m_filtroTabla + QStringLiteral(" ORDER BY DESCRIPCION"),
                {codesearch::FmtLeerCodigo(idLista, 4), patron, patron}};
    }
    if (m_tabla.compare(QStringLiteral("MA_MODELOS"), CI) == 0) {
        return {QStringLiteral("SELECT TOP 100 NOMBRE FROM MA_MODELOS WHERE NOMBRE LIKE ? "
                               "GROUP BY NOMBRE"),
                {patron}};
    }
    // A description of several columns (vehicles) matches on any of them.
    QStringList columnas = columnasDescripcion();
    QStringList comparadas = columnas;
    comparadas << m_campoCodigo;
    if (!columnas.contains(m_campoCodigo, CI))
        columnas << m_campoCodigo;
    QStringList condiciones;
    QVariantList valores;
    for (const QString &columna : comparadas) {
        condiciones << columna + QStringLiteral(" LIKE ?");
        valores << patron;
    }
    return {QStringLiteral("SELECT TOP 100 ") + columnas.join(QStringLiteral(", "))
                + QStringLiteral(" FROM ") + m_tabla + QStringLiteral(" WHERE (")
                + condiciones.join(QStringLiteral(" OR ")) + QStringLiteral(") ") + m_filtroTabla
                + QStringLiteral(" ORDER BY ") + columnas.constFirst(),
            valores};
}

void BusquedaCodigo::Busqueda()
{
    Steps pasos = passingOver();
    if (modoCalendario()) {
        pasos.run([&] {
            if (!TxtBusqueda->text().trimmed().isEmpty()) {
                TextoIngresado = TxtBusqueda->text();
                Buscar = TextoIngresado;
            } else {
                TextoIngresado = Buscar;
            }
        });
        pasos.run([&] { CargarCalendario(); });
        pasos.run([&] { TxtBusqueda->setFocus(); });
        return;
    }
    if (OmitirBusqueda) {
        OmitirBusqueda = false;
        return;
    }
    pasos.run([&] { LstBusqueda->clear(); });
    pasos.run([&] { TextoIngresado = TxtBusqueda->text(); });
    if (m_tabla.compare(QStringLiteral("FECHA"), CI) == 0)
        return;
    if (Buscar.isEmpty() || m_tabla.isEmpty()) {
        LstBusqueda->clear();
        Buscar.clear();
        return;
    }
    QString x = Buscar;
    x.replace(u' ', u'%');
    ado::Recordset filas;
    pasos.run([&] {
        const Consulta consulta = sentenciaBusqueda(x);
        filas = leer(consulta.sql, consulta.valores);
    });
    pasos.run([&] {
        if (filas.state() != ado::adStateOpen)
            return;
        const QStringList columnas = columnasDescripcion();
        for (; !filas.eof(); filas.moveNext()) {
            QString descripcion;
            if (columnas.size() == 1) {
                descripcion = codesearch::FieldVal(filas.value(columnas.constFirst()));
            } else {
                QStringList partes;
                for (const QString &columna : columnas) {
                    const QString parte = codesearch::FieldVal(filas.value(columna)).trimmed();
                    if (!parte.isEmpty())
                        partes << parte;
                }
                descripcion = partes.join(u' ');
            }
            const QString codigo = codesearch::FieldVal(filas.value(m_campoCodigo));
            LstBusqueda->show();
            auto *fila = new QListWidgetItem(descripcion + QString(50, u' ') + codigo);
            fila->setData(RolCodigo, codigo);
            fila->setData(RolDescripcion, descripcion);
            LstBusqueda->addItem(fila);
        }
        filas.close();
    });
    Buscar.clear();
}

void BusquedaCodigo::TxtBusqueda_Change()
{
    Buscar = TxtBusqueda->text();
    Busqueda();
}

void BusquedaCodigo::TxtBusqueda_GotFocus()
{
    const int largo = int(TxtBusqueda->text().size());
    if (modoCalendario() && largo >= m_selStartInicial)
        TxtBusqueda->setCursorPosition(m_selStartInicial);
    else
        TxtBusqueda->setCursorPosition(largo);
}

bool BusquedaCodigo::TxtBusqueda_KeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        if (!modoCalendario()) {
            LstBusqueda->setFocus();
            if (LstBusqueda->count() > 0)
                LstBusqueda->setCurrentRow(0);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        TxtBusqueda_Enter();
        return true;
    case Qt::Key_Escape:
        TxtBusqueda->clear();
        ObtieneCodigo(true);
        return true;
    default:
        break;
    }
    if (!esFecha())
        return false;
    QChar tecla;
    if (event->key() == Qt::Key_Backspace)
        tecla = QChar(8);
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        tecla = event->text().at(0);
    else
        return false;   // caret moves and the like are the box's own
    const codesearch::EdicionFecha r = codesearch::ClsDatosOk(
        TxtBusqueda->text(), TxtBusqueda->cursorPosition(), tecla, TxtBusqueda->maxLength());
    TxtBusqueda->setText(r.texto);
    TxtBusqueda->setCursorPosition(r.caret);
    return true;
}

void BusquedaCodigo::TxtBusqueda_Enter()
{
    if (imgMas->isHidden() || LstBusqueda->count() > 0
        || TxtBusqueda->text().trimmed().size() <= 4) {
        ObtieneCodigo(true);
        return;
    }
    const QString pregunta = codesearch::nombreParaPregunta(m_tabla)
        + QStringLiteral("\r\nDesea dar de alta un registro nuevo?");
    if (ui::msgBox(pregunta, ui::YesNo, QStringLiteral("Aviso al operador")) == ui::AnswerYes)
        imgMas_Click();
    else
        ObtieneCodigo(true);
}

void BusquedaCodigo::LstBusqueda_Click()
{
    const QListWidgetItem *fila = LstBusqueda->currentItem();
    if (!fila)
        return;
    const QString descripcion = fila->data(RolDescripcion).toString();
    // Only a change of the text runs a search to be skipped.
    if (TxtBusqueda->text() != descripcion) {
        OmitirBusqueda = true;
        TxtBusqueda->setText(descripcion);
    }
}

void BusquedaCodigo::LstBusqueda_KeyUp()
{
    const QString texto = TxtBusqueda->text().trimmed();
    if (!texto.isEmpty())
        TxtBusqueda->setText(texto.left(texto.size() - 1));
}

void BusquedaCodigo::ObtieneCodigo(bool DesdeTxt)
{
    // A code that cannot be read comes back empty, never as the last one chosen.
    Codigo.clear();
    Steps pasos = passingOver();
    pasos.run([&] {
        if (DesdeTxt) {
            Codigo = TxtBusqueda->text().trimmed();
        } else if (modoCalendario()) {
            Codigo = TxtBusqueda->text().trimmed();
            Calendar->hide();
        } else if (const QListWidgetItem *fila = LstBusqueda->currentItem();
                   fila && fila->isSelected()) {
            Codigo = fila->data(RolCodigo).toString().trimmed();
        }
    });
    Q_EMIT CodigoSeleccionado();
}
