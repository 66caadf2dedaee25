#include "controls/grid/exportarexcel.h"

#include "controls/grid/silentstep.h"
#include "platform/ui/dialogs.h"
#include "utilities/runtime.h"

#include <algorithm>

namespace ModExportarExcel {

namespace {

constexpr qint32 Rojo = 255;
constexpr qint32 Blanco = 16777215;
constexpr int Azul = 5;   // palette index

// The steps of the current export that failed, and what the first one said.
int fallas = 0;
QString primeraFalla;

void anotaFalla(const QString &motivo)
{
    if (fallas++ == 0)
        primeraFalla = motivo.isEmpty() ? QStringLiteral("Error desconocido") : motivo;
}

void titulo(sheet::Worksheet &hoja, int fila, int col)
{
    hoja.setFontColour(fila, col, Rojo);
    hoja.setFontSize(fila, col, 16);
    hoja.setBold(fila, col);
}

} // namespace

void CrearExcel(int &NumHojas)
{
    if (NumHojas == 0)
        NumHojas = 2;
    ExcelApp = std::make_unique<sheet::Application>();
    ExcelApp->Visible = false;
    ExcelApp->SheetsInNewWorkbook = NumHojas;
    ExcelApp->addWorkbook();
}

void FormatoEncabezadoExcel(int &NumColumnas, const QStringList &Encabezados,
                            const QList<qint32> &Anchos)
{
    sheet::Worksheet &hoja = ExcelApp->activeSheet();
    const int ultimoTitulo = int(Encabezados.size()) - 1;
    int r = 1;
    if (!TituloActual.isEmpty()) {
        hoja.setText(r, 1, TituloActual);
        titulo(hoja, r, 1);
        hoja.setText(r, NumColumnas - 1, FechaServidor().toString(QStringLiteral("dd/MM")));
        titulo(hoja, r, NumColumnas - 1);
        ++r;
    }
    if (!SubtituloActual.isEmpty()) {
        hoja.setText(r, 1, SubtituloActual);
        titulo(hoja, r, 1);
        ++r;
    }
    for (int i = 1; i <= ultimoTitulo; ++i)
        hoja.setBorders(r, i);
    for (int i = 1; i <= NumColumnas - 1; ++i)
        hoja.setFillIndex(r, i, Azul);
    for (int i = 1; i <= ultimoTitulo; ++i) {
        hoja.setFontColour(r, i, Blanco);
        hoja.setBold(r, i);
    }
    for (int i = 1; i <= NumColumnas - 1; ++i)
        hoja.setText(r, i, Encabezados.value(i));
    for (int i = 1; i <= int(Anchos.size()) - 2; ++i) {
        // A source column of default width keeps the sheet's default width; a long text (a
        // field's defined size) gets the widest column the sheet takes, so that the block
        // always ends with its row recorded.
        if (Anchos.at(i) != -1)
            hoja.setColumnWidth(i, std::min(Anchos.at(i) / 90.0,
                                            sheet::Worksheet::MaxColumnWidth));
    }
    FilaEncabezado = r;
}

QString LetraColumnaExcel(int IndiceColumna)
{
    if (IndiceColumna < 0 || IndiceColumna > 51)
        return QString();
    const int primera = IndiceColumna / 26;
    const QChar letra(u'A' + IndiceColumna % 26);
    return primera == 0 ? QString(letra) : QStringLiteral("A") + letra;
}

void IniciaExportacion()
{
    fallas = 0;
    primeraFalla.clear();
}

void pasoExportacion(const std::function<void()> &paso)
{
    try {
        paso();
    } catch (const ui::ProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        anotaFalla(QString::fromUtf8(e.what()));
    } catch (...) {
        anotaFalla(QString());
    }
}

bool ExportacionCompleta()
{
    return fallas == 0;
}

void LiberarExcel()
{
    if (ExcelApp) {
        QString motivo;
        if (!ExportacionCompleta())
            AvisarFallo(QStringLiteral("completar"), primeraFalla);
        else if (!ExcelApp->show(&motivo))
            AvisarFallo(QStringLiteral("abrir"), motivo);
    }
    ExcelApp.reset();
}

void AvisarFallo(const QString &accion, const QString &motivo)
{
    ui::msgBox(QStringLiteral("No se pudo %1 la planilla.\n%2").arg(accion, motivo),
               ui::Exclamation, QStringLiteral("Aviso al operador"));
}

} // namespace ModExportarExcel
