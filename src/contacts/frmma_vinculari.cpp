// The contact form: its controls, load, reset, enabling, keys, commands and unload.
#include "contacts/frmma_vinculari.h"

#include "contacts/codesearchport.h"
#include "contacts/neighbours.h"
#include "controls/commandbar/utilkep.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "errors/passover.h"
#include "errors/steps.h"
#include "forms/formlook.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtable.h"
#include "platform/ui/twips.h"
#include "platform/ui/virtualkey.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The form that formContacto() hands out. Form_Unload and the destructor clear it, so it does not
// outlive the form it points to; a form constructed directly is not registered here.
frmMA_VINCULARI *instancia = nullptr;

// Shift is left out on purpose of the test: a capital letter is typing, not a command.
bool esComando(Qt::KeyboardModifiers teclas)
{
    return teclas & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The position in this table is the box's index in txtFields, and the layout relies on it by
// number: 0 stands above the tabs, 5 has a caption beside it, 7 to 11 have the "Otros" buttons, 13
// is hidden and 14 is the multi-line box. A row inserted in the middle shifts all of these.
const fieldtable::Row Cajas[] = {
    {.field = "IdContacto", .caption = "Codigo:", .tag = "MA_VINCULARI"},
    {.field = "Nombre_y_Apellido", .caption = "Nombre y Apellido:"},
    {.field = "Domicilio", .caption = "Domicilio:"},
    {.field = "Localidad", .caption = "Localidad:"},
    {.field = "C_Postal", .caption = "C Postal:"},
    {.field = "Provincia", .caption = "Provincia:", .tag = "TA_ESTADOS"},
    {.field = "NroDocumento", .caption = "Nro. Documento", .maxLength = 13},
    {.field = "Telefono", .caption = "Telefono:"},
    {.field = "Fax", .caption = "Fax:"},
    {.field = "Celular", .caption = "Celular:"},
    {.field = "email", .caption = "E-m@il:"},
    {.field = "WebSite", .caption = "Pagina Web:"},
    {.field = "Cargo", .caption = "Cargo"},
    {.field = "CuentaRel", .caption = "Cuenta Relacionada", .tag = "MA_CUENTAS"},
    {.field = "Observaciones", .caption = "Observaciones"},
};

int px(int twips)
{
    return twips::toPixels(twips);
}

} // namespace

// The form is created without a parent and deletes itself through Form_Unload, so a caller should
// ask for it again each time instead of keeping the reference past an unload.
frmMA_VINCULARI &formContacto()
{
    if (!instancia)
        instancia = new frmMA_VINCULARI;
    return *instancia;
}

bool formContactoExiste()
{
    return instancia != nullptr;
}

frmMA_VINCULARI::frmMA_VINCULARI(QWidget *parent)
    : QWidget(parent)
    , m_busqueda(createCodeSearch(this))
{
    setObjectName(QStringLiteral("frmMA_VINCULARI"));
    setWindowTitle(QStringLiteral("Vinculari"));
    // The controls must exist before Form_Load, which limits, clears and fills the boxes by index.
    crearControles();
    Form_Load();
}

frmMA_VINCULARI::~frmMA_VINCULARI()
{
    // The test matters when a new form was registered after this one unloaded: the late deletion
    // of the old form must not unregister the new one.
    if (instancia == this)
        instancia = nullptr;
}

