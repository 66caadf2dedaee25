// The contact form's boxes: focus, keys, the check of one box, the look-ups and the code-search
// box.
#include "contacts/frmma_vinculari.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "contacts/codesearchport.h"
#include "contacts/contactlookup.h"
#include "controls/commandbar/utilkep.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "errors/passover.h"
#include "errors/steps.h"
#include "lookup/consultatabla.h"
#include "lookup/gclscons.h"
#include "lookup/subconsultalike.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtable.h"
#include "settings/config.h"
#include "settings/globals.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

bool es(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString colorCss(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF).name();
}

// The box's colours while it takes input: a disabled box keeps the look that says so.
QString colores(const QWidget *caja, const QString &fondo, const QString &letra)
{
    return QStringLiteral("%1:enabled { background: %2; color: %3; }")
        .arg(QLatin1String(caja->metaObject()->className()), fondo, letra);
}

} // namespace

void frmMA_VINCULARI::cajaGotFocus(int i)
{
    CampoActual = i;
    QWidget *caja = txtFields.at(i);
    UtilKep1->setConsultaEnabled(!fieldtable::tag(caja).trimmed().isEmpty());
    caja->setStyleSheet(colores(caja, colorCss(gColorFondo), colorCss(gColorLetra)));
    if (UtilKep1->ConsultaEnabled().toBool()) {
        if (auto *linea = qobject_cast<QLineEdit *>(caja))
            linea->setSelection(0, int(linea->text().trimmed().size()));
    }
}

void frmMA_VINCULARI::cajaLostFocus(int i)
{
    QWidget *caja = txtFields.at(i);
    caja->setStyleSheet(colores(caja, QStringLiteral("#ffffff"), QStringLiteral("#000000")));
}

void frmMA_VINCULARI::cajaKeyUp(int i, int KeyCode)
{
    auto *linea = qobject_cast<QLineEdit *>(txtFields.at(i));
    if (!linea)
        return;
    m_busqueda->setConnString(gDB_Dll().textoConexion());
    m_busqueda->setBuscar(linea->text());
    m_busqueda->setUsuario(gUsuarioActivo);
    const bool abierta = m_busqueda->Visible();
    m_busqueda->ActivaBusquedaCodigo(linea, KeyCode, QStringLiteral("0"));
    if (!abierta && m_busqueda->Visible())
        m_cajaBusqueda = i;
}

void frmMA_VINCULARI::cajaMouseDown(int i, int Button)
{
    CampoActual = i;
    if (Button == 2)
        ConsultaCampo();
}

void frmMA_VINCULARI::TxtFields_KeyDown(int Index, int &KeyCode, int Shift)
{
    m_busqueda->setCodigoAnt(texto(Index));
    if (KeyCode != 13)
        return;
    CampoValida(txtFields.at(Index));
    if (!HayError && !es(fieldtable::field(txtFields.at(Index)), "Observaciones"))
        pasaSiguiente(txtFields.at(Index));
}

