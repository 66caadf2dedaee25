// The automatic e-mail of a voucher, from its documents printed through the real report engine
// to the local SMTP server and the send register.
#include "tests/mail/mailtest.h"

#include "database/session.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "tests/support/pdftext.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QTimer>

namespace {

// Prints go to a temporary folder of the test's own, reached through TEMP and TMP. A test seeds a
// voucher with pago() or cobranza(), calls verifica(), and then compares the files left there, the
// mail the local server took and the register.
class VerificaTest : public MailTest
{
protected:
    VerificaTest()
        : temp("TEMP", tmp.path().toUtf8())
        , tmpVar("TMP", tmp.path().toUtf8())
    {
        sesion().claveSesion = QStringLiteral("CAJA01|ANA");
        // The reset comes before the reports folder is set; the other way round it would discard
        // the folder.
        gImpresion() = VornImpresion();
        gImpresion().setCarpetaReportes(QStringLiteral(KQ_DEFAULT_REPORTS_DIR "/"));
        gModoEnvio = 0;
        // The apostrophe would end an SQL string literal early if the name were pasted in without
        // doubling it.
        GrabaDfg(QStringLiteral("NOMBRE"), QStringLiteral("D'Angelo Hnos. S.A."));
        // PR001 has two contacts, of which just Pagos has mailPGCB = 1, so a payment mailed to
        // Ventas as well would show up in the envelope. The single mail definition covers both OPG
        // and CB, and its Para is NULL, which leaves the recipients to come from the contacts.
        tdb.exec(QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, Descripcion, MEDIODEPAGO) VALUES "
            "('PR001', 'Proveedor S.A.', NULL), ('1.1.01', 'Caja', 'EF'),"
            " ('CL001', 'Cliente S.R.L.', NULL);"
            "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, email, CuentaRel,"
            " mailPGCB) VALUES (1, 'Pagos', 'pagos@proveedor.com', 'PR001', 1),"
            " (2, 'Ventas', 'ventas@proveedor.com', 'PR001', 0),"
            " (3, 'Cobranzas', 'cobranzas@cliente.com', 'CL001', 1);"
            "INSERT INTO V_TA_CPTE (Codigo, SISTEMA) VALUES ('FP', 'Compras'), ('FC', 'VENTAS');"
            "INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto,"
            " Mensaje) VALUES ('OPG|CB', 0, 1, 'ana@example.com', NULL, 'Asunto',"
            " 'Adjuntamos el comprobante.');"));
    }
    // These are process-wide objects, so what one test leaves in them would reach the next. This
    // body runs before the base destructor, which unloads the form and clears the user.
    ~VerificaTest() override
    {
        gImpresion() = VornImpresion();
        sesion().claveSesion.clear();
        gModoEnvio = 0;
    }

    // The payment OPG 0001-00000012-A to PR001: one applied purchase invoice, paid in cash,
    // with gross-income and VAT withholdings on the supplier's line (no income-tax one).
    void pago()
    {
        // The entries balance: 1000 on the debit side against 949 in cash plus withholdings of 30
        // and 21. LIVA_Ret_Ganancias is 0, so two certificates are expected and not three. Voucher
        // numbers join branch, number and letter: 0003, 00000007 and A give 000300000007A.
        // C_MV_CPTE is filled without a column list, so its values must follow the table's column
        // order.
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, Fecha, Cuenta, RazonSocial, Importe) "
            "VALUES ('OPG', '000100000012A', '2024-03-01 00:00:00', 'PR001', 'Proveedor S.A.',"
            " 1000);"
            "INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, CUENTA, TCO_ORIGEN, SUCURSAL_ORIGEN,"
            " NUMERO_ORIGEN, LETRA_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, IMPORTE) VALUES "
            "('OPG', '000100000012A', 'PR001', 'FP', '0003', '00000007', 'A', 'OPG',"
            " '000100000012A', 1000);"
            "INSERT INTO C_MV_CPTE VALUES ('FP', '000300000007A', 'PR001',"
            " '2024-02-01 00:00:00', 1000);"
            "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Importe,"
            " [Debe-Haber], Moneda, Cotizacion, LIVA_Ret_IBtos, LIVA_Ret_Ganancias,"
            " LIVA_Ret_Perc) VALUES "
            "('OPG', '0001', '00000012', 'A', 'PR001', 1000, 'D', 1, 1, 30, 0, 21),"
            "('OPG', '0001', '00000012', 'A', '1.1.01', 949, 'H', 1, 1, NULL, NULL, NULL);"));
    }

    // The collection CB 0001-00000040-X of CL001: one invoice paid in cash.
    void cobranza()
    {
        // Cash is debited and the customer credited with 500, the mirror of the payment. The
        // applied invoice is given both as a joined number and in its parts, and the two must
        // agree.
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, Fecha, Cuenta, RazonSocial, Importe) "
            "VALUES ('CB', '000100000040X', '2024-03-20 00:00:00', 'CL001', 'Cliente S.R.L.',"
            " 500), ('FC', '000100000010A', '2024-03-15 00:00:00', 'CL001', NULL, 500);"
            "INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, CUENTA, TCO_ORIGEN,"
            " IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, TC_PRINT,"
            " IDCOMPROBANTE_PRINT, IMPORTE) VALUES ('CB', '000100000040X', 'CL001', 'FC',"
            " '000100000010A', '0001', '00000010', 'A', 'CB', '000100000040X', 500);"
            "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Importe,"
            " [Debe-Haber], Moneda, Cotizacion) VALUES "
            "('CB', '0001', '00000040', 'X', 'CL001', 500, 'H', 1, 1),"
            "('CB', '0001', '00000040', 'X', '1.1.01', 500, 'D', 1, 1);"));
    }

    // Finds a document by name at whatever depth below the sending folder. It gives an empty
    // string when there is none, which a test can also use to show that a file was deleted.
    QString enviado(const QString &nombre) const
    {
        QDirIterator it(tmp.path() + QStringLiteral("/E-MAILS/ENVIOS"), {nombre}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    // Files of the work folders, by name.
    QStringList enviados() const
    {
        QStringList nombres;
        QDirIterator it(tmp.path() + QStringLiteral("/E-MAILS/ENVIOS"), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            nombres << QFileInfo(it.next()).fileName();
        // QDirIterator promises no order, so the names are sorted to be comparable with a fixed
        // list.
        nombres.sort();
        return nombres;
    }

    // The register's voucher columns: "TC|IdComprobante|Cuenta|Status".
    QStringList comprobantesRegistrados()
    {
        return registro({QStringLiteral("TC"), QStringLiteral("IdComprobante"),
                         QStringLiteral("Cuenta"), QStringLiteral("Status")});
    }

    // The account and type are taken by value because VerificaeMail can change the variables it is
    // handed. The copies are kept afterwards in tcDevuelto and cuentaDevuelta: a blank account,
    // for instance, comes back as the voucher number.
    void verifica(QString cuenta, QString tc, const QString &numero, bool forzar = false,
                  const QString &fijo = QString())
    {
        bool pantalla = false;
        form().VerificaeMail(cuenta, tc, numero, pantalla, forzar, fijo);
        tcDevuelto = tc;
        cuentaDevuelta = cuenta;
    }

    // The folder must be declared before the two environment variables, since their initialisers
    // use its path and members are built in declaration order. Destruction runs in reverse, so the
    // folder outlives them.
    QTemporaryDir tmp;
    ScopedEnv temp;
    ScopedEnv tmpVar;
    QString tcDevuelto;
    QString cuentaDevuelta;
};

} // namespace

// The supplier's line carries two withholdings above zero, so the run yields the payment order,
// the gross-income certificate and the VAT certificate, all in one message.
TEST_F(VerificaTest, PaymentWithTwoWithholdingsGoesOutWithThreePdfs)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.server.started());
    // The port is known once the server has started, so the account is written after that check.
    cuenta(smtp.server.port());
    pago();

    verifica(QStringLiteral("PR001"), QStringLiteral("OPG"), QStringLiteral("000100000012A"));

    // The definition has SinConfirmacion = 1 and the send succeeds, so no box may appear. The
    // first question's text is printed if one does.
    EXPECT_TRUE(dialogs.asked().isEmpty()) << dialogs.asked().value(0).text.toStdString();
    // Only the last HTML export is deleted; the earlier ones stay with the documents.
    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("PR001_IBR.htm"),
                                       QStringLiteral("PR001_IBR1.PDF"),
                                       QStringLiteral("PR001_IBR1.RPT"),
                                       QStringLiteral("PR001_IVA1.PDF"),
                                       QStringLiteral("PR001_IVA1.RPT"),
                                       QStringLiteral("PR001_OPG.htm"),
                                       QStringLiteral("PR001_OPG1.PDF"),
                                       QStringLiteral("PR001_OPG1.RPT")}));
    // The server's messages are numbered from 1, so this count must hold before message 1 is read.
    ASSERT_EQ(smtp.count(), 1);
    const QJsonObject mail = smtp.received(1);
    // The mail library sends subjects in sentence case.
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(),
              QStringLiteral("Asunto(opg 000100000012a) proveedor s.a."));
    // The register keeps the subject as it was composed, capitals included, unlike the one that
    // travelled.
    EXPECT_EQ(registro(), QStringList{QStringLiteral("pagos@proveedor.com|OK|ana@example.com|"
                                                     "Asunto(OPG 000100000012A) Proveedor S.A.")});
    const QJsonArray rcpt =
        mail[QStringLiteral("envelope")].toObject()[QStringLiteral("rcpt_tos")].toArray();
    // One recipient means that Ventas, whose mailPGCB is 0, was left out.
    ASSERT_EQ(rcpt.size(), 1);
    EXPECT_EQ(rcpt[0].toString(), QStringLiteral("pagos@proveedor.com"));
    QStringList adjuntos;
    for (const QJsonValue &a : mail[QStringLiteral("attachments")].toArray())
        adjuntos << a.toObject()[QStringLiteral("name")].toString();
    // Attachments follow the order of the documents, payment first and then the certificates,
    // whereas the folder listing above is alphabetical.
    EXPECT_EQ(adjuntos, (QStringList{QStringLiteral("PR001_OPG1.PDF"),
                                     QStringLiteral("PR001_IBR1.PDF"),
                                     QStringLiteral("PR001_IVA1.PDF")}));
    EXPECT_EQ(comprobantesRegistrados(),
              QStringList{QStringLiteral("OPG|000100000012A|PR001|OK")});
    EXPECT_EQ(tcDevuelto, QStringLiteral("OPG"));
    EXPECT_FALSE(form().cargado());
    // The PDFs are opened for their text because a file with the right name could still hold the
    // wrong report.
    EXPECT_TRUE(pdfText(enviado(QStringLiteral("PR001_OPG1.PDF")))
                    .contains(QStringLiteral("Orden de pago")));
    EXPECT_TRUE(pdfText(enviado(QStringLiteral("PR001_IBR1.PDF")))
                    .contains(QStringLiteral("Certificado de retención de Ingresos Brutos")));
}

