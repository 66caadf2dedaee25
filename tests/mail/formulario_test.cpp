// The send form as a person uses it: its look, the command bar per layout, the contact boxes,
// leaving the recipients box, the address and telephone look-ups and the attachment picker.
#include "tests/mail/mailtest.h"

#include "controls/commandbar/utilkep.h"
#include "lookup/gclscons.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/modal.h"
#include "platform/ui/twips.h"
#include "tests/support/openrecorder.h"
#include "lookup/modal_seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTreeWidget>

namespace {

class Formulario : public MailTest
{
protected:
    Formulario()
    {
        lookup::setModalRunner([this](QDialog &dialog) {
            if (listas.isEmpty()) {
                ADD_FAILURE() << "a lookup window was shown that no step expected";
                return;
            }
            listas.takeFirst()(dynamic_cast<Lib_FrmCons3 &>(dialog));
        });
        tdb.exec(QStringLiteral(
            "INSERT INTO VT_E_MAIL (Codigo, RazonSocial, email, Contacto, Cargo, Telefono) VALUES"
            " ('C2', 'Beta', 'b@x.ar', 'Bruno', 'Compras', '4444'),"
            " ('C1', 'Alfa', 'a@x.ar', NULL, NULL, NULL),"
            " ('C3', 'Gama', 'g@x.ar', NULL, NULL, NULL);"
            "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Celular, Telefono, email)"
            " VALUES (1, 'Ana', '  ', '4321-0000', 'ana@x.ar'), (2, 'Luis', '11 5555 1234',"
            " '4000-1111', 'luis@x.ar');"
            "INSERT INTO MA_VINCULARI_CUENTAS (IDCONTACTO, CUENTA) VALUES (1, 'D''ANGELO'),"
            " (2, 'D''ANGELO'), (2, 'OTRA')"));
    }
    ~Formulario() override
    {
        lookup::setModalRunner(nullptr);
        EXPECT_TRUE(listas.isEmpty()) << "lookup windows expected but not shown";
    }

    // The next lookup window: ticks the rows whose column `columna` holds one of the texts (a
    // list without check boxes: chooses the row), then accepts, or cancels; `vistos` receives
    // the list's first column.
    void enLista(const QStringList &elegir, int columna = 0, bool cancelar = false,
                 QStringList *vistos = nullptr)
    {
        listas.append([=](Lib_FrmCons3 &lista) {
            for (int i = 0; i < lista.ListView1->topLevelItemCount(); ++i) {
                QTreeWidgetItem *fila = lista.ListView1->topLevelItem(i);
                if (vistos)
                    *vistos << fila->text(0);
                if (!elegir.contains(fila->text(columna)))
                    continue;
                if (lista.CheckBoxes)
                    fila->setCheckState(0, Qt::Checked);
                else
                    lista.ListView1->setCurrentItem(fila);
            }
            (cancelar ? lista.cmdCancelar : lista.CmdAceptar)->click();
        });
    }

    // A click on the bar item with this caption, where a person clicks it.
    static void clickBarra(FrmEnviar &f, const QString &caption)
    {
        UtilKep &barra = *f.UtilKep1;
        for (int i = 0; i < barra.itemCount(); ++i) {
            if (barra.item(i).caption == caption && barra.itemParts(i).boxShown) {
                QTest::mouseClick(&barra, Qt::LeftButton, {},
                                  twips::toPixels(barra.itemParts(i).box).center());
                return;
            }
        }
        ADD_FAILURE() << "no bar item " << caption.toStdString();
    }

    QList<std::function<void(Lib_FrmCons3 &)>> listas;
};

// What does not fit inside a group box's frame, under its title.
QStringList fueraDelMarco(QGroupBox *marco)
{
    QStyleOptionGroupBox opcion;
    opcion.initFrom(marco);
    opcion.text = marco->title();
    opcion.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opcion.lineWidth = 1;
    const QRect dentro = marco->style()->subControlRect(QStyle::CC_GroupBox, &opcion,
                                                        QStyle::SC_GroupBoxContents, marco);
    const QRect titulo = marco->style()->subControlRect(QStyle::CC_GroupBox, &opcion,
                                                        QStyle::SC_GroupBoxLabel, marco);
    QStringList fuera;
    for (QWidget *hijo : marco->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect r = hijo->geometry();
        if (!dentro.contains(r) || r.intersects(titulo))
            fuera << hijo->objectName();
        // A text wider than its box is cut.
        auto *boton = qobject_cast<QAbstractButton *>(hijo);
        if (boton && boton->sizeHint().width() > r.width())
            fuera << boton->text();
    }
    return fuera;
}

} // namespace