// Builds the controls in code and wires their signals. The event filter goes on last, through
// findChildren, so a control added after that loop would not have its keys seen by the form.
void frmMA_VINCULARI::crearControles()
{
    resize(px(9600), px(7800));
    UtilKep1 = new UtilKep(this);
    UtilKep1->setObjectName(QStringLiteral("UtilKep1"));
    UtilKep1->ClearItems();
    for (const auto &[clave, titulo] : {std::pair{"NUEVO", "Nuevo"}, {"GRABAR", "Grabar"},
                                       {"BORRAR", "Borrar"}, {"CANCELAR", "Cancelar"},
                                       {"CONSULTAR", "Consultar"}, {"PLANILLA", "Planilla"},
                                       {"REPORTE", "Reporte"}, {"CERRAR", "Cerrar"}})
        UtilKep1->AddItem(QString::fromLatin1(clave), QString::fromLatin1(titulo));
    UtilKep1->setGeometry(0, 0, px(9600), px(900));
    connect(UtilKep1, &UtilKep::click, this, [this](const QString &k) { UtilKep1_click(k); });

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(px(120), px(1500), px(9360), px(4700));
    auto *generales = new QWidget;
    auto *observaciones = new QWidget;
    SSTab1->addTab(generales, QStringLiteral("Datos &Generales"));
    SSTab1->addTab(observaciones, QStringLiteral("&Observaciones"));

    // Box 0 and its label belong to the form itself and stay visible on both tabs; box 14 fills
    // the second tab and the others share the first.
    for (int i = 0; i < int(std::size(Cajas)); ++i) {
        QWidget *padre = i == 0 ? static_cast<QWidget *>(this)
                                : i == 14 ? observaciones : generales;
        QWidget *caja = i == 14 ? static_cast<QWidget *>(new QPlainTextEdit(padre))
                                : new QLineEdit(padre);
        caja->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        fieldtable::bind(caja, Cajas[i]);
        caja->installEventFilter(this);
        auto *etiqueta = new QLabel(QString::fromLatin1(Cajas[i].caption), padre);
        etiqueta->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        if (i == 0) {
            etiqueta->setGeometry(px(120), px(1020), px(1200), px(285));
            caja->setGeometry(px(1440), px(1000), px(1500), px(315));
        } else if (i == 14) {
            etiqueta->setGeometry(px(120), px(120), px(3000), px(255));
            caja->setGeometry(px(120), px(420), px(9000), px(3700));
        } else {
            // Two columns of six, the hidden account box last.
            const int fila = i == 13 ? 6 : (i - 1) % 6;
            // Box 8, for example, gets fila 7 % 6 = 1 and columna 7 / 6 = 1, so its label starts
            // 4740 twips across and about 570 down. Box 13 would otherwise open a third column and
            // is put in row 6 of the first one.
            const int columna = i == 13 ? 0 : (i - 1) / 6;
            const int x = px(120 + columna * 4620);
            const int y = px(180 + fila * 390);
            etiqueta->setGeometry(x, y + 2, px(1500), px(285));
            // Box 5 is kept narrow to leave room for lblDetalle[0], which is placed from its right
            // edge below.
            caja->setGeometry(x + px(1560), y, px(i == 5 ? 700 : 2880), px(315));
        }
        txtFields.append(caja);
        lblLabels.append(etiqueta);
    }
    for (int i = 0; i < 2; ++i) {
        auto *detalle = new QLabel(QStringLiteral("..."), generales);
        detalle->setObjectName(QStringLiteral("lblDetalle_%1").arg(i));
        fieldtable::setTag(detalle, i == 0 ? QStringLiteral("v_ta_estados")
                                           : QStringLiteral("ma_cuentas"));
        lblDetalle.append(detalle);
    }
    lblDetalle[0]->setGeometry(txtFields[5]->geometry().right() + px(120),
                               txtFields[5]->y() + 2, px(2000), px(285));
    // Hidden, but still in use: box 13 carries CuentaRel, which CargarText and both resets write
    // into it.
    for (QWidget *oculto : {txtFields[13], static_cast<QWidget *>(lblLabels[13]),
                            static_cast<QWidget *>(lblDetalle[1])})
        oculto->setVisible(false);

    const char *marcas[] = {"Pagos/Cobranza", "Ordenes de Compra", "Ordenes de Trabajo"};
    const char *columnas[] = {"mailPGCB", "mailOC", "mailOT"};
    for (int i = 0; i < 3; ++i) {
        auto *chk = new QCheckBox(QString::fromLatin1(marcas[i]), generales);
        chk->setObjectName(QStringLiteral("ChkFields_%1").arg(i));
        fieldtable::setField(chk, QString::fromLatin1(columnas[i]));
        chk->setGeometry(px(120 + i * 2200), px(2580), px(2100), px(285));
        ChkFields.append(chk);
    }
    const char *tipos[] = {"TE", "FX", "CE", "E@", "WB"};
    // Button i stands level with box 7 + i and carries the matching type in its tag: button 3 has
    // "E@" and sits beside box 10, the email.
    for (int i = 0; i < 5; ++i) {
        auto *otros = new QPushButton(QStringLiteral("Otros"), generales);
        otros->setObjectName(QStringLiteral("CmdOtros_%1").arg(i));
        fieldtable::setTag(otros, QString::fromLatin1(tipos[i]));
        otros->setGeometry(px(5760), txtFields[7 + i]->y(), px(735), px(255));
        otros->setVisible(false);
        // i is captured by value; a reference would dangle once the loop is over.
        connect(otros, &QPushButton::clicked, this, [this, i] { CmdOtros_Click(i); });
        CmdOtros.append(otros);
    }

    auto *empresas = new QLabel(QStringLiteral("Empresas relacionadas"), generales);
    empresas->setGeometry(px(120), px(3000), px(3000), px(255));
    LstClientes = new QTreeWidget(generales);
    LstClientes->setObjectName(QStringLiteral("LstClientes"));
    LstClientes->setHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Nombre")});
    LstClientes->setRootIsDecorated(false);
    LstClientes->setColumnWidth(0, px(1500));
    LstClientes->setGeometry(px(120), px(3300), px(8400), px(1000));
    Toolbar2 = new QToolBar(generales);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setOrientation(Qt::Vertical);
    Toolbar2->setGeometry(px(8580), px(3300), px(600), px(1000));
    // The key is stored as the action's object name, which is what the handler passes on to
    // Toolbar2_Click; renaming an action therefore changes the command it runs.
    for (const auto &[clave, titulo, pista] :
         {std::tuple{"AGREGAR", "+", "Agregar Empresa"}, {"QUITAR", "-", "Quitar Info Adicional"},
          {"BUSCAR", "?", "Muestra los vinculari"}}) {
        QAction *a = Toolbar2->addAction(QString::fromLatin1(titulo));
        a->setObjectName(QString::fromLatin1(clave));
        a->setToolTip(QString::fromUtf8(pista));
    }
    connect(Toolbar2, &QToolBar::actionTriggered, this,
            [this](QAction *a) { Toolbar2_Click(a->objectName()); });

    auto *documentos = new QLabel(QStringLiteral("Documentos Relacionados"), this);
    documentos->setGeometry(px(120), px(6300), px(3000), px(255));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setGeometry(px(120), px(6600), px(8400), px(1080));
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setOrientation(Qt::Vertical);
    Toolbar1->setGeometry(px(8580), px(6600), px(600), px(1080));
    const char *botones[] = {"Agregar Documento", "Quitar Documento", "Abrir Documento"};
    const char *signos[] = {"+", "-", ">"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = Toolbar1->addAction(QString::fromLatin1(signos[i]));
        a->setToolTip(QString::fromLatin1(botones[i]));
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_Click(i + 1); });
    }

    // The form sees every key before the control that has the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