// Forced mode after a send with the box clear shows the filled form modally; the user sends.
TEST_F(VerificaTest, ForcedCollectionIsShownModallyAndSentByTheUser)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.server.started());
    cuenta(smtp.server.port());
    GrabaDfg(QStringLiteral("email_de"), QStringLiteral("cobranzas@example.com"));
    cobranza();
    QStringList visto;
    // verifica() does not return while the form is modal, so the test acts from a timer that the
    // modal event loop keeps firing. It has to be started before the call.
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        FrmEnviar &f = form();
        if (!f.isVisible())
            return;
        // Stopped before anything else: the send below may process events, and another tick would
        // record the form and send a second time. The check for six entries would catch that.
        espera.stop();
        visto << QString::number(f.isVisible()) << QString::number(f.isModal())
              << f.texto(0) << f.texto(1) << f.texto(2) << f.txtAttach->text();
        // A picture is saved just when KQ_SCREENSHOT_DIR is set; the outcome of the test does not
        // depend on it.
        if (const QByteArray shots = qgetenv("KQ_SCREENSHOT_DIR"); !shots.isEmpty())
            f.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/envio-automatico.png"));
        // The form came up without a recipient, so the user's part is to type one before sending.
        f.setTexto(1, QStringLiteral("cli@cliente.com"));
        f.cmdSend_Click();
    });
    // The account passed is blank on purpose, although the voucher belongs to CL001.
    espera.start();

    verifica(QString(), QStringLiteral("CB"), QStringLiteral("000100000040X"), true);

    // Fewer than six entries would mean the form was never shown, and the indexes below would run
    // past the end.
    ASSERT_EQ(visto.size(), 6);
    EXPECT_EQ(visto[0], QStringLiteral("1"));
    EXPECT_EQ(visto[1], QStringLiteral("1"));
    EXPECT_EQ(visto[2], QStringLiteral("cobranzas@example.com"));
    // A blank account takes the voucher number, which has no contacts or account name.
    EXPECT_EQ(visto[3], QString());
    // The forced subject is type, number and account name. With no name found, the space before it
    // stays at the end.
    EXPECT_EQ(visto[4], QStringLiteral("CB 000100000040X "));
    // The document is named after the substituted account, so the voucher number takes the place
    // CL001 would have had.
    EXPECT_TRUE(visto[5].endsWith(QStringLiteral("/000100000040X_CB1.PDF"))) << visto[5].toStdString();
    EXPECT_EQ(cuentaDevuelta, QStringLiteral("000100000040X"));
    EXPECT_FALSE(form().isVisible());
    ASSERT_EQ(smtp.count(), 1);
    EXPECT_EQ(smtp.received(1)[QStringLiteral("attachments")].toArray().size(), 1);
    // The voucher number appears twice, once as the voucher and once as the account it stood in
    // for.
    EXPECT_EQ(comprobantesRegistrados(),
              QStringList{QStringLiteral("CB|000100000040X|000100000040X|OK")});
}

