#include "mail/frmenviar.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "errors/steps.h"
#include "mail/emailaux.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogs.h"
#include "dataupdates/batches.h"
#include "dataupdates/sqlbuilders.h"

#include <QLineEdit>
#include <QStyle>
#include <QPlainTextEdit>

namespace {

void colorea(QLineEdit *caja, bool gris)
{
    QPalette paleta = caja->palette();
    paleta.setColor(QPalette::Text, gris ? caja->palette().color(QPalette::Disabled,
                                                                 QPalette::WindowText)
                                         : caja->style()->standardPalette().color(QPalette::Text));
    caja->setPalette(paleta);
    caja->setProperty("hint", gris);
}

void muestraValor(QLineEdit *caja, const QVariant &valor, const QString &hint)
{
    const QString texto = gUtil().TextoDeCampo(valor);
    if (valor.isNull() || texto.isEmpty()) {
        caja->setText(hint);
        colorea(caja, true);
    } else {
        caja->setText(texto);
        colorea(caja, false);
    }
}

QString valorDe(const QLineEdit *caja, const QString &hint)
{
    return caja->text().compare(hint, Qt::CaseInsensitive) == 0 ? QString() : caja->text();
}

// "email = 'a' OR email = 'b'" over the non-empty addresses; an empty address matches nothing.
QString condicionEmail(const QStringList &valores)
{
    QStringList partes;
    for (const QString &valor : valores) {
        if (!trimBlanks(valor).isEmpty())
            partes.append(QStringLiteral("email = ") + DB_Dll::textLiteral(trimBlanks(valor)));
    }
    partes.removeDuplicates();
    return partes.isEmpty() ? QStringLiteral("1 = 0") : partes.join(QStringLiteral(" OR "));
}

} // namespace

void FrmEnviar::hintAlEntrar(QLineEdit *caja, const QString &hint)
{
    if (caja->text().compare(hint, Qt::CaseInsensitive) == 0) {
        caja->clear();
        colorea(caja, false);
    }
}

void FrmEnviar::hintAlSalir(QLineEdit *caja, const QString &hint)
{
    if (caja->text().isEmpty()) {
        caja->setText(hint);
        colorea(caja, true);
    }
}

void FrmEnviar::VerificarContacto()
{
    const auto limpia = [this] {
        TxtNombre->clear();
        colorea(TxtNombre, false);
        TxtCargo->setText(HintCargo);
        colorea(TxtCargo, true);
        TxtTelefono->setText(HintCelular);
        colorea(TxtTelefono, true);
        TxtNombre->setFocus();
    };
    try {
        const QString para = texto(1);
        if (!para.isEmpty()) {
            ado::Recordset rs;
            gDB_Dll().AbrirRecordset(
                QStringLiteral("select Contacto as Nombre_y_Apellido, Cargo, Telefono, email "
                               "from vt_e_mail with(nolock) where ")
                    + condicionEmail({para}),
                rs);
            if (rs.eof()) {
                limpia();
            } else {
                muestraValor(TxtNombre, rs.value(QStringLiteral("Nombre_y_Apellido")),
                             HintNombre);
                muestraValor(TxtCargo, rs.value(QStringLiteral("Cargo")), HintCargo);
                muestraValor(TxtTelefono, rs.value(QStringLiteral("Telefono")), HintCelular);
            }
            gDB_Dll().CierraRecordset(rs);
        } else {
            limpia();
        }
    } catch (const ui::ProgramEnded &) {
        throw;
    } catch (...) {
    }
    if (gParametroAdicional == QStringLiteral("Email_Prueba")) {
        setTexto(2, QStringLiteral("Mensaje de prueba"));
        setTexto(3, QStringLiteral("Este es un mensaje de prueba para ajustar el envio de e-mail, "
                                   "si lo recibe le agradecira responder. \r\nMuchas gracias"
                                   "\r\n\r\n")
                        + gUsuarioActivo + QStringLiteral("\r\nEnviado desde ") + exeName());
    }
}