// The layouts the form shows: every caption and icon of the bar whole, the method frame
// holding its boxes under its title, above the WhatsApp frame's fixed top.
TEST_F(Formulario, TheBarAndTheMethodFrameShowWholeInBothLayouts)
{
    const QString pagina = archivo(QStringLiteral("pie.htm"),
                                   "<html><body><h3>Factura FC 0001-00000045</h3>"
                                   "<p>Total $ 1.210,00</p></body></html>");
    enum Forma { Manual, Automatico, Whatsapp };
    struct Caso
    {
        const char *nombre;
        Forma forma;
    };
    for (const Caso c : {Caso{"manual", Manual}, Caso{"automatico", Automatico},
                         Caso{"whatsapp", Whatsapp}}) {
        SCOPED_TRACE(c.nombre);
        FrmEnviar &f = form();
        if (c.forma == Automatico) {
            // As the automatic e-mail opens it: the document's preview above a short body.
            f.MostrarAntes = true;
            f.ArchivoWeb = pagina;
            f.setTexto(0, QStringLiteral("cobranzas@example.com"));
            f.setTexto(1, QStringLiteral("b@x.ar"));
            f.setTexto(2, QStringLiteral("FC 000100000045A"));
            f.txtAttach->setText(QStringLiteral("/tmp/E-MAILS/ENVIOS/000100000045A_FC1.PDF"));
            f.ChkAutomatico->setChecked(true);
            f.muestra();
        } else {
            abrePorMano(QStringLiteral("b@x.ar"));
            if (c.forma == Whatsapp)
                f.Image1_Click();
        }
        QImage imagen = f.grab().toImage();
        if (const QByteArray carpeta = qgetenv("KQ_SCREENSHOT_DIR"); !carpeta.isEmpty())
            imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/formulario-")
                        + QString::fromLatin1(c.nombre) + QStringLiteral(".png"));

        EXPECT_EQ(fueraDelMarco(f.Frame1).join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_LT(f.Frame1->geometry().bottom(), f.frameWhatsapp->geometry().top());
        EXPECT_FALSE(f.Frame1->geometry().intersects(f.UtilKep1->geometry()));

        UtilKep &barra = *f.UtilKep1;
        int vistos = 0;
        for (int i = 0; i < barra.itemCount(); ++i) {
            const ItemParts &partes = barra.itemParts(i);
            const QString caption = barra.item(i).caption;
            if (!partes.boxShown || caption == QStringLiteral("|"))
                continue;
            ++vistos;
            SCOPED_TRACE(caption.toStdString());
            EXPECT_EQ(partes.captionText.toStdString(),
                      QString(caption).replace(u' ', QChar(0xA0)).toStdString());
            const QRect titulo = twips::toPixels(partes.caption);
            const QFontMetrics medidas(partes.captionFont);
            EXPECT_LE(titulo.top() + medidas.height(), barra.height());
            EXPECT_LE(titulo.right(), barra.width());
            // The icon is drawn: light strokes on the bar's dark item box.
            EXPECT_TRUE(partes.iconShown);
            const QRect caja = twips::toPixels(partes.box).translated(barra.pos());
            int claros = 0;
            for (int y = caja.top(); y <= caja.bottom(); ++y)
                for (int x = caja.left(); x <= caja.right(); ++x)
                    claros += qGray(imagen.pixel(x, y)) > 200;
            EXPECT_GT(claros, 30);
        }
        EXPECT_EQ(vistos, 5);
        f.descarga();
        f.MostrarAntes = false;
        f.ArchivoWeb.clear();
    }
}

