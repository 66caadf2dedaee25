#include "forms/formlook.h"

#include "platform/skin/barcolourstyle.h"
#include "platform/skin/fontsubstitutes.h"
#include "platform/text/findfile.h"
#include "platform/text/numbertext.h"
#include "base/blanks.h"
#include "forms/controltypes.h"
#include "settings/globals.h"
#include "forms/latebound.h"
#include "errors/passover.h"
#include "base/programfolders.h"
#include "utilities/runtime.h"
#include "settings/vornini.h"
#include "base/vornsistema.h"
#include "database/db_dll.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QWidget>


qint16 gEstiloSkin = 0;

namespace {

using controls::sameName;

const QString ArchivoIni = QStringLiteral("Zq418mt.ini");
const QString VentanaMdi = QStringLiteral("FRMMdi");

const QStringList TiposConFuente = {
    QStringLiteral("CommandButton"), QStringLiteral("Label"),    QStringLiteral("TextBox"),
    QStringLiteral("CheckBox"),      QStringLiteral("OptionButton"),
    QStringLiteral("ComboBox"),      QStringLiteral("ListBox"),  QStringLiteral("SSTab"),
    QStringLiteral("ListView"),      QStringLiteral("MSFlexGrid")};
const QStringList TiposBarra = {QStringLiteral("UtilKepBar"), QStringLiteral("UtilKep")};

// A look key lives in a section of its own: "<USER>_<DATABASE>" followed by the key.
QString leeClave(const QString &clave, const QString &defecto)
{
    const QString seccion = gSistema().NombreUsuario().toUpper() + u'_'
        + gDB_Dll().gDBName().toUpper() + clave;
    return trimBlanks(gIni().LeeIni(ArchivoIni, seccion, clave, defecto));
}

struct Skin
{
    QString ruta;
    QString colores;
};

Skin skinDeEstilo(qint16 estilo)
{
    switch (estilo) {
    case 1:
        return {QStringLiteral("Styles\\Vista.cjstyles"), QString()};
    case 2:
        return {QStringLiteral("Styles\\WinXP.Luna.cjstyles"), QString()};
    case 3:
        return {QStringLiteral("Styles\\WinXP.Royale.cjstyles"), QString()};
    case 4:
        return {QStringLiteral("Styles\\iTunes"), QStringLiteral("Normalitunes.ini")};
    default:
        return {QStringLiteral("Styles\\Office2007.cjstyles"), QString()};
    }
}

bool esVentanaMdi(const QWidget *ventana)
{
    return sameName(ventana->objectName(), VentanaMdi)
        || sameName(controls::typeName(ventana), VentanaMdi);
}

QStringList &programasConfiguracion()
{
    static QStringList nombres{QStringLiteral("CFGConsXqj")};
    return nombres;
}

bool esProgramaConfiguracion()
{
    return programasConfiguracion().contains(exeName(), Qt::CaseInsensitive);
}

// A symbol font and a large font were chosen on purpose and stay.
void aplicaFuente(QWidget *control, const QString &nombre, double tamano)
{
    QFont fuente = control->font();
    if (sameName(fuente.family(), QStringLiteral("Marlett")) || fuente.pointSizeF() > 12)
        return;
    fuente.setFamily(nombre);
    if (tamano > 0)
        fuente.setPointSizeF(tamano);
    control->setFont(fuente);
}

void aplicaPlano(QWidget *control)
{
    const QString tipo = controls::typeName(control);
    if (sameName(tipo, QStringLiteral("TextBox"))) {
        latebound::set(control, QStringLiteral("BorderStyle"), 1);
        latebound::set(control, QStringLiteral("Appearance"), 0);
    } else if (sameName(tipo, QStringLiteral("ComboBox"))) {
        latebound::set(control, QStringLiteral("Appearance"), 0);
    } else if (sameName(tipo, QStringLiteral("CommandButton"))) {
        latebound::set(control, QStringLiteral("Style"), 1);
        latebound::set(control, QStringLiteral("Appearance"), 0);
    }
}

} // namespace

void setConfigurationProgramNames(const QStringList &names)
{
    programasConfiguracion() = names;
}

qint16 TemaDeEstilo(qint16 estilo)
{
    return qint16(skin::barColourStyle(estilo));
}