QString frmMA_VINCULARI::texto(int i) const
{
    QWidget *caja = txtFields.at(i);
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        return linea->text();
    // The cast holds because crearControles puts only these two kinds of box into txtFields.
    return static_cast<QPlainTextEdit *>(caja)->toPlainText();
}

// The index must be a valid one: at() does not accept the -1 that IndiceCampo returns for an
// unknown field. The length limits set by PreparaCajas apply here too, so a text put in by code is
// cut just like a typed one.
void frmMA_VINCULARI::ponerTexto(int i, const QString &t)
{
    QWidget *caja = txtFields.at(i);
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        linea->setText(t);
    else
        static_cast<QPlainTextEdit *>(caja)->setPlainText(t);
}

int frmMA_VINCULARI::IndiceCampo(const QString &campo) const
{
    return fieldtable::indexOf(txtFields, campo, fieldtable::Blanks::Count);
}

// Runs once, from the constructor. The order matters: Inicializa blanks every box, so whatever is
// to be shown in them has to be put in after it.
void frmMA_VINCULARI::Form_Load()
{
    Steps s = passingOver();
    s.run([&] { AplicaEstilo(this, true); });
    s.run([&] { PreparaCajas(); });
    s.run([&] { Inicializa(); });
    s.run([&] { m_busqueda->setVisible(false); });
    s.run([&] {
        m_busqueda->CodigoSeleccionado = [this] { BusquedaCodigo1_CodigoSeleccionado(); };
        m_busqueda->LostFocus = [this] { BusquedaCodigo1_LostFocus(); };
    });
    s.run([&] {
        // Both are set while the recordset is still closed. The optimistic lock is what makes an
        // update fail when someone else changed the row in the meantime.
        RsContacto.setLockType(ado::adLockOptimistic);
        RsContacto.setCursorType(ado::adOpenDynamic);
    });
    s.run([&] {
        const QString adicional = gParametroAdicional.trimmed();
        if (adicional.isEmpty())
            return;
        ponerTexto(0, adicional);
        // Handled after the load, as a key press queued for the focused box.
        QTimer::singleShot(0, this, [this] {
            int enter = 13;
            TxtFields_KeyDown(CampoActual, enter, 0);
        });
    });
    s.run([&] { CargarText(); });
}

