#include "lookup/subconsultalike.h"

#include "lookup/archivoconsultas.h"
#include "lookup/gclscons.h"
#include "lookup/sentenciasql.h"
#include "platform/ui/dialogs.h"
#include "base/blanks.h"
#include "settings/config.h"
#include "settings/snapshot.h"
#include "errors/steps.h"

qint32 gTopConsArt = 0;

namespace {

bool es(const QString &a, const char *b)
{
    return trimBlanks(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool esSI(const QString &valor)
{
    return valor.compare(u"SI", Qt::CaseInsensitive) == 0;
}

// The record's column field as an SQL list; the article tables qualify every column.
QString listaDe(const MascaraConsulta &registro, const QString &Tabla)
{
    QString campo = registro.ColumnasConsulta;
    QString lista;
    if (es(Tabla, "STK_MA_ARTICULOS") || es(Tabla, "V_MA_ARTICULOS")) {
        campo.remove(QChar(0));
        campo = trimBlanksRight(campo);
        if (campo.endsWith(u'|'))
            campo.chop(1);
        lista = campo.replace(u'|', QString(u',' + trimBlanks(Tabla).toUpper() + u'.'));
    } else {
        lista = campo.replace(u'|', u',');
    }
    lista = trimBlanks(lista);
    if (lista.startsWith(u','))
        lista.remove(0, 1);
    if (lista.endsWith(u','))
        lista.chop(1);
    return lista;
}

// The list with the column the lookup returns: a definition that does not show it would leave
// the chosen row without its key.
QString conDevuelta(const QString &columnas, const QString &devuelta, const QString &tabla)
{
    if (devuelta.isEmpty() || trimBlanks(columnas) == u"*")
        return columnas;
    for (const QString &columna : columnas.split(u',')) {
        const QString nombre = trimBlanks(columna.mid(columna.lastIndexOf(u'.') + 1));
        if (nombre.compare(devuelta, Qt::CaseInsensitive) == 0)
            return columnas;
    }
    return columnas + u',' + (columnas.contains(u'.') ? trimBlanks(tabla) + u'.' : QString())
        + devuelta;
}

void mensajeSinCampos(const QString &consulta)
{
    ui::msgBox(QStringLiteral("No hay seleccionados campos personalizados para la consulta de ")
                   + consulta,
               ui::Critical, QStringLiteral("Aviso al Operador"));
}

// The work filter after the definition of `tabla`: the definition's filter first, the caller's
// after it, each in its own parentheses. False when the file holds no definition.
bool filtroDefinicion(const QString &tabla, QString &filtro)
{
    MascaraConsulta registro;
    if (!lookup::findDefinition(gClsCons().gRutaMascaraConsultas, tabla, &gRegConsulta))
        return false;
    registro = gRegConsulta;
    filtro = lookup::unirCondiciones(registro.filtro(), filtro);
    return true;
}

} // namespace

void CamposConsulta(const QString &Tabla, QString &Campos, QString &PrimerCampo)
{
    PrimerCampo.clear();
    const QString buscada = trimBlanks(Tabla);
    const bool stock = es(Tabla, "STK_MA_ARTICULOS");
    for (const MascaraConsulta &registro :
         lookup::readDefinitions(gClsCons().gRutaMascaraConsultas)) {
        gRegConsulta = registro;
        const QString nombre = registro.tabla();
        const bool propia = nombre.compare(buscada, Qt::CaseInsensitive) == 0;
        if (!propia && !(stock && es(nombre, "V_MA_ARTICULOS")))
            continue;
        Campos = listaDe(registro, Tabla);
        const qsizetype coma = Campos.indexOf(u',');
        PrimerCampo = coma < 0 ? Campos : Campos.left(coma);
        if (!propia) {
            Campos += gMostrarStockenConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                               : QStringLiteral(",Deposito");
        }
        break;
    }
    if (trimBlanks(Campos).isEmpty())
        Campos = QStringLiteral("*");
}

void SubConsultaLike(QString &Tabla, QString &Texto, QString &Resultado, int, bool PorCodigo,
                     QString &Filtro, QString &ValorAux1, QString &ValorAux2, QString &ValorAux3)
{
    Steps steps(QStringLiteral("SubConsultaLike"), Steps::RetryIgnore);
    Lib_ClsCons3 &cons = gClsCons();
    bool imagen = false;
    QString filtro;
    QString pedida;
    steps.run([&] { imagen = esSI(Cfg(QStringLiteral("ConsultaArticuloConImagen"))); });
    steps.run([&] { gTopConsArt = lookup::topConsArt(); });
    steps.run([&] {
        filtro = Filtro;
        pedida = Tabla;
    });
    steps.run([&] {
        if (es(Tabla, "STK_MA_ARTICULOS"))
            Tabla = QStringLiteral("V_MA_ARTICULOS");
    });
    steps.run([&] {
        if (Texto.compare(gTituloClientes, Qt::CaseInsensitive) == 0)
            Texto.clear();
        if (Texto.compare(gTituloProveedores, Qt::CaseInsensitive) == 0)
            Texto.clear();
    });
    steps.run([&] {
        if (filtroDefinicion(Tabla, filtro))
            return;
        CreaMascaraTropa(Tabla);
        gTopConsArt = lookup::topConsArt();
        filtro = Filtro;
        filtroDefinicion(Tabla, filtro);
    });
    if (steps.left()) {
        cons.nadaElegido();
        Resultado.clear();
        Tabla = pedida;
        return;
    }

    const bool conTexto = !Texto.isEmpty();
    const bool usaLike = esSI(Cfg(QStringLiteral("UsaConsultaLIKE")));
    // Several words are found in their order, with anything between them, when the setting
    // asks for it.
    const auto contieneTexto = [&](const QString &columna) -> QString {
        QString texto = trimBlanks(Texto);
        if (usaLike)
            texto.replace(u' ', u'%');
        return columna + QStringLiteral(" LIKE ") + lookup::patronLike(texto, true);
    };
    const auto sentencia = [&](const QString &columnas, const QString &desde,
                               const QString &busqueda, const QString &union_ = QString()) {
        const QString condicion = conTexto ? lookup::unirCondiciones(busqueda, filtro) : filtro;
        return lookup::agregaCondicion(QStringLiteral("SELECT TOP ")
                                           + QString::number(gTopConsArt) + u' '
                                           + conDevuelta(columnas, cons.CampoDevuelto, desde)
                                           + QStringLiteral(" FROM ") + desde
                                           + QStringLiteral(" with(nolock) ") + union_,
                                       condicion);
    };

    QString columnas;
    QString primera;
    QString consulta;
    QStringList *devueltos = nullptr;
    bool buscar = true;
    bool listado = false;
    steps.run([&] {
        if (es(Tabla, "VT_CLIENTES") || es(Tabla, "VT_CLIENTESvs")) {
            cons.CampoDevuelto = QStringLiteral("CODIGO");
            CamposConsulta(QStringLiteral("VT_CLIENTES"), columnas, primera);
            filtro = lookup::unirCondiciones(filtro, QStringLiteral("Dada_De_Baja = 0"));
            if (columnas == u"*") {
                mensajeSinCampos(QStringLiteral("Clientes"));
                cons.ConsultaSearch(QStringLiteral("SELECT TOP ") + QString::number(gTopConsArt)
                                    + QStringLiteral(" * FROM VT_CLIENTES"));
                listado = true;
                buscar = false;
                Resultado.clear();
                return;
            }
            consulta = sentencia(columnas, pedida,
                                 u'(' + contieneTexto(primera) + QStringLiteral(" OR ")
                                     + contieneTexto(QStringLiteral("NUMERO_DOCUMENTO")) + u')');
        } else if (es(Tabla, "VT_PROVEEDORES")) {
            cons.CampoDevuelto = QStringLiteral("CODIGO");
            CamposConsulta(QStringLiteral("VT_PROVEEDORES"), columnas, primera);
            if (trimBlanks(filtro).isEmpty())
                filtro = QStringLiteral("Dada_De_Baja = 0");
            if (columnas == u"*") {
                mensajeSinCampos(QStringLiteral("Proveedores"));
                buscar = false;
                return;
            }
            consulta = sentencia(columnas, QStringLiteral("VT_PROVEEDORES"),
                                 contieneTexto(primera));
        } else if (es(Tabla, "V_MA_ARTICULOS")) {
            if (trimBlanks(Texto).isEmpty() && gExigeClaveConsultaLikeArticulos) {
                ui::msgBox(QStringLiteral("Atención, por la gran cantidad de Artículos existentes"
                                          " al consultar se debe ingresar al menos parte de la "
                                          "clave..."),
                           ui::Question, QStringLiteral("Aviso al Operador"));
                buscar = false;
                return;
            }
            cons.CampoDevuelto = QStringLiteral("IDARTICULO");
            QString union_;
            if (lookup::contiene(filtro, QStringLiteral("idlista")))
                union_ = QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + pedida
                    + QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ");
            CamposConsulta(pedida, columnas, primera);
            if (imagen) {
                columnas += lookup::contiene(columnas, QStringLiteral("STK_MA_ARTICULOS"))
                    ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen")
                    : QStringLiteral(",RutaImagen");
            }
            QString columnaBusqueda = primera;
            if (conTexto && PorCodigo) {
                filtro = QStringLiteral("SUSPENDIDO = 0");
                columnaBusqueda = QStringLiteral("IdArticulo");
            } else if (lookup::contiene(filtro, QStringLiteral("idlista"))) {
                columnas.replace(QStringLiteral("STK_MA_ARTICULOS.PRECIO"),
                                 QStringLiteral("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive);
                columnas.replace(QStringLiteral("V_MA_ARTICULOS.PRECIO"),
                                 QStringLiteral("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive);
                columnas = trimBlanks(columnas);
            }
            QString busqueda;
            if (conTexto) {
                if (usaLike) {
                    if (!PorCodigo)
                        Texto.replace(u' ', u'%');
                    busqueda = columnaBusqueda + QStringLiteral(" LIKE ")
                        + lookup::patronLike(Texto, true);
                } else {
                    busqueda = columnaBusqueda + QStringLiteral(" LIKE ")
                        + lookup::patronLike(Texto, false);
                }
            }
            devueltos = &cons.CmpsDevueltos;
            consulta = sentencia(columnas, pedida, busqueda, union_);
        } else if (es(Tabla, "MA_DESTINATARIOS")) {
            cons.CampoDevuelto = QStringLiteral("ID");
            devueltos = &cons.CmpsDevueltos;
            const QString condicion = conTexto
                ? lookup::unirCondiciones(contieneTexto(QStringLiteral("Nombre")), filtro)
                : filtro;
            consulta = lookup::agregaCondicion(
                QStringLiteral("SELECT Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id "
                               "FROM ma_destinatarios"),
                condicion);
        } else {
            struct Rama
            {
                const char *tabla;
                const char *devuelto;
                const char *consulta;     // name in the no-columns message
                const char *sinColumnas;  // columns when the definition gives none
                const char *primera;      // search column when the definition gives none
            };
            static const Rama ramas[] = {
                {"MA_VINCULARI", "idContacto", "Contactos", nullptr, nullptr},
                {"MA_CUENTAS", "CODIGO", "Cuentas", nullptr, nullptr},
                {"VT_MAPINFO_CALLES", "STREET", nullptr, "STREET", "STREET"},
                {"MAPINFO_LOCALIDADES", "LOCALIDAD", nullptr, "LOCALIDAD,PARTIDO,Cod_postal",
                 "LOCALIDAD"},
                {"V_MA_EMAIL", "EVENTO", nullptr, "Evento", "Evento"},
                {"V_MV_TROPA", "DTE", "Tropas", nullptr, nullptr},
                {"V_TA_TECNICOS", "IDTECNICO", "Técnicos", nullptr, nullptr},
            };
            const Rama *rama = nullptr;
            for (const Rama &r : ramas) {
                if (es(Tabla, r.tabla))
                    rama = &r;
            }
            const bool tropa = es(Tabla, "V_MV_TROPA");
            CamposConsulta(Tabla, columnas, primera);
            if (rama && rama->sinColumnas) {
                if (columnas == u"*")
                    columnas = QString::fromUtf8(rama->sinColumnas);
                if (primera.isEmpty())
                    primera = QString::fromUtf8(rama->primera);
            } else if (columnas == u"*") {
                mensajeSinCampos(rama ? QString::fromUtf8(rama->consulta) : trimBlanks(pedida));
                buscar = false;
                return;
            }
            // A table of its own returns its first column.
            cons.CampoDevuelto = rama ? QString::fromUtf8(rama->devuelto) : primera;
            QString busqueda = contieneTexto(primera);
            if (tropa) {
                cons.CmpsDevueltos << QStringLiteral("DTE") << QStringLiteral("id");
                devueltos = &cons.CmpsDevueltos;
                columnas += QStringLiteral(",id");
                busqueda = contieneTexto(QStringLiteral("DTe"));
            }
            consulta = sentencia(columnas, pedida, busqueda);
        }
    });
    if (steps.left() || !buscar) {
        // Only the customers' fallback showed a list; after any other way out nothing was chosen.
        if (!listado) {
            cons.nadaElegido();
            Resultado.clear();
        }
        Tabla = pedida;
        return;
    }
    steps.run([&] { cons.ConsultaSearch(consulta, devueltos); });
    steps.run([&] {
        const QString elegido = cons.ValorDevuelto;
        Resultado = trimBlanks(elegido);
        if (es(Tabla, "MA_DESTINATARIOS") && !Resultado.isEmpty()) {
            // The parts are fixed-width: customer, recipient and branch codes, read from the
            // value as the list holds it, so that leading blanks keep their places.
            ValorAux3 = trimBlanks(elegido.mid(0, 4));
            Resultado = trimBlanks(elegido.mid(4, 16));
            ValorAux1 = trimBlanks(elegido.mid(20, 6));
            ValorAux2.clear();
        }
        if (es(Tabla, "V_MV_TROPA") && !Resultado.isEmpty())
            ValorAux1 = cons.Valores.value(1);
    });
    Tabla = pedida;
}
