#include "controls/grid/exportarconsulta.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "controls/grid/exportarexcel.h"
#include "controls/grid/griddb.h"
#include "controls/grid/progresspacer.h"
#include "controls/grid/silentstep.h"
#include "controls/grid/valorcelda.h"
#include "database/databases.h"
#include "forms/dibujaprogreso.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/ado/types.h"
#include "platform/text/regional.h"
#include "sharedwindows/gdisplay.h"
#include "utilities/fileutils.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#include <vector>

using namespace ModExportarExcel;

namespace {

const QString Titulo = QStringLiteral("Exportando a Excel");

struct Columna
{
    ado::Field campo;
    QString nombre;
    int tipo;
    int hoja;   // sheet column
};

bool esNumeroDeCampo(const QVariant &v, QString &texto)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        // The amount conversion keeps four decimals: what rounds to zero is zero.
        const double d = v.toDouble();
        return d > 0.00005 || d < -0.00005;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        // Their text never reads as an amount; formatting it only to find that out is slow.
        return false;
    default:
        if (v.metaType() == QMetaType::fromType<text::Currency>())
            return v.value<text::Currency>() != text::Currency();
        texto = gUtil().TextoDeCampo(v);
        return gUtil().TextoAImporte(texto) != text::Currency();
    }
}

bool esValorNumerico(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QDateTime comoFecha(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), v.toTime(), Qt::UTC);
    case QMetaType::QString:
        return valorcelda::leerFecha(v.toString().trimmed());
    default:
        return QDateTime();
    }
}

void escribirFecha(sheet::Worksheet &hoja, int fila, int col, const QString &nombre,
                   const QDateTime &fecha)
{
    QString formato = QStringLiteral("dd/mm/yyyy");
    // Only the day and the time are written; a zone would cost a look-up per cell.
    QDateTime valor(fecha.date(), QTime(0, 0), Qt::UTC);
    if (nombre != QLatin1String("FhUltimoCosto") && fecha.time() != QTime(0, 0)) {
        // A value with a time of day keeps its date too; a time alone stays a time.
        valor = fecha;
        formato = fecha.date() == QDate(1899, 12, 30) ? QStringLiteral("hh:mm:ss")
                                                      : QStringLiteral("dd/mm/yyyy hh:mm:ss");
    }
    valorcelda::escribirFecha(hoja, fila, col, valor, formato);
}

void escribirValor(sheet::Worksheet &hoja, int fila, const Columna &c)
{
    const QVariant v = c.campo.value();
    if (v.isNull() || !v.isValid()) {
        // Null reads as a number: the field type's format, and no value.
        if (c.tipo == ado::adNumeric || c.tipo == ado::adCurrency)
            hoja.setNumberFormat(fila, c.hoja, QStringLiteral("#,##0.00"));
        else if (c.tipo != ado::adInteger)
            hoja.setNumberFormat(fila, c.hoja, QStringLiteral("@"));
        return;
    }
    QString texto;
    if (esNumeroDeCampo(v, texto)) {
        if (c.tipo == ado::adInteger) {
            hoja.setNumber(fila, c.hoja, v.toDouble());
        } else if (c.tipo == ado::adNumeric || c.tipo == ado::adCurrency) {
            hoja.setNumberFormat(fila, c.hoja, QStringLiteral("#,##0.00"));
            hoja.setNumber(fila, c.hoja,
                           v.metaType() == QMetaType::fromType<text::Currency>()
                               ? v.value<text::Currency>().toDouble()
                               : v.toDouble());
        } else {
            hoja.setNumberFormat(fila, c.hoja, QStringLiteral("@"));
            // A value the database holds as a number stays one, so that its totals add up;
            // only a text (a code such as 00123) is written as text.
            if (esValorNumerico(v))
                hoja.setNumber(fila, c.hoja, v.toDouble());
            else
                hoja.setText(fila, c.hoja,
                             v.typeId() == QMetaType::QString ? v.toString()
                                                              : gUtil().TextoDeCampo(v));
        }
        return;
    }
    const QDateTime fecha = comoFecha(v);
    if (fecha.isValid()) {
        escribirFecha(hoja, fila, c.hoja, c.nombre, fecha);
        return;
    }
    if (texto.isNull())
        texto = gUtil().TextoDeCampo(v);
    valorcelda::escribirTipeado(hoja, fila, c.hoja, texto.trimmed());
}

} // namespace

