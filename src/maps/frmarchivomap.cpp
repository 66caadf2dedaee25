#include "maps/frmarchivomap.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "errors/errorhandler.h"
#include "errors/steps.h"
#include "maps/gcnnmapas.h"
#include "maps/origenmapa.h"
#include "platform/ado/exception.h"
#include "platform/ado/field.h"
#include "platform/ado/recordset.h"
#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "settings/config.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

const char *const kEtiquetas[7] = {" NOMBRE", "DIRECCION", " COD.POSTAL", " LOCALIDAD",
                                   " PROVINCIA", " PAIS", " TIPO MP"};

// The rule for failures while connecting and previewing: a closed object skips the step, an
// open one is closed and the step runs again, anything else goes to the error dialog.
Steps pasosConexion()
{
    return Steps([](const ado::Error &e) {
        if (e.number == ado::errc::ObjectClosed)
            return int(ui::AnswerIgnore);
        if (e.number == ado::errc::ObjectOpen) {
            try {
                gCnnMapas().close();
            } catch (const ado::Exception &) {
            }
            return int(ui::AnswerRetry);
        }
        return ManejaError(e);
    }, Steps::RetryIgnore);
}

// Opens gCnnMapas; on a driver failure shows its first error and answers false.
bool abre(const QString &texto)
{
    ado::Connection &c = gCnnMapas();
    try {
        c.open(texto);
    } catch (const ado::Exception &e) {
        // Left open by an earlier run: the step's error rule closes it and opens again.
        if (e.number() == ado::errc::ObjectOpen)
            throw;
    }
    const ado::Errors &errores = c.errors();
    if (errores.isEmpty() || errores.item(0).nativeError == 0)
        return c.state() == ado::adStateOpen;
    ui::msgBox(errores.item(0).description);
    return false;
}

void cierra()
{
    ado::Connection &c = gCnnMapas();
    if (c.state() == ado::adStateOpen)
        c.close();
}

} // namespace

FrmArchivoMap::FrmArchivoMap(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmArchivoMap"));
    construir();
    // Form_Load: the stored choices, no connection.
    Leerconfig();
    LeerConfigCampos();
}

