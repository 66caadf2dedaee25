// The lookup service's option pickers and text-file lookup: the list dialog filled by hand.
#include "lookup/lib_clscons3.h"

#include "lookup/controlesconsulta.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/modal.h"
#include "platform/text/textfile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "utilities/fileutils.h"
#include "errors/steps.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <memory>

namespace {

// The options, also when they come as one list inside the first element.
QStringList opciones(const QVariantList &Opc)
{
    QVariantList lista = Opc;
    if (!lista.isEmpty() && (lista.first().typeId() == QMetaType::QVariantList
                             || lista.first().typeId() == QMetaType::QStringList))
        lista = lista.first().toList();
    QStringList textos;
    for (const QVariant &v : std::as_const(lista))
        textos += v.toString();
    return textos;
}

struct Picker
{
    std::unique_ptr<Lib_FrmCons3> frm = std::make_unique<Lib_FrmCons3>();
    qsizetype largo = 0;

    Picker(const QString &titulo, bool marcas)
    {
        lookup::sinFalla([&] { frm->Form_Load(); });
        lookup::sinFalla([&] {
            frm->setWindowTitle(titulo);
            frm->CmdNueva->hide();
            frm->sql.clear();
            frm->CampoDevuelto = titulo;
            frm->CheckBoxes = marcas;
            frm->CmbSearch.at(0)->resize(frm->ListView1->width(), frm->CmbSearch.at(0)->height());
            frm->ListView1->clear();
            frm->ListView1->setColumnCount(1);
            frm->ListView1->setHeaderLabels({titulo});
            frm->ListView1->setColumnWidth(0, frm->ListView1->width());
        });
        largo = titulo.size();
    }

    void agregar(const QString &texto, qsizetype medida, std::optional<bool> marca)
    {
        lookup::sinFalla([&] {
            auto *item = new QTreeWidgetItem(frm->ListView1, {texto});
            if (marca)
                item->setCheckState(0, *marca ? Qt::Checked : Qt::Unchecked);
            largo = qMax(largo, medida);
        });
    }

    void mostrar()
    {
        lookup::sinFalla([&] {
            const QScreen *pantalla = QGuiApplication::primaryScreen();
            const double anchoPantalla =
                twips::fromPixels(pantalla ? pantalla->availableGeometry().width() : 1024);
            const double ancho = 120.0 * double(largo);
            frm->resize(twips::toPixels(ancho < anchoPantalla ? ancho : anchoPantalla),
                        frm->height());
        });
        frm->Cancelado = true;
        frm->update();
        lookup::muestraModal(*frm);
    }
};

} // namespace

QString Lib_ClsCons3::CheckOpciones(const QString &Titulo, const QStringList &,
                                    const QVariantList &Opc)
{
    Picker picker(Titulo, true);
    for (const QString &opcion : opciones(Opc))
        picker.agregar(opcion.mid(1), opcion.size(), opcion.startsWith(u'1'));
    picker.mostrar();
    Valores = picker.frm->Valores;
    Cancelado = picker.frm->Cancelado;
    return QString();
}

QString Lib_ClsCons3::MenuOpciones(const QString &Titulo, const QVariantList &Opc)
{
    Picker picker(Titulo, false);
    for (const QString &opcion : opciones(Opc))
        picker.agregar(opcion, opcion.size(), std::nullopt);
    picker.mostrar();
    return picker.frm->ValorDevuelto;
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString &Titulo, const QString &QueArchivo,
                                           const QString &)
{
    if (!VerificaArchivo(QueArchivo)) {
        ui::msgBox(QStringLiteral("No existe el archivo ") + QueArchivo
                       + QStringLiteral(" que desea consultar consulta "),
                   ui::OkOnly, QGuiApplication::applicationName());
        return QString();
    }
    Picker picker(Titulo, false);
    lookup::sinFalla([&] {
        const QStringList lineas = text::readLines(localPath(QueArchivo));
        for (const QString &linea : lineas)
            picker.agregar(linea, linea.size(), std::nullopt);
    });
    picker.mostrar();
    return picker.frm->ValorDevuelto;
}