void frmMA_VINCULARI::PreparaCajas()
{
    // Each box takes no more characters than its column holds: a longer text would only meet
    // the engine's truncation error at the save, which names neither the box nor the limit.
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    // TOP 0 brings the column descriptions without reading a row. Only text columns enter largos,
    // under lower-case names; for any other column value() gives 0 and the box keeps the limit it
    // had. If the recordset does not open, no box is changed.
    db.AbrirRecordset(QStringLiteral("SELECT TOP 0 * FROM ") + NombreTabla, rs);
    QHash<QString, int> largos;
    if (rs.state() == ado::adStateOpen) {
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const ado::Field f = rs.field(i);
            const int tipo = f.type();
            if (tipo == ado::adChar || tipo == ado::adWChar || tipo == ado::adVarChar
                || tipo == ado::adVarWChar)
                largos.insert(f.name().toLower(), f.definedSize());
        }
    }
    db.CierraRecordset(rs);
    for (QWidget *caja : std::as_const(txtFields)) {
        const int largo = largos.value(fieldtable::field(caja).trimmed().toLower());
        if (largo <= 0)
            continue;
        if (auto *linea = qobject_cast<QLineEdit *>(caja)) {
            // The stricter limit wins: a box already limited to 13 stays at 13 for a column of 20
            // and goes down to 10 for a column of 10.
            linea->setMaxLength(qMin(linea->maxLength(), largo));
        } else if (auto *texto = qobject_cast<QPlainTextEdit *>(caja)) {
            // QPlainTextEdit has no length limit of its own, so the excess is removed after each
            // change. With a limit of 200, a text of 205 loses its last five characters, even when
            // the typing was done in the middle. The removal raises textChanged again, but that
            // second call finds the length within the limit and returns, so it does not loop.
            connect(texto, &QPlainTextEdit::textChanged, texto, [texto, largo] {
                if (texto->toPlainText().size() <= largo)
                    return;
                QTextCursor cursor(texto->document());
                cursor.setPosition(largo);
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            });
        }
    }
}

// Brings the public variables CuentaRel and Contacto into their boxes and, when there is a number,
// has CampoValida check it. Form_Load has already run by the time a caller can set them, so
// Contacto set later needs another call. A blank Contacto just empties box 0.
void frmMA_VINCULARI::CargarText()
{
    const int i = IndiceCampo(QStringLiteral("CuentaRel"));
    if (i >= 0)
        ponerTexto(i, CuentaRel);
    ponerTexto(0, Contacto);
    if (!Contacto.trimmed().isEmpty())
        CampoValida(txtFields.at(IndiceCampo(QStringLiteral("idcontacto"))));
}

void frmMA_VINCULARI::abrirContacto(const QString &numero)
{
    ponerTexto(IndiceCampo(QStringLiteral("idcontacto")), numero);
    CampoValida(txtFields.at(IndiceCampo(QStringLiteral("idcontacto"))));
}

// The full reset: modes, box 0, ticks, linked accounts and the remembered numbers as well as what
// InicializaDetalle clears. It leaves the form waiting for a contact number, with box 0 as the
// only enabled box.
void frmMA_VINCULARI::Inicializa()
{
    ModoNuevo = ModoModificar = ModoBorrar = HayError = false;
    NombreTabla = QStringLiteral("MA_VINCULARI");
    for (int i = 0; i < txtFields.size(); ++i)
        ponerTexto(i, QString());
    ListView1->clear();
    DetalleOn(false);
    InicializaDetalle();
    for (QCheckBox *chk : ChkFields)
        chk->setChecked(false);
    ponerTexto(IndiceCampo(QStringLiteral("CuentaRel")), CuentaRel);
    LstClientes->clear();
    m_cargado = -1;
    m_nuevoAceptado = -1;
}

