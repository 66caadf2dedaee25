// Times the import of a 5,000-row CSV into the map window's list (through the source window,
// its stored choices accepted) followed by writing GMaps.html from the template, against the
// same statement read bare from the file and the same calls written bare.
#include "bench/support/benchdb.h"
#include "lookup/modal.h"
#include "maps/frmarchivomap.h"
#include "maps/frmmapa.h"
#include "maps/gcnnmapas.h"
#include "maps/paginamarcadores.h"
#include "maps/textoscript.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/shell/opener.h"
#include "platform/shell/shell.h"
#include "settings/config.h"
#include "maps/frmmapa_seam.h"
#include "lookup/modal_seam.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int Rows = 5000;

void escribeCsv(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    QByteArray texto = "RazonSocial,Calle,Numero,Ciudad,Provincia,Tipo\r\n";
    for (int i = 1; i <= Rows; ++i) {
        texto += "Cliente " + QByteArray::number((i * 7919) % Rows) + ",\"Calle " +
                 QByteArray::number(i) + ", local\"," + QByteArray::number(i % 900) +
                 ",C\xF3rdoba,C\xF3rdoba," + (i % 2 ? "COMPLETO" : "COMUN") + "\r\n";
    }
    f.write(texto);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!bench::openMainDatabase(bench::schemaDatabase(dir)))
        return 1;
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    shell::setProgramFolder(dir.path());
    shell::setOpenHandler([](const QUrl &) { return true; });
    QFile::copy(QStringLiteral(KQ_MAPS_TEMPLATE), dir.filePath(QStringLiteral("Modelo01.html")));
    const QString csv = dir.filePath(QStringLiteral("clientes.csv"));
    escribeCsv(csv);
    setInicioMapa([] {});

    // The choices the source window stores: the file, its table and the mapping.
    FrmArchivoMap elegir;
    elegir.txtRuta->setText(csv);
    elegir.cmbTabla->setEditText(QStringLiteral("clientes"));
    const char *campos[7] = {"RazonSocial", "Calle] & ' ' & [Numero", "", "Ciudad", "Provincia",
                             "", "Tipo"};
    for (int i = 0; i < 7; ++i)
        elegir.CmbCampos[i]->setEditText(QString::fromLatin1(campos[i]));
    elegir.CmdGenerarSQL_Click();
    elegir.GrabarConfig();
    const QString sentencia = CfgAux(QStringLiteral("Mapas_sql"));
    lookup::setModalRunner([](QDialog &d) {
        static_cast<FrmArchivoMap &>(d).CmdAceptar->click();
    });

    int filas = 0;
    const double ours = bench::medianMs(3, [&] {
        FrmMapa &mapa = FrmMapa::instancia();
        mapa.CmdLeer_Click();
        mapa.CmdGenera_Click();
        filas = mapa.lvwDB->topLevelItemCount();
    }, [] {
        if (FrmMapa::cargada())
            delete &FrmMapa::instancia();
        if (gCnnMapas().state() == ado::adStateOpen)
            gCnnMapas().close();
    });

    const QString pagina = dir.filePath(QStringLiteral("bare.html"));
    const double bare = bench::medianMs(3, [&] {
        ado::Connection c;
        c.open(QStringLiteral("DRIVER={Microsoft Text Driver (*.txt; *.csv)};DBQ=") + dir.path()
               + u';');
        ado::Recordset rs;
        rs.open(sentencia, c);
        QList<mapas::FilaMarcador> marcas;
        for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
            marcas.append({rs.field(QStringLiteral("Nombre")).value().toString(),
                           rs.field(QStringLiteral("Direccion")).value().toString(),
                           rs.field(QStringLiteral("Localidad")).value().toString(),
                           rs.field(QStringLiteral("Provincia")).value().toString(), QString(),
                           QString::number(i)});
        }
        const QString api = mapas::elementoScriptApi(
            QStringLiteral("https://mapas.example/api.js"), QStringLiteral("clave"));
        mapas::GenerarMapaDelModelo(dir.filePath(QStringLiteral("Modelo01.html")), pagina,
                                    marcas, api);
    });

    std::printf("%d CSV rows imported into the map list, %d listed, GMaps.html %lld bytes, ms\n",
                Rows, filas,
                qlonglong(QFileInfo(dir.filePath(QStringLiteral("GMaps.html"))).size()));
    std::printf("import 5,000 rows and write GMaps.html  %.1f  (target < 2000)  bare read and "
                "write %.1f  ratio %.2f\n",
                ours, bare, ours / bare);
    return 0;
}