void ExportarExcelPorRS(const QString &ConsultaSQL, bool VistaPrevia, const QString &TituloHoja,
                        const QString &SubtituloHoja, const QString &ArchivoDestino,
                        QLabel *CuadroProgreso, bool Reservado, const QString &CamposTotales)
{
    Q_UNUSED(Reservado);
    IniciaExportacion();
    const QString destino = ArchivoDestino.isEmpty() ? QString() : localPath(ArchivoDestino);
    pasoSilencioso([&] {
        if (!destino.isEmpty() && QFile::exists(destino))
            QFile::remove(destino);
    });
    TituloActual = TituloHoja;
    SubtituloActual = SubtituloHoja;
    // The program's main database, as the family's export reads it.
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    pasoSilencioso([&] { griddb::abrir(db, ConsultaSQL, rs); });
    bool vacio = true;
    pasoSilencioso([&] { vacio = rs.bof(); });
    if (vacio) {
        pasoSilencioso([&] { griddb::cerrar(db, rs); });
        return;
    }
    FilaEncabezado = 1;

    std::vector<Columna> columnas;
    QStringList Encabezados{QString()};
    QList<qint32> Anchos{0};
    pasoExportacion([&] {
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const ado::Field f = rs.field(i);
            if (f.name() == QLatin1String("ID"))
                continue;
            Encabezados.append(f.name());
            Anchos.append(std::max<qint32>(f.definedSize(), 500));
            columnas.push_back({f, f.name(), f.type(), int(Encabezados.size() - 1)});
        }
    });
    int hojas = 0;
    pasoExportacion([&] { CrearExcel(hojas); });
    int numColumnas = int(columnas.size()) + 1;
    pasoExportacion([&] { FormatoEncabezadoExcel(numColumnas, Encabezados, Anchos); });
    if (!ExcelApp)
        ExcelApp = std::make_unique<sheet::Application>();
    if (!CuadroProgreso) {
        QCoreApplication::processEvents();
        pasoSilencioso([&] { gDisplay().CartelInicio(Titulo, true); });
        QCoreApplication::processEvents();
    }

    int fila = int(FilaEncabezado);
    const qint32 total = rs.recordCount();
    ProgressPacer ritmo;
    bool cancelado = false;
    const auto avance = [&] {
        if (!ritmo.toca())
            return;
        QCoreApplication::processEvents();
        pasoSilencioso([&] {
            if (CuadroProgreso) {
                const QString texto = TituloHoja + QStringLiteral(" Leidos: ")
                    + QString::number(rs.absolutePosition()) + QStringLiteral(" DE ")
                    + QString::number(total) + QStringLiteral(" Avance: ");
                if (total > 0)
                    DibujaProgreso(*CuadroProgreso, rs.absolutePosition() * 100.0 / total,
                                   255, texto);
            } else {
                gDisplay().CartelMostrar(cancelado, Titulo, QStringLiteral("Espere Por Favor"),
                                         QString(QString::number(fila) + QStringLiteral(" de ")
                                                 + QString::number(total)));
            }
        });
    };

    sheet::Worksheet *hoja = nullptr;
    pasoExportacion([&] { hoja = &ExcelApp->activeSheet(); });
    while (!cancelado && !rs.eof()) {
        for (const Columna &c : columnas) {
            avance();
            if (cancelado)
                break;
            if (hoja) {
                pasoExportacion([&] { escribirValor(*hoja, fila + 1, c); });
                if ((fila + 1) % 2 == 1)
                    pasoExportacion([&] { hoja->setFillIndex(fila + 1, c.hoja, 15); });
            }
        }
        if (cancelado)
            break;
        ++fila;
        bool movido = false;
        pasoExportacion([&] {
            rs.moveNext();
            movido = true;
        });
        if (!movido)
            break;
    }

    if (!cancelado && hoja) {
        const int primera = int(FilaEncabezado) + 1;
        for (const QString &nombre : CamposTotales.split(u',')) {
            for (const Columna &c : columnas) {
                if (c.nombre != nombre)
                    continue;
                const QString letra = LetraColumnaExcel(c.hoja - 1);
                // Past "AZ" there is no letter to write a range with.
                if (letra.isEmpty())
                    continue;
                pasoExportacion([&] {
                    hoja->setBold(fila + 1, c.hoja);
                    hoja->setFormula(fila + 1, c.hoja,
                                     QStringLiteral("=SUM(%1%2:%1%3)")
                                         .arg(letra).arg(primera).arg(fila));
                });
            }
        }
    }
    pasoSilencioso([&] { gDisplay().CartelCerrar(); });
    pasoSilencioso([&] { griddb::cerrar(db, rs); });

    if (VistaPrevia) {
        ExcelApp->Visible = true;
        pasoExportacion([&] { ExcelApp->activeSheet().setPrintPreview(); });
        ExcelApp->WindowState = -4137;
    } else if (!destino.isEmpty()) {
        if (ExcelApp->hasWorkbook() && ExportacionCompleta()) {
            QString motivo;
            if (!ExcelApp->activeWorkbook().saveAs(destino, &motivo))
                AvisarFallo(QStringLiteral("guardar"), destino + QStringLiteral(": ") + motivo);
        }
        ExcelApp->Quit();
    } else {
        ExcelApp->Visible = true;
    }
    LiberarExcel();
}
