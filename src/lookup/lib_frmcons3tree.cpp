#include "lookup/lib_frmcons3tree.h"

#include "lookup/controlesconsulta.h"
#include "lookup/sentenciasql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "base/blanks.h"
#include "settings/globals.h"
#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int ClaveRol = Qt::UserRole;
// How far below a ticked node its branch follows it.
constexpr int NivelesMarcados = 6;

QString familias()
{
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ")
        + QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ")
        + QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia)))"
                         " < Len(LTrim(RTrim(b.IdFamilia)))) ")
        + QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b "
                         "Where IdFamilia<>'' ORDER BY IdFamilia");
}

} // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta..."));
    setFixedSize(twips::toPixels(6600), twips::toPixels(6300));
    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setGeometry(0, 0, width(), height() - 40);
    lblFieldName = new QLabel(QStringLiteral("Buscar:"), picFields);
    lblFieldName->setObjectName(QStringLiteral("lblFieldName"));
    lblFieldName->setGeometry(8, 8, 60, 22);
    CmbSearch = lookup::creaCajaBusqueda(picFields);
    CmbSearch->setGeometry(70, 8, width() - 78, 22);
    CmbSearch->installEventFilter(this);
    CmbSearch->lineEdit()->installEventFilter(this);
    TreeV = new QTreeWidget(picFields);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setHeaderHidden(true);
    TreeV->setGeometry(8, 36, width() - 16, picFields->height() - 40);
    const int ancho = twips::toPixels(1700);
    const lookup::BotonesConsulta botones = lookup::creaBotones(this, ancho, 25);
    Frame1 = botones.marco;
    Frame1->setGeometry(0, height() - 36, width(), 30);
    CmdAceptar = botones.aceptar;
    cmdCancelar = botones.cancelar;
    CmdNueva = botones.nueva;
    CmdAceptar->setGeometry(8, 2, ancho, 25);
    cmdCancelar->setGeometry((width() - ancho) / 2, 2, ancho, 25);
    CmdNueva->setGeometry(width() - ancho - 8, 2, ancho, 25);

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(TreeV, &QTreeWidget::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
    connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        marcado(item);
    });
    connect(CmbSearch, &QComboBox::editTextChanged, this, [this] { CmbSearch_Change(); });
    connect(CmbSearch, &QComboBox::activated, this, [this] { CmbSearch_Change(); });
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

QString Lib_FrmCons3Tree::codigoDe(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ClaveRol).toString().mid(1) : QString();
}

QTreeWidgetItem *Lib_FrmCons3Tree::nodo(const QString &codigo) const
{
    return m_claves.value((u'A' + codigo).toUpper());
}

void Lib_FrmCons3Tree::Form_Load()
{
    Steps steps(QStringLiteral("FORM_LOAD"), Steps::RetryIgnore);
    steps.run([&] { Valores.clear(); });
    steps.run([&] {
        m_propagando = true;
        TreeV->clear();
        m_nodos.clear();
        m_claves.clear();
        m_propagando = false;
    });
    steps.run([&] {
        if (lookup::contiene(sql, QStringLiteral("v_ta_familias")))
            ArmarTreeVFamilias();
        else
            ArmarTreeVAutomatico();
    });
}

void Lib_FrmCons3Tree::empezarArbol()
{
    m_propagando = true;
    TreeV->clear();
    m_nodos.clear();
    m_claves.clear();
    TreeV->setRootIsDecorated(true);
    QTreeWidgetItem *raiz = agregarNodo(nullptr, QString(), QStringLiteral("Consulta..."));
    raiz->setExpanded(true);
    m_propagando = false;
}