void frmMA_VINCULARI::InicializaDetalle()
{
    // Starts at 1 so that the number in box 0 survives while the rest is blanked. The loop also
    // empties box 13, which is why CuentaRel is put back afterwards. Ticks and linked accounts are
    // left to the caller.
    for (int i = 1; i < txtFields.size(); ++i)
        ponerTexto(i, QString());
    Encolumnar();
    ponerTexto(IndiceCampo(QStringLiteral("CuentaRel")), CuentaRel);
    // The captions go with the contact whose codes they named.
    for (QLabel *detalle : lblDetalle)
        detalle->setText(QStringLiteral("..."));
}

// Empties the document list as well as setting its heading, so calling it only to adjust the
// column would lose the listed files.
void frmMA_VINCULARI::Encolumnar()
{
    ListView1->clear();
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("Archivo")});
    ListView1->setColumnWidth(0, qMax(0, ListView1->width() - px(200)));
}

// Despite the parameter's name, true opens the boxes for editing and false closes them. Nuevo and
// Cerrar are enabled only outside an edit, and Cancelar, Borrar and Grabar only during one;
// closeEvent reads Cancelar's state to tell whether a contact is being edited.
void frmMA_VINCULARI::DetalleOn(bool Off)
{
    for (QWidget *caja : txtFields)
        caja->setEnabled(Off);
    UtilKep1->setNuevoEnabled(!Off);
    UtilKep1->setCerrarEnabled(!Off);
    UtilKep1->setCancelarEnabled(Off);
    UtilKep1->setBorrarEnabled(Off);
    UtilKep1->setGrabarEnabled(Off);
    // The loop above disabled box 0 too, and without it no contact number could be entered.
    if (!Off)
        txtFields.at(0)->setEnabled(true);
}

// While the code search is open, keys are left to it except 116: for that one the text typed in
// the search first goes into the current box, so that the command bar acts on it. The result is
// false on every path, as the key is not consumed here.
bool frmMA_VINCULARI::Form_KeyDown(int KeyCode)
{
    if (m_busqueda->Visible()) {
        if (KeyCode != 116)
            return false;
        ponerTexto(CampoActual, m_busqueda->TextoIngresado());
    }
    UtilKep1->KeyAnalisis(KeyCode);
    return false;
}

// Runs the command whose key arrives, in upper or lower case; an unknown key does nothing. CERRAR
// asks no question, since DetalleOn disables Cerrar during an edit. When DesdePlanilla is set it
// only hides the form, which stays registered with its contents for the next formContacto().
void frmMA_VINCULARI::UtilKep1_click(const QString &BTag)
{
    const QString clave = BTag.toUpper();
    if (clave == u"NUEVO")
        nuevo();
    else if (clave == u"BORRAR")
        borrar();
    else if (clave == u"GRABAR")
        grabar();
    else if (clave == u"PLANILLA")
        Steps(QStringLiteral("UtilKep1_click"), Steps::RetryIgnore).run([&] {
            // The sheet is filled from the stored table, so changes still in the boxes and not
            // saved do not appear in it.
            contactos::exportaPlanilla(QStringLiteral("SELECT * FROM ") + NombreTabla,
                                       gDB_Dll().textoConexion(), QStringLiteral("Vinculari"));
        });
    else if (clave == u"CONSULTAR")
        ConsultaCampo();
    else if (clave == u"CERRAR")
        DesdePlanilla ? hide() : Form_Unload();
    else if (clave == u"CANCELAR")
        cancelar();
}

void frmMA_VINCULARI::Toolbar1_Click(int boton)
{
    if (boton != 1)
        return;
    passingOver().run([&] {
        const QString archivo = ui::dialogs().openFileName(
            QString(), QStringLiteral("*.* (Todos los Archivos)|*.*"), QString());
        // Without a chosen file nothing is listed. A new item is owned by ListView1 and goes when
        // Encolumnar or Inicializa clears the list.
        if (!archivo.isEmpty())
            new QTreeWidgetItem(ListView1, {archivo});
    });
}

