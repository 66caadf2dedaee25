// The contact's linked accounts (MA_VINCULARI_CUENTAS): listing, adding, removing, storing.
// Contact numbers enter statements only as checked whole numbers, account codes only as text
// literals.
#include "contacts/frmma_vinculari.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "contacts/contactlookup.h"
#include "contacts/impedimento.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/errorhandler.h"
#include "errors/passover.h"
#include "lookup/gclscons.h"
#include "platform/ado/exception.h"
#include "platform/ado/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/waitcursor.h"
#include "replication/actualizagempresas.h"

#include <QTreeWidget>

namespace {

QString condicionEnlace(qint64 numero, const QString &cuenta)
{
    return QStringLiteral(" WHERE IDCONTACTO = ") + QString::number(numero)
        + QStringLiteral(" AND CUENTA = ") + DB_Dll::textLiteral(cuenta);
}

bool existeEnlace(qint64 numero, const QString &cuenta)
{
    ado::Recordset rs = gDB_Dll().gCnn.execute(
        QStringLiteral("SELECT COUNT(*) FROM MA_VINCULARI_CUENTAS")
        + condicionEnlace(numero, cuenta));
    return !rs.eof() && rs.field(0).value().toLongLong() > 0;
}

void insertarEnlace(qint64 numero, const QString &cuenta)
{
    gDB_Dll().gCnn.execute(QStringLiteral("INSERT INTO MA_VINCULARI_CUENTAS (IDCONTACTO, CUENTA) "
                                          "VALUES (")
                           + QString::number(numero) + QStringLiteral(", ")
                           + DB_Dll::textLiteral(cuenta) + u')');
}

void replicarEnlace(replica::Operacion operacion, qint64 numero, const QString &cuenta)
{
    QString tabla = QStringLiteral("MA_VINCULARI_CUENTAS");
    ActualizaGEmpresas(tabla, operacion, QString::number(numero), DB_Dll::textLiteral(cuenta),
                       QString(), QString(), QString(), QString(), QString());
}

// As the save does: a contact goes as an insert, which a target that has it takes as an update.
void replicarContacto(qint64 numero)
{
    QString tabla = QStringLiteral("MA_VINCULARI");
    ActualizaGEmpresas(tabla, replica::Alta, QString::number(numero), QString(), QString(),
                       QString(), QString(), QString(), QString());
}

} // namespace

bool frmMA_VINCULARI::numeroEnlaces(qint64 *numero) const
{
    if (m_cargado >= 0) {
        *numero = m_cargado;
        return true;
    }
    return contactos::numeroContacto(texto(IndiceCampo(QStringLiteral("IdContacto"))), numero);
}

QStringList frmMA_VINCULARI::cuentasGuardadas(qint64 numero) const
{
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT CUENTA FROM MA_VINCULARI_CUENTAS WHERE IDCONTACTO = ")
                          + QString::number(numero),
                      rs);
    QStringList cuentas;
    if (rs.state() == ado::adStateOpen) {
        for (; !rs.eof(); rs.moveNext())
            cuentas.append(gUtil().TextoDeCampo(rs.field(0)));
    }
    db.CierraRecordset(rs);
    return cuentas;
}

void frmMA_VINCULARI::CargarList()
{
    LstClientes->clear();
    qint64 numero = 0;
    if (!numeroEnlaces(&numero))
        return;
    for (const QString &cuenta : cuentasGuardadas(numero))
        CargarCliente(cuenta);
    // What was read, apart from what the person adds: a save that no longer finds one of these
    // links stored meets another user's removal and does not undo it.
    for (int i = 0; i < LstClientes->topLevelItemCount(); ++i)
        LstClientes->topLevelItem(i)->setData(0, Qt::UserRole, true);
}

void frmMA_VINCULARI::CargarCliente(const QString &Codigo)
{
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    Steps s;
    s.run([&] {
        db.AbrirRecordset(QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS "
                                         " with(nolock)  WHERE CODIGO = ")
                              + DB_Dll::textLiteral(Codigo),
                          rs);
    });
    s.run([&] {
        if (rs.state() != ado::adStateOpen)
            return;
        for (; !rs.eof(); rs.moveNext()) {
            new QTreeWidgetItem(LstClientes, {gUtil().TextoDeCampo(rs.field(0)),
                                              gUtil().TextoDeCampo(rs.field(1))});
        }
    });
    db.CierraRecordset(rs);
}

QString frmMA_VINCULARI::ultimaCuentaListada() const
{
    const int n = LstClientes->topLevelItemCount();
    return n > 0 ? LstClientes->topLevelItem(n - 1)->text(0) : QString();
}

void frmMA_VINCULARI::Toolbar2_Click(const QString &clave)
{
    if (clave.compare(QStringLiteral("AGREGAR"), Qt::CaseInsensitive) == 0)
        agregarCuenta();
    else if (clave.compare(QStringLiteral("QUITAR"), Qt::CaseInsensitive) == 0)
        quitarCuenta();
}

void frmMA_VINCULARI::agregarCuenta()
{
    Steps s = passingOver();
    QString codigo;
    s.run([&] { gClsCons().CampoDevuelto = QStringLiteral("CODIGO"); });
    s.run([&] {
        gClsCons().ConsultaSearch(QStringLiteral("SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS"),
                                  nullptr,
                                  QStringLiteral("(TIPOVISTA = 'CL' OR TIPOVISTA = 'PR')"));
    });
    s.run([&] { codigo = gClsCons().ValorDevuelto; });
    s.run([&] {
        int enter = 13;
        TxtFields_KeyDown(CampoActual, enter, 0);
    });
    s.run([&] {
        if (!codigo.isEmpty())
            CargarCliente(codigo);
    });
}