void FrmArchivoMap::construir()
{
    setWindowTitle(QStringLiteral("Seleccione el Archivo Origen"));
    auto *rejilla = new QGridLayout(this);
    txtRuta = new QLineEdit(this);
    txtRuta->setObjectName(QStringLiteral("Tabla"));
    CmdBuscar = new QPushButton(QStringLiteral("Buscar >>>"), this);
    CmdBuscar->setObjectName(QStringLiteral("CmdBuscar"));
    rejilla->addWidget(new QLabel(QStringLiteral(" Archivo Origen"), this), 0, 0);
    rejilla->addWidget(txtRuta, 0, 1);
    rejilla->addWidget(CmdBuscar, 0, 2);

    tabs = new QTabWidget(this);
    auto *previa = new QWidget(tabs);
    auto *p = new QGridLayout(previa);
    cmbTabla = new QComboBox(previa);
    cmbTabla->setObjectName(QStringLiteral("cmbTabla"));
    cmbTabla->setEditable(true);
    CmdProbarLectura = new QPushButton(
        QStringLiteral("&Probar Conexion (Generar lectura previa de la tabla)"), previa);
    CmdProbarLectura->setObjectName(QStringLiteral("CmdProbarLectura"));
    MSFlexGrid2 = new QTableWidget(previa);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid2->horizontalHeader()->hide();
    MSFlexGrid2->verticalHeader()->hide();
    p->addWidget(new QLabel(QStringLiteral("Hoja o Tabla a leer:"), previa), 0, 0);
    p->addWidget(cmbTabla, 0, 1);
    p->addWidget(CmdProbarLectura, 0, 2);
    p->addWidget(new QLabel(QStringLiteral("Lectura Previa"), previa), 1, 0, 1, 3);
    p->addWidget(MSFlexGrid2, 2, 0, 1, 3);
    tabs->addTab(previa, QStringLiteral("Vista Previa"));

    auto *avanzada = new QWidget(tabs);
    auto *a = new QGridLayout(avanzada);
    txtConexion = new QPlainTextEdit(avanzada);
    txtConexion->setObjectName(QStringLiteral("ODBC"));
    CmdCambiarODBC = new QPushButton(QStringLiteral("Buscar otra opcion de conexion"), avanzada);
    CmdCambiarODBC->setObjectName(QStringLiteral("CmdCambiarODBC"));
    txtSqlPrevio = new QLineEdit(avanzada);
    txtSqlPrevio->setObjectName(QStringLiteral("SqlPrevio"));
    txtSentencia = new QPlainTextEdit(avanzada);
    txtSentencia->setObjectName(QStringLiteral("Sentencia"));
    txtSentencia->setLineWrapMode(QPlainTextEdit::NoWrap);
    CmdGenerarSQL = new QPushButton(
        QStringLiteral("&Generar Sentencia SQL, según asignación de campos."), avanzada);
    CmdGenerarSQL->setObjectName(QStringLiteral("CmdGenerarSQL"));
    a->addWidget(new QLabel(QStringLiteral("Cadena de Conección"), avanzada), 0, 0);
    a->addWidget(txtConexion, 1, 0);
    a->addWidget(CmdCambiarODBC, 2, 0);
    a->addWidget(txtSqlPrevio, 3, 0);
    a->addWidget(new QLabel(QStringLiteral("Sentencia SQL "), avanzada), 4, 0);
    a->addWidget(txtSentencia, 5, 0);
    a->addWidget(CmdGenerarSQL, 6, 0);
    tabs->addTab(avanzada, QStringLiteral("Configuracion Avanzada"));
    rejilla->addWidget(tabs, 1, 0, 1, 3);

    auto *campos = new QGroupBox(QStringLiteral("Asignacion de Campos"), this);
    auto *c = new QGridLayout(campos);
    for (int i = 0; i < 7; ++i) {
        CmbCampos[i] = new QComboBox(campos);
        CmbCampos[i]->setObjectName(QStringLiteral("CmbCampos"));
        CmbCampos[i]->setProperty("Index", i);
        CmbCampos[i]->setEditable(true);
        c->addWidget(new QLabel(QString::fromLatin1(kEtiquetas[i]), campos), i, 0);
        c->addWidget(CmbCampos[i], i, 1);
    }
    rejilla->addWidget(campos, 0, 3, 2, 1);

    auto *botones = new QHBoxLayout;
    CmdAceptar = new QPushButton(QStringLiteral(" &Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    rejilla->addLayout(botones, 2, 0, 1, 4);
    resize(1000, 600);

    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });
    connect(CmdCambiarODBC, &QPushButton::clicked, this, [this] { CmdCambiarODBC_Click(); });
    connect(cmbTabla, qOverload<int>(&QComboBox::activated), this, [this] { cmbTabla_Click(); });
    connect(CmdProbarLectura, &QPushButton::clicked, this, [this] { CmdProbarLectura_Click(); });
    connect(CmdGenerarSQL, &QPushButton::clicked, this, [this] { CmdGenerarSQL_Click(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
}

void FrmArchivoMap::ConectarProveedor(bool NoCerrar, bool OtraOpcionCnn)
{
    Steps s = pasosConexion();
    const QString conexion = txtConexion->toPlainText().trimmed();
    const QString ruta = txtRuta->text().trimmed();
    const mapas::ConexionArchivo c = mapas::conexionPorArchivo(ruta, conexion, OtraOpcionCnn);
    const QString &ext = c.extension;
    if (ext == u"txt" || ext == u"csv") {
        bool abierta = false;
        s.run([&] { abierta = abre(c.texto); });
        if (abierta) {
            s.run([&] { txtConexion->setPlainText(c.texto); });
            s.run([&] { ListarTablas(ext); });
            s.run([&] { cmbTabla->addItem(c.base); });
            if (DesdeBuscar)
                ui::msgBox(QStringLiteral("Se ha conectado con exito"), ui::Information,
                           QStringLiteral("ATENCION"));
        }
    } else if (ext == u"db" || ext == u"xls" || ext == u"mdb") {
        bool abierta = false;
        s.run([&] { abierta = abre(c.texto); });
        if (abierta) {
            s.run([&] { txtConexion->setPlainText(c.texto); });
            if (DesdeBuscar)
                ui::msgBox(QStringLiteral("Conectado con exito"), ui::Information,
                           QStringLiteral("ATENCION"));
            s.run([&] { ListarTablas(ext); });
        }
    } else if (ext == u"dbf") {
        const QString previa = QStringLiteral("Select * from [") + c.base + u']';
        bool abierta = false;
        s.run([&] { abierta = abre(c.texto); });
        if (abierta) {
            s.run([&] {
                txtConexion->setPlainText(c.texto);
                txtSqlPrevio->setText(previa);
                // dBase files get no schema listing: the file's own name only, once.
                if (cmbTabla->findText(c.base) < 0)
                    cmbTabla->addItem(c.base);
            });
            s.run([&] {
                ado::Recordset rs;
                rs.open(previa, gCnnMapas());
                if (gCnnMapas().errors().isEmpty() && DesdeBuscar)
                    ui::msgBox(QStringLiteral("Se ha conectado con exito"), ui::Information,
                               QStringLiteral("ATENCION"));
                rs.close();
            });
        }
    }
    if (!NoCerrar)
        s.run([&] { cierra(); });
}

void FrmArchivoMap::ListarTablas(const QString &extension)
{
    const QString texto = cmbTabla->currentText();
    cmbTabla->clear();
    ado::Recordset rs = gCnnMapas().openSchema(ado::adSchemaTables);
    for (; !rs.eof(); rs.moveNext()) {
        const QString nombre =
            gUtil().TextoDeCampo(rs.field(QStringLiteral("TABLE_NAME"))).trimmed();
        if (mapas::tablaListada(extension, nombre))
            cmbTabla->addItem(nombre);
    }
    rs.close();
    cmbTabla->setEditText(texto);
    cmbTabla_Click();
}

void FrmArchivoMap::cmbTabla_Click()
{
    txtSqlPrevio->setText(QStringLiteral("SELECT * FROM [") + cmbTabla->currentText() + u']');
}

void FrmArchivoMap::CmdCambiarODBC_Click()
{
    try {
        cierra();
    } catch (const ado::Exception &) {
    }
    ConectarProveedor(false, true);
}

void FrmArchivoMap::CmdProbarLectura_Click()
{
    const QString tabla = cmbTabla->currentText().trimmed();
    if (tabla.isEmpty()) {
        ui::msgBox(QStringLiteral("Debe informar el nombre de la tabla a leer"), ui::Information,
                   QStringLiteral("Aviso al Operador"));
        return;
    }
    QString previa = txtSqlPrevio->text();
    if (previa.trimmed().isEmpty()) {
        previa = QStringLiteral("SELECT * FROM [") + tabla + u']';
        txtSqlPrevio->setText(previa);
    }
    DesdeBuscar = false;
    ConectarProveedor(true, false);
    Steps s = pasosConexion();
    ado::Recordset rsPrevia;
    s.run([&] {
        if (gCnnMapas().state() != ado::adStateOpen)
            throw ado::Exception(ado::errc::ObjectClosed,
                                 QStringLiteral("Operation is not allowed when the object is "
                                                "closed."));
        rsPrevia.open(previa, gCnnMapas());
    });
    bool filas = false;
    s.run([&] { filas = rsPrevia.state() == ado::adStateOpen && !rsPrevia.eof(); });
    if (filas) {
        s.run([&] {
            rsPrevia.moveFirst();
            MSFlexGrid2->clear();
            MSFlexGrid2->setRowCount(2);
            MSFlexGrid2->setColumnCount(rsPrevia.fieldCount() + 1);
        });
        s.run([&] {
            QStringList entradas{QStringLiteral("Seleccionar")};
            for (int i = 0; i < rsPrevia.fieldCount(); ++i) {
                entradas.append(rsPrevia.field(i).name());
                MSFlexGrid2->setItem(0, i + 1, new QTableWidgetItem(rsPrevia.field(i).name()));
            }
            for (QComboBox *c : CmbCampos) {
                c->clear();
                c->addItems(entradas);
            }
        });
        s.run([&] { LeerConfigCampos(); });
        s.run([&] {
            const VornUtil &u = gUtil();
            for (;;) {
                QCoreApplication::processEvents();
                const int fila = MSFlexGrid2->rowCount() - 1;
                MSFlexGrid2->setItem(fila, 0, new QTableWidgetItem(QString::number(fila)));
                for (int i = 0; i < rsPrevia.fieldCount(); ++i)
                    MSFlexGrid2->setItem(fila, i + 1,
                                         new QTableWidgetItem(u.TextoDeCampo(rsPrevia.field(i))));
                rsPrevia.moveNext();
                MSFlexGrid2->setRowCount(MSFlexGrid2->rowCount() + 1);
                if (MSFlexGrid2->rowCount() > 100 || rsPrevia.eof())
                    break;
            }
        });
    }
    s.run([&] {
        if (rsPrevia.state() == ado::adStateOpen)
            rsPrevia.close();
    });
    s.run([&] { cierra(); });
}

void FrmArchivoMap::CmdGenerarSQL_Click()
{
    QStringList campos;
    for (QComboBox *c : CmbCampos)
        campos.append(c->currentText());
    txtSentencia->setPlainText(mapas::sentenciaMapa(campos, cmbTabla->currentText(),
                                                    txtConexion->toPlainText()));
}

void FrmArchivoMap::CmdBuscar_Click()
{
    QString ruta;
    try {
        ruta = ui::dialogs().openFileName(QStringLiteral("Selección del Archivo "), QString(),
                                          shell::programFolder());
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromUtf8(e.what()));
        return;
    }
    // A cancelled dialog leaves the boxes, the lists and the stored choices as they were.
    if (ruta.trimmed().isEmpty())
        return;
    txtRuta->setText(ruta.trimmed());
    DesdeBuscar = true;
    ConectarProveedor(false, false);
    CmdGenerarSQL_Click();
    CmdProbarLectura_Click();
    DesdeBuscar = false;
}

void FrmArchivoMap::GrabarConfig()
{
    GrabaDfg(QStringLiteral("Mapas_Arch"), txtRuta->text().trimmed());
    GrabaDfg(QStringLiteral("Mapas_ccon"), txtConexion->toPlainText().trimmed());
    GrabaDfg(QStringLiteral("Mapas_sqlprevia"), txtSqlPrevio->text().trimmed());
    GrabaDfg(QStringLiteral("Mapas_sql"), QString(), txtSentencia->toPlainText().trimmed());
    GrabaDfg(QStringLiteral("Mapas_tabla"), cmbTabla->currentText().trimmed());
    for (int i = 0; i < 7; ++i)
        GrabaDfg(QString::fromLatin1(mapas::kClavesCampos[i]),
                 CmbCampos[i]->currentText().trimmed());
}

void FrmArchivoMap::Leerconfig()
{
    auto lee = [](const char *clave) { return Cfg(QString::fromLatin1(clave)).trimmed(); };
    txtRuta->setText(lee("Mapas_Arch"));
    txtConexion->setPlainText(lee("Mapas_ccon"));
    txtSqlPrevio->setText(lee("Mapas_sqlprevia"));
    txtSentencia->setPlainText(CfgAux(QStringLiteral("Mapas_sql")).trimmed());
    cmbTabla->setEditText(lee("Mapas_tabla"));
}

void FrmArchivoMap::LeerConfigCampos()
{
    for (int i = 0; i < 7; ++i)
        CmbCampos[i]->setEditText(Cfg(QString::fromLatin1(mapas::kClavesCampos[i])).trimmed());
}

void FrmArchivoMap::CmdAceptar_Click()
{
    GrabarConfig();
    Aceptar = true;
    hide();
    done(QDialog::Accepted);
}

void FrmArchivoMap::CmdCancelar_Click()
{
    Aceptar = false;
    hide();
    done(QDialog::Rejected);
}