// The same collection as in the modal test, now with its account given: the contact and the
// account name can be found, and no user is needed to complete the form.
TEST_F(VerificaTest, ForcedCollectionToTheAccountsContacts)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.server.started());
    cuenta(smtp.server.port());
    cobranza();
    gModoEnvio = 1;     // the last send ran with "ENVIO AUTOMATICO": this one goes at once
    GrabaDfg(QStringLiteral("email_de"), QStringLiteral("ana@example.com"));

    verifica(QStringLiteral("CL001"), QStringLiteral("CB"), QStringLiteral("000100000040X"),
             true);

    // Nothing here could answer a modal form, so the send has to finish by itself.
    EXPECT_TRUE(dialogs.asked().isEmpty()) << dialogs.asked().value(0).text.toStdString();
    ASSERT_EQ(smtp.count(), 1);
    const QJsonObject mail = smtp.received(1);
    EXPECT_EQ(mail[QStringLiteral("attachments")].toArray().size(), 1);
    EXPECT_EQ(comprobantesRegistrados(),
              QStringList{QStringLiteral("CB|000100000040X|CL001|OK")});
    // The address is CL001's contact marked mailPGCB = 1, reached without typing anything.
    EXPECT_EQ(registro().value(0).section(u'|', 0, 0), QStringLiteral("cobranzas@cliente.com"));
    // The amount is printed with a decimal comma, so 500 reads as 500,00.
    EXPECT_TRUE(pdfText(enviado(QStringLiteral("CL001_CB1.PDF")))
                    .contains(QStringLiteral("500,00")));
    // A collection has one document, so its HTML export is also the last one and is deleted. The
    // payment has three, and there the first two exports remain.
    EXPECT_TRUE(enviado(QStringLiteral("CL001_CB.htm")).isEmpty());
}

