// Checking a data box of the article form when it is confirmed or left.
#include "products/articles/frmartalta.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/steps.h"
#include "lookup/existecuenta.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtable.h"
#include "settings/snapshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

bool es(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void FrmArtAlta::CampoValida(QLineEdit *Texto)
{
    if (!Texto)
        return;
    m_validando = true;
    HayError = false;
    QString mensaje;
    Steps s([](const ado::Error &e) {
        return gDB_Dll().TratamientoErrores(e, 18, QStringLiteral("CAMPO_VALIDA"));
    }, Steps::RetryIgnore);
    QString T = Texto->text();
    const QString F = fieldtable::field(Texto).trimmed();
    const auto falla = [&](const QString &texto) {
        HayError = true;
        mensaje = texto;
    };

    if (es(F, "Descripcion")) {
        Texto->setText(T);
    } else if (es(F, "Codigo")) {
        s.run([&] {
            if (T.trimmed().isEmpty()) {
                EsNuevo = true;
                EsExistente = false;
                return;
            }
            if (gDB_Dll().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"),
                                        gUtil().AlineaDerecha(T.trimmed(), 25),
                                        QStringLiteral("CodigoBarra"), &rsArticulo)) {
                muestraArticuloGuardado();
                return;
            }
            bool error = false;
            QString aviso;
            const QString hallada = ObtenerDescMaestra(T, error, aviso);
            if (!ChkLimpiar->isChecked()) {
                // A description the services did not give is never wiped out by an empty one.
                if (!hallada.isEmpty() || texto(QStringLiteral("Descripcion")).isEmpty())
                    ponerTexto(QStringLiteral("Descripcion"), hallada.isEmpty()
                                                                  ? texto(QStringLiteral(
                                                                      "Descripcion"))
                                                                  : hallada);
            } else if (!hallada.isEmpty()) {
                ponerTexto(QStringLiteral("Descripcion"), hallada);
            } else {
                ponerTexto(QStringLiteral("IdArticulo"), QString());
                ui::msgBox(QStringLiteral("El producto no existe, complete la descripcion para "
                                          "darlo de alta!"),
                           ui::Information, QStringLiteral("Atenciòn"));
            }
            EsNuevo = true;
            EsExistente = false;
        });
        s.run([&] {
            if (imglogo.isNull() && ChkBuscarImagen->checkState() != Qt::Unchecked)
                DescargarImagen();
        });
        s.run([&] {
            if (QLineEdit *p = caja(QStringLiteral("Precio")))
                p->setFocus(Qt::OtherFocusReason);
        });
    } else if (es(F, "Utl_P1")) {
        s.run([&] {
            if (!Grabando) {
                QString campo = F;
                RecalculaPrecio(campo, true);
            }
        });
    } else if (es(F, "TasaIVA")) {
        s.run([&] {
            const text::Currency v = gUtil().TextoAImporte(T);
            if (T.trimmed().isEmpty() || v == text::Currency())
                return;
            if (v < text::Currency() || v > text::Currency::fromInteger(100))
                falla(QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual "
                                     "a 100"));
            else if (!EsAlicuotaIVA(float(v.toDouble())))
                falla(QStringLiteral("Alicuota de IVA no habilitada en configuración"));
        });
    } else if (es(F, "Costo") || es(F, "Precio")) {
        const bool costo = es(F, "Costo");
        if (T.size() > 10)
            falla(costo ? QStringLiteral("Verifique el campo COSTO, limite 10 caracteres")
                        : QStringLiteral("Verifique el campo precio, limite 10 caracteres"));
        s.run([&] {
            if (Grabando)
                return;
            const text::Currency v = gUtil().TextoAImporte(T);
            text::Currency &anterior = costo ? CostoAnterior : PrecioAnterior;
            if (v != anterior) {
                QString campo = F;
                RecalculaPrecio(campo, false);
            }
            anterior = v;
        });
    } else if (es(F, "IdUnidad") || es(F, "IdTipo") || es(F, "IdRubro")) {
        const char *tabla = es(F, "IdUnidad") ? "v_ta_unidad"
                            : es(F, "IdTipo") ? "v_ta_tipoarticulo" : "v_ta_rubros";
        s.run([&] {
            QLineEdit *desc = descripcion(F);
            QLabel *lbl = etiqueta(F);
            if (gDB_Dll().ExisteEnTabla(QLatin1String(tabla), T, F, &rsRelacion)) {
                const QString d = gUtil().TextoDeCampo(rsRelacion.value(
                    QStringLiteral("Descripcion")));
                if (lbl)
                    lbl->setText(d);
                if (desc)
                    desc->setText(d);
            } else if (desc) {
                desc->setFocus(Qt::OtherFocusReason);
            }
        });
        if (es(F, "IdRubro") && !T.trimmed().isEmpty()) {
            s.run([&] {
                ado::Recordset rs;
                gDB_Dll().AbrirRecordset(QStringLiteral("SELECT Pesable FROM v_ta_rubros WHERE "
                                                        "IdRubro = ")
                                             + DB_Dll::SQLValue(gUtil().AlineaDerecha(
                                                 T.trimmed(), 4), QStringLiteral("'")),
                                         rs);
                const int pesable =
                    fieldtable::indexOf(ChkFields, QStringLiteral("Pesable"),
                                        fieldtable::Blanks::Ignored);
                if (rs.state() == ado::adStateOpen && !rs.eof() && pesable >= 0)
                    ChkFields[pesable]->setChecked(rs.value(QStringLiteral("Pesable")).toInt()
                                                   != 0);
                gDB_Dll().CierraRecordset(rs);
            });
        }
    } else if (es(F, "CuentaProveedor") && !T.trimmed().isEmpty()) {
        s.run([&] {
            ado::Recordset rs;
            bool porOpcional = false;
            QString codigo = T;
            if (!ExisteCuenta(codigo, &rs, true, porOpcional)) {
                falla(QStringLiteral("El Codigo Ingresado es inexistente!!!"));
                return;
            }
            T = codigo;
            Texto->setText(T);
            const QString tipo = gUtil().TextoDeCampo(rs.value(QStringLiteral("TipoVista")));
            gDB_Dll().CierraRecordset(rs);
            if (!es(tipo.trimmed(), "PR") && !es(tipo.trimmed(), "CL")) {
                falla(QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor "));
                return;
            }
            VerRelacion();
            Texto->setText(T);
            EnfocaProveedor();
        });
    } else if (es(F, "CodigoArtProveedor") && !T.trimmed().isEmpty()) {
        s.run([&] {
            ado::Recordset rs;
            gDB_Dll().AbrirRecordset(QStringLiteral("SELECT IdArticulo FROM V_MA_ARTICULOS "
                                                    "WHERE CuentaProveedor = ")
                                         + DB_Dll::SQLValue(texto(QStringLiteral(
                                                                "CuentaProveedor")),
                                                            QStringLiteral("'"))
                                         + QStringLiteral(" AND CodigoArtProveedor = ")
                                         + DB_Dll::SQLValue(gUtil().AlineaDerecha(
                                                                T.trimmed(), 25),
                                                            QStringLiteral("'")),
                                     rs);
            const bool usado = rs.state() == ado::adStateOpen && !rs.eof();
            gDB_Dll().CierraRecordset(rs);
            if (usado && !EsExistente)
                ui::msgBox(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!"
                                          "\r\nEs solo un aviso, puede continuar"),
                           ui::Information, QStringLiteral("Atencion"));
        });
    }
    m_validando = false;
    if (s.left())
        return;
    if (HayError && !mensaje.isEmpty())
        ui::msgBox(mensaje, ui::Critical, QStringLiteral("Aviso al operador..."));
}

void FrmArtAlta::EnfocaProveedor()
{
    if (QLineEdit *c = caja(QStringLiteral("CuentaProveedor")))
        c->setFocus(Qt::OtherFocusReason);
}
