#include "printing/voucherdata/generaauxiliarcomprobantes.h"

#include "printing/voucherdata/corridacomprobantes.h"
#include "printing/voucherdata/esunode.h"

#include "base/programfolders.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/errorhandler.h"
#include "errors/runtimeerror.h"
#include "platform/text/numbertext.h"
#include "settings/config.h"

#include <optional>

namespace {

bool activo(const QString &clave, bool recorta)
{
    const QString valor = Cfg(clave);
    return (recorta ? valor.trimmed() : valor).compare(u"SI", Qt::CaseInsensitive) == 0;
}

// The logo placement a voucher type asks for.
QString muestraLogoDe(const QString &tc)
{
    bool imprime = false;
    if (EsUnoDe(tc.trimmed(), {u"FC", u"NC", u"ND", u"FCE"}))
        imprime = activo(QStringLiteral("PrintLogo_FC_NC_ND"), true);
    else if (EsUnoDe(tc.trimmed(), {u"FP", u"NCFP"}))
        imprime = activo(QStringLiteral("PrintLogo_Proforma"), true);
    else
        imprime = activo(QStringLiteral("PrintLogo_Otros"), true);
    if (!imprime)
        return QStringLiteral("NO");
    return activo(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), true) ? QStringLiteral("IZ")
                                                                      : QStringLiteral("CE");
}

// A list of row ids as SQL numbers; nothing when an element is not a whole number.
std::optional<QString> listaDeIds(const QString &lista)
{
    QStringList numeros;
    for (const QString &elemento : lista.split(u',')) {
        bool ok = false;
        const qint64 id = elemento.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        numeros.append(QString::number(id));
    }
    return numeros.join(u',');
}

// A list of voucher numbers ("'0001000000011A','0001…'" or bare) as SQL text literals.
QString listaDeNumeros(const QString &lista)
{
    QStringList literales;
    for (QString elemento : lista.split(u',')) {
        elemento = elemento.trimmed();
        if (elemento.size() >= 2 && elemento.startsWith(u'\'') && elemento.endsWith(u'\''))
            elemento = elemento.mid(1, elemento.size() - 2).replace(QStringLiteral("''"),
                                                                   QStringLiteral("'"));
        literales.append(DB_Dll::textLiteral(elemento));
    }
    return literales.join(u',');
}

qint64 entero(const QString &texto)
{
    return qint64(text::leadingNumber(texto));
}

void registraRechazo(const QString &motivo)
{
    errorlog::writeLine(errorlog::logPathIn(carpetaTemporalConBarra()),
                        QStringLiteral("GeneraAuxiliarComprobantes"),
                        ado::Error{runtimeerror::InvalidArgument, motivo, QString(), QString(), 0},
                        0);
}

} // namespace

int GeneraAuxiliarComprobantes(QString &TC, const QString &Sucursal, const QString &Numero,
                               const QString &Letra, const QString &IdComplemento,
                               qint16 LineasSeccion, const QString &SucursalHasta,
                               const QString &NumeroHasta, const QString &LetraHasta,
                               const QString &IdComplementoHasta, const QString &ListaId,
                               const QString &ListaIdComprobante, const QString &IdTarea,
                               bool NoBorrar, QStringList *Avisos)
{
    DB_Dll &db = gDB_Dll();
    CorridaComprobantes corrida(db, IdTarea, LineasSeccion);
    const bool todo = TC.trimmed().compare(u"todo", Qt::CaseInsensitive) == 0;
    const bool porIds = ListaIdComprobante.isEmpty() && !ListaId.trimmed().isEmpty();

    std::optional<QString> ids;
    if (porIds) {
        ids = listaDeIds(ListaId);
        if (!ids) {
            registraRechazo(QStringLiteral("Lista de comprobantes no válida: ") + ListaId);
            return -1;
        }
    }

    corrida.leeConfiguracion();
    QString primerTipo;
    if (todo && ids) {
        ado::Recordset primero;
        db.AbrirRecordset(QStringLiteral("select TOP 1 TC from v_mv_cpte WHERE ID IN(") + *ids
                              + u')',
                          primero);
        if (primero.state() == ado::adStateOpen && !primero.eof()) {
            primerTipo = primero.field(QStringLiteral("TC")).value().toString().trimmed();
            if (EsUnoDe(primerTipo, {u"FC", u"NC", u"ND", u"FCE", u"FP", u"NCFP"}))
                corrida.muestraLogo = muestraLogoDe(primerTipo);
        }
        db.CierraRecordset(primero);
    } else if (!todo) {
        corrida.muestraLogo = muestraLogoDe(TC);
    }

    TC = TC.left(4);
    const QString tipo = DB_Dll::textLiteral(TC);
    QString condicion;
    if (!ListaIdComprobante.isEmpty()) {
        condicion = QStringLiteral(" WHERE TC = ") + tipo
                    + QStringLiteral(" AND IdComprobante IN ( ")
                    + listaDeNumeros(ListaIdComprobante) + u')';
    } else if (!porIds) {
        const QString desde = QString(Sucursal + Numero + Letra).trimmed();
        const QString hasta = QString(SucursalHasta + NumeroHasta + LetraHasta).trimmed();
        QString tope;
        if (!desde.isEmpty() && hasta.isEmpty())
            tope = QStringLiteral(" AND (IDCOMPROBANTE <= ") + DB_Dll::textLiteral(desde)
                   + QStringLiteral(" AND IDCOMPLEMENTO <= ")
                   + QString::number(entero(IdComplemento)) + QStringLiteral(") ");
        else if (!hasta.isEmpty())
            tope = QStringLiteral(" AND IDCOMPROBANTE <= ") + DB_Dll::textLiteral(hasta)
                   + QStringLiteral(" AND IDCOMPLEMENTO <= ")
                   + QString::number(entero(IdComplementoHasta));
        condicion = QStringLiteral(" WHERE TC = ") + tipo
                    + QStringLiteral(" AND (IDCOMPROBANTE >= ") + DB_Dll::textLiteral(desde)
                    + QStringLiteral(" AND IDCOMPLEMENTO >= ")
                    + QString::number(entero(IdComplemento)) + QStringLiteral(") ") + tope;
    } else if (todo) {
        condicion = QStringLiteral(" WHERE ID IN(") + *ids + u')';
        TC = primerTipo.left(4);
    } else {
        condicion = QStringLiteral(" WHERE TC = ") + tipo + QStringLiteral(" AND ID IN(")
                    + *ids + u')';
    }
    corrida.tc = TC;

    // A list that cannot be read leaves the workstation's earlier rows as they are.
    ado::Recordset lista;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE ") + condicion, lista);
    if (lista.state() == ado::adStateOpen) {
        if (!NoBorrar)
            corrida.borraFilasPuesto();
        corrida.recorre(lista, todo && ids);
    }
    db.CierraRecordset(lista);
    gCamposSQL.clear();
    if (Avisos)
        *Avisos = corrida.avisos();
    return corrida.fallas();
}
