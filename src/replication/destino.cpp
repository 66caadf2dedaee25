#include "replication/destino.h"

#include "database/databases.h"
#include "database/db_dll.h"
#include "base/programfolders.h"
#include "errors/steps.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogs.h"
#include "replication/clavestabla.h"
#include "replication/conexiones.h"
#include "replication/literalsql.h"
#include "replication/operacion.h"
#include "replication/verificacampos.h"
#include "dataupdates/batches.h"
#include "sharedwindows/gdisplay.h"
#include "sharedwindows/dll_display.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

constexpr int Informacion = 64;
constexpr int Critico = 16;

// Read from the real tables, never through their security synonyms.
bool leeTablaReal(const QString &tabla)
{
    static const QStringList tablas = {QStringLiteral("MA_CUENTAS"),
                                       QStringLiteral("V_TA_DEPOSITO"),
                                       QStringLiteral("MV_ASIENTOS"),
                                       QStringLiteral("V_TA_FAMILIAS"),
                                       QStringLiteral("V_TA_CAJAS")};
    return tablas.contains(tabla, Qt::CaseInsensitive);
}

bool esNoActualizable(const QString &columna)
{
    static const QStringList columnas = {QStringLiteral("ID"), QStringLiteral("IMAGE"),
                                         QStringLiteral("OBSERVACIONES"),
                                         QStringLiteral("DescripcionAdicional")};
    return columnas.contains(columna, Qt::CaseInsensitive);
}

bool permite(const QString &mascara, int posicion)
{
    return mascara.mid(posicion, 1) == u"1";
}

void cierra(DB_Dll &db, ado::Recordset &rs)
{
    if (rs.state() == ado::adStateOpen)
        db.CierraRecordset(rs);
}

QString noSePudo(DB_Dll &grupo)
{
    return QStringLiteral("No se pudo actualizar la base de datos ") + grupo.gDBName()
        + QStringLiteral(" Server: ") + grupo.gServidor();
}

// A failed update or delete: the AUX_ERR row, then the message.
void reportaFalla(const QString &sentencia, qint32 numero, const QString &descripcion)
{
    DB_Dll &grupo = gDB_DllGrupo();
    QString proceso = exeName() + u'/' + grupo.gServidor();
    GrabaAuxErr(sentencia, proceso, numero, descripcion);
    gDisplay().CartelCerrar();
    ui::dialogs().messageBox(descripcion + u'\n' + noSePudo(grupo), Critico,
                             QStringLiteral("Atención"));
}

// Reports the first error of the target's last statement; false when there was none.
bool fallo(const QString &sentencia, bool registra)
{
    const ado::Errors &errores = gDB_DllGrupo().gCnn.errors();
    if (errores.isEmpty())
        return false;
    const ado::Error primero = errores.item(0);
    if (registra) {
        reportaFalla(sentencia, primero.nativeError, primero.description);
    } else {
        gDisplay().CartelCerrar();
        ui::dialogs().messageBox(QStringLiteral("Error en base de datos ") + primero.description,
                                 Informacion, QStringLiteral("Atencion"));
    }
    return true;
}

// A condition that reaches more than one central row would copy one record over several.
bool variasFilas(ado::Recordset &local, const QString &consulta, const Cambio &cambio)
{
    if (local.recordCount() <= 1)
        return false;
    reportaFalla(consulta, 0,
                 QStringLiteral("El cambio de ") + cambio.tabla
                     + QStringLiteral(" no se replicó: la condición abarca ")
                     + QString::number(local.recordCount()) + QStringLiteral(" registros."));
    return true;
}

// As the texts compare, letter case ignored; bytes compare byte for byte.
bool iguales(const VornUtil &util, const ado::Field &suyo, const ado::Field &nuestro)
{
    if (esBinario(suyo.value(), suyo.type()) || esBinario(nuestro.value(), nuestro.type()))
        return suyo.value().toByteArray() == nuestro.value().toByteArray();
    return util.TextoDeCampo(suyo.value()).compare(util.TextoDeCampo(nuestro.value()),
                                                   Qt::CaseInsensitive)
        == 0;
}

