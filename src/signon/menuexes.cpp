#include "signon/menuexes.h"

#include "platform/ado/exception.h"
#include "platform/shell/process.h"
#include "platform/shell/shell.h"
#include "platform/text/findfile.h"
#include "platform/ui/dialogs.h"
#include "settings/globals.h"
#include "utilities/runtime.h"
#include "errors/steps.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "signon/parametrossesion.h"

#include <QDir>

namespace {

const QString Prefijo = QStringLiteral("SHELL:");
const QString Aplicacion = QStringLiteral("http://localhost:5055/");
constexpr qint32 ArchivoNoEncontrado = 53;

// The extra text cannot carry a field separator or a key of its own into the sibling's string.
QString sinClaves(QString texto)
{
    return texto.remove(u';').remove(u'@');
}

// The page's host: the server up to its first "/", then up to its first "\".
QString hostDe(QString servidor)
{
    for (const QChar corte : {u'/', u'\\'}) {
        const qsizetype i = servidor.indexOf(corte);
        if (i >= 0)
            servidor = servidor.left(i);
    }
    return servidor;
}

// The program file as this system finds it: "\" as separator, names found without regard to
// letter case.
qint64 arranca(const QString &programa, const QString &cadena)
{
    const QString ruta = text::resolvePathNoCase(programa);
    QString error;
    // The string's first blank only separates it from the program on a command line.
    const qint64 pid = shell::startProgram(ruta, {cadena.mid(1)}, shell::NormalFocus,
                                           QString(), &error);
    if (pid == 0)
        throw ado::Exception(ArchivoNoEncontrado, error + QStringLiteral(": ") + ruta);
    return pid;
}

} // namespace

void MenuExes(const QString &Programa, QString &Parametros, qint32 &Pid)
{
    DB_Dll &db = gDB_Dll();
    Steps steps(QStringLiteral("MenuExes"), Steps::RetryIgnore);
    QString cadena;
    QString carpeta;
    QString programa;
    steps.run([&] {
        const qsizetype blanco = Parametros.indexOf(u' ');
        if (blanco >= 0)
            Parametros = Parametros.mid(blanco + 1);
    });
    steps.run([&] {
        SessionParameters valores;
        valores.server = db.gServidor();
        valores.dbName = db.gDBName();
        valores.usuario = gUsuarioActivo;
        valores.encodedPassword = gUtil().CodificaTexto(gClaveUsuario);
        valores.parametroAdicional = sinClaves(Parametros);
        valores.usuarioLogeado = gUsuarioActivo;
        valores.caja = gCaja;
        cadena = buildSessionParameters(valores);
    });
    steps.run([&] { carpeta = carpetaProgramaConBarra(); });
    steps.run([&] {
        const QString resto = Programa.mid(Prefijo.size());
        // A full path: Windows spells it with "\", this system with a leading "/".
        const bool rutaCompleta = Programa.contains(u'\\')
            || (Programa.startsWith(Prefijo, Qt::CaseInsensitive)
                && QDir::isAbsolutePath(resto));
        if (rutaCompleta) {
            programa = resto;
        } else if (Programa.contains(Aplicacion, Qt::CaseInsensitive)) {
            QString direccion = Programa;
            direccion.remove(Prefijo, Qt::CaseInsensitive);
            direccion.replace(QStringLiteral("localhost"), hostDe(db.gServidor()),
                              Qt::CaseInsensitive);
            AbreURL(direccion);
            Pid = 1;
        } else if (Programa.contains(QStringLiteral("SHELL"), Qt::CaseInsensitive)) {
            programa = carpeta + resto;
        } else {
            programa = carpeta + Programa;
        }
    });
    steps.run([&] {
        if (!programa.isEmpty())
            Pid = qint32(arranca(programa, cadena));
    });
    steps.run([&] {
        if (Pid == 0)
            ui::msgBox(QStringLiteral("Opcion no Implementada!") + u'\r'
                           + QStringLiteral("Comuniquese con su proveedor de sistemas"),
                       ui::Critical, QStringLiteral("Atención"));
    });
}
