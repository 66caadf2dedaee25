#include "services/globals.h"
#include "database/db_dll.h"
#include "mail/envioreporte.h"
#include "printing/reports/vornimpresion.h"
#include "startup/iniciaaplicacion.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// Signs the user in as the start routine does (command line, no INI file, client-side
// cursors), then shows which database the session is on until the contact list takes over.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Contactos"));
    VornImpresion::setEnvioCorreo(EnviaReportePorCorreo);

    QString cadenaConexion;
    IniciaAplicacion(false, QString(), cadenaConexion, 3);

    const DB_Dll &db = gDB_Dll();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Contactos"));
    auto *label = new QLabel(QStringLiteral("Servidor: %1\nBase de datos: %2\nUsuario: %3")
                                 .arg(db.gServidor(), db.gDBName(), gUsuarioActivo));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.resize(640, 360);
    window.show();
    return app.exec();
}
