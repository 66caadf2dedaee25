// The map window's page commands and its spreadsheet export.
#include "maps/frmmapa.h"

#include "base/programfolders.h"
#include "controls/grid/exportarlista.h"
#include "errors/steps.h"
#include "maps/paginamarcadores.h"
#include "maps/paginaruta.h"
#include "maps/textoscript.h"
#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "utilities/fileutils.h"
#include "utilities/runtime.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

QString FrmMapa::carpetaPaginas() const
{
    // An installation may keep the program folder read-only: the pages are the user's.
    const QString f = shell::userDataFolder();
    if (QFileInfo(f).isDir() && shell::canWrite(f))
        return carpetaConBarra(f);
    return carpetaTemporalConBarra();
}

void FrmMapa::preparaPagina(const QString &nombre)
{
    const QString f = carpetaPaginas();
    ArchivoMapa = f + nombre;
    if (ExisteArchivo(ArchivoMapa))
        QFile::remove(ArchivoMapa);
    ArchivoError = f + QStringLiteral("GMaps.err");
    if (ExisteArchivo(ArchivoError))
        QFile::remove(ArchivoError);
}

void FrmMapa::abrePagina()
{
    EjecutaPrograma(ArchivoMapa, true);
}

void FrmMapa::CmdGenera_Click()
{
    Steps s(std::nullopt, Steps::RetryIgnore);
    s.run([&] { TxtDireccion->clear(); });
    s.run([&] {
        ArchivoMapa = carpetaPaginas() + QStringLiteral("GMaps.html");
        // The template comes with the installation.
        ArchivoModelo = shell::programFile(QStringLiteral("Modelo01.html"));
    });
    s.run([&] {
        if (ExisteArchivo(ArchivoMapa))
            QFile::remove(ArchivoMapa);
    });
    if (s.left())
        return;
    if (!ExisteArchivo(ArchivoModelo)) {
        ui::msgBox(QStringLiteral("No se encuentra el archivo Modelo01.html, necesario para "
                                  "ejecutar este proceso, por favor, pongase en contanco con su "
                                  "proveedor de sistemas"),
                   ui::Critical, QStringLiteral("Aviso al operador"));
        return;
    }
    s.run([&] {
        ArchivoError = carpetaPaginas() + QStringLiteral("GMaps.err");
        if (ExisteArchivo(ArchivoError))
            QFile::remove(ArchivoError);
    });
    s.run([&] {
        const int nombre = 0;
        const int direccion = IndexColLista(QStringLiteral("Direccion"));
        const int localidad = IndexColLista(QStringLiteral("Localidad"));
        const int provincia = IndexColLista(QStringLiteral("Provincia"));
        const int pais = IndexColLista(QStringLiteral("Pais"));
        const int marcador = IndexColLista(QStringLiteral("Marcador"));
        QList<mapas::FilaMarcador> filas;
        const int n = lvwDB->topLevelItemCount();
        filas.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QTreeWidgetItem *f = lvwDB->topLevelItem(i);
            filas.append({f->text(nombre), f->text(direccion), f->text(localidad),
                          f->text(provincia), f->text(pais), f->text(marcador)});
        }
        const mapas::AjustesMapa ajustes = mapas::leeAjustesMapa();
        mapas::GenerarMapaDelModelo(ArchivoModelo, ArchivoMapa, filas,
                                    mapas::elementoScriptApi(ajustes.scriptGeo, ajustes.claveGeo));
    });
    s.run([&] { abrePagina(); });
}

void FrmMapa::CmdGeneraRuta_Click()
{
    Steps s(std::nullopt, Steps::RetryIgnore);
    s.run([&] { preparaPagina(QStringLiteral("GMapsRecorrido.htm")); });
    s.run([&] {
        mapas::DatosRuta datos;
        datos.origen = TxtOrigen->text().trimmed();
        datos.destino = TxtDestino->text().trimmed();
        datos.recorrido = ChkRecorrido->isChecked();
        datos.anchoPantalla = AnchoPantalla;
        datos.altoPantalla = AltoPantalla;
        mapas::GenerarMapaRuta(ArchivoMapa, datos);
    });
    s.run([&] { abrePagina(); });
}

void FrmMapa::CmdGeneraUno_Click()
{
    Steps s(std::nullopt, Steps::RetryIgnore);
    s.run([&] { preparaPagina(QStringLiteral("GMaps.htm")); });
    s.run([&] { mapas::GenerarMapa(ArchivoMapa); });
    s.run([&] { abrePagina(); });
}

void FrmMapa::CmdExcel_Click()
{
    ExportaExcelListView(*lvwDB, true, false, -1, -1, -1);
}
