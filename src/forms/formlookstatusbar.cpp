#include "forms/formlook.h"

#include "base/blanks.h"
#include "settings/globals.h"
#include "forms/panelstatusbar.h"
#include "errors/passover.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVersionNumber>

namespace {

// Widths of panels 1 to 7 as parts of the bar's width.
constexpr double Anchos[] = {0.05, 0.15, 0.15, 0.15, 0.10, 0.10, 0.30};

void ponTexto(PanelStatusBar &barra, const QString &clave, const QString &texto)
{
    if (QLabel *panel = barra.panel(clave))
        panel->setText(texto);
}

void ponAyuda(PanelStatusBar &barra, const QString &clave)
{
    if (QLabel *panel = barra.panel(clave))
        panel->setToolTip(panel->text());
}

QString descripcionCaja(const QString &tabla, const QString &caja)
{
    return gDB_Dll().DatosTabla(tabla, caja, QStringLiteral("Descripcion"),
                                QStringLiteral("IdCajas"), ado::adBSTR, QString(), true, true)
        .toString();
}

QString textoVersion()
{
    const QVersionNumber version =
        QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("V.%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

} // namespace

void ArmaBarraEstado(PanelStatusBar &barra, const QString &mensaje)
{
    DB_Dll &db = gDB_Dll();
    Steps pasos = passingOver();
    const qint16 ancho = qint16(qMin(barra.width(), 32767));
    pasos.run([&] { ponTexto(barra, QStringLiteral("MENSAJE"), mensaje); });
    QLabel *servidor = barra.panel(QStringLiteral("SERVER"));
    if (servidor && !servidor->text().isEmpty())
        return;

    pasos.run([&] {
        for (int posicion = 1; posicion <= 7; ++posicion) {
            if (QLabel *panel = barra.panel(posicion))
                panel->setFixedWidth(int(Anchos[posicion - 1] * ancho));
        }
    });
    pasos.run([&] {
        ponTexto(barra, QStringLiteral("SERVER"), QStringLiteral("Srv: ") + db.gServidor());
        ponTexto(barra, QStringLiteral("USUARIO"),
                 QStringLiteral("Uid: ") + usuarioOLogin(sesion(), db));
        ponTexto(barra, QStringLiteral("BASEDEDATOS"), QStringLiteral("Db: ") + db.gDBName());
        ponAyuda(barra, QStringLiteral("BASEDEDATOS"));
    });
    // Start-up leaves no register empty; shown without one, the bar names register 1 (the
    // session is written at sign-in only).
    const QString caja = gCaja.isEmpty() ? QStringLiteral("1") : gCaja;

    QString descripcion;
    pasos.run([&] { descripcion = descripcionCaja(QStringLiteral("@Admin_V_TA_Cajas"), caja); });
    pasos.run([&] {
        if (!trimBlanks(descripcion).isEmpty())
            return;
        const QString codigo = gUtil().AlineaDerecha(trimBlanks(caja), 4);
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS, "
                                             "DESCRIPCION) VALUES (")
                              + DB_Dll::textLiteral(codigo) + QStringLiteral(", ")
                              + DB_Dll::textLiteral(QStringLiteral("CAJA ") + caja) + u')');
    });
    pasos.run([&] {
        ponTexto(barra, QStringLiteral("CAJA"),
                 caja + u' ' + descripcionCaja(QStringLiteral("V_TA_Cajas"), caja));
    });
    pasos.run([&] { ponTexto(barra, QStringLiteral("VERSION"), textoVersion()); });
    pasos.run([&] {
        for (const char *clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"})
            ponAyuda(barra, QString::fromLatin1(clave));
    });
}
