#include "dataupdates/batches.h"

#include "platform/ado/recordset.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "base/blanks.h"
#include "errors/errorhandler.h"
#include "settings/globals.h"
#include "errors/passover.h"
#include "utilities/runtime.h"
#include "dataupdates/sqlbuilders.h"
#include "errors/steps.h"
#include "utilities/textutils.h"
#include "base/vornsistema.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QDateTime>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString &technicians()
{
    static QString name;
    return name;
}

void ignorando(const std::function<void()> &step)
{
    passingOver().run(step);
}

QString lineaDeError(const ado::Error &error)
{
    return QString::number(error.nativeError) + QStringLiteral(" : ") + error.description + CRLF;
}

// The batch could not run at all: the connection's error list may then be empty, yet the
// statements never reached the server and must not be committed.
std::optional<ado::Error> sinConexion(const DB_Dll &db)
{
    if (db.gCnn.state() == ado::adStateOpen)
        return std::nullopt;
    ado::Error error;
    error.number = ado::errc::ConnectionUnusable;
    error.nativeError = ado::errc::ConnectionUnusable;
    error.description = QStringLiteral("No hay conexión con la base de datos.");
    return error;
}

QString sinCorchetes(const QString &campo)
{
    return QString(campo).remove(u'[').remove(u']');
}

QString conversionPrompt(const QString &campo)
{
    return QStringLiteral("Verifique las siguientes opciones: ") + CRLF + CRLF
        + QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + CRLF + CRLF
        + QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + CRLF + CRLF
        + QStringLiteral("En el campo: ") + campo;
}

} // namespace

void setTechniciansProgramName(const QString &name)
{
    technicians() = name;
}