// Each bar item does what its layout's button does; "Email" and "Whatsapp" switch the layout
// and take the other's tick away.
TEST_F(Formulario, TheBarDispatchesToTheShownLayout)
{
    OpenRecorder abiertos;
    FrmEnviar &f = abrePorMano(QStringLiteral("b@x.ar"));
    dialogs.answer(ui::AnswerOk);
    clickBarra(f, QStringLiteral("Enviar"));   // the subject is missing: the e-mail's check
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("Debe informar el asunto del mensaje"));

    enLista({QStringLiteral("g@x.ar")}, 2);
    clickBarra(f, QStringLiteral("Consultar"));   // the address look-up
    EXPECT_EQ(f.texto(1), QStringLiteral("g@x.ar"));

    clickBarra(f, QStringLiteral("Whatsapp"));
    EXPECT_TRUE(f.frameWhatsapp->isVisible());
    EXPECT_TRUE(f.optMetodoEnvio[1]->isChecked());
    EXPECT_TRUE(f.UtilKep1->ItemChecked(QStringLiteral("Whatsapp")));
    EXPECT_FALSE(f.UtilKep1->ItemChecked(QStringLiteral("Email")));

    f.Cuenta = QStringLiteral("D'ANGELO");
    enLista({QStringLiteral("Luis")});
    clickBarra(f, QStringLiteral("Consultar"));   // the telephone look-up
    EXPECT_EQ(f.txtParaWhatsapp->text(), QStringLiteral("11 5555 1234"));
    f.txtMensajeWhatsapp->setPlainText(QStringLiteral("Hola"));
    clickBarra(f, QStringLiteral("Enviar"));
    ASSERT_EQ(abiertos.urls().size(), 1);
    EXPECT_TRUE(abiertos.urls()[0].toString(QUrl::FullyEncoded)
                    .contains(QStringLiteral("phone=%2B5491155551234")));
    EXPECT_EQ(dialogs.asked().size(), 1);

    clickBarra(f, QStringLiteral("Email"));
    EXPECT_FALSE(f.frameWhatsapp->isVisible());
    EXPECT_TRUE(f.Frame5->isVisible());
    EXPECT_FALSE(f.UtilKep1->ItemChecked(QStringLiteral("Whatsapp")));

    // Closing from each layout: the e-mail's records the exit for the automatic e-mail.
    for (bool whatsapp : {true, false}) {
        gModoEnvio = 0;
        FrmEnviar &g = abrePorMano(QString());
        if (whatsapp)
            clickBarra(g, QStringLiteral("Whatsapp"));
        clickBarra(g, QStringLiteral("Cerrar"));
        EXPECT_FALSE(g.cargado());
        EXPECT_TRUE(g.pSalir);
        EXPECT_EQ(gModoEnvio, whatsapp ? 0 : 2);
    }
}

TEST_F(Formulario, UpArrowClimbsTheContactBoxesAndLeavingTheRecipientsFillsThem)
{
    GrabaDfg(QStringLiteral("GeneralinkPrespuesto"), QStringLiteral("SI"));
    FrmEnviar &f = abrePorMano(QString());
    f.TC = QStringLiteral("PR");
    f.Cuenta = QStringLiteral("C2");
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    f.TxtTelefono->setFocus();
    QTest::keyClick(f.TxtTelefono, Qt::Key_Down);
    EXPECT_TRUE(f.TxtTelefono->hasFocus());
    QTest::keyClick(f.TxtTelefono, Qt::Key_Up);
    EXPECT_TRUE(f.TxtCargo->hasFocus());
    QTest::keyClick(f.TxtCargo, Qt::Key_Up);
    EXPECT_TRUE(f.TxtNombre->hasFocus());

    // Typing an address and leaving the box shows its contact and puts the budget link in.
    f.txtfields[1]->setFocus();
    QTest::keyClicks(f.txtfields[1], QStringLiteral("b@x.ar"));
    f.txtfields[2]->setFocus();
    EXPECT_EQ(f.TxtNombre->text(), QStringLiteral("Bruno"));
    EXPECT_EQ(f.TxtCargo->text(), QStringLiteral("Compras"));
    EXPECT_EQ(f.TxtTelefono->text(), QStringLiteral("4444"));
    EXPECT_EQ(f.texto(3).count(QStringLiteral("/ac/budget_file?id=")), 1) << f.texto(3).toStdString();

    // Leaving it again replaces the link; leaving the subject box changes nothing.
    f.txtfields[1]->setFocus();
    f.txtfields[2]->setFocus();
    const QString mensaje = f.texto(3);
    EXPECT_EQ(mensaje.count(QStringLiteral("/ac/budget_file?id=")), 1);
    f.txtfields[0]->setFocus();
    EXPECT_EQ(f.texto(3), mensaje);

    // An unknown address leaves the contact boxes to their hints.
    f.setTexto(1, QStringLiteral("nadie@x.ar"));
    f.txtfields[1]->setFocus();
    f.txtfields[2]->setFocus();
    EXPECT_EQ(f.TxtCargo->text(), QStringLiteral("Ingrese el Cargo"));
    EXPECT_EQ(f.TxtTelefono->text(), QStringLiteral("Ingrese el Celular"));
}