void frmMA_VINCULARI::pasaSiguiente(QWidget *caja)
{
    // What Tab would reach next: captions, hidden and disabled controls take no keys.
    for (QWidget *w = caja->nextInFocusChain(); w && w != caja; w = w->nextInFocusChain()) {
        if (w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void frmMA_VINCULARI::CampoValida(QWidget *Texto)
{
    HayError = false;
    QString mensaje;
    const int indice = txtFields.indexOf(Texto);
    const QString valor = texto(indice).trimmed();
    const QString campo = fieldtable::field(Texto).trimmed();
    DB_Dll &db = gDB_Dll();
    Steps s(QStringLiteral("Campo_valida"), Steps::RetryIgnore);
    s.run([&] {
        if (es(campo, "idContacto")) {
            if (valor.isEmpty()) {
                HayError = true;
                mensaje = QStringLiteral("Ingrese un codigo");
            } else {
                validaNumero(valor);
            }
        } else if (es(campo, "NOMBRE_Y_APELLIDO")) {
            if (valor.isEmpty()) {
                HayError = true;
                mensaje = QStringLiteral("Debe informar un nombre");
            }
        } else if (es(campo, "PROVINCIA")) {
            if (valor.isEmpty())
                return;
            const QString codigo = gUtil().AjustaTexto(valor, 4);
            ado::Recordset rs;
            if (db.ExisteEnTabla(QStringLiteral("TA_ESTADOS"), codigo, QStringLiteral("CODIGO"),
                                 &rs, ado::adBSTR, QString(), true)) {
                lblDetalle[0]->setText(
                    gUtil().TextoDeCampo(rs.field(QStringLiteral("DESCRIPCION"))));
                // The box takes the code as TA_ESTADOS holds it, which is what gets stored.
                ponerTexto(indice, gUtil().TextoDeCampo(rs.field(QStringLiteral("CODIGO"))));
            } else {
                lblDetalle[0]->setText(QStringLiteral("..."));
                HayError = true;
                mensaje = QStringLiteral("El valor ingresado es incorrecto");
            }
            db.CierraRecordset(rs);
        } else if (es(campo, "CUENTAREL")) {
            if (valor.isEmpty())
                return;
            ado::Recordset rs;
            if (db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), valor, QStringLiteral("CODIGO"),
                                 &rs, ado::adBSTR, QString(), true)) {
                lblDetalle[1]->setText(
                    gUtil().TextoDeCampo(rs.field(QStringLiteral("Descripcion"))));
            } else {
                lblDetalle[1]->setText(QStringLiteral("..."));
                // The box is hidden: the person could neither see nor mend what a refusal
                // named. The save files the contact under a listed account, never this text.
                if (!ValidacionCompleta) {
                    HayError = true;
                    mensaje = QStringLiteral("El valor ingresado es incorrecto");
                }
            }
            db.CierraRecordset(rs);
        }
    });
    if (s.left())
        return;
    if (!HayError && !fieldtable::tag(Texto).trimmed().isEmpty() && !ValidacionCompleta)
        s.run([&] { ValidaCodigo(campo, mensaje); });
    if (HayError && !mensaje.isEmpty())
        mostrarMensaje(Texto, mensaje);
}

void frmMA_VINCULARI::validaNumero(const QString &valor)
{
    DB_Dll &db = gDB_Dll();
    qint64 numero = -1;
    const bool esNumero = contactos::numeroContacto(valor, &numero);
    const bool esElCargado = m_cargado >= 0 && esNumero && numero == m_cargado;
    if (ValidacionCompleta && m_cargado >= 0 && !esElCargado
        && db.ExisteEnTabla(NombreTabla, valor, QStringLiteral("idcontacto"), nullptr,
                            ado::adBSTR)) {
        // Box 0 was changed without Enter to another stored contact: what the boxes hold
        // belongs to the loaded one and never goes into that row.
        HayError = true;
        mensajeOtroContacto(valor);
        return;
    }
    if (ValidacionCompleta && ModoModificar && esElCargado) {
        const bool existe = db.ExisteEnTabla(NombreTabla, valor, QStringLiteral("idcontacto"),
                                             nullptr, ado::adBSTR);
        if (existe && RsContacto.state() == ado::adStateOpen && !RsContacto.eof()) {
            // The row stays as it was read, so that a change made meanwhile by someone else is
            // found by the update instead of being overwritten.
            ModoNuevo = ModoBorrar = false;
            DetalleOn(true);
            return;
        }
        if (!existe && !recreaBorrado(valor)) {
            HayError = true;
            return;
        }
    }
    const bool eraNuevo = ModoNuevo;
    if (!db.ExisteEnTabla(NombreTabla, valor, QStringLiteral("idcontacto"), &RsContacto,
                          ado::adBSTR, QString(), false)) {
        m_cargado = -1;
        m_nuevoAceptado = esNumero ? numero : -1;
        if (!ValidacionCompleta)
            InicializaDetalle();
        ModoNuevo = true;
        ModoModificar = false;
    } else if (ValidacionCompleta && eraNuevo) {
        // The new contact takes the next free number instead of overwriting that one.
        m_cargado = -1;
        HayError = true;
        mensajeNumeroOcupado(valor, esNumero && numero == m_nuevoAceptado);
        return;
    } else {
        ModoModificar = true;
        ModoNuevo = ModoBorrar = false;
        m_cargado = esNumero ? numero : -1;
        m_nuevoAceptado = -1;
        if (!ValidacionCompleta)
            CargarRegistro();
    }
    DetalleOn(true);
}

void frmMA_VINCULARI::ValidaCodigo(const QString &campo, QString &mensaje)
{
    if (es(campo, "CodigoImputacion") || es(campo, "Sucursal"))
        return;
    try {
        for (QLabel *etiqueta : lblDetalle) {
            if (es(fieldtable::tag(etiqueta).trimmed(), "MA_CUENTAS")
                && es(campo, "CuentaRel")) {
                const QString cuenta = texto(IndiceCampo(QStringLiteral("CuentaRel"))).trimmed();
                etiqueta->setText(gDB_Dll()
                                      .DatosTabla(QStringLiteral("MA_CUENTAS"), cuenta,
                                                  QStringLiteral("DESCRIPCION"),
                                                  QStringLiteral("Codigo"), ado::adBSTR)
                                      .toString()
                                      .trimmed());
            }
        }
    } catch (const ui::ProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromLocal8Bit(e.what()));
        HayError = true;
        ui::msgBox(mensaje + QStringLiteral(" Tabla:"), ui::Information,
                   QStringLiteral("aviso al operador"));
    }
}

void frmMA_VINCULARI::mensajeNumeroOcupado(const QString &numero, bool grabadoPorOtro)
{
    const QString proximo = QString::number(proximoNumero());
    ui::msgBox(QStringLiteral("El codigo ") + numero
                   + (grabadoPorOtro ? QStringLiteral(" ya fue grabado por otro usuario.")
                                     : QStringLiteral(" ya existe."))
                   + QStringLiteral(" Se propone el codigo ") + proximo,
               ui::Critical, QStringLiteral("Clave Duplicada"));
    ponerTexto(0, proximo);
}

