#include "lookup/lib_clscons3.h"

#include "lookup/archivoconsultas.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/lib_frmcons3tree.h"
#include "lookup/modal.h"
#include "lookup/sentenciasql.h"
#include "lookup/sondeocolumnas.h"
#include "platform/text/findfile.h"
#include "platform/ui/dialogs.h"
#include "base/blanks.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "database/db_dll.h"

#include <QFileInfo>
#include <QTreeWidget>

#include <memory>

namespace {

QVariant nivelStock(const char *clave)
{
    const QString valor = Cfg(QString::fromLatin1(clave));
    return valor.isEmpty() ? QVariant(0) : QVariant(valor);
}

bool es(const QString &a, const char *b)
{
    return trimBlanks(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

Lib_ClsCons3::Lib_ClsCons3()
{
    StkNivel1 = nivelStock("Stk_Nivel1");
    StkNivel2 = nivelStock("Stk_Nivel2");
    StkNivel3 = nivelStock("Stk_Nivel3");
    StkNivel4 = nivelStock("Stk_Nivel4");
    MuestraStock = Cfg(QStringLiteral("MostrarStockenConsultas"));
    UsaConsultaLike = Cfg(QStringLiteral("UsaConsultaLike")).compare(u"SI", Qt::CaseInsensitive)
        == 0;
}

void Lib_ClsCons3::ConsultaSearch(const QString &sql, QStringList *cmpsDevueltos,
                                  const QString &where)
{
    QString clave;
    QString campoBusqueda;
    QString condicion = where;
    QString opcional;
    qint16 arbol = 0;
    QString valoresDefault;
    ConsultaSearch(sql, cmpsDevueltos, clave, campoBusqueda, condicion, opcional, arbol,
                   valoresDefault);
}

void Lib_ClsCons3::ConsultaSearch(const QString &sql, QStringList *cmpsDevueltos,
                                  QString &Clave, QString &CampoBusqueda, QString &Where,
                                  QString &SentenciaOpcional, qint16 &TreeView,
                                  QString &ValoresDefault)
{
    const QString condicion = trimBlanks(Where);
    if (condicion.size() > 1 && !condicion.startsWith(u'('))
        Where = QStringLiteral(" (") + Where + QStringLiteral(") ");

    QString sentencia;
    if (lookup::contiene(sql, QStringLiteral("SELECT"))) {
        sentencia = sql;
        sentencia.replace(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"),
                          Qt::CaseInsensitive);
        // The caller's condition joins the statement's own, before its ORDER BY or GROUP BY.
        sentencia = lookup::agregaCondicion(sentencia, Where);
    } else if (gUsarMascarasConsultas
               && !QFileInfo(text::resolvePathNoCase(gRutaMascaraConsultas)).isFile()) {
        sentencia = sql;
    } else {
        bool sinColumnas = false;
        if (gUsarMascarasConsultas)
            sentencia = sentenciaDeDefinicion(sql, CampoBusqueda, Where, &sinColumnas);
        if (sinColumnas) {
            ui::msgBox(QStringLiteral("Debe configurar la consulta para esta tabla"),
                       ui::Information, QStringLiteral("Aviso al operador"));
            nadaElegido();
            if (cmpsDevueltos)
                cmpsDevueltos->clear();
            return;
        }
        if (sentencia.isEmpty())
            sentencia = sentenciaPorDefecto(sql, CampoBusqueda, Where, SentenciaOpcional);
    }

    if (TreeView == 0)
        muestraLista(sentencia, cmpsDevueltos, Clave, CampoBusqueda, ValoresDefault);
    else
        muestraArbol(sentencia);

    CampoDevuelto.clear();
    if (cmpsDevueltos)
        cmpsDevueltos->clear();
}

void Lib_ClsCons3::nadaElegido()
{
    ValorDevuelto.clear();
    Valores.clear();
    Cantidades.clear();
    Cancelado = true;
    Checks = false;
    CampoDevuelto.clear();
}

// The statement of a table's definition; empty when the file holds none.
QString Lib_ClsCons3::sentenciaDeDefinicion(const QString &sql, QString &CampoBusqueda,
                                            const QString &Where, bool *sinColumnas)
{
    MascaraConsulta registro;
    if (!lookup::findDefinition(gRutaMascaraConsultas, sql, &registro))
        return QString();
    QString tabla = registro.tabla();
    const QString columnas = registro.columnas();
    QString filtro = registro.filtro();
    if (CampoBusqueda.isEmpty()) {
        if (!columnas.contains(u',')) {
            *sinColumnas = true;
            return QString();
        }
        CampoBusqueda = columnas.left(columnas.indexOf(u','));
    }
    if (trimBlanks(filtro).isEmpty() && !trimBlanks(Where).isEmpty())
        filtro = Where;
    lookup::filtrosPorDefecto(tabla, filtro);
    QString sentencia = QStringLiteral("SELECT TOP ") + QString::number(lookup::topConsArt())
        + u' ' + columnas + QStringLiteral(" FROM ") + tabla + QStringLiteral(" with(nolock) ");
    sentencia = lookup::agregaCondicion(sentencia, filtro);
    if (!CampoBusqueda.isEmpty())
        sentencia += QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return sentencia;
}

QString Lib_ClsCons3::sentenciaPorDefecto(const QString &sql, QString &CampoBusqueda,
                                          const QString &Where,
                                          const QString &SentenciaOpcional)
{
    if (!SentenciaOpcional.isEmpty())
        return SentenciaOpcional;
    QString columnas;
    if (es(sql, "V_TA_Unidad")) {
        columnas = QStringLiteral("Descripcion,IdUnidad");
        CampoBusqueda = QStringLiteral("IdUnidad");
    } else if (es(sql, "V_TA_DEPOSITO")) {
        columnas = QStringLiteral("Descripcion,Unidad,IdDeposito");
        CampoBusqueda = QStringLiteral("IdDeposito");
    } else if (es(sql, "V_TA_STATUS")) {
        columnas = QStringLiteral("Descripcion,Tipo,CodigoEstado");
        CampoBusqueda = QStringLiteral("CodigoEstado");
    } else {
        columnas = lookup::sondeaColumnas(
            sql, {QStringLiteral("v_mv_mutuales"), QStringLiteral("V_MV_TROPA_STOCK")},
            CampoBusqueda);
    }
    QString sentencia = QStringLiteral("SELECT TOP ") + QString::number(lookup::topConsArt())
        + u' ' + columnas + QStringLiteral(" FROM ") + sql;
    sentencia = lookup::agregaCondicion(sentencia, Where);
    if (!CampoBusqueda.isEmpty())
        sentencia += QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return sentencia;
}

void Lib_ClsCons3::muestraLista(const QString &sentencia, QStringList *cmpsDevueltos,
                                const QString &Clave, const QString &CampoBusqueda,
                                const QString &ValoresDefault)
{
    auto frm = std::make_unique<Lib_FrmCons3>();
    frm->StkNivel1 = StkNivel1;
    frm->StkNivel2 = StkNivel2;
    frm->StkNivel3 = StkNivel3;
    frm->StkNivel4 = StkNivel4;
    frm->MuestraStock = MuestraStock;
    frm->CfgUsaConsultaLIKE = UsaConsultaLike;
    frm->OrdenarPorLwv = !lookup::contiene(sentencia, QStringLiteral("ORDER BY"));
    frm->FiltroInicial = Clave;
    frm->CampoBusqueda = CampoBusqueda;
    if (gConnString.isEmpty())
        gConnString = gDB_Dll().textoConexion();
    frm->sql = sentencia;
    frm->gConnString = gConnString;
    frm->CampoDevuelto = CampoDevuelto;
    frm->CheckBoxes = Checks;
    frm->UsaCantidades = UsaCantidades;
    frm->ValoresDefault = ValoresDefault;
    Valores.clear();
    Cantidades.clear();
    frm->CmpsDevueltos = cmpsDevueltos ? *cmpsDevueltos : QStringList();
    frm->Form_Load();
    if (Checks) {
        for (int r = 0; r < frm->ListView1->topLevelItemCount(); ++r)
            frm->ListView1->topLevelItem(r)->setCheckState(0, Qt::Unchecked);
    }
    // An empty choice unless the user accepts.
    frm->Cancelado = true;
    lookup::muestraModal(*frm);
    Checks = false;
    static_cast<lookup::RespuestaConsulta &>(*this) = *frm;
    frm->CampoDevuelto.clear();
}

void Lib_ClsCons3::muestraArbol(const QString &sentencia)
{
    auto frm = std::make_unique<Lib_FrmCons3Tree>();
    frm->sql = sentencia;
    frm->CampoDevuelto = CampoDevuelto;
    frm->CheckBoxes = Checks;
    Valores.clear();
    frm->Form_Load();
    frm->Cancelado = true;
    lookup::muestraModal(*frm);
    // The tree counts nothing: the quantities of the last list stay.
    ValorDevuelto = frm->ValorDevuelto;
    Valores = frm->Valores;
    Cancelado = frm->Cancelado;
    Checks = false;
}
