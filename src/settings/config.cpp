#include "settings/config.h"

#include "platform/ado/recordset.h"
#include "platform/ui/dialogs.h"
#include "base/blanks.h"
#include "errors/errorhandler.h"
#include "settings/globals.h"
#include "base/programfolders.h"
#include "errors/steps.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <functional>
#include <optional>

QString gTablaConfiguracion;

namespace {

const QString Datos = QStringLiteral("DATOS");
const QString TablaPorDefecto = QStringLiteral("TA_CONFIGURACION");

bool esDatos(const QString &grupo)
{
    return grupo.compare(Datos, Qt::CaseInsensitive) == 0;
}

QString selectValor(const QString &tabla, const QString &clave)
{
    return QStringLiteral("SELECT VALOR, valoraux FROM ") + tabla
        + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + DB_Dll::textLiteral(trimBlanks(clave));
}

// Date-range keys are stored in capitals and looked up with the whole statement so.
QString conMayusculasDeFecha(const QString &sql, const QString &clave)
{
    const QString key = trimBlanks(clave);
    const bool fecha = key.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0;
    return fecha ? sql.toUpper() : sql;
}

QString tablaPrincipal()
{
    if (trimBlanks(gTablaConfiguracion).isEmpty())
        gTablaConfiguracion = TablaPorDefecto;
    return gTablaConfiguracion;
}

QString conTema(const QString &clave, const QString &resultado)
{
    if (clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0
        && trimBlanks(resultado).isEmpty())
        return QStringLiteral("1");
    return resultado;
}

void abreLectura(DB_Dll &db, Steps &steps, QString sql, ado::Recordset &rs)
{
    steps.run([&] {
        db.AbrirRecordset(sql, rs, std::nullopt, ado::adOpenForwardOnly, ado::adLockReadOnly,
                          -1, true);
    });
}

// Whether the opened recordset holds a row; nothing when that could not be told.
std::optional<bool> tieneFila(Steps &steps, const ado::Recordset &rs)
{
    std::optional<bool> fila;
    steps.run([&] { fila = !rs.bof(); });
    return fila;
}

void leeCampo(Steps &steps, const ado::Recordset &rs, const QString &campo, QString &destino)
{
    steps.run([&] { destino = gUtil().TextoDeCampo(rs.field(campo)); });
}

// Value and ValorAux of the first row of `sql`: " " and "" when there is none.
void leeValor(DB_Dll &db, Steps &steps, const QString &sql, ado::Recordset &rs,
              QString &valor, QString &valorAux)
{
    abreLectura(db, steps, sql, rs);
    const std::optional<bool> fila = tieneFila(steps, rs);
    if (fila == false) {
        valor = QStringLiteral(" ");
        valorAux = QString();
    } else if (fila == true) {
        leeCampo(steps, rs, QStringLiteral("Valor"), valor);
        leeCampo(steps, rs, QStringLiteral("ValorAux"), valorAux);
    }
}

// Value and ValorAux of `clave` by the statement `sentencia` builds; nothing when the
// procedure gave up on a failure.
std::optional<QString> leeClave(DB_Dll &db, Steps &steps,
                                const std::function<QString()> &sentencia,
                                const QString &clave, QString &valorAux)
{
    QString resultado;
    QString sql;
    ado::Recordset rs;
    steps.run([&] { sql = sentencia(); });
    steps.run([&] { sql = conMayusculasDeFecha(sql, clave); });
    leeValor(db, steps, sql, rs, resultado, valorAux);
    steps.run([&] { db.CierraRecordset(rs); });
    if (steps.left()) {
        db.CierraRecordset(rs);
        return std::nullopt;
    }
    return conTema(clave, resultado);
}

// Writes fail without a dialog, so that their callers stay as they are; the first failure of a
// write leaves one line in the error log.
class WriteLog
{
public:
    explicit WriteLog(QString rutina)
        : m_rutina(std::move(rutina))
    {}

    Steps steps()
    {
        return Steps([this](const ado::Error &error) { return note(error); }, Steps::Ignore);
    }

private:
    int note(const ado::Error &error)
    {
        if (!m_logged) {
            m_logged = true;
            errorlog::writeLine(errorlog::logPathIn(carpetaTemporalConBarra()), m_rutina, error,
                                0);
        }
        return ui::AnswerIgnore;
    }