void frmMA_VINCULARI::quitarCuenta()
{
    QTreeWidgetItem *elegido = LstClientes->currentItem();
    if (!elegido || !elegido->isSelected()) {
        ui::msgBox(QStringLiteral("Debe selecionar un dato para eliminar"), ui::Critical,
                   QStringLiteral("Aviso al operador!!!"));
        return;
    }
    const QString cuenta = elegido->text(0);
    if (ui::msgBox(QStringLiteral("¿Realmente desea eliminar el contacto ") + elegido->text(1)
                       + QStringLiteral("...?"),
                   ui::YesNo | ui::Question, QStringLiteral("Aviso al operador!!!"))
        != ui::AnswerYes)
        return;
    // Only the loaded contact's link goes, whatever box 0 holds now; a contact never saved has
    // none stored.
    if (m_cargado >= 0 && !quitarEnlace(m_cargado, cuenta))
        return;
    if (cuenta.compare(CuentaRel, Qt::CaseInsensitive) == 0)
        CuentaRelQuitada = true;
    passingOver().run([&] { CargarList(); });
}

bool frmMA_VINCULARI::quitarEnlace(qint64 numero, const QString &cuenta)
{
    DB_Dll &db = gDB_Dll();
    for (;;) {
        qint32 borradas = 0;
        bool filaEscrita = false;
        try {
            const ui::WaitCursor espera;
            ado::Transaction transaccion(db.gCnn);
            // The contact is refiled below through the form's row, so that a later save finds
            // it as it now stands: the row must still be the one the boxes show.
            RsContacto.requireUnchanged();
            db.gCnn.execute(QStringLiteral("DELETE FROM MA_VINCULARI_CUENTAS")
                                + condicionEnlace(numero, cuenta),
                            &borradas);
            if (borradas == 0)
                throw ado::Exception(ado::errc::ConcurrencyViolation,
                                     QStringLiteral("Row cannot be located for deletion."));
            // Filed under what a save would file it under: the last of the links left, none
            // when none is left.
            const QStringList quedan = cuentasGuardadas(numero);
            RsContacto.setValue(QStringLiteral("CuentaRel"),
                                quedan.isEmpty() ? QString() : quedan.last());
            RsContacto.update();
            filaEscrita = true;
            transaccion.commit();
        } catch (const ui::ProgramEnded &) {
            throw;
        } catch (...) {
            const ado::Error error = currentError();
            passingOver().run([&] {
                if (RsContacto.editMode() != ado::adEditNone)
                    RsContacto.cancelUpdate();
            });
            // Our own write went with the rollback: the row is stored as the form read it.
            if (filaEscrita)
                releerFila();
            // Nothing left this database, so nothing goes to the replicas.
            const impedimento::Causa causa = impedimento::causa(db, error, numero);
            if (causa == impedimento::Causa::Ninguna)
                ManejaError(error, ui::OkOnly | ui::Critical, QStringLiteral("Quitar"));
            else if (impedimento::avisa(db, causa, numero, true))
                continue;
            return false;
        }
        replicarEnlace(replica::Baja, numero, cuenta);
        replicarContacto(numero);
        return true;
    }
}

void frmMA_VINCULARI::GrabarClientesRelacionados()
{
    m_enlacesGuardados.clear();
    qint64 numero = 0;
    if (!contactos::numeroContacto(texto(IndiceCampo(QStringLiteral("IdContacto"))), &numero))
        return;
    for (int i = 0; i < LstClientes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LstClientes->topLevelItem(i);
        const QString cuenta = item->text(0);
        replica::Operacion operacion = replica::Modificacion;
        if (!existeEnlace(numero, cuenta)) {
            // A link read with the contact and removed since by another user is not put back
            // unseen; a contact created again on the person's word takes its list whole.
            if (ModoModificar && item->data(0, Qt::UserRole).toBool())
                throw ado::Exception(ado::errc::ConcurrencyViolation,
                                     QStringLiteral("Row cannot be located for updating."));
            insertarEnlace(numero, cuenta);
            operacion = replica::Alta;
        }
        m_enlacesGuardados.append({cuenta, operacion});
    }
}

void frmMA_VINCULARI::replicarEnlaces(qint64 numero)
{
    for (const auto &[cuenta, operacion] : m_enlacesGuardados)
        replicarEnlace(operacion, numero, cuenta);
}

void frmMA_VINCULARI::ofrecerCuentaRel(qint64 numero)
{
    if (CuentaRel.trimmed().isEmpty() || CuentaRelQuitada)
        return;
    if (existeEnlace(numero, CuentaRel))
        return;
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    QString nombre;
    if (db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), CuentaRel, QStringLiteral("CODIGO"), &rs,
                         ado::adBSTR, QString(), true))
        nombre = gUtil().TextoDeCampo(rs.field(QStringLiteral("Descripcion")));
    db.CierraRecordset(rs);
    if (ui::msgBox(QStringLiteral("¿Desea agregar el contacto ")
                       + texto(IndiceCampo(QStringLiteral("Nombre_y_apellido")))
                       + QStringLiteral(" al cliente ") + nombre + QStringLiteral(" ?"),
                   ui::YesNo | ui::Question, QStringLiteral("Aviso al operador"))
        != ui::AnswerYes)
        return;
    insertarEnlace(numero, CuentaRel);
    replicarEnlace(replica::Alta, numero, CuentaRel);
}
