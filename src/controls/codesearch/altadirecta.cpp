#include "controls/codesearch/altadirecta.h"

#include "database/db_dll.h"

namespace codesearch {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

bool soloDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Compares two digit strings as numbers.
bool mayor(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() > b.size();
    return a > b;
}

const QStringList Compartidas = {
    QStringLiteral("Repuestos"),       QStringLiteral("Servicios"),
    QStringLiteral("Otros"),           QStringLiteral("V_DFI_CTAVTA"),
    QStringLiteral("V_DFI_IMPINT"),    QStringLiteral("V_DFI_PERCIB"),
    QStringLiteral("V_DFI_PERCIVA"),   QStringLiteral("V_DFI_PERCGAN"),
    QStringLiteral("V_DFI_DESCUENTO"), QStringLiteral("C_CFI_CTACPRA"),
    QStringLiteral("C_CFI_IMPINT"),    QStringLiteral("C_CFI_PERCIB"),
    QStringLiteral("C_CFI_PERCIVA"),   QStringLiteral("C_CFI_PERCGAN"),
    QStringLiteral("C_CFI_DESCUENTO"), QStringLiteral("PG_DESCUENTO"),
    QStringLiteral("PG_RETGAN"),       QStringLiteral("PG_RETIB"),
    QStringLiteral("PG_RETIVA"),       QStringLiteral("PG_ANTICIPOS"),
    QStringLiteral("CB_DESCUENTO"),    QStringLiteral("CB_RETGAN"),
    QStringLiteral("CB_RETIB"),        QStringLiteral("CB_RETIVA"),
    QStringLiteral("CB_ANTICIPOS")};

bool esVentas(const QString &tabla)
{
    return tabla.compare(QStringLiteral("V_TA_MotivoVta"), CI) == 0;
}

} // namespace

QString descripcionGuardada(const QString &escrita)
{
    QString d = escrita.trimmed().left(50).leftJustified(50, u' ');
    d.remove(u',');
    d.remove(u'\'');
    return d;
}

qint64 siguienteNumero(const QStringList &codigos)
{
    QString maximo;
    for (const QString &codigo : codigos) {
        QString c = codigo.trimmed();
        if (!soloDigitos(c))
            continue;
        while (c.size() > 1 && c.startsWith(u'0'))
            c.remove(0, 1);
        if (maximo.isEmpty() || mayor(c, maximo))
            maximo = c;
    }
    if (maximo.isEmpty())
        return 1;
    // Past 18 digits no code table has room: the caller refuses what leaves 32 bits.
    if (maximo.size() > 18)
        return std::numeric_limits<qint64>::max();
    return maximo.toLongLong() + 1;
}

QString codigoNuevo(qint64 numero, int largo)
{
    return QString::number(numero).rightJustified(largo, u' ');
}

QString sentenciaAlta(const QString &tabla, const QString &campoCodigo,
                      const QString &campoDescripcion, const QString &codigo,
                      const QString &descripcion, const QString &cuenta, const QDate &hoy)
{
    QStringList columnas = {campoCodigo, campoDescripcion};
    QStringList valores = {DB_Dll::textLiteral(codigo), DB_Dll::textLiteral(descripcion)};
    if (tabla.compare(QStringLiteral("V_TA_Cpra_Vta"), CI) == 0) {
        columnas << QStringLiteral("CantidadDias") << QStringLiteral("HabilitadoPara")
                 << QStringLiteral("DtoMaximo") << QStringLiteral("FechaHora_Grabacion");
        valores << QStringLiteral("1") << QStringLiteral("'VC'") << QStringLiteral("100")
                << DB_Dll::textLiteral(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    } else if (tabla.compare(QStringLiteral("V_MA_MANTENIMIENTOS"), CI) == 0) {
        columnas << QStringLiteral("CUENTA");
        valores << DB_Dll::textLiteral(cuenta.trimmed());
    }
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(u',')
        + QStringLiteral(") VALUES (") + valores.join(u',') + u')';
}

bool tieneFilasDeMotivo(const QString &tabla)
{
    return esVentas(tabla) || tabla.compare(QStringLiteral("V_TA_MotivoCpra"), CI) == 0;
}

QString consultaPlantillaMotivo(const QString &tabla)
{
    return esVentas(tabla)
        ? QStringLiteral("SELECT top 1 * FROM V_TA_Input_Ventas order by idMotivoVta asc")
        : QStringLiteral("SELECT top 1 * FROM V_TA_Input_compras order by idMotivoCpra asc");
}

QString filasDeMotivo(const QString &tabla, const QString &codigo,
                      const std::function<QString(const QString &columna)> &plantilla)
{
    const bool ventas = esVentas(tabla);
    QStringList columnas = {ventas ? QStringLiteral("IdMotivoVta")
                                   : QStringLiteral("IdMotivoCpra"),
                            QStringLiteral("CondIva")};
    const QStringList propias = ventas
        ? QStringList{QStringLiteral("DFI_IVARI"), QStringLiteral("DFI_IVARNI"),
                      QStringLiteral("COSTO_MERCADERIA"), QStringLiteral("V_DFI_IMPITC")}
        : QStringList{QStringLiteral("CFI_IVARI"), QStringLiteral("CFI_IVARNI"),
                      QStringLiteral("C_CFI_IMPITC"), QStringLiteral("CFI_IVARI1"),
                      QStringLiteral("CFI_IVARI2")};
    const QStringList copiadas = Compartidas + propias;
    columnas += copiadas;
    QStringList copias;
    for (const QString &columna : copiadas)
        copias << DB_Dll::textLiteral(plantilla(columna));
    const QString destino = ventas ? QStringLiteral("dbo.V_TA_Input_Ventas")
                                   : QStringLiteral("V_TA_Input_Compras");
    QString batch;
    for (int condicion = 1; condicion <= 8; ++condicion) {
        const QString cond = QString::number(condicion).rightJustified(4, u' ');
        batch += QStringLiteral("\r\nINSERT INTO ") + destino + QStringLiteral(" (")
            + columnas.join(u',') + QStringLiteral(") VALUES (") + DB_Dll::textLiteral(codigo)
            + u',' + DB_Dll::textLiteral(cond) + u',' + copias.join(u',') + u')';
    }
    return batch;
}

} // namespace codesearch
