#pragma once

#include "printing/vouchers/printclass.h"

#include "database/session.h"
#include "utilities/fileutils.h"
#include "tests/support/dbdll/dbtest.h"
#include "printing/vouchers/printclass_seam.h"

#include <QDir>
#include <QFile>

// A print class that records every call, and finds a report file when it exists (a bare name
// or a relative path in the program folder).
class RecordingPrintClass : public PrintClass
{
public:
    struct Print
    {
        QString reporte;
        QStringList sortFields;
        QString seleccion;
        QStringList formulas;
        QStringList subreportes;
        QString impresora;      // name | complement at the time of the print
        qint16 destino = 0;
    };

    qint16 DestinoPantalla() const override { return 0; }
    qint16 DestinoImpresora() const override { return 1; }
    qint16 DestinoArchivo() const override { return 2; }
    qint16 DestinoCorreo() const override { return 3; }
    qint16 TipoDestino() const override { return destino; }
    void setTipoDestino(qint16 codigo) override
    {
        destino = codigo;
        calls << QStringLiteral("TipoDestino=%1").arg(codigo);
    }
    void Formulas(const QStringList &lista, int base) override
    {
        formulas = lista;
        calls << QStringLiteral("Formulas");
    }
    void setDispositivoImpresora(const QString &nombre) override
    {
        calls << QStringLiteral("Dispositivo=") + nombre;
    }
    void setNombreImpresora(const QString &nombre) override
    {
        nombreImpresora = nombre;
        calls << QStringLiteral("Nombre=") + nombre;
    }
    void setComplementoImpresora(const QString &complemento) override
    {
        complementoImpresora = complemento;
        calls << QStringLiteral("Complemento=") + complemento;
    }
    void Opcion(const QString &nombre, const QVariant &valor) override
    {
        calls << nombre + u'=' + valor.toString();
    }
    void ImprimirReporte(const QString &reporte, const QStringList &sortFields,
                         const QString &formulaSeleccion, const QString &logon,
                         const QStringList &f, const QStringList &subreportes) override
    {
        prints.append({reporte, sortFields, formulaSeleccion, f, subreportes,
                       nombreImpresora + u'|' + complementoImpresora, destino});
        calls << QStringLiteral("Imprimir ") + reporte;
    }
    bool ExisteReporte(const QString &reporte) const override
    {
        QString ruta = reporte;
        if (QDir::isRelativePath(localPath(ruta)))
            ruta = QDir(carpeta).filePath(ruta);
        return ExisteArchivo(ruta);
    }
    void setValorCierre(qint16 valor) override
    {
        cierre = valor;
        calls << QStringLiteral("ValorCierre=%1").arg(valor);
    }

    QString carpeta;
    qint16 destino = 0;
    qint16 cierre = 0;
    QString nombreImpresora, complementoImpresora;
    QStringList formulas;
    QStringList calls;
    QList<Print> prints;
};

// The main database on a fresh test database, the workstation "Caja01|vendedor" (session key
// CAJA01|VENDEDOR), questions scripted, and the recording print class installed.
class VoucherTest : public DbTest
{
protected:
    VoucherTest()
        : computer("COMPUTERNAME", "Caja01")
        , user("USERNAME", "vendedor")
    {
        sesion().claveSesion = QStringLiteral("CAJA01|VENDEDOR");
        impresion.carpeta = folder.path();
        setPrintClass(&impresion);
    }
    ~VoucherTest() override
    {
        setPrintClass(nullptr);
        sesion().claveSesion.clear();
    }

    void setting(const QString &clave, const QString &valor, const QString &aux = QString())
    {
        tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) "
                                "VALUES ('DATOS', %1, %2, %3)")
                     .arg(DB_Dll::textLiteral(clave), DB_Dll::textLiteral(valor),
                          DB_Dll::textLiteral(aux)));
    }
    // An empty report file in the program folder.
    void form(const QString &name)
    {
        QFile f(folder.filePath(name));
        f.open(QIODevice::WriteOnly);
    }
    void installation(const QString &section)
    {
        QFile f(folder.filePath(QStringLiteral("Instalacion.ini")));
        f.open(QIODevice::WriteOnly);
        f.write(section.toUtf8());
    }

    ScopedEnv computer;
    ScopedEnv user;
    ScriptedDialogs dialogs;
    RecordingPrintClass impresion;
};