void FrmEnviar::GrabarContacto(QString EMail, const QString &CuentaContacto,
                               const QString &NombreCuenta)
{
    const QString para = trimBlanks(texto(1));
    if (para == QStringLiteral("Seleccion Multiple"))
        return;
    // A recipients text of several addresses names no one contact, an empty one nobody.
    if (piezasLista(para).size() > 1)
        return;
    if (trimBlanks(EMail.isEmpty() ? para : EMail).isEmpty())
        return;

    Steps pasos(QStringLiteral("GrabarContacto"), Steps::RetryIgnore);
    bool existe = false;
    QString clave;
    pasos.run([&] {
        ado::Recordset rs;
        // The view of known addresses holds the contacts' addresses too.
        const QString condicion = condicionEmail({para, EMail});
        gDB_Dll().AbrirRecordset(QStringLiteral("select email from vt_e_mail with(nolock) where ")
                                     + condicion
                                     + QStringLiteral(" union select email from MA_VINCULARI "
                                                      "with(nolock) where ")
                                     + condicion,
                                 rs);
        existe = !rs.eof();
        gDB_Dll().CierraRecordset(rs);
    });
    pasos.run([&] {
        if (existe)
            clave = QString::number(ObtenerIdContacto(EMail));
    });
    if (pasos.left() || (!clave.isEmpty() && NombreCuenta.isEmpty()))
        return;

    const QString nombre = valorDe(TxtNombre, HintNombre);
    const QString cargo = valorDe(TxtCargo, HintCargo);
    const QString telefono = valorDe(TxtTelefono, HintCelular);
    if (EMail.isEmpty())
        EMail = para;

    QStringList sentencias;
    bool fallo = false;
    qint32 nativo = 0;
    QString lote;
    QString textoError;
    pasos.run([&] {
        sentencias = QStringList{QString()};
        AgregaCampoSQL(QStringLiteral("Nombre_y_Apellido"), nombre, QStringLiteral("'"), true);
        AgregaCampoSQL(QStringLiteral("Cargo"), cargo, QStringLiteral("'"), false);
        AgregaCampoSQL(QStringLiteral("CELULAR"), telefono, QStringLiteral("'"), false);
        AgregaCampoSQL(QStringLiteral("email"), EMail, QStringLiteral("'"), false);
        if (!clave.isEmpty())
            ArmaSentenciaSQL(gCamposSQL, sentencias, QStringLiteral("MA_VINCULARI"), true,
                             QStringLiteral("idcontacto = ") + clave);
        else
            ArmaSentenciaSQL(gCamposSQL, sentencias, QStringLiteral("MA_VINCULARI"), false);
        GActualizarDatoScript(sentencias, fallo, nativo, false, false, lote, textoError, true);
    });
    pasos.run([&] {
        sentencias = QStringList{QString()};
        if (trimBlanks(CuentaContacto).isEmpty())
            return;
        const QString id = QString::number(ObtenerIdContacto(EMail));
        ado::Recordset rs;
        const QString condicion = QStringLiteral("IDCONTACTO = ") + id
            + QStringLiteral(" AND CUENTA = ") + DB_Dll::textLiteral(trimBlanks(CuentaContacto));
        gDB_Dll().AbrirRecordset(
            QStringLiteral("select * from MA_VINCULARI_CUENTAS with(nolock) where ") + condicion,
            rs);
        const bool hay = !rs.eof();
        gDB_Dll().CierraRecordset(rs);
        AgregaCampoSQL(QStringLiteral("IDCONTACTO"), id, QStringLiteral("@"), true);
        AgregaCampoSQL(QStringLiteral("CUENTA"), trimBlanks(CuentaContacto), QStringLiteral("'"),
                       false);
        ArmaSentenciaSQL(gCamposSQL, sentencias, QStringLiteral("MA_VINCULARI_CUENTAS"), hay,
                         hay ? condicion : QString());
    });
    pasos.run([&] {
        if (!sentencias.join(QString()).trimmed().isEmpty())
            GActualizarDatoScript(sentencias, fallo, nativo, false, false, lote, textoError,
                                  true);
    });
}

qint32 FrmEnviar::ObtenerIdContacto(const QString &EMail)
{
    ado::Recordset rs;
    gDB_Dll().AbrirRecordset(QStringLiteral("select top 1 IdContacto from MA_VINCULARI where ")
                                 + condicionEmail({texto(1), EMail}),
                             rs);
    const qint32 id = rs.eof() ? 0 : rs.value(QStringLiteral("IdContacto")).toInt();
    gDB_Dll().CierraRecordset(rs);
    return id;
}