// Forced mode without a voucher type has no documents: nothing to delete is no error.
TEST_F(VerificaTest, ForcedWithoutVoucherTypeSendsWithoutDocumentsOrErrorBox)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.server.started());
    cuenta(smtp.server.port());
    gModoEnvio = 1;
    GrabaDfg(QStringLiteral("email_de"), QStringLiteral("ana@example.com"));

    // PR001 has a contact of its own, but the fixed address passed here is the one that gets the
    // mail.
    verifica(QStringLiteral("PR001"), QString(), QStringLiteral("000100000012A"), true,
             QStringLiteral("fijo@proveedor.com"));

    EXPECT_TRUE(dialogs.asked().isEmpty()) << dialogs.asked().value(0).text.toStdString();
    ASSERT_EQ(smtp.count(), 1);
    EXPECT_TRUE(smtp.received(1)[QStringLiteral("attachments")].toArray().isEmpty());
    // With the type empty the subject starts at the space that would have followed it. The account
    // name is still looked up and added.
    EXPECT_EQ(registro(), QStringList{QStringLiteral("fijo@proveedor.com|OK|ana@example.com|"
                                                     " 000100000012A Proveedor S.A.")});
    EXPECT_EQ(cuentaDevuelta, QStringLiteral("PR001"));
}

