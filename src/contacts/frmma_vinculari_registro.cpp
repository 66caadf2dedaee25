// The contact form's commands on the record: new number, load, check, save and delete.
#include "contacts/frmma_vinculari.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "contacts/contactlookup.h"
#include "contacts/impedimento.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "dataupdates/batches.h"
#include "errors/errorhandler.h"
#include "errors/passover.h"
#include "errors/steps.h"
#include "platform/ado/exception.h"
#include "platform/ado/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtable.h"
#include "platform/ui/waitcursor.h"
#include "replication/actualizagempresas.h"
#include "utilities/textutils.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace {

bool esClaveDuplicada(const ado::Errors &errores)
{
    for (const ado::Error &e : errores.list()) {
        if (e.nativeError == ado::native::DuplicateKey
            || e.nativeError == ado::native::DuplicateKeyIndex)
            return true;
    }
    return false;
}

void replicar(const QString &tabla, replica::Operacion operacion, const QString &clave)
{
    QString nombre = tabla;
    ActualizaGEmpresas(nombre, operacion, clave, QString(), QString(), QString(), QString(),
                       QString(), QString());
}

} // namespace

qint64 frmMA_VINCULARI::proximoNumero() const
{
    // A number whose links outlived its contact is not offered again: the new contact would
    // inherit them.
    DB_Dll &db = gDB_Dll();
    const qint64 contactos =
        db.BuscaMaximo(QStringLiteral("ma_vinculari"), QStringLiteral("idcontacto")).toLongLong();
    const qint64 enlaces = db.BuscaMaximo(QStringLiteral("ma_vinculari_cuentas"),
                                          QStringLiteral("idcontacto"))
                               .toLongLong();
    return qMax(contactos, enlaces) + 1;
}

void frmMA_VINCULARI::nuevo()
{
    Steps s(QStringLiteral("UtilKep1_click"), Steps::RetryIgnore);
    s.run([&] { Inicializa(); });
    s.run([&] {
        ModoNuevo = true;
        ModoBorrar = ModoModificar = false;
    });
    s.run([&] { ponerTexto(0, QString::number(proximoNumero())); });
    s.run([&] { txtFields.at(0)->setFocus(); });
}

void frmMA_VINCULARI::borrar()
{
    const int respuesta =
        ui::msgBox(QStringLiteral("Confirma la baja de este registro?"),
                   ui::YesNo | ui::Exclamation | ui::DefaultButton2, QStringLiteral("Atención!"));
    if (respuesta != ui::AnswerYes)
        return;
    const bool modificaba = ModoModificar;
    const bool eraNuevo = ModoNuevo;
    ModoBorrar = true;
    ModoNuevo = ModoModificar = false;
    GrabarRegistro();
    if (HayError) {
        // Still editing the contact as it was read: a later save is checked against that row.
        ModoBorrar = false;
        ModoModificar = modificaba;
        ModoNuevo = eraNuevo;
        return;
    }
    if (!CuentaRel.trimmed().isEmpty())
        Form_Unload();
}

void frmMA_VINCULARI::grabar()
{
    if (!ValidaDatos())
        return;
    GrabarRegistro();
    if (HayError)
        return;
    Inicializa();
    txtFields.at(0)->setFocus();
}

void frmMA_VINCULARI::cancelar()
{
    if (!abandonaCarga())
        return;
    Inicializa();
    txtFields.at(0)->setFocus();
}

bool frmMA_VINCULARI::abandonaCarga()
{
    return ui::msgBox(QStringLiteral("¿Realmente desea abandonar la carga de datos?"),
                      ui::YesNo | ui::Question | ui::DefaultButton2,
                      QStringLiteral("Aviso al Operador"))
        == ui::AnswerYes;
}

bool frmMA_VINCULARI::ValidaDatos()
{
    HayError = false;
    // The hidden account box holds what the save files the contact under: the last listed
    // account, not one read with the row that may have been deleted since.
    ponerTexto(IndiceCampo(QStringLiteral("CuentaRel")), ultimaCuentaListada());
    ValidacionCompleta = true;
    for (QWidget *caja : txtFields) {
        CampoValida(caja);
        if (HayError)
            break;
    }
    ValidacionCompleta = false;
    return !HayError;
}

void frmMA_VINCULARI::Generar()
{
    Steps(QStringLiteral("Generar")).run([&] {
        gDB_Dll().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + NombreTabla,
                                 RsContacto, gDB_Dll().gCnn, ado::adOpenDynamic,
                                 ado::adLockOptimistic);
    });
}

void frmMA_VINCULARI::CargarRegistro()
{
    Steps s(QStringLiteral("CargarRegistro"), Steps::RetryIgnore);
    s.run([&] { ModoModificar = true; });
    s.run([&] {
        for (int i = 0; i < txtFields.size(); ++i)
            ponerTexto(i, gUtil().TextoDeCampo(
                              RsContacto.field(fieldtable::field(txtFields.at(i)))));
        contactos::numeroContacto(texto(0), &m_cargado);
    });
    s.run([&] {
        QString mensaje;
        for (QWidget *caja : txtFields)
            ValidaCodigo(fieldtable::field(caja), mensaje);
    });
    s.run([&] {
        for (QCheckBox *chk : ChkFields) {
            const QString valor =
                gUtil().TextoDeCampo(RsContacto.field(fieldtable::field(chk)));
            chk->setChecked(!valor.isEmpty() && TextoABool(valor));
        }
    });
    s.run([&] {
        if (!CuentaRel.trimmed().isEmpty())
            ponerTexto(IndiceCampo(QStringLiteral("CuentaRel")), CuentaRel);
    });
    s.run([&] { CargarList(); });
}