void AplicaEstilo(QWidget *ventana, bool plano)
{
    if (!ventana)
        return;
    Steps pasos = passingOver();
    QString fuente;
    double tamano = 0;
    pasos.run([&] { fuente = leeClave(QStringLiteral("Font"), QStringLiteral("Segoe UI")); });
    pasos.run([&] {
        tamano = text::leadingNumber(leeClave(QStringLiteral("FontSize"), QStringLiteral("9")));
    });
    pasos.run([&] {
        const auto estilo = text::toInt16(text::leadingNumber(
            leeClave(QStringLiteral("Styles"), QStringLiteral("4"))));
        if (estilo)
            gEstiloSkin = *estilo;
    });

    QObject *skin = controls::objectNamed(ventana, QStringLiteral("SkinFramework1"));
    pasos.run([&] {
        const Skin elegido = skinDeEstilo(gEstiloSkin);
        const QString carpeta = carpetaProgramaConBarra();
        latebound::call(skin, QStringLiteral("LoadSkin"),
                        {QString(carpeta + elegido.ruta), elegido.colores});
    });
    const qint16 tema = TemaDeEstilo(gEstiloSkin);
    pasos.run([&] {
        const auto opciones = latebound::get(skin, QStringLiteral("ApplyOptions"));
        if (opciones)
            latebound::set(skin, QStringLiteral("ApplyOptions"), opciones->toInt() | 1);
    });
    pasos.run([&] {
        latebound::call(skin, QStringLiteral("ApplyWindow"), {QVariant::fromValue(ventana)});
    });

    const QList<QWidget *> controles = controls::controlsOf(ventana);
    pasos.run([&] {
        if (esVentanaMdi(ventana) || esProgramaConfiguracion())
            return;
        skin::registerFontSubstitutes();
        for (QWidget *control : controles) {
            if (controls::isTypeOf(control, TiposConFuente))
                aplicaFuente(control, fuente, tamano);
            if (plano)
                aplicaPlano(control);
        }
    });
    pasos.run([&] {
        for (QWidget *control : controles) {
            if (!controls::isTypeOf(control, TiposBarra))
                continue;
            latebound::set(control, QStringLiteral("Theme"), tema);
            latebound::call(control, QStringLiteral("ApplyColorStyle"), {tema});
        }
    });
}

void AplicaIcono(QWidget *ventana)
{
    if (!ventana)
        return;
    Steps pasos = passingOver();
    bool puesto = false;
    pasos.run([&] {
        const QString recurso = QStringLiteral(":/ICONKELQUAR");
        if (QFileInfo::exists(recurso)) {
            ventana->setWindowIcon(QIcon(recurso));
            puesto = true;
        }
    });
    pasos.run([&] {
        if (puesto || ventana->testAttribute(Qt::WA_SetWindowIcon))
            return;
        const QString archivo = text::findFileNoCase(QDir::currentPath(),
                                                     QStringLiteral("kelquar.ico"));
        if (QFileInfo::exists(archivo))
            ventana->setWindowIcon(QIcon(archivo));
    });
    pasos.run([&] {
        if (esVentanaMdi(ventana))
            return;
        for (const char *nombre : {"UtilKep1", "TBarRep1", "Util0011"}) {
            QWidget *barra = controls::controlNamed(ventana, QString::fromLatin1(nombre));
            latebound::set(barra, QStringLiteral("StyleBar"), gFlatToolbars);
        }
    });
    pasos.run([] { QCoreApplication::processEvents(); });
}

void CargaSkinDeUsuario(QWidget *ventana)
{
    if (!ventana)
        return;
    Steps pasos = passingOver();
    pasos.run([&] {
        const auto estilo = text::toInt16(text::leadingNumber(
            leeClave(QStringLiteral("Styles"), QStringLiteral("4"))));
        gEstiloSkin = estilo ? *estilo : qint16(0);
    });
    QObject *skin = controls::objectNamed(ventana, QStringLiteral("SkinFramework1"));
    pasos.run([&] {
        const Skin elegido = skinDeEstilo(gEstiloSkin);
        latebound::call(skin, QStringLiteral("LoadSkin"),
                        {QString(carpetaProgramaConBarra() + elegido.ruta), elegido.colores});
    });
    pasos.run([&] {
        latebound::call(skin, QStringLiteral("ApplyWindow"), {QVariant::fromValue(ventana)});
    });
    pasos.run([&] {
        const auto opciones = latebound::get(skin, QStringLiteral("ApplyOptions"));
        if (opciones)
            latebound::set(skin, QStringLiteral("ApplyOptions"), opciones->toInt() | 1);
    });
}
