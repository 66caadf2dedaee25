// The map window's import of an outside address file.
#include "maps/frmmapa.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/steps.h"
#include "lookup/modal.h"
#include "maps/frmarchivomap.h"
#include "maps/gcnnmapas.h"
#include "maps/origenmapa.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "settings/config.h"

#include <QCoreApplication>
#include <QList>

void FrmMapa::CmdLeer_Click()
{
    importar();
}

void FrmMapa::importar()
{
    Steps s(QStringLiteral("importar"), Steps::RetryIgnore);
    auto *origen = new FrmArchivoMap(this);
    lookup::muestraModal(*origen);
    if (origen->Aceptar.toBool()) {
        s.run([&] { origen->ConectarProveedor(true, false); });
        if (gCnnMapas().state() == ado::adStateOpen) {
            QString sentencia;
            s.run([&] {
                QString aux;
                const QString valor = Cfg(QStringLiteral("Mapas_sql"), aux);
                sentencia = !valor.trimmed().isEmpty() ? valor : aux;
            });
            ado::Recordset rs;
            s.run([&] { rs.open(sentencia, gCnnMapas()); });
            // One renumbering at the end gives every row the number it would have had.
            m_renumeraAlAgregar = false;
            const VornUtil &u = gUtil();
            // Column to map field pairs, in column order; the columns are the same on every row.
            QList<std::pair<int, int>> columnas;
            bool columnasListas = false;
            bool hayMantenimiento = false;
            while (!s.left() && rs.state() == ado::adStateOpen && !rs.eof()) {
                s.run([&] {
                    QCoreApplication::processEvents();
                    if (!columnasListas) {
                        columnas.clear();
                        hayMantenimiento = false;
                        for (int i = 0; i < rs.fieldCount(); ++i) {
                            const QString nombre = rs.field(i).name();
                            for (int k = 0; k < 7; ++k) {
                                if (nombre == QLatin1String(mapas::kCamposMapa[k])) {
                                    columnas.append({i, k});
                                    hayMantenimiento = hayMantenimiento || k == 6;
                                }
                            }
                        }
                        columnasListas = true;
                    }
                    QString v[7];
                    for (const auto &[i, k] : columnas)
                        v[k] = u.TextoDeCampo(rs.field(i));
                    const QString marcador =
                        hayMantenimiento ? mapas::codigoMantenimiento(v[6]) : QString();
                    AgregaCuenta(QString(), QString(), marcador, v[1], v[0], v[2], v[3], v[4],
                                 v[5]);
                });
                s.run([&] { rs.moveNext(); });
            }
            m_renumeraAlAgregar = true;
            s.run([&] { gDB_Dll().CierraRecordset(rs); });
            if (!noAsignaOrdinal)
                s.run([&] { AsignarOrdinal(); });
        }
    }
    delete origen;
}