void GActualizarDatoScript(const QStringList &sentencias, bool &fallo, qint32 &errorNativo,
                           bool duplicadoAlLlamador, bool referenciaAlLlamador, QString &lote,
                           QString &textoError, bool muestraMensaje)
{
    fallo = false;
    DB_Dll &db = gDB_Dll();
    Steps steps(QStringLiteral("GActualizarDatoScript"), Steps::RetryIgnore);
    QString cuerpo;
    steps.run([&] {
        cuerpo.clear();
        for (const QString &sentencia : sentencias) {
            if (!trimBlanks(sentencia).isEmpty())
                cuerpo += u'\r' + sentencia;
        }
    });
    if (cuerpo.isEmpty() || steps.left())
        return;
    QString batch;
    steps.run([&] { batch = QStringLiteral("BEGIN TRANSACTION \r\r") + cuerpo + u'\r'; });
    QString copia;
    std::optional<ado::Error> noCorrio;
    ignorando([&] { lote = batch; });
    ignorando([&] {
        noCorrio = sinConexion(db);
        db.EjecutaConsultaSQL(batch);
    });
    ignorando([&] { copia = batch; });

    qint32 nativo = 0;
    QString errores;
    steps.run([&] {
        QList<ado::Error> lista = db.gCnn.errors().list();
        if (lista.isEmpty() && noCorrio)
            lista.append(*noCorrio);
        if (lista.isEmpty())
            return;
        nativo = lista.first().nativeError;
        fallo = true;
        errores.clear();
        // The server closes a failed statement with a note of its own: the last entry.
        const qsizetype listadas = lista.size() == 1 ? 1 : lista.size() - 1;
        for (qsizetype i = 0; i < listadas; ++i) {
            errores += lineaDeError(lista.at(i));
            textoError = errores;
        }
        if ((duplicadoAlLlamador && nativo == ado::native::DuplicateKey)
            || (referenciaAlLlamador && nativo == ado::native::ReferenceConflict)) {
            textoError = lista.first().description;
            errores.clear();
        }
        db.gCnn.errors().clear();
    });
    if (steps.left())
        return;
    if (fallo) {
        ignorando([&] { db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION")); });
        fallo = true;
        steps.run([&] {
            QString proceso = exeName();
            GrabaAuxErr(copia, proceso, nativo, errores);
        });
        steps.run([&] {
            if (!trimBlanks(errores).isEmpty() && muestraMensaje)
                ui::msgBox(errores, ui::Critical, QStringLiteral("Aviso al Operador!"));
        });
    } else {
        steps.run([&] { db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION")); });
    }
    if (steps.left())
        return;
    errorNativo = nativo;
}

void GrabaAuxErr(const QString &sql, QString &proceso, qint32 error, const QString &descripcion)
{
    DB_Dll &db = gDB_Dll();
    ignorando([&] {
        if (proceso.isEmpty())
            proceso = exeName();
    });
    ado::Recordset rs;
    ignorando([&] {
        db.AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs,
                          std::nullopt, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    });
    ignorando([&] { rs.addNew(); });
    ignorando([&] { rs.setValue(QStringLiteral("Proceso"), proceso); });
    ignorando([&] {
        rs.setValue(QStringLiteral("fecha"),
                    QDateTime::currentDateTime().toString(FmtFechaHora()));
    });
    ignorando([&] { rs.setValue(QStringLiteral("Error"), error); });
    ignorando([&] {
        rs.setValue(QStringLiteral("Descripcion"), gUtil().AjustaTexto(descripcion, 250));
    });
    ignorando([&] { rs.setValue(QStringLiteral("sql"), sql); });
    ignorando([&] { rs.setValue(QStringLiteral("PC"), gSistema().NombreComputadora()); });
    ignorando([&] { rs.setValue(QStringLiteral("Usuario"), gUsuarioActivo); });
    ignorando([&] { rs.update(); });
    ignorando([&] { db.CierraRecordset(rs); });
}

qint16 MensajeErrorGrabacion(const ado::Error &error, const QString &campo)
{
    const int estilo = ui::OkOnly | ui::Critical;
    if (error.number == 3421) {
        ui::msgBox(conversionPrompt(campo), estilo,
                   QStringLiteral("Error en conversion de datos"));
        return 0;
    }
    ado::Errors &errores = gDB_Dll().gCnn.errors();
    if (!errores.isEmpty()) {
        const ado::Error &primero = errores.item(0);
        const QString descripcion = QStringLiteral("Descripcion del Error: ")
            + QString::number(primero.nativeError) + QStringLiteral(" - ") + primero.description;
        switch (primero.nativeError) {
        case 1010:
            ui::msgBox(conversionPrompt(campo), estilo,
                       QStringLiteral("Error en conversion de datos "));
            errores.clear();
            return 0;
        case ado::native::NullNotAllowed:
            ui::msgBox(descripcion, estilo,
                       QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
            errores.clear();
            return 0;
        case ado::native::DuplicateKey:
            ui::msgBox(descripcion + CRLF + CRLF
                           + QStringLiteral("La grabacion se ha cancelado... Cambie el campo "
                                            "principal e intente grabar nuevamente"),
                       estilo, QStringLiteral("Clave Duplicada"));
            errores.clear();
            return 0;
        default:
            break;
        }
    }
    switch (ManejaError(error, 18, QStringLiteral("Actualizar Datos"))) {
    case ui::AnswerRetry:
        return ui::AnswerRetry;
    case ui::AnswerIgnore:
        return ui::AnswerIgnore;
    case ui::AnswerAbort:
        return ui::AnswerAbort;
    default:
        return 0;
    }
}

void AsignaCampoRS(ado::Recordset &rs, QString &campo, const QString &valor)
{
    campo = sinCorchetes(campo);
    ado::Field field = rs.field(campo);
    const int tipo = field.type();
    if (DB_Dll::ADOText(tipo)) {
        field.setValue(field.definedSize() > 29
                           ? trimBlanks(valor)
                           : gUtil().AlineaDerecha(valor, field.definedSize()));
        if (trimBlanks(gUtil().TextoDeCampo(field.value())).isEmpty())
            field.setValue(QVariant(QMetaType::fromType<QString>()));
    } else if (DB_Dll::ADONumeric(tipo)) {
        field.setValue(DB_Dll::SQLValue(valor, QStringLiteral("@")));
    } else if (DB_Dll::ADOBoolean(tipo)) {
        field.setValue(TextoABool(valor, true));
    } else if (DB_Dll::ADOCurrency(tipo)) {
        field.setValue(DB_Dll::SQLValue(QVariant::fromValue(gUtil().TextoAImporte(valor)),
                                        QStringLiteral("@")));
    } else if (DB_Dll::adodate(tipo)) {
        const QDateTime fecha = text::regional().parseDateTime(valor);
        field.setValue(fecha.isValid() ? QVariant(fecha)
                                       : QVariant(QMetaType::fromType<QDateTime>()));
    } else {
        field.setValue(valor);
    }
}

void AsignaCampoRS(ado::Recordset &rs, const QString &campo, const QString &valor)
{
    QString copy = campo;
    AsignaCampoRS(rs, copy, valor);
}

void AgregaCampoRSSQL(const ado::Recordset &rs, QString &campo, const QString &valor,
                      bool reinicia)
{
    campo = sinCorchetes(campo);
    if (!technicians().isEmpty() && exeName().compare(technicians(), Qt::CaseInsensitive) == 0
        && campo.compare(QLatin1String("RutaImagen"), Qt::CaseInsensitive) == 0)
        campo = QStringLiteral("Fotografia");
    const ado::Field field = rs.field(campo);
    const int tipo = field.type();
    const QString texto = QStringLiteral("'");
    const QString numero = QStringLiteral("@");
    const QString nulo = QStringLiteral("Null");
    if (DB_Dll::ADOText(tipo)) {
        if (trimBlanks(valor).isEmpty())
            AgregaCampoSQL(campo, nulo, texto, reinicia);
        else if (field.definedSize() > 29)
            AgregaCampoSQL(campo, trimBlanks(valor), texto, reinicia);
        else
            AgregaCampoSQL(campo, gUtil().AlineaDerecha(valor, field.definedSize()), texto,
                           reinicia);
    } else if (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo)) {
        AgregaCampoSQL(campo, valor, numero, reinicia);
    } else if (DB_Dll::ADOBoolean(tipo)) {
        AgregaCampoSQL(campo, TextoABool(valor, true) ? QStringLiteral("1") : QStringLiteral("0"),
                       texto, reinicia);
    } else if (DB_Dll::adodate(tipo)) {
        AgregaCampoSQL(campo, text::regional().parseDateTime(valor).isValid() ? valor : nulo,
                       texto, reinicia);
    } else {
        AgregaCampoSQL(campo, valor, texto, reinicia);
    }
}

void AgregaCampoRSSQL(const ado::Recordset &rs, const QString &campo, const QString &valor,
                      bool reinicia)
{
    QString copy = campo;
    AgregaCampoRSSQL(rs, copy, valor, reinicia);
}