TEST_F(VerificaTest, NoActiveDefinitionDoesNothing)
{
    // Retiring the one definition is enough to end the check early, so neither a server nor a
    // voucher is set up.
    tdb.exec(QStringLiteral("UPDATE V_MA_EMAIL SET baja = 1"));
    verifica(QStringLiteral("PR001"), QStringLiteral("OPG"), QStringLiteral("000100000012A"));
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_TRUE(registro().isEmpty());
    EXPECT_TRUE(enviados().isEmpty());
    // The form was not even loaded, so nothing is left behind for the user to close.
    EXPECT_FALSE(form().cargado());
}

// A certificate whose report cannot be printed is not attached: the payment is not mailed
// with a document missing, and the register says which.
TEST_F(VerificaTest, MissingCertificateStopsTheSendWithAFailedRow)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.server.started());
    cuenta(smtp.server.port());
    pago();
    QDir reportes(archivos.path());
    // The reports are copied to a folder of the test's own, leaving out RETIVA under whatever
    // extension, since completeBaseName drops just the last one. The payment and the gross-income
    // certificate can still be printed, so the failure is confined to the VAT one.
    for (const QFileInfo &f : QDir(QStringLiteral(KQ_DEFAULT_REPORTS_DIR)).entryInfoList(QDir::Files))
        if (f.completeBaseName() != QStringLiteral("RETIVA"))
            QFile::copy(f.filePath(), reportes.filePath(f.fileName()));
    // This replaces the folder set by the fixture and must come before verifica(). The path ends
    // in a slash, as the fixture's does.
    gImpresion().setCarpetaReportes(archivos.path() + u'/');
    dialogs.answer(1);  // the notice; the print driver's box is answered unseen

    verifica(QStringLiteral("PR001"), QStringLiteral("OPG"), QStringLiteral("000100000012A"));

    ASSERT_EQ(dialogs.asked().size(), 1);
    // The notice names the exact file, PR001_IVA1.PDF, so the user knows which of the three
    // documents is lacking.
    EXPECT_EQ(dialogs.asked()[0].text,
              QStringLiteral("No se envió el correo: no se generó el documento PR001_IVA1.PDF"));
    // The documents that did print are not mailed by themselves.
    EXPECT_EQ(smtp.count(), 0);
    // The failed row carries the voucher's type, number and account like a successful one, with
    // the notice's text in Status instead of OK.
    EXPECT_EQ(comprobantesRegistrados(),
              QStringList{QStringLiteral("OPG|000100000012A|PR001|No se envió el correo: no se "
                                         "generó el documento PR001_IVA1.PDF")});
}

// Print data that passed over failures never go out as a whole voucher.
TEST_F(VerificaTest, PartialPrintDataStopsTheSendWithAFailedRow)
{
    SmtpPeer smtp;
    ASSERT_TRUE(smtp.server.started());
    cuenta(smtp.server.port());
    pago();
    // RAISE(ABORT) undoes just the refused insert and reports an error, so rows bound for other
    // tables still go in. The print data end up incomplete rather than absent.
    tdb.exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON Aux_MV_Cpte"
                            " BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END"));
    dialogs.answer(1);  // the notice; the receipt run asks nothing, nobody watches it

    verifica(QStringLiteral("PR001"), QStringLiteral("OPG"), QStringLiteral("000100000012A"));

    // The box of interest is read with last(), which is invalid on an empty list, hence the fatal
    // check.
    ASSERT_FALSE(dialogs.asked().isEmpty());
    EXPECT_TRUE(dialogs.asked().last().text.startsWith(
        QStringLiteral("No se envió el correo: los datos de impresión del comprobante OPG "
                       "000100000012A quedaron incompletos")))
        << dialogs.asked().last().text.toStdString();
    EXPECT_EQ(smtp.count(), 0);
    ASSERT_EQ(comprobantesRegistrados().size(), 1);
    EXPECT_TRUE(comprobantesRegistrados()[0].startsWith(
        QStringLiteral("OPG|000100000012A|PR001|No se envió el correo")));
    // The send stops before printing: unlike the case of the missing report, no document reaches
    // the work folders.
    EXPECT_TRUE(enviados().isEmpty());
}