    QString m_rutina;
    bool m_logged = false;
};

// Adds or updates (or deletes) the row that `sql` selects. The row's fields are written in the
// order the family's programs write them.
void grabaFila(DB_Dll &db, const QString &rutina, QString sql, const QString &clave,
               const QVariant &valor, const QString &valorAux, bool politica,
               const QString &grupo, bool recorta, bool recortaAux, bool borra)
{
    WriteLog log(rutina);
    Steps steps = log.steps();
    ado::Recordset rs;
    steps.run([&] {
        db.AbrirRecordset(sql, rs, db.gCnn, ado::adOpenDynamic, ado::adLockOptimistic, -1,
                          true);
    });
    bool hayFila = false;
    steps.run([&] { hayFila = !rs.eof(); });
    if (borra) {
        if (hayFila)
            steps.run([&] { rs.deleteRecord(); });
        steps.run([&] { db.CierraRecordset(rs); });
        return;
    }
    steps.run([&] {
        if (hayFila)
            rs.moveFirst();
        else
            rs.addNew();
    });
    VornUtil &util = gUtil();
    steps.run([&] { rs.setValue(QStringLiteral("Grupo"), util.TextoDeCampo(grupo)); });
    steps.run([&] {
        rs.setValue(QStringLiteral("Clave"), trimBlanks(util.TextoDeCampo(clave)).toUpper());
    });
    steps.run([&] {
        const QString texto = util.TextoDeCampo(valor);
        rs.setValue(QStringLiteral("Valor"), recorta ? trimBlanks(texto) : texto);
    });
    steps.run([&] { rs.setValue(QStringLiteral("PoliticaNegocio"), politica); });
    if (!valorAux.isEmpty())
        steps.run([&] {
            rs.setValue(QStringLiteral("ValorAux"),
                        recortaAux ? trimBlanks(valorAux) : valorAux);
        });
    steps.run([&] { rs.update(); });
    steps.run([&] { db.CierraRecordset(rs); });
}

} // namespace

QString Cfg(const QString &clave, QString &valorAux, const QString &grupo)
{
    DB_Dll &db = gDB_Dll();
    if (!db.gOpenFlag)
        return QString();
    Steps steps(QStringLiteral("Cfg"), Steps::Ignore);
    const auto sentencia = [&] {
        QString sql = selectValor(tablaPrincipal(), clave);
        if (!esDatos(grupo))
            sql += QStringLiteral(" AND GRUPO =") + DB_Dll::textLiteral(grupo);
        return sql;
    };
    return leeClave(db, steps, sentencia, clave, valorAux).value_or(QString());
}

QString Cfg(const QString &clave, const QString &valorAux, const QString &grupo)
{
    QString aux = valorAux;
    return Cfg(clave, aux, grupo);
}

QString Cfg(const QString &clave)
{
    QString aux;
    return Cfg(clave, aux, Datos);
}

QString CfgAux(const QString &clave, const QString &valor)
{
    DB_Dll &db = gDB_Dll();
    Steps steps(QStringLiteral("CfgAux"), Steps::Ignore);
    QString resultado;
    QString sql;
    ado::Recordset rs;
    steps.run([&] {
        sql = selectValor(tablaPrincipal(), clave);
        if (!valor.isEmpty())
            sql += QStringLiteral(" AND VALOR = ") + DB_Dll::textLiteral(valor);
    });
    steps.run([&] { sql = conMayusculasDeFecha(sql, clave); });
    abreLectura(db, steps, sql, rs);
    const std::optional<bool> fila = tieneFila(steps, rs);
    if (fila == false)
        resultado = QStringLiteral(" ");
    else if (fila == true)
        leeCampo(steps, rs, QStringLiteral("ValorAux"), resultado);
    steps.run([&] { db.CierraRecordset(rs); });
    if (steps.left()) {
        db.CierraRecordset(rs);
        return QString();
    }
    return resultado;
}

void GrabaDfg(const QString &clave, const QVariant &valor, const QString &valorAux,
              bool politica, const QString &grupo, bool recorta, bool borra)
{
    // Looked up as it is stored: without surrounding blanks.
    QString sql = QStringLiteral("SELECT * FROM ") + gTablaConfiguracion
        + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + DB_Dll::textLiteral(trimBlanks(clave));
    if (!esDatos(grupo))
        sql += QStringLiteral(" AND GRUPO = ") + DB_Dll::textLiteral(grupo);
    grabaFila(gDB_Dll(), QStringLiteral("GrabaDfg"), sql, clave, valor, valorAux, politica,
              grupo, recorta, recorta, borra);
}

QString CfgKQ(const QString &clave, QString &valorAux)
{
    Steps steps(QStringLiteral("CfgKQ"), Steps::RetryIgnore);
    const auto sentencia = [&] { return selectValor(TablaPorDefecto, clave); };
    return leeClave(gDB_DllEstadisticas(), steps, sentencia, clave, valorAux)
        .value_or(QString());
}

QString CfgKQ(const QString &clave)
{
    QString aux;
    return CfgKQ(clave, aux);
}

void GrabaCfgKQ(const QString &clave, const QVariant &valor, const QString &valorAux,
                bool politica, const QString &grupo, bool recorta)
{
    const QString sql = QStringLiteral("SELECT * FROM ") + TablaPorDefecto
        + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + DB_Dll::textLiteral(trimBlanks(clave));
    grabaFila(gDB_DllEstadisticas(), QStringLiteral("GrabaCfgKQ"), sql, clave, valor, valorAux,
              politica, grupo, recorta, true, false);
}