// One ticked address goes into the box; several make "Seleccion Multiple", and the send goes
// to each of them without a notice; a cancelled look-up empties the box.
TEST_F(Formulario, TheAddressLookUpFeedsTheSend)
{
    SmtpPeer peer;
    ASSERT_TRUE(peer.server.started());
    cuenta(peer.server.port());
    FrmEnviar &f = abrePorMano(QStringLiteral("viejo@x.ar"));

    enLista({QStringLiteral("Beta")}, 1);
    f.Form_KeyDown(Qt::Key_F5, 0);
    EXPECT_EQ(f.texto(1), QStringLiteral("b@x.ar"));
    EXPECT_EQ(gCorreosSeleccionados, QStringList({QString(), QStringLiteral("b@x.ar")}));

    enLista({}, 0, true);
    f.CmdConsultar->click();
    EXPECT_EQ(f.texto(1), QString());

    enLista({QStringLiteral("Gama"), QStringLiteral("Alfa"), QStringLiteral("Beta")}, 1);
    f.CmdConsultar->click();
    EXPECT_EQ(f.texto(1), QStringLiteral("Seleccion Multiple"));
    EXPECT_EQ(gCorreosSeleccionados,
              QStringList({QString(), QStringLiteral("a@x.ar"), QStringLiteral("b@x.ar"),
                           QStringLiteral("g@x.ar")}));

    f.setTexto(2, QStringLiteral("Novedades"));
    f.Form_KeyDown(Qt::Key_F2, 0);
    ASSERT_EQ(peer.count(), 1);
    QStringList para;
    for (const QJsonValue &v : peer.received(1)[QStringLiteral("envelope")]
                                   .toObject()[QStringLiteral("rcpt_tos")].toArray())
        para << v.toString();
    EXPECT_EQ(para, QStringList({QStringLiteral("a@x.ar"), QStringLiteral("b@x.ar"),
                                 QStringLiteral("g@x.ar")}));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(registro(), QStringList{QStringLiteral(
                              "Seleccion Multiple|OK|ana@example.com|Novedades")});
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 2);
}

// The mobile number, else the telephone when the mobile is blank, of the form's account, whose
// code may hold an apostrophe; a cancelled look-up empties the box.
TEST_F(Formulario, TheTelephoneLookUpGivesTheMobileOrElseThePhone)
{
    FrmEnviar &f = abrePorMano(QString());
    f.Image1_Click();
    f.Cuenta = QStringLiteral("D'ANGELO");
    struct Caso
    {
        QString elegido;
        bool cancelar;
        QString numero;
    };
    const Caso casos[] = {
        {QStringLiteral("Ana"), false, QStringLiteral("4321-0000")},
        {QStringLiteral("Luis"), false, QStringLiteral("11 5555 1234")},
        {QStringLiteral("Ana"), false, QStringLiteral("4321-0000")},
        {QString(), true, QString()},
    };
    for (const Caso &c : casos) {
        QStringList vistos;
        enLista({c.elegido}, 0, c.cancelar, &vistos);
        f.Form_KeyDown(Qt::Key_F5, 0);
        EXPECT_EQ(f.txtParaWhatsapp->text(), c.numero) << c.elegido.toStdString();
        EXPECT_EQ(vistos, QStringList({QStringLiteral("Ana"), QStringLiteral("Luis")}));
    }
}

// The picker takes several files at once, in the dialog's order, after what the box held.
TEST_F(Formulario, ThePickerAppendsEveryChosenFile)
{
    FrmEnviar &f = abrePorMano(QString());
    f.txtAttach->setText(QStringLiteral("/docs/x.doc"));
    dialogs.answerOpenFiles({QStringLiteral("/docs/b.pdf"), QStringLiteral("/docs/a.pdf")});
    f.cmdBrowse->click();
    EXPECT_EQ(f.txtAttach->text(), QStringLiteral("/docs/x.doc;/docs/b.pdf;/docs/a.pdf"));

    f.txtAttach->clear();
    dialogs.answerOpenFiles({QStringLiteral("/docs/c.pdf")});
    f.cmdBrowse->click();
    EXPECT_EQ(f.txtAttach->text(), QStringLiteral("/docs/c.pdf"));

    dialogs.answerOpenFiles({}).answer(ui::AnswerOk);
    f.cmdBrowse->click();
    EXPECT_EQ(f.txtAttach->text(), QStringLiteral("/docs/c.pdf"));
    ASSERT_EQ(dialogs.asked().size(), 4);
    EXPECT_EQ(dialogs.asked()[3].title, QStringLiteral("Error"));
}