frmMA_VINCULARI::Escritura frmMA_VINCULARI::escribirRegistro()
{
    Escritura escritura;
    DB_Dll &db = gDB_Dll();
    try {
        const ui::WaitCursor espera;
        ado::Transaction transaccion(db.gCnn);
        if (ModoNuevo)
            RsContacto.addNew();
        for (QWidget *caja : txtFields) {
            escritura.campo = fieldtable::field(caja);
            // The account the contact is filed under is the last listed one, written with the
            // row so that replicas get it too.
            if (escritura.campo.compare(QStringLiteral("CuentaRel"), Qt::CaseInsensitive) == 0)
                RsContacto.setValue(escritura.campo, ultimaCuentaListada());
            else
                AsignaCampoRS(RsContacto, escritura.campo, texto(txtFields.indexOf(caja)));
        }
        for (QCheckBox *chk : ChkFields) {
            escritura.campo = fieldtable::field(chk);
            RsContacto.setValue(escritura.campo, chk->isChecked() ? 1 : 0);
        }
        escritura.campo = fieldtable::field(txtFields.at(0));
        RsContacto.update();
        escritura.filaEscrita = true;
        GrabarClientesRelacionados();
        transaccion.commit();
        escritura.hecha = true;
    } catch (const ui::ProgramEnded &) {
        throw;
    } catch (...) {
        // The transaction has rolled back, leaving the server's reasons for the message.
        escritura.error = currentError();
        escritura.claveDuplicada = esClaveDuplicada(db.gCnn.errors());
        passingOver().run([&] {
            if (RsContacto.editMode() != ado::adEditNone)
                RsContacto.cancelUpdate();
        });
        if (escritura.filaEscrita && !ModoNuevo)
            releerFila();
    }
    return escritura;
}

void frmMA_VINCULARI::releerFila()
{
    if (m_cargado < 0)
        return;
    passingOver().run([&] {
        gDB_Dll().ExisteEnTabla(NombreTabla, QString::number(m_cargado),
                                QStringLiteral("idcontacto"), &RsContacto, ado::adBSTR,
                                QString(), false);
    });
}

void frmMA_VINCULARI::GrabarRegistro()
{
    if (!ModoNuevo && !ModoModificar) {
        if (ModoBorrar)
            borrarRegistro();
        return;
    }
    qint64 numero = 0;
    if (!contactos::numeroContacto(texto(0), &numero)) {
        HayError = true;
        MensajeErrorGrabacion(ado::Error{3421, QStringLiteral("Conversion"), {}, {}, 0},
                              fieldtable::field(txtFields.at(0)));
        txtFields.at(0)->setFocus();
        return;
    }
    HayError = false;
    for (Escritura e = escribirRegistro(); !e.hecha; e = escribirRegistro()) {
        // A new row went with the rollback: the next save adds it again.
        if (e.filaEscrita && ModoNuevo)
            m_cargado = -1;
        HayError = true;
        const impedimento::Causa causa =
            impedimento::causa(gDB_Dll(), e.error, ModoNuevo ? -1 : m_cargado);
        if (causa != impedimento::Causa::Ninguna) {
            if (impedimento::avisa(gDB_Dll(), causa, ModoNuevo ? numero : m_cargado, true))
                continue;
            return;
        }
        const int respuesta = MensajeErrorGrabacion(e.error, e.campo);
        if (e.claveDuplicada)
            ponerTexto(0, QString::number(proximoNumero()));
        if (respuesta == ui::AnswerRetry && !e.claveDuplicada)
            continue;
        const int i = IndiceCampo(e.campo);
        if (i >= 0)
            txtFields.at(i)->setFocus();
        return;
    }
    HayError = false;
    m_cargado = numero;
    ModoNuevo = false;
    ModoModificar = true;

    // A new and a changed contact alike go as an insert, which a target that has the row takes
    // as an update.
    replicar(QStringLiteral("MA_VINCULARI"), replica::Alta, QString::number(numero));
    replicarEnlaces(numero);
    ofrecerCuentaRel(numero);
}

void frmMA_VINCULARI::borrarRegistro()
{
    HayError = false;
    // Only the row the form loaded is deleted, whatever box 0 holds now.
    if (m_cargado < 0 || RsContacto.state() != ado::adStateOpen || RsContacto.eof()) {
        Inicializa();
        return;
    }
    const qint64 numero = m_cargado;
    DB_Dll &db = gDB_Dll();
    for (;;) {
        bool borrada = false;
        try {
            const ui::WaitCursor espera;
            ado::Transaction transaccion(db.gCnn);
            // A contact changed meanwhile is not deleted before the person has seen the change.
            RsContacto.requireUnchanged();
            RsContacto.deleteRecord();
            borrada = true;
            transaccion.commit();
        } catch (const ui::ProgramEnded &) {
            throw;
        } catch (...) {
            const ado::Error error = currentError();
            if (borrada)
                releerFila();
            const impedimento::Causa causa = impedimento::causa(db, error, numero);
            if (causa == impedimento::Causa::Borrado) {
                // Gone as the person asked; its deletion was replicated by whoever deleted it.
                impedimento::avisa(db, causa, numero, false);
                Inicializa();
                return;
            }
            HayError = true;
            if (causa == impedimento::Causa::Ninguna)
                MensajeErrorGrabacion(error, fieldtable::field(txtFields.at(0)));
            else if (impedimento::avisa(db, causa, numero, true))
                continue;
            return;
        }
        replicar(QStringLiteral("MA_VINCULARI"), replica::Baja, QString::number(numero));
        Inicializa();
        return;
    }
}