void frmMA_VINCULARI::closeEvent(QCloseEvent *event)
{
    // A contact being edited is not thrown away unasked: the question of Cancelar first.
    if (UtilKep1->CancelarEnabled().toBool() && !abandonaCarga()) {
        event->ignore();
        return;
    }
    // Closing the window unloads the form even when DesdePlanilla is set, unlike the CERRAR
    // command.
    Form_Unload();
    event->accept();
}

void frmMA_VINCULARI::Form_Unload()
{
    Steps s(QStringLiteral("Form_Unload"), Steps::RetryIgnore);
    s.run([&] {
        if (RsContacto.state() == ado::adStateOpen)
            RsContacto.close();
    });
    // Released before the deletion takes place, so a formContacto() call in between creates a new
    // form instead of returning this one.
    if (instancia == this)
        instancia = nullptr;
    hide();
    // Deletion waits for the event loop because this runs inside the form's own handlers, such as
    // closeEvent or a command bar click, which still use the object when they return.
    deleteLater();
}

// Sees the events of the child controls before they do and passes those of the boxes to the box
// handlers. indice is -1 for a control that is not a box; its keys still reach the command bar.
// Only Enter on a single-line box returns true and is swallowed; everything else goes on to the
// control.
bool frmMA_VINCULARI::eventFilter(QObject *watched, QEvent *event)
{
    const int indice = txtFields.indexOf(static_cast<QWidget *>(watched));
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Whether it is typing or a command (Ctrl+A selects the box's text) is decided by the
        // keys held as it goes down: Ctrl may be let go before the key itself.
        if (indice >= 0) {
            if (esComando(tecla->modifiers()))
                m_pulsadas.remove({indice, tecla->key()});
            else
                m_pulsadas.insert({indice, tecla->key()});
        }
        // A key the focused control leaves goes on to its parents: handled once.
        if (!static_cast<QWidget *>(watched)->hasFocus())
            return false;
        // Not const because TxtFields_KeyDown takes it by reference: the test for 13 below sees
        // the value the handler left, not necessarily the key pressed.
        int codigo = ui::virtualKey(tecla->key(), tecla->modifiers());
        if (m_busqueda->Visible() && codigo != 116)
            return false;
        // The command bar gets the key before the box's own handler, so a command started by the
        // key has already run when TxtFields_KeyDown is called.
        Form_KeyDown(codigo);
        if (indice >= 0) {
            TxtFields_KeyDown(indice, codigo, ui::shiftState(tecla->modifiers()));
            // Enter is the form's: the multi-line box keeps its own line breaks.
            if (codigo == 13 && indice != IndiceCampo(QStringLiteral("Observaciones")))
                return true;
        }
        return false;
    }
    // In the test below remove() must stay first: it takes the key out of m_pulsadas even when a
    // modifier held at the release keeps it from cajaKeyUp. The other way round, the pair would be
    // left behind.
    case QEvent::KeyRelease:
        if (indice >= 0) {
            const auto *tecla = static_cast<QKeyEvent *>(event);
            // Only a key pressed in this box: the release of F2, whose save moved the focus
            // here, is no search key of this box. A key pressed or released with Ctrl, Alt or
            // Meta held is a command of the box, not typing to search for.
            if (m_pulsadas.remove({indice, tecla->key()}) && !esComando(tecla->modifiers()))
                cajaKeyUp(indice, ui::virtualKey(tecla->key(), tecla->modifiers()));
        }
        return false;
    case QEvent::FocusIn:
        if (indice >= 0) {
            // A key pressed here before the box lost the focus was released elsewhere.
            m_pulsadas.removeIf([indice](const auto &pulsada) { return pulsada.first == indice; });
            cajaGotFocus(indice);
        }
        return false;
    case QEvent::FocusOut:
        if (indice >= 0)
            cajaLostFocus(indice);
        return false;
    case QEvent::MouseButtonPress:
        if (indice >= 0) {
            const auto *raton = static_cast<QMouseEvent *>(event);
            // Only the right button is told apart, as 2; the left, the middle and any other button
            // arrive as 1.
            cajaMouseDown(indice, raton->button() == Qt::RightButton ? 2 : 1);
        }
        return false;
    default:
        return false;
    }
}
