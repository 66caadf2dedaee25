#include "mail/frmenviar.h"

#include "base/blanks.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "errors/steps.h"
#include "platform/ado/recordset.h"
#include "utilities/runtime.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// One row of the send register per send, good or failed, e-mail or WhatsApp.
void FrmEnviar::RegistrarEnvio(bool HayError, QString TextoError, const QString &CodigoActivador,
                               bool esWhatsapp)
{
    m_registrado = true;
    ado::Recordset registro;
    Steps pasos(QStringLiteral("RegistrarEnvio"), Steps::RetryIgnore);
    pasos.run([&] {
        gDB_Dll().AbrirRecordset(QStringLiteral("select top 1 * from v_ma_emailmov"), registro,
                                 std::nullopt, ado::adOpenDynamic, ado::adLockOptimistic);
    });
    pasos.run([&] { registro.addNew(); });
    pasos.run([&] {
        if (esWhatsapp) {
            QString numero = txtParaWhatsapp->text();
            numero.remove(u' ').remove(u'-').remove(u'/');
            registro.setValue(QStringLiteral("De"), gUsuarioActivo);
            registro.setValue(QStringLiteral("Para"), numero);
            registro.setValue(QStringLiteral("Asunto"), QStringLiteral("Enviado Via Whatsapp"));
            registro.setValue(QStringLiteral("Mensaje"), txtMensajeWhatsapp->toPlainText());
            registro.setValue(QStringLiteral("Adjunto"), QString());
        } else {
            registro.setValue(QStringLiteral("De"), texto(0));
            registro.setValue(QStringLiteral("Para"), texto(1));
            registro.setValue(QStringLiteral("Asunto"), texto(2));
            registro.setValue(QStringLiteral("Mensaje"), texto(3));
            registro.setValue(QStringLiteral("Adjunto"), txtAttach->text());
        }
        registro.setValue(QStringLiteral("CodigoActivador"), CodigoActivador);
        registro.setValue(QStringLiteral("FechaHora"), FechaServidor());
        registro.setValue(QStringLiteral("Usuario"), gUsuarioActivo);
        registro.setValue(QStringLiteral("TC"), TC);
        registro.setValue(QStringLiteral("IdComprobante"), IdComprobante);
        if (HayError && TextoError.isEmpty())
            TextoError = QStringLiteral("ERROR AL ENVIAR: ");
        registro.setValue(QStringLiteral("Status"), HayError ? TextoError : QStringLiteral("OK"));
        registro.setValue(QStringLiteral("Cuenta"), Cuenta);
        registro.setValue(QStringLiteral("CuentaEmail"),
                          esWhatsapp ? QStringLiteral("Whatsapp") : UsuarioCorreo);
        registro.setValue(QStringLiteral("Tipo"), QStringLiteral("E"));
    });
    pasos.run([&] { registro.update(); });
    gDB_Dll().CierraRecordset(registro);
}

void FrmEnviar::ActualizaContestado(const QString &Usuario, const QString &UIDL,
                                    const QString &CuentaEmail)
{
    Q_UNUSED(CuentaEmail);
    if (trimBlanks(UIDL).isEmpty())
        return;
    gDB_Dll().EjecutaConsultaSQL(
        QStringLiteral("UPDATE V_MA_EMAILMOV SET STATUS = 'HTML', contestadopor = ")
        + DB_Dll::textLiteral(trimBlanks(Usuario)) + QStringLiteral(" WHERE uidl = ")
        + DB_Dll::textLiteral(UIDL));
}
