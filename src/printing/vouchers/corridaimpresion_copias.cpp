#include "printing/vouchers/corridaimpresion.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "platform/ui/dialogs.h"
#include "printing/vouchers/imprimeencomandera.h"
#include "printing/vouchers/instalacionimpresion.h"
#include "printing/vouchers/printclass.h"
#include "settings/config.h"
#include "settings/globals.h"

namespace {

QString etiquetaCopia(int k)
{
    return k == 1 ? QStringLiteral("ORIGINAL")
                  : k == 2 ? QStringLiteral("DUPLICADO") : QStringLiteral("TRIPLICADO");
}

bool igual(const QString &a, const char *b)
{
    return trimBlanks(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString fit4(const QString &texto)
{
    return gUtil().AjustaTexto(texto, 4);
}

// " idrubro='A1  ' or  idrubro='B   '" from "A1,B" (blank entries left out).
QString condiciones(const QString &lista, const QString &columna)
{
    QStringList partes;
    for (const QString &entrada : lista.split(u','))
        if (!trimBlanks(entrada).isEmpty())
            partes << u' ' + columna + u'=' + DB_Dll::textLiteral(fit4(trimBlanks(entrada)));
    return partes.join(QStringLiteral(" or "));
}

} // namespace

void CorridaImpresion::seleccionaImpresora(const QString &texto)
{
    const QString t = trimBlanks(texto);
    // A printer text without its vertical bar is the printer's name alone.
    const qsizetype barra = t.indexOf(u'|');
    const QString nombre = barra < 0 ? t : trimBlanks(t.left(barra));
    const QString complemento = barra < 0 ? QString() : trimBlanks(t.mid(barra + 1));
    m_impresion.setDispositivoImpresora(nombre);
    m_impresion.setNombreImpresora(nombre);
    m_impresion.setComplementoImpresora(complemento);
}

void CorridaImpresion::destinoEImpresora()
{
    m_pasos.run([&] { m_impresion.Formulas(m_formulas + QStringList{QString()}, 0); });
    m_pasos.run([&] {
        if (m_tipoDestino == -1) {
            if (igual(m_destinoDefault, "Pantalla") || igual(m_destinoDefault, "Ninguno"))
                m_tipoDestino = m_impresion.DestinoPantalla();
            else if (igual(m_destinoDefault, "Impresora"))
                m_tipoDestino = m_impresion.DestinoImpresora();
            else if (igual(m_destinoDefault, "E-M@ail"))
                m_tipoDestino = m_impresion.DestinoCorreo();
        }
        if (m_tipoDestino == -1)
            m_tipoDestino = 0;
        m_impresion.setTipoDestino(m_tipoDestino);
    });
    m_pasos.run([&] {
        if (m_impresion.TipoDestino() == m_impresion.DestinoImpresora())
            seleccionaImpresora(m_impresora);
    });
    if (m_copias == 0)
        m_copias = 1;
}

void CorridaImpresion::despacho()
{
    if (m_pasos.left())
        return;
    if (igual(m_destinoDefault, "Selectivo"))
        return;
    if (igual(m_destinoDefault, "Controlador Fiscal:")
        && !instalacionImpresion::esProgramaImpresionDiferida())
        return;
    if (m_destinoDefault.contains(QStringLiteral("Comandera"), Qt::CaseInsensitive)) {
        m_pasos.run([&] {
            if (m_tcRecortado.startsWith(u"PE"))
                ImprimeEnComandera(QStringLiteral("PE"), m_id, m_destinoDefault,
                                   m_tcRecortado == u"PECO",
                                   m_tcRecortado == u"PEBA" || m_tcRecortado == u"PEBR");
            else
                ImprimeEnComandera(m_tc, m_id, m_destinoDefault, false, false);
        });
        return;
    }
    if (igual(m_reporte, "Todos") || trimBlanks(m_reporte).isEmpty())
        copias();
    else
        unico();
}

bool CorridaImpresion::existe(const QString &archivo) const
{
    return !trimBlanks(archivo).isEmpty() && m_impresion.ExisteReporte(archivo);
}

void CorridaImpresion::noEncontrado(const QString &archivo) const
{
    ui::msgBox(QStringLiteral("No se encuentra el Formulario ") + archivo, ui::Information,
               QStringLiteral("Atención"));
}

void CorridaImpresion::imprime(const QString &archivo, const QString &seleccion,
                               const QStringList &formulas, const QStringList &subreportes)
{
    QStringList cinco = formulas;
    while (cinco.size() < 5)
        cinco << QString();
    QStringList tres = subreportes;
    while (tres.size() < 3)
        tres << QString();
    m_impresion.ImprimirReporte(archivo, m_sortFields, seleccion, gCadenaODBC(), cinco, tres);
}

QStringList CorridaImpresion::formulasTercerosYLiquidaciones() const
{
    return QStringList{QStringLiteral("Empresa='") + m_ajustes.valor(QStringLiteral("Nombre"))
                       + u'\''}
        + m_contacto;
}

QStringList CorridaImpresion::formulasElectronico() const
{
    return {QStringLiteral("NombreEmpresa='") + m_empresa + u'\'',
            QStringLiteral("Localidad='Ingresos Brutos: ") + m_ingresosBrutos + u'\'',
            QStringLiteral("Direccion='Inicio de Actividades: ") + m_inicioActividades + u'\'',
            QStringLiteral("Encabezado='") + m_direccion + u'\'',
            QStringLiteral("CodigoPostal='") + m_leyendaCopia
                + (m_leyendaCopia.isEmpty() ? QStringLiteral("'") : QStringLiteral("' "))};
}

void CorridaImpresion::copias()
{
    QString anterior;
    const bool retencion = esRetencion(m_claveOriginal)
        || igual(m_claveOriginal, "STK5CLIENTE");
    for (int k = 1; k <= m_copias && !m_pasos.left(); ++k) {
        m_pasos.run([&] {
            if (m_impresion.TipoDestino() == m_impresion.DestinoImpresora())
                seleccionaImpresora(m_impresora);
        });
        const QString archivo = m_archivos[qMin(k, 4) - 1];
        if (esTipo({"T3", "LQ"})) {
            if (!existe(archivo))
                noEncontrado(archivo);
            else
                m_pasos.run([&] {
                    imprime(archivo, m_seleccion, formulasTercerosYLiquidaciones());
                });
            anterior = archivo;
            continue;
        }
        const bool variante16b =
            retencion && !esTipo({"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"});
        if (!variante16b && !existe(archivo)) {
            noEncontrado(archivo);
            anterior = archivo;
            continue;
        }
        if (m_impresion.TipoDestino() == m_impresion.DestinoPantalla() && !anterior.isEmpty()
            && archivo == anterior)
            continue;
        m_pasos.run([&] { copia(k); });
        if (esTipo({"NP"}) && !variante16b && !m_esElectronico)
            notasDePedido(archivo);
        anterior = archivo;
    }
}

void CorridaImpresion::copia(int k)
{
    const QString archivo = m_archivos[qMin(k, 4) - 1];
    if (esTipo({"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
        imprime(archivo, m_seleccion, {},
                {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")});
    } else if (esRetencion(m_claveOriginal) || igual(m_claveOriginal, "STK5CLIENTE")) {
        imprime(m_clave, m_seleccion, {});
    } else if (esTipo({"OPG", "PG"})) {
        const bool sub = igual(m_ajustes.valor(QStringLiteral("ImpresionPagosConSubReporte")),
                               "SI");
        imprime(archivo, m_seleccion, {}, {sub ? QStringLiteral("OPGSR") : QString()});
    } else if (!esTipo({"OP"})) {
        m_leyendaCopia = etiquetaCopia(k);
        if (m_esElectronico) {
            imprime(archivo, m_seleccion, formulasElectronico());
        } else {
            imprime(archivo, m_seleccion,
                    {QString(), QString(), QString(),
                     QStringLiteral("Encabezado = '") + m_leyendaCopia + u'\''});
        }
    } else {
        imprime(archivo, m_seleccion, {}, {QStringLiteral("opSub")});
    }
}

void CorridaImpresion::unico()
{
    if (esTipo({"T3", "LQ"})) {
        if (!existe(m_reporte))
            noEncontrado(m_reporte);
        else
            m_pasos.run([&] { imprime(m_reporte, m_seleccion, formulasTercerosYLiquidaciones()); });
        return;
    }
    if (!existe(m_reporte)) {
        noEncontrado(m_reporte);
        return;
    }
    m_pasos.run([&] {
        if (esTipo({"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"})) {
            imprime(m_reporte, m_seleccion, {},
                    {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")});
        } else if (igual(m_clave, "RETIGAN") || igual(m_clave, "RETIBR")
                   || igual(m_clave, "RETIVA") || igual(m_clave, "STK5CLIENTE")) {
            imprime(m_clave, m_seleccion, {});
        } else if (m_esElectronico) {
            m_leyendaCopia.clear();
            imprime(m_reporte, m_seleccion, formulasElectronico());
        } else {
            imprime(m_reporte, m_seleccion, {});
        }
    });
}

void CorridaImpresion::leeImpresorasNotaDePedido()
{
    m_impresorasLeidas = true;
    m_impresorasNota.clear();
    ado::Recordset filas;
    gDB_Dll().AbrirRecordset(
        QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"),
        filas);
    while (!filas.eof()) {
        const QString aux = trimBlanks(gUtil().TextoDeCampo(filas.field(QStringLiteral("ValorAux"))));
        const QString valor = gUtil().TextoDeCampo(filas.field(QStringLiteral("Valor")));
        filas.moveNext();
        const qsizetype barra = aux.indexOf(u'|');
        if (aux.isEmpty() || barra < 0)
            continue;
        QString rubros = condiciones(aux.left(barra), QStringLiteral("idrubro"));
        const QString unidades = condiciones(aux.mid(barra + 1), QStringLiteral("unegocio"));
        if (!rubros.isEmpty())
            rubros = QStringLiteral(" (") + rubros + QStringLiteral(") ");
        QString condicion = rubros;
        if (!rubros.isEmpty() && !unidades.isEmpty())
            condicion = rubros + QStringLiteral(" and (") + unidades + QStringLiteral(") ");
        else if (!unidades.isEmpty())
            condicion = QStringLiteral(" (") + unidades + QStringLiteral(") ");
        if (condicion.isEmpty())
            continue;
        ado::Recordset articulos;
        gDB_Dll().AbrirRecordset(
            QStringLiteral("SELECT c.TC, c.IDCOMPROBANTE, c.unegocio, i.IDARTICULO, "
                           "i.descripcion, a.idrubro FROM V_MV_Cpte c with(nolock) LEFT JOIN "
                           "V_MV_CpteInsumos i with(nolock) ON i.TC = c.TC AND i.IDCOMPROBANTE = "
                           "c.IDCOMPROBANTE AND i.IDCOMPLEMENTO = c.IDCOMPLEMENTO LEFT JOIN "
                           "V_MA_ARTICULOS a with(nolock) ON a.IDARTICULO = i.IDARTICULO WHERE "
                           "c.TC = ")
                + DB_Dll::textLiteral(m_tc) + QStringLiteral(" AND c.IDCOMPROBANTE = ")
                + DB_Dll::textLiteral(m_id) + QStringLiteral(" and ") + condicion,
            articulos);
        QStringList ids;
        while (!articulos.eof()) {
            QString id = trimBlanks(gUtil().TextoDeCampo(articulos.field(QStringLiteral("IDARTICULO"))));
            ids << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}='") + id.replace(u'\'', QStringLiteral("''"))
                    + QStringLiteral("' ");
            articulos.moveNext();
        }
        gDB_Dll().CierraRecordset(articulos);
        if (!ids.isEmpty())
            m_impresorasNota.append({trimBlanks(valor), u'(' + ids.join(QStringLiteral(" or ")) + u')'});
    }
    gDB_Dll().CierraRecordset(filas);
}

void CorridaImpresion::notasDePedido(const QString &archivo)
{
    if (!m_impresorasLeidas)
        m_pasos.run([&] { leeImpresorasNotaDePedido(); });
    for (const ImpresoraNota &nota : std::as_const(m_impresorasNota)) {
        m_pasos.run([&] {
            seleccionaImpresora(nota.impresora);
            imprime(archivo, m_seleccion + QStringLiteral(" and ") + nota.articulos,
                    {QString(), QString(), QString(),
                     QStringLiteral("Encabezado = '") + m_leyendaCopia + u'\''});
        });
    }
}