void inserta(const Cambio &cambio, const QString &columnas, const QString &condicion)
{
    DB_Dll &central = gDB_Dll();
    DB_Dll &grupo = gDB_DllGrupo();
    ado::Recordset local;
    const QString consulta = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM [")
        + central.gDBName() + QStringLiteral("].DBO.") + cambio.tabla + condicion;
    central.AbrirRecordset(QString(consulta), local);
    if (variasFilas(local, consulta, cambio)) {
        cierra(central, local);
        return;
    }
    QStringList valores;
    for (; !local.eof(); local.moveNext()) {
        QCoreApplication::processEvents();
        valores.clear();
        for (int i = 0; i < local.fieldCount(); ++i) {
            const ado::Field campo = local.field(i);
            valores.append(literalSQL(campo.value(), campo.type()));
        }
    }
    cierra(central, local);
    QString sentencia = QStringLiteral("INSERT INTO ") + cambio.tabla + u'(' + columnas
        + QStringLiteral(")  VALUES (") + valores.join(u',') + u')';
    grupo.EjecutaConsultaSQL(sentencia);
    fallo(sentencia, false);
}

void actualiza(const Cambio &cambio, ado::Recordset &destino, const QString &condicion)
{
    DB_Dll &central = gDB_Dll();
    DB_Dll &grupo = gDB_DllGrupo();
    ado::Recordset local;
    const QString consulta = QStringLiteral("SELECT * FROM  ") + cambio.tabla + condicion;
    central.AbrirRecordset(QString(consulta), local);
    if (local.eof()) {
        cierra(central, local);
        return;
    }
    if (variasFilas(local, consulta, cambio)) {
        cierra(central, local);
        return;
    }
    const VornUtil &util = gUtil();
    QStringList asignaciones;
    for (int i = 0; i < destino.fieldCount(); ++i) {
        const ado::Field suyo = destino.field(i);
        if (esNoActualizable(suyo.name()))
            continue;
        const ado::Field nuestro = local.field(suyo.name());
        const QVariant valor = nuestro.value();
        if (iguales(util, suyo, nuestro))
            continue;
        asignaciones.append(suyo.name() + QStringLiteral(" = ")
                            + literalSQL(valor, nuestro.type()));
    }
    cierra(central, local);
    if (asignaciones.isEmpty())
        return;
    QString sentencia = QStringLiteral("UPDATE ") + cambio.tabla + QStringLiteral(" SET ")
        + asignaciones.join(QStringLiteral(", ")) + condicion;
    grupo.EjecutaConsultaSQL(sentencia);
    fallo(sentencia, true);
}

} // namespace

QString condicionDelCambio(const Cambio &cambio, const std::array<QString, 8> &claves)
{
    QString condicion;
    if (!cambio.condicion.isEmpty()) {
        condicion = cambio.condicion.contains(QStringLiteral("WHERE "), Qt::CaseInsensitive)
                        ? cambio.condicion
                        : QStringLiteral(" WHERE ") + cambio.condicion;
    }
    for (int i = 0; i < 6; ++i) {
        if (cambio.valores[i].isEmpty())
            continue;
        condicion += (condicion.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
            + claves[i] + QStringLiteral(" = ") + cambio.valores[i];
    }
    return condicion;
}

void ActualizaDestino(const Cambio &cambio, const QString &mascara, QString servidor,
                      QString base, QString usuario, QString clave, Steps &steps)
{
    DB_Dll &grupo = gDB_DllGrupo();
    QString columnas;
    QString condicion;
    steps.run([&] { ConectaGrupo(servidor, base, usuario, clave); });
    steps.run([&] {
        QString tipos;
        columnas = VerificaCampos(cambio.tabla, grupo, QStringLiteral("ID"),
                                  QStringLiteral("IMAGEN"), QStringLiteral("TRANSMISION"),
                                  QStringLiteral("RECEPCION"), false, tipos,
                                  QStringLiteral("OBSERVACIONES"));
        condicion = condicionDelCambio(cambio, clavesTabla(cambio.tabla));
    });
    if (steps.left())
        return;

    if (cambio.operacion == replica::Alta || cambio.operacion == replica::Modificacion) {
        ado::Recordset destino;
        steps.run([&] {
            const QString tabla = leeTablaReal(cambio.tabla)
                                      ? QStringLiteral("@admin_") + cambio.tabla
                                      : cambio.tabla;
            grupo.AbrirRecordset(QStringLiteral("SELECT * FROM ") + tabla + condicion, destino);
            if (destino.eof()) {
                if (permite(mascara, 0))
                    inserta(cambio, columnas, condicion);
            } else if (permite(mascara, 1)) {
                actualiza(cambio, destino, condicion);
            }
        });
        cierra(grupo, destino);
    } else if (cambio.operacion == replica::Baja && permite(mascara, 2)) {
        steps.run([&] {
            QString sentencia = QStringLiteral("DELETE ") + cambio.tabla + condicion;
            grupo.EjecutaConsultaSQL(sentencia);
            fallo(sentencia, true);
        });
    }
}
