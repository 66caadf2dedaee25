// The column chooser and the saved column layout.
#include "controls/grid/kqdbgrida.h"

#include "controls/grid/fieldlists.h"
#include "controls/grid/griddb.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/gridtext.h"
#include "controls/grid/layoutrow.h"
#include "controls/grid/silentstep.h"
#include "errors/errorhandler.h"
#include "errors/steps.h"
#include "platform/ado/recordset.h"
#include "utilities/runtime.h"

#include <QCoreApplication>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace {

// Removes brackets wherever they stand in the name, so "[Nombre]" becomes "Nombre";
// cmdAplicar_Click puts one outer pair back when it builds its lists.
QString sinCorchetes(QString texto)
{
    return texto.remove(u'[').remove(u']');
}

// The item starts without an owner. The list takes it over on insertItem or addItem, so a caller
// has to insert what it receives or delete it.
QListWidgetItem *entrada(const QString &texto, bool marcada)
{
    auto *item = new QListWidgetItem(texto);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Leaves out the first argument, the program's own path. LeerCampos and GrabaCampos both build
// their row keys from this text, so a change here makes rows that are already saved impossible to
// find.
QString lineaDeComandos()
{
    return QCoreApplication::arguments().mid(1).join(u' ');
}

} // namespace

void KqDbGridA::cmdColumnas_Click()
{
    pasoSilencioso([&] {
        // Turns a comma list into one where a bar closes each name: "[A], [B]" becomes "[A]|[B]|".
        // The ", " pairs go first, since replacing the bare commas first would leave a space in
        // front of the names.
        gCampos = QString(CamposCorchetes).replace(QStringLiteral(", "), QStringLiteral("|"))
                      .replace(u',', u'|')
            + u'|';
    });
    pasoSilencioso([&] {
        gOrdinalSel = m_OrdinalSel;
        gCamposSel = CamposSelLista;
    });
    pasoSilencioso([&] {
        FrmSelCol->show();
        FrmSelCol->raise();
        CargarCamposSel();
    });
}

// Fills the list in two passes: the chosen fields, ticked and in their chosen order, then the rest
// of gCampos, unticked. The key column has to end up last, because the final step takes the last
// entry as the key.
void KqDbGridA::CargarCamposSel()
{
    QString P = gOrdinalSel;
    QString C = gCamposSel;
    pasoSilencioso([&] {
        Cancelar = false;
        LstCampos->clear();
    });
    pasoSilencioso([&] {
        if (gridtext::vacio(C))
            return;
        // The positions only count the chosen entries, which come first.
        for (int k = 0; !gridtext::vacio(P) && P.contains(u'|'); ++k) {
            // Each bar in P consumes one name from C; the numbers between the bars are not read.
            // With P "0|2|" and C "[A], [C], [K]" the list receives A and C, and C is left holding
            // " [K]", the key, which has no position of its own. Positions without any field names
            // add nothing.
            const qsizetype coma = C.indexOf(u',');
            LstCampos->insertItem(k, entrada(sinCorchetes(C.left(coma < 0 ? C.size() : coma))
                                                 .trimmed(),
                                             true));
            P = P.mid(P.indexOf(u'|') + 1);
            C = coma < 0 ? QString() : C.mid(coma + 1);
        }
    });
    pasoSilencioso([&] {
        QString resto = gCampos;
        while (!gridtext::vacio(resto)) {
            const qsizetype barra = resto.indexOf(u'|');
            const QString f = barra < 0 ? resto : resto.left(barra);
            // What the first pass left in C is the key, so it is added here although gCamposSel
            // contains it. The other chosen fields are skipped, as they are already in the list.
            if (f.trimmed().compare(C.trimmed(), Qt::CaseInsensitive) == 0
                || !gridtext::contiene(gCamposSel, f))
                LstCampos->addItem(entrada(sinCorchetes(f), false));
            resto = barra < 0 ? QString() : resto.mid(barra + 1);
        }
    });
    pasoSilencioso([&] {
        // The last entry is the key column: it is not offered.
        const int ultima = LstCampos->count() - 1;
        // The key is kept without brackets, and cmdAplicar_Click adds them again. With an empty
        // list ultima is -1: the key becomes empty, takeItem returns null and the delete does
        // nothing.
        m_query.key = ultima < 0 ? QString() : LstCampos->item(ultima)->text();
        delete LstCampos->takeItem(ultima);
        LstCampos->setCurrentRow(0);
    });
}

// A move past either end is ignored, without wrapping round. The text is copied before the item is
// deleted, and the target index stays right after the removal: moving entry 1 down takes it out,
// shifts entry 2 to 1 and inserts at 2.
void KqDbGridA::moverEntrada(int paso)
{
    const int i = LstCampos->currentRow();
    if (i < 0 || i + paso < 0 || i + paso >= LstCampos->count())
        return;
    // The moved entry arrives unticked.
    const QString texto = LstCampos->item(i)->text();
    delete LstCampos->takeItem(i);
    LstCampos->insertItem(i + paso, entrada(texto, false));
    LstCampos->setCurrentRow(i + paso);
}

