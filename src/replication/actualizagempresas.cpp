#include "replication/actualizagempresas.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/extraeservidor.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogs.h"
#include "replication/conexiones.h"
#include "replication/destino.h"
#include "replication/establagrupo.h"
#include "dataupdates/batches.h"
#include "settings/config.h"
#include "sharedwindows/dll_display.h"
#include "sharedwindows/gdisplay.h"

#include <QStringList>

namespace {

constexpr int InvalidUseOfNull = 94;
constexpr int Informacion = 64;

struct Familia
{
    QStringList tablas;
    const char *excepcion;   // nullptr: every active terminal takes the family
};

const QList<Familia> &familias()
{
    static const QList<Familia> lista = {
        {{QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("V_MA_INSUMOS"),
          QStringLiteral("S_TA_EQUIV"), QStringLiteral("V_MA_ARTCATREL")},
         "OL_ExceptoArticulos"},
        {{QStringLiteral("V_MA_PRECIOS"), QStringLiteral("V_MA_PRECIOSCAB"),
          QStringLiteral("V_MA_Precios_Borrador")},
         "OL_ExceptoPrecios"},
        {{QStringLiteral("MA_CUENTAS"), QStringLiteral("VT_CLIENTES"),
          QStringLiteral("VT_PROVEEDORES"), QStringLiteral("MA_CUENTASADIC"),
          QStringLiteral("MA_CLAVEPIN")},
         "OL_ExceptoCuentas"},
        {QStringLiteral("TA_CCOSTO,TA_CONDIVA,TA_CUENTASIVA,TA_ESTADOS,TA_MONEDAS,TA_PAISES,"
                        "TA_TAREAS,TA_TIPODOCUMENTO,TA_TIPOVEHICULO,TA_USUARIOS,V_TA_BANCOS,"
                        "V_TA_CAJAS,V_TA_CATEGORIA,V_TA_COLORES,V_TA_CPRA_VTA,"
                        "V_TA_CPRA_VTADIAS,V_TA_DEPOSITO,V_TA_FAMILIAS,V_TA_INPUT_COMPRAS,"
                        "V_TA_INPUT_VENTAS,V_TA_MOTIVOCPRA,V_TA_MOTIVOVTA,V_TA_MOTIVOSTOCK,"
                        "V_TA_PERCEPCION,V_TA_ORIGEN,V_TA_RUBROS,V_TA_STATUS,V_TA_TAREAS,"
                        "V_TA_TECNICOS,V_TA_UNIDAD,V_TA_UNIDADNEGOCIO,V_TA_VENDEDORES")
             .split(u','),
         "OL_ExceptoTablas"},
        {{QStringLiteral("TA_CONFIGURACION")}, nullptr},
    };
    return lista;
}

// Whether a terminal's row takes the table: its family's exception flag is not set (Null
// reads as not set); a table of no family goes to no terminal.
bool recibeTabla(const ado::Recordset &terminal, const QString &tabla)
{
    for (const Familia &familia : familias()) {
        if (!familia.tablas.contains(tabla, Qt::CaseInsensitive))
            continue;
        if (!familia.excepcion)
            return true;
        const QVariant marca = terminal.value(QString::fromLatin1(familia.excepcion));
        return marca.isNull() || !marca.toBool();
    }
    return false;
}

QString texto(const ado::Recordset &rs, const char *columna)
{
    const QVariant valor = rs.value(QString::fromLatin1(columna));
    if (valor.isNull())
        runtimeerror::raise(InvalidUseOfNull, QString::fromLatin1(columna));
    return valor.toString();
}

bool sinClave(const Cambio &cambio)
{
    if (!cambio.condicion.isEmpty())
        return false;
    for (const QString &valor : cambio.valores) {
        if (!valor.isEmpty())
            return false;
    }
    return true;
}

// Without a key every row of the targets would be updated or deleted: nothing is sent.
void reportaSinClave(const Cambio &cambio)
{
    const QString descripcion = QStringLiteral("El cambio de ") + cambio.tabla
        + QStringLiteral(" no se replicó: falta la clave del registro.");
    QString proceso;
    GrabaAuxErr(QString(), proceso, 0, descripcion);
    gDisplay().CartelCerrar();
    ui::dialogs().messageBox(descripcion, Informacion, QStringLiteral("Aviso al operador"));
}

} // namespace

