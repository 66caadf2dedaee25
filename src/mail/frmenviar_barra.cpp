#include "mail/frmenviar.h"

#include "errors/steps.h"

#include "controls/commandbar/utilkep.h"
#include "database/db_dll.h"
#include "lookup/gclscons.h"
#include "lookup/lib_clscons3.h"
#include "mail/emailaux.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

bool es(const QString &key, const char *nombre)
{
    return key.trimmed().compare(QString::fromLatin1(nombre), Qt::CaseInsensitive) == 0;
}

} // namespace

void FrmEnviar::UtilKep1_click(const QString &Key)
{
    if (frameWhatsapp->isVisibleTo(this)) {
        EjecutaBotonWhatsapp(Key);
    } else if (es(Key, "Enviar")) {
        cmdSend_Click();
    } else if (es(Key, "Consultar")) {
        CmdConsultar_Click();
    } else if (es(Key, "CERRAR")) {
        cmdExit_Click();
        return;
    }
    if (es(Key, "EMAIL")) {
        UtilKep1->SetItemChecked(QStringLiteral("Whatsapp"), false);
        Image2_Click();
    } else if (es(Key, "Whatsapp")) {
        UtilKep1->SetItemChecked(QStringLiteral("Email"), false);
        Image1_Click();
    }
}

void FrmEnviar::EjecutaBotonWhatsapp(const QString &Key)
{
    if (es(Key, "Enviar"))
        cmdEnviarWhatsapp_Click();
    else if (es(Key, "Consultar"))
        cmdConsultarContacto_Click();
    else if (es(Key, "CERRAR"))
        cmdSalir_Click();
}

void FrmEnviar::txtfields_LostFocus(int Index)
{
    if (Index != 1 || !m_cargado || m_enviando)
        return;
    VerificarContacto();
    Steps pasos(QStringLiteral("txtfields_LostFocus"), Steps::RetryIgnore);
    pasos.run([&] {
        QString archivo, adjunto;
        ObtenerLink(QString(), QString(), QString(), true, archivo, adjunto);
    });
}

void FrmEnviar::Image1_Click()
{
    optMetodoEnvio[1]->setChecked(true);
    optMetodoEnvio_Click(1);
}

void FrmEnviar::Image2_Click()
{
    optMetodoEnvio[0]->setChecked(true);
    optMetodoEnvio_Click(0);
}

// Every known address, several may be ticked.
void FrmEnviar::CmdConsultar_Click()
{
    Lib_ClsCons3 &consulta = gClsCons();
    consulta.Checks = true;
    consulta.CampoDevuelto = QStringLiteral("email");
    consulta.ConsultaSearch(QStringLiteral("Select * from vt_e_mail order by razonsocial"));
    QString resultado;
    const QStringList valores = consulta.Valores;
    if (!valores.isEmpty()) {
        gCorreosSeleccionados = QStringList{QString()} + valores;
        for (const QString &valor : valores)
            resultado = resultado.isEmpty() ? valor : QStringLiteral("Seleccion Multiple");
    }
    setTexto(1, resultado);
}

// The chosen contact's mobile number, else its telephone.
void FrmEnviar::cmdConsultarContacto_Click()
{
    Lib_ClsCons3 &consulta = gClsCons();
    consulta.Checks = false;
    consulta.CampoDevuelto = QStringLiteral("celular");
    QStringList columnas = {QStringLiteral("celular"), QStringLiteral("telefono")};
    consulta.ConsultaSearch(QStringLiteral("select nombre_y_apellido, celular, telefono from "
                                           "vt_ma_cuentas_vinculari where cuenta = ")
                                + DB_Dll::textLiteral(Cuenta)
                                + QStringLiteral(" order by nombre_y_apellido"),
                            &columnas);
    QString resultado = consulta.ValorDevuelto;
    const QStringList valores = consulta.Valores;
    if (!valores.isEmpty()) {
        resultado = valores.value(0);
        if (resultado.trimmed().isEmpty())
            resultado = valores.value(1);
    }
    txtParaWhatsapp->setText(resultado);
}