void KqDbGridA::cmdTodos_Click()
{
    for (int i = 0; i < LstCampos->count(); ++i)
        LstCampos->item(i)->setCheckState(Qt::Checked);
    cmdAplicar_Click();
}

// Rebuilds the global lists from the entries, asks the database for the names and types of the
// chosen fields, and reloads the grid. With A and C ticked among A, B, C and key K, gCamposSel is
// "[A], [C], [K]", gOrdinalSel "0|2|" and gCamposOrden "[A], [B], [C], [K]".
void KqDbGridA::cmdAplicar_Click()
{
    Cancelar = false;
    gCamposSel.clear();
    gOrdinalSel.clear();
    gCamposOrden.clear();
    for (int i = 0; i < LstCampos->count(); ++i) {
        const QString campo = u'[' + LstCampos->item(i)->text() + u']';
        if (LstCampos->item(i)->checkState() == Qt::Checked) {
            gCamposSel += (gCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + campo;
            gOrdinalSel += (gOrdinalSel.isEmpty() ? QString() : QStringLiteral("|"))
                + QString::number(i);
        }
        gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + campo;
    }
    const QString clave = u'[' + m_query.key + u']';
    if (!gridtext::vacio(gCamposSel))
        gCamposSel += QStringLiteral(", ") + clave;
    gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    // CargarCamposSel counts bars, so the last position needs its closing bar too; without it the
    // last chosen field would be taken for the key.
    if (!gOrdinalSel.isEmpty())
        gOrdinalSel += u'|';

    FrmSelCol->hide();
    m_query.chosenFields.clear();
    CamposSelLista.clear();
    const bool todos = gCamposSel.isEmpty();
    if (todos)
        gCamposSel = QStringLiteral("*");

    // A failing field query is reported; the grid then shows every field.
    Steps s(QStringLiteral("cmdAplicar_Click"), Steps::Ignore);
    ado::Recordset rs;
    QList<fieldlists::Campo> campos;
    s.run([&] {
        // One row is enough, because what is read from the recordset is its field names and types,
        // not its values.
        griddb::abrir(baseDatos(),
                      QStringLiteral("SELECT TOP 1 ") + ::ExpandirAlias(m_query.aliases, gCamposSel)
                          + QStringLiteral(" FROM ") + TablaBase,
                      rs);
        for (int j = 0; j < rs.fieldCount(); ++j)
            campos.append({rs.field(j).name(), rs.field(j).type()});
        griddb::cerrar(baseDatos(), rs);
    });
    if (!s.left() && !campos.isEmpty()) {
        const fieldlists::Seleccion sel = fieldlists::seleccion(campos, m_query.key,
                                                                m_FormatDate, todos);
        m_query.chosenFields = sel.CamposSel;
        CamposSelLista = sel.CamposSelLista;
    }
    m_OrdinalSel = gOrdinalSel;
    CargarCampos();
    // Saving comes after chosenFields is set, since GrabaCampos writes that list. isHidden tells
    // whether the button itself was hidden, so a parent that is not on screen yet does not stop
    // the saving.
    if (!cmdColumnas->isHidden())
        GrabaCampos();
    m_OrdenSent = 0;
    CargarGrid();
}

// Tries the row keys in the order layoutrow gives them and stops at the first that yields a row.
// When none does, chosenFields keeps the value it had.
void KqDbGridA::LeerCampos()
{
    const QString usuario = layoutrow::usuario(griddb::usuario(baseDatos()));
    // Rows saved before the password was left out of the key are still read.
    for (const QString &formulario : layoutrow::formularios(exeName(), lineaDeComandos())) {
        ado::Recordset rs;
        bool leido = false;
        pasoSilencioso([&] {
            griddb::abrir(baseDatos(), layoutrow::consulta(formulario, usuario), rs);
        });
        pasoSilencioso([&] {
            if (rs.state() == ado::adStateOpen && !rs.eof()) {
                m_query.chosenFields =
                    layoutrow::campos(rs.field(QStringLiteral("VALOR")).toString());
                leido = true;
            }
        });
        pasoSilencioso([&] { griddb::cerrar(baseDatos(), rs); });
        if (leido)
            return;
    }
}

// Deletes the rows under each key and then inserts one under the first, which is also the first
// that LeerCampos tries. Inserting before deleting would remove the new row as well.
void KqDbGridA::GrabaCampos()
{
    const QString usuario = layoutrow::usuario(griddb::usuario(baseDatos()));
    const QStringList formularios = layoutrow::formularios(exeName(), lineaDeComandos());
    const QString formulario = formularios.constFirst();
    // A row under the old key (with the password) goes too.
    pasoSilencioso([&] {
        for (const QString &clave : formularios)
            griddb::ejecutar(baseDatos(), layoutrow::borrar(clave, usuario));
    });
    pasoSilencioso([&] {
        griddb::ejecutar(baseDatos(),
                         layoutrow::insertar(formulario, usuario, m_query.chosenFields));
    });
}