QTreeWidgetItem *Lib_FrmCons3Tree::agregarNodo(QTreeWidgetItem *padre, const QString &codigo,
                                               const QString &texto)
{
    const QString clave = u'A' + codigo;
    // Keys are unique, as the tree view's are.
    if (m_claves.contains(clave.toUpper()))
        runtimeerror::raise(35602, QStringLiteral("Key is not unique in collection"));
    auto *item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TreeV);
    item->setText(0, texto);
    item->setData(0, ClaveRol, clave);
    if (CheckBoxes)
        item->setCheckState(0, Qt::Unchecked);
    m_nodos.append(item);
    m_claves.insert(clave.toUpper(), item);
    return item;
}

// Builds the tree from the rows of sql, one node a row, under the builder's routine name.
void Lib_FrmCons3Tree::armar(const QString &rutina, const std::function<void()> &antes,
                             const std::function<void(const ado::Recordset &)> &fila)
{
    Steps steps(rutina, Steps::RetryIgnore);
    ado::Recordset rs;
    steps.run([&] { empezarArbol(); });
    steps.run(antes);
    steps.run([&] {
        gDB_Dll().AbrirRecordset(sql, rs, gDB_Dll().gCnn, ado::adOpenForwardOnly,
                                 ado::adLockReadOnly, -1, true);
    });
    if (steps.left() || rs.state() != ado::adStateOpen || rs.bof())
        return;
    m_propagando = true;
    while (!rs.eof() && !steps.left()) {
        steps.run([&] { fila(rs); });
        rs.moveNext();
    }
    m_propagando = false;
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias()
{
    armar(QStringLiteral("ArmarTreeVFamilias"), [&] { sql = familias(); },
          [&](const ado::Recordset &rs) {
              const QString codigo = gUtil().TextoDeCampo(rs.value(QStringLiteral("IdFamilia")));
              const QVariant relativo = rs.value(QStringLiteral("relative"));
              QTreeWidgetItem *padre = relativo.isNull()
                  ? m_nodos.first() : nodo(gUtil().TextoDeCampo(relativo));
              if (!padre)
                  runtimeerror::raise(35601, QStringLiteral("Element not found"));
              agregarNodo(padre, codigo,
                          codigo + QStringLiteral(" - ")
                              + gUtil().TextoDeCampo(rs.value(QStringLiteral("Descripcion"))));
          });
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico()
{
    armar(QStringLiteral("ArmarTreeVAutomatico"), [] {}, [&](const ado::Recordset &rs) {
        const QString codigo = gUtil().TextoDeCampo(rs.field(0).value());
        const QString clave = (u'A' + codigo).toUpper();
        // The longest key already in the tree that this key begins with.
        QTreeWidgetItem *padre = m_nodos.first();
        for (qsizetype largo = clave.size() - 1; largo >= 1; --largo) {
            if (QTreeWidgetItem *p = m_claves.value(clave.left(largo))) {
                padre = p;
                break;
            }
        }
        const QString descripcion =
            rs.fieldCount() > 1 ? gUtil().TextoDeCampo(rs.field(1).value()) : QString();
        agregarNodo(padre, codigo, codigo + QStringLiteral(" - ") + descripcion);
    });
}

void Lib_FrmCons3Tree::marcado(QTreeWidgetItem *item)
{
    if (m_propagando || !CheckBoxes)
        return;
    m_propagando = true;
    const std::function<void(QTreeWidgetItem *, int)> seguir = [&](QTreeWidgetItem *padre,
                                                                   int nivel) {
        if (nivel > NivelesMarcados)
            return;
        for (int i = 0; i < padre->childCount(); ++i) {
            QTreeWidgetItem *hijo = padre->child(i);
            hijo->setCheckState(0, padre->checkState(0));
            seguir(hijo, nivel + 1);
        }
    };
    seguir(item, 1);
    m_propagando = false;
}

void Lib_FrmCons3Tree::CmbSearch_Change()
{
    lookup::sinFalla([&] {
        const QString buscado = CmbSearch->currentText();
        for (QTreeWidgetItem *item : std::as_const(m_nodos)) {
            const QString texto = item->text(0);
            const qsizetype guion = texto.indexOf(u'-');
            const QString codigo = guion < 0 ? QString() : trimBlanks(texto.left(guion));
            const QString descripcion = trimBlanks(guion < 0 ? texto : texto.mid(guion + 1));
            if ((guion >= 0 && codigo.startsWith(buscado, Qt::CaseInsensitive))
                || descripcion.startsWith(buscado, Qt::CaseInsensitive)) {
                TreeV->setCurrentItem(item);
                TreeV->scrollToItem(item);
                return;
            }
        }
    });
}

void Lib_FrmCons3Tree::BuscarEnBase()
{
    lookup::sinFalla([&] {
        const qsizetype orden = sql.indexOf(QStringLiteral("order by"), 0, Qt::CaseInsensitive);
        m_orden = orden < 0 ? QString() : sql.mid(orden);
        m_base = orden < 0 ? sql : sql.left(orden);
        const QString condicion = QStringLiteral("Descripcion LIKE ")
            + lookup::patronLike(CmbSearch->currentText(), true);
        sql = lookup::agregaCondicion(sql, condicion);
        m_base = sql;
        CmbSearch->setEditText(QString());
        Form_Load();
    });
}

void Lib_FrmCons3Tree::CmdAceptar_Click()
{
    Steps steps(QStringLiteral("CmdAceptar_Click"), Steps::RetryIgnore);
    const QString tipo = trimBlanks(CampoDevuelto).toUpper();
    if (CheckBoxes) {
        steps.run([&] {
            for (const QTreeWidgetItem *item : std::as_const(m_nodos)) {
                const QString codigo = codigoDe(item);
                // The root stands for no code.
                if (item->checkState(0) != Qt::Checked || codigo.isEmpty())
                    continue;
                if (tipo == u"IDFAMILIA" || tipo == u"CODIGO") {
                    Valores.append(trimBlanks(codigo));
                } else if (tipo == u"IDPOSICION") {
                    ado::Recordset rs;
                    if (gDB_Dll().ExisteEnTabla(QStringLiteral("MA_POSICIONES"), codigo,
                                                QStringLiteral("IDPOSICION"), &rs, ado::adBSTR,
                                                QString(), true))
                        Valores.append(gUtil().TextoDeCampo(rs.value(CampoDevuelto)));
                }
            }
        });
    } else {
        steps.run([&] {
            const QString codigo = codigoDe(TreeV->currentItem());
            QStringList tablas;
            if (tipo == u"IDFAMILIA")
                tablas = {QStringLiteral("@admin_V_TA_FAMILIAS")};
            else if (tipo == u"IDPOSICION")
                tablas = {QStringLiteral("MA_POSICIONES")};
            else if (tipo == u"CODIGO")
                tablas = {QStringLiteral("TA_CCOSTO"), QStringLiteral("MA_CUENTAS")};
            else
                return;
            ValorDevuelto.clear();
            for (const QString &tabla : std::as_const(tablas)) {
                ado::Recordset rs;
                if (gDB_Dll().ExisteEnTabla(tabla, codigo, tipo, &rs, ado::adBSTR, QString(),
                                            true)) {
                    ValorDevuelto = gUtil().TextoDeCampo(rs.value(CampoDevuelto));
                    break;
                }
            }
        });
    }
    if (steps.left())
        return;
    Cancelado = false;
    done(QDialog::Accepted);
}

void Lib_FrmCons3Tree::cmdCancelar_Click()
{
    ValorDevuelto.clear();
    CmpsDevueltos.clear();
    Valores.clear();
    Cancelado = true;
    done(QDialog::Rejected);
}

void Lib_FrmCons3Tree::reject()
{
    cmdCancelar_Click();
}

void Lib_FrmCons3Tree::CmdNueva_Click()
{
    lookup::sinFalla([&] { ArmarTreeVAutomatico(); });
}

bool Lib_FrmCons3Tree::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_F5:
        BuscarEnBase();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        TreeV->setFocus();
        return true;
    default:
        return false;
    }
}
