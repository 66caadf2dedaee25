#include "controls/codesearch/busquedacodigo.h"

#include "controls/codesearch/calendario.h"
#include "errors/passover.h"
#include "platform/text/regional.h"
#include "platform/ui/twips.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const char *const EstiloDia = "QPushButton { background: white; color: %1; font-weight: bold;"
                              " border: 1px solid #c8c8c8; }"
                              " QPushButton:checked { background: #d0d0d0;"
                              " border: 1px inset #808080; }";

QString estiloDia(const char *color)
{
    return QString::fromLatin1(EstiloDia).arg(QLatin1String(color));
}

} // namespace

void BusquedaCodigo::crearCalendario()
{
    Calendar = new QFrame(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setAutoFillBackground(true);
    QPalette blanco = Calendar->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    Calendar->setPalette(blanco);
    Calendar->hide();

    CmbMes = new QComboBox(Calendar);
    CmbMes->setObjectName(QStringLiteral("CmbMes"));
    CmbMes->setEditable(true);
    CmbMes->setGeometry(twips::rect(120, 240, 1335, 315));
    CmbAnio = new QComboBox(Calendar);
    CmbAnio->setObjectName(QStringLiteral("CmbAño"));
    CmbAnio->setEditable(true);
    CmbAnio->setGeometry(twips::rect(1680, 240, 975, 315));
    connect(CmbMes, &QComboBox::activated, this, [this] { CmbMesAnio_Click(); });
    connect(CmbAnio, &QComboBox::activated, this, [this] { CmbMesAnio_Click(); });

    const QStringList titulos = {QStringLiteral("L"), QStringLiteral("Ma"), QStringLiteral("Mi"),
                                 QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("S"),
                                 QStringLiteral("D")};
    const int izquierdas[] = {600, 960, 1320, 1680, 2040, 2400, 240};
    for (int i = 0; i < 7; ++i) {
        auto *titulo = new QLabel(titulos[i], Calendar);
        titulo->setObjectName(QStringLiteral("LblDesc_%1").arg(i));
        titulo->setAlignment(Qt::AlignCenter);
        titulo->setGeometry(twips::rect(izquierdas[i], 720, 360, 255));
        LblDesc << titulo;
    }
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSizeF(8.25);
    fuente.setBold(true);
    for (int i = 0; i < 42; ++i) {
        auto *dia = new QPushButton(QStringLiteral("."), Calendar);
        dia->setObjectName(QStringLiteral("OptDia_%1").arg(i));
        dia->setCheckable(true);
        dia->setAutoExclusive(true);
        dia->setFont(fuente);
        dia->setStyleSheet(estiloDia("black"));
        dia->setGeometry(twips::rect(120 + 360 * (i % 7), 960 + 360 * (i / 7), 360, 360));
        dia->installEventFilter(this);
        connect(dia, &QPushButton::clicked, this, [this, i] { OptDia_Click(i); });
        OptDia << dia;
    }
}

void BusquedaCodigo::CargarCalendario()
{
    Steps pasos = passingOver();
    pasos.run([&] {
        Calendar->show();
        LstBusqueda->hide();
    });
    pasos.run([&] {
        TxtBusqueda->setMaxLength(10);
        TxtBusqueda->setText(Buscar);
        const int largo = int(TxtBusqueda->text().size());
        TxtBusqueda->setCursorPosition(largo >= m_selStartInicial ? m_selStartInicial : largo);
    });
    pasos.run([&] {
        if (CmbMes->count() >= 2)
            return;
        CargarMesAnio();
        const QDate hoy = QDate::currentDate();
        ArmarAlmanaque(hoy.month(), hoy.year());
        Seleccionar(IndCaption(QString::number(hoy.day())));
        CmbMes->setCurrentText(codesearch::NombreMes(hoy.month()));
        CmbAnio->setCurrentText(QString::number(hoy.year()));
    });
    pasos.run([&] {
        const QString texto = Buscar.trimmed();
        const QDate fecha = text::regional().parseDate(texto);
        if (!fecha.isValid() || texto.size() != 10)
            return;
        ArmarAlmanaque(fecha.month(), fecha.year());
        TxtBusqueda->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
        Seleccionar(IndCaption(QString::number(fecha.day())));
        CmbMes->setCurrentText(codesearch::NombreMes(fecha.month()));
        CmbAnio->setCurrentText(QString::number(fecha.year()));
    });
    pasos.run([&] { TxtBusqueda->setFocus(); });
}

void BusquedaCodigo::CargarMesAnio()
{
    for (int mes = 1; mes <= 12; ++mes)
        CmbMes->addItem(codesearch::NombreMes(mes));
    const QDate hoy = QDate::currentDate();
    CmbMes->setCurrentText(codesearch::NombreMes(hoy.month()));
    for (int anio = 1930; anio <= 2049; ++anio)
        CmbAnio->addItem(QString::number(anio));
    CmbAnio->setCurrentText(QString::number(hoy.year()));
}

void BusquedaCodigo::ArmarAlmanaque(const QVariant &mes, const QVariant &anio)
{
    const codesearch::Almanaque a = codesearch::almanaque(mes, anio);
    int dia = 0;
    for (int i = 0; i < 42; ++i) {
        QPushButton *boton = OptDia[i];
        const bool enElMes = a.desplazamiento && i >= *a.desplazamiento
            && i <= *a.desplazamiento + a.dias - 1;
        if (!enElMes) {
            boton->setText(QStringLiteral("."));
            boton->setEnabled(false);
            boton->setStyleSheet(estiloDia("black"));
        } else {
            boton->setText(QString::number(++dia));
            boton->setEnabled(true);
            const bool finDeSemana = i % 7 == 0 || i % 7 == 6;
            boton->setStyleSheet(estiloDia(finDeSemana ? "#ff0000" : "#0000ff"));
        }
        CalendarioListo = false;
        // An exclusive button cannot be cleared while it is the checked one.
        boton->setAutoExclusive(false);
        boton->setChecked(false);
        boton->setAutoExclusive(true);
    }
    CalendarioListo = true;
}

void BusquedaCodigo::Seleccionar(int index)
{
    CalendarioListo = false;
    if (index >= 0 && index < OptDia.size())
        OptDia[index]->setChecked(true);
    CalendarioListo = true;
}

int BusquedaCodigo::IndCaption(const QString &caption) const
{
    for (int i = 0; i < OptDia.size(); ++i) {
        if (OptDia[i]->text().compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

QString BusquedaCodigo::fechaDelDia(int index) const
{
    return OptDia[index]->text().trimmed().rightJustified(2, u'0') + u'/'
        + QString::number(codesearch::Nromes(CmbMes->currentText().trimmed())) + u'/'
        + CmbAnio->currentText().trimmed();
}

void BusquedaCodigo::OptDia_Click(int index)
{
    if (!CalendarioListo)
        return;
    Steps pasos = passingOver();
    pasos.run([&] { TxtBusqueda->setText(fechaDelDia(index)); });
    pasos.run([&] { Seleccionar(IndCaption(OptDia[index]->text())); });
}

void BusquedaCodigo::OptDia_DblClick(int index)
{
    Steps pasos = passingOver();
    pasos.run([&] { TxtBusqueda->setText(fechaDelDia(index)); });
    ObtieneCodigo(false);
}

void BusquedaCodigo::CmbMesAnio_Click()
{
    ArmarAlmanaque(codesearch::Nromes(CmbMes->currentText()), CmbAnio->currentText());
}
