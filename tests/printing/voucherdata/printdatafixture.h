#pragma once

#include "printing/voucherdata/generaauxiliarcomprobantes.h"

#include "database/session.h"
#include "settings/snapshot.h"
#include "tests/support/dbdll/dbtest.h"

#include <QMap>

// The main database on a fresh test database, es-AR, the workstation "Caja01|vendedor" (its
// session key CAJA01|VENDEDOR), two decimals, and the tax logos in the program folder.
class PrintDataTest : public DbTest
{
protected:
    PrintDataTest()
        : computer("COMPUTERNAME", "Caja01")
        , user("USERNAME", "vendedor")
    {
        sesion().claveSesion = QStringLiteral("CAJA01|VENDEDOR");
        gCantidadDecimales = QStringLiteral("2");
        gMaderera = false;
        writeFile(folder.filePath(QStringLiteral("AFIP.PNG")), "afip-logo");
        writeFile(folder.filePath(QStringLiteral("ARCA.PNG")), QByteArray(1500, 'a'));
    }
    ~PrintDataTest() override
    {
        sesion().claveSesion.clear();
        gCantidadDecimales.clear();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    void setting(const QString &clave, const QString &valor, const QString &aux = QString())
    {
        tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) "
                                "VALUES ('DATOS', '%1', '%2', '%3')")
                     .arg(clave, valor, aux));
    }

    // One voucher printed as the program's callers print it.
    int printOne(const QString &tc, const QString &numero, qint16 lineas = 3,
                 const QString &idTarea = QString())
    {
        QString tipo = tc;
        return GeneraAuxiliarComprobantes(tipo, numero.left(4), numero.mid(4, 8),
                                          numero.mid(12, 1), QStringLiteral("0"), lineas,
                                          QString(), QString(), QString(), QString(), QString(),
                                          QString(), idTarea, false);
    }

    // The workstation's rows in ID order, each as its columns by name.
    QList<QMap<QString, QVariant>> rows(const QString &where = QStringLiteral("1 = 1"))
    {
        ado::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM Aux_MV_Cpte WHERE ") + where
                    + QStringLiteral(" ORDER BY ID"),
                tdb.connection());
        QList<QMap<QString, QVariant>> out;
        for (; !rs.eof(); rs.moveNext()) {
            QMap<QString, QVariant> row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.insert(rs.field(i).name().toUpper(), rs.field(i).value());
            out.append(row);
        }
        return out;
    }

    static QStringList kinds(const QList<QMap<QString, QVariant>> &rs)
    {
        QStringList out;
        for (const auto &r : rs)
            out.append(r.value(QStringLiteral("TIPO")).toString());
        return out;
    }

    ScopedEnv computer;
    ScopedEnv user;
};
