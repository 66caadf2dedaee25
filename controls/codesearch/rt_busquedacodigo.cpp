#include "controls/codesearch/rt_busquedacodigo.h"

#include "controls/codesearch/busquedacodigo.h"
#include "errors/passover.h"
#include "platform/ui/twips.h"
#include "platform/ui/virtualkey.h"

#include <QLineEdit>
#include <QStringList>

namespace {

constexpr auto CI = Qt::CaseInsensitive;
constexpr int AnchoCaja = 3900;
constexpr int AnchoFecha = 2295;

// Tags of text boxes that have look-ups of their own.
bool tagExcluido(const QString &tag)
{
    static const QStringList recortados = {QStringLiteral("TA_CODIGOSPOSTALES"),
                                           QStringLiteral("ZONA")};
    static const QStringList exactos = {
        QStringLiteral("V_MA_PRECIOSCAB"),       QStringLiteral("CLASEPR"),
        QStringLiteral("VT_MAPINFO_CALLES"),     QStringLiteral("MAPINFO_LOCALIDADES"),
        QStringLiteral("MAPINFO_LOCALIDADESCP"), QStringLiteral("AP_COMPROBANTES"),
        QStringLiteral("NROPRCOSTO"),            QStringLiteral("REC"),
        QStringLiteral("OT_E"),                  QStringLiteral("MA_CUENTASSUC")};
    return recortados.contains(tag.trimmed(), CI) || exactos.contains(tag, CI);
}

bool teclaQueAbre(int tecla)
{
    return tecla == 116 || tecla == 32 || (tecla >= 48 && tecla <= 57)
        || (tecla >= 65 && tecla <= 90) || (tecla >= 96 && tecla <= 122) || tecla == 46
        || tecla == 8;
}

// Where the box goes, in twips on the form: the text box's position through its containers
// (at most five levels), 20 twips higher.
QPoint lugar(const QLineEdit *caja, const QString &modo)
{
    const int left = twips::fromPixels(caja->x());
    const int top = twips::fromPixels(caja->y());
    if (modo == QStringLiteral("0")) {
        int niveles = 0;
        int sumaLeft = 0;
        int sumaTop = 0;
        int ultimoLeft = 0;
        int ultimoTop = 0;
        const QWidget *contenedor = caja;
        for (int i = 0; i < 5; ++i) {
            ++niveles;
            contenedor = contenedor->isWindow() ? nullptr : contenedor->parentWidget();
            if (!contenedor)
                break;
            sumaLeft += twips::fromPixels(contenedor->x());
            sumaTop += twips::fromPixels(contenedor->y());
            ultimoLeft = twips::fromPixels(contenedor->x());
            ultimoTop = twips::fromPixels(contenedor->y());
        }
        if (niveles > 1)
            return {left + sumaLeft - ultimoLeft, top + sumaTop - ultimoTop - 20};
        return {left, top - 20};
    }
    if (modo == QStringLiteral("1"))
        return {left, top - 20};
    return {0, 0};
}

void colocarYAbrir(BusquedaCodigo *box, QLineEdit *caja, const QString &tag, const QString &modo)
{
    Steps pasos = passingOver();
    QPoint donde;
    pasos.run([&] { donde = lugar(caja, modo); });
    pasos.run([&] { box->setSelStartInicial(caja->cursorPosition()); });
    pasos.run([&] { box->Move(donde.x(), donde.y()); });
    const bool fecha = tag.compare(QStringLiteral("FECHA"), CI) == 0;
    pasos.run([&] {
        const int ancho = twips::fromPixels(caja->width());
        box->setWidth(ancho > AnchoCaja ? ancho : fecha ? AnchoFecha : AnchoCaja);
    });
    pasos.run([&] { box->CodigoAnt = caja->text(); });
    pasos.run([&] { box->setHeight(10 * twips::fromPixels(caja->height())); });
    pasos.run([&] {
        box->show();
        box->raise();
        box->setFocus();
    });
    pasos.run([&] {
        if (box->Tabla().isEmpty()) {
            box->setTabla(tag.contains(QStringLiteral("FIS_"), CI) ? tag.mid(4) : tag);
        }
    });
    pasos.run([&] {
        box->Buscar = caja->text();
        box->Busqueda();
    });
    pasos.run([&] {
        if (tag.toUpper() != QStringLiteral("FECHA"))
            caja->setText(box->CodigoAnt);
    });
}

} // namespace

void ActivaBusquedaCodigo(BusquedaCodigo *box, QLineEdit *textBox, int &keyCode,
                          const QString &modo)
{
    if (!box || !textBox)
        return;
    const QString tag = textBox->property("Tag").toString();
    if (tagExcluido(tag))
        return;
    Steps pasos = passingOver();
    QString enUso = tag;
    if (tag.compare(QStringLiteral("Vt_TA_Cpte"), CI) == 0) {
        enUso = QStringLiteral("V_TA_Cpte");
        textBox->setProperty("Tag", enUso);
    }
    bool disponible = false;
    if (teclaQueAbre(keyCode)) {
        QString nombre = enUso;
        pasos.run([&] { disponible = box->BusquedaDisponible(nombre); });
    }
    if (disponible) {
        if (keyCode == 116 || box->isHidden()) {
            colocarYAbrir(box, textBox, enUso, modo);
        } else {
            pasos.run([&] {
                box->Buscar = textBox->text();
                box->Busqueda();
            });
        }
    }
    textBox->setProperty("Tag", tag);
}

int codigoTeclaWindows(int qtKey, Qt::KeyboardModifiers modificadores)
{
    return ui::virtualKey(qtKey, modificadores);
}