ado::Recordset &gRsPuntosVenta()
{
    static ado::Recordset rs;
    return rs;
}

void ActualizaGEmpresas(QString &Tabla, replica::Operacion Operacion, const QString &Valor1,
                        const QString &Valor2, const QString &Valor3, const QString &Valor4,
                        const QString &Valor5, const QString &Valor6, const QString &Condicion,
                        const QString &NoUsado, bool NoUsado2)
{
    Q_UNUSED(NoUsado)
    Q_UNUSED(NoUsado2)
    Steps steps(QStringLiteral("ActualizaGEmpresas"), Steps::RetryIgnore);
    Tabla.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
    const Cambio cambio{Tabla, Operacion, {Valor1, Valor2, Valor3, Valor4, Valor5, Valor6},
                        Condicion};
    if (sinClave(cambio)) {
        steps.run([&] { reportaSinClave(cambio); });
        return;
    }

    DB_Dll &central = gDB_Dll();
    DB_Dll &remota = gDB_DllRemota();
    ado::Recordset &terminales = gRsPuntosVenta();
    steps.run([&] {
        central.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TPV  with(nolock)  WHERE "
                                              "INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO "),
                               terminales);
    });
    while (!steps.left() && terminales.state() == ado::adStateOpen && !terminales.eof()) {
        bool recibe = false;
        QString servidor, base, usuario, clave, codigo;
        steps.run([&] { recibe = recibeTabla(terminales, Tabla); });
        if (recibe) {
            bool alcanzada = false;
            steps.run([&] {
                servidor = texto(terminales, "Server");
                base = texto(terminales, "Dbname");
                usuario = texto(terminales, "Usuario");
                clave = texto(terminales, "Password");
                codigo = texto(terminales, "Codigo");
            });
            steps.run([&] {
                QString puerto;
                alcanzada = ConectaBaseRemota(servidor, base, usuario, clave, codigo, puerto,
                                              true);
            });
            if (!alcanzada) {
                steps.run([&] {
                    gDisplay().CartelCerrar();
                    ui::dialogs().messageBox(
                        QStringLiteral("No se pudo conectar al Punto de ventas ")
                            + terminales.value(QStringLiteral("Descripcion")).toString(),
                        Informacion, QStringLiteral("Aviso al operador"));
                });
            } else {
                steps.run([&] {
                    if (remota.gCnn.state() == ado::adStateOpen)
                        remota.gCnn.close();
                    remota.gOpenFlag = false;
                });
                ActualizaDestino(cambio, QStringLiteral("111"),
                                 ExtraeServidor(trimBlanks(servidor)), base, usuario, clave,
                                 steps);
            }
        }
        if (steps.left())
            return;
        steps.run([&] { terminales.moveNext(); });
    }
    if (steps.left())
        return;

    bool alGrupo = false;
    steps.run([&] { alGrupo = EsTablaGrupo(Tabla); });
    if (!alGrupo || steps.left())
        return;
    QString mascara, servidor, base, usuario;
    steps.run([&] {
        mascara = Cfg(QStringLiteral("GRP_Tipos"));
        servidor = Cfg(QStringLiteral("GRP_Server"));
        base = Cfg(QStringLiteral("GRP_Base"));
        usuario = Cfg(QStringLiteral("GRP_User"));
    });
    if (!steps.left())
        ActualizaDestino(cambio, mascara, servidor, base, usuario, claveGrupo(), steps);
}