bool frmMA_VINCULARI::recreaBorrado(const QString &numero)
{
    return ui::msgBox(QStringLiteral("El contacto ") + numero.trimmed()
                          + QStringLiteral(" fue borrado por otro usuario. ¿Desea crearlo "
                                           "nuevamente con los datos del formulario?"),
                      ui::YesNo | ui::Question | ui::DefaultButton2,
                      QStringLiteral("Aviso al operador..."))
        == ui::AnswerYes;
}

void frmMA_VINCULARI::mensajeOtroContacto(const QString &numero)
{
    const QString cargado = QString::number(m_cargado);
    ui::msgBox(QStringLiteral("El codigo ") + numero.trimmed()
                   + QStringLiteral(" es de otro contacto: los datos del contacto ") + cargado
                   + QStringLiteral(" no se graban sobre él. Para abrir el contacto ")
                   + numero.trimmed() + QStringLiteral(", escriba su codigo y presione Enter."),
               ui::Information, QStringLiteral("Aviso al operador..."));
    ponerTexto(0, cargado);
}

void frmMA_VINCULARI::mostrarMensaje(QWidget *Texto, QString &mensaje)
{
    ui::msgBox(mensaje, ui::Information, QStringLiteral("Aviso al operador..."));
    mensaje.clear();
    Texto->setFocus();
}

void frmMA_VINCULARI::ConsultaCampo()
{
    m_busqueda->setVisible(false);
    CajaConsulta = txtFields.at(CampoActual);
    QString tabla = fieldtable::tag(CajaConsulta).trimmed();
    Lib_ClsCons3 &cons = gClsCons();
    bool escrito = false;
    if (es(tabla, "TA_ESTADOS")) {
        cons.CampoDevuelto = QStringLiteral("CODIGO");
        cons.ConsultaSearch(QStringLiteral("TA_ESTADOS"));
        ponerTexto(CampoActual, cons.ValorDevuelto.trimmed());
        escrito = true;
    } else if (es(tabla, "MA_VINCULARI")) {
        cons.CampoDevuelto = QStringLiteral("idcontacto");
        if (Cfg(QStringLiteral("UsaConsultaLIKE")).trimmed().compare(QStringLiteral("SI"),
                                                                     Qt::CaseInsensitive)
            == 0) {
            QString buscado = texto(CampoActual), resultado, filtro, a1, a2, a3;
            SubConsultaLike(tabla, buscado, resultado, 0, false, filtro, a1, a2, a3);
        } else {
            cons.ConsultaSearch(QStringLiteral("MA_VINCULARI"), &cons.CmpsDevueltos);
        }
        if (!cons.ValorDevuelto.isEmpty()) {
            ponerTexto(CampoActual, cons.ValorDevuelto);
            escrito = true;
        }
    } else if (es(tabla, "MA_CUENTAS")) {
        cons.CampoDevuelto = QStringLiteral("CODIGO");
        cons.ConsultaSearch(QStringLiteral("MA_CUENTAS"), nullptr,
                            QStringLiteral("(TIPOVISTA = 'CL' OR TIPOVISTA = 'PR')"));
        ponerTexto(CampoActual, cons.ValorDevuelto.trimmed());
        escrito = true;
    } else {
        QString display, clave, extra, sentencia;
        ConsultaTabla(tabla, display, clave, extra, false, sentencia);
        if (!clave.isEmpty()) {
            ponerTexto(CampoActual, clave);
            escrito = true;
        }
    }
    if (escrito) {
        int enter = 13;
        TxtFields_KeyDown(CampoActual, enter, 0);
    }
}

void frmMA_VINCULARI::BusquedaCodigo1_CodigoSeleccionado()
{
    // Giving the box the focus moves it out of the code-search box: that is no leaving.
    const QScopedValueRollback<bool> eligiendo(m_eligiendo, true);
    Steps s = passingOver();
    s.run([&] { ponerTexto(CampoActual, m_busqueda->Codigo().trimmed()); });
    s.run([&] { txtFields.at(CampoActual)->setFocus(); });
    s.run([&] {
        int enter = 13;
        TxtFields_KeyDown(CampoActual, enter, 0);
    });
    s.run([&] { m_busqueda->setVisible(false); });
}

void frmMA_VINCULARI::BusquedaCodigo1_LostFocus()
{
    if (m_eligiendo || !m_busqueda->Visible())
        return;
    Steps s = passingOver();
    // Left with the mouse: the digits typed after the first went into the search text, and
    // the box takes them all back.
    s.run([&] {
        if (m_cajaBusqueda >= 0)
            ponerTexto(m_cajaBusqueda, m_busqueda->TextoIngresado());
    });
    s.run([&] { m_busqueda->setVisible(false); });
}
