// Which report files a key prints: the workstation's row, the shared row, the default form and
// the type fallbacks, remitos of letter R and electronic forms with and without QR.
#include "voucherfixture.h"

#include "printing/vouchers/instalacionimpresion.h"
#include "printing/vouchers/nombrereporte.h"

namespace {

class NombreReporteTest : public VoucherTest
{
protected:
    QString elige(const QString &clave, const QString &id = QString(),
                  const QString &usuario = QString())
    {
        const QString r = NombreReporte(clave, usuario, archivos, id);
        for (QString &a : archivos)
            a = rel(a);
        return rel(r);
    }
    QString rel(const QString &path) const
    {
        return QDir(folder.path()).relativeFilePath(localPath(path));
    }
    void row(const QString &nombre, const QString &a1, const QString &a2 = QString(),
             const QString &a3 = QString(), const QString &a4 = QString())
    {
        tdb.exec(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, "
                                "Archivo4) VALUES (%1, %2, %3, %4, %5)")
                     .arg(DB_Dll::textLiteral(nombre), DB_Dll::textLiteral(a1),
                          DB_Dll::textLiteral(a2), DB_Dll::textLiteral(a3),
                          DB_Dll::textLiteral(a4)));
    }
    ArchivosReporte archivos;
    using A = ArchivosReporte;
};

} // namespace

TEST_F(NombreReporteTest, TableRowsDefaultsAndTypeForms)
{
    form(QStringLiteral("FC.RPT"));
    form(QStringLiteral("A.rpt"));
    form(QStringLiteral("W1.rpt"));
    // No row: the type's form, without a warning.
    EXPECT_EQ(elige(QStringLiteral("FC-A")), QStringLiteral("FC.RPT"));
    EXPECT_EQ(archivos, (A{"FC.RPT", "FC.RPT", "FC.RPT", "FC.RPT"}));
    // A shared row with one file fills every slot from it.
    row(QStringLiteral("FC-B"), QStringLiteral("A"));
    EXPECT_EQ(elige(QStringLiteral("FC-B")), QStringLiteral("A.rpt"));
    EXPECT_EQ(archivos, (A{"A.rpt", "A.rpt", "A.rpt", "A.rpt"}));
    // The workstation's row wins, and its blank columns are tested as blank names.
    row(QStringLiteral("Caja01|vendedor|FC-B"), QStringLiteral("W1.rpt"));
    EXPECT_EQ(elige(QStringLiteral("FC-B")), QStringLiteral("W1.rpt"));
    EXPECT_EQ(archivos, (A{"W1.rpt", "FC.RPT", "FC.RPT", "FC.RPT"}));
    // A user named asks for the shared row only.
    EXPECT_EQ(elige(QStringLiteral("FC-B"), QString(), QStringLiteral("CAJA01|VENDEDOR")),
              QStringLiteral("A.rpt"));
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

TEST_F(NombreReporteTest, NothingFoundWarnsAndTakesTheDefaultForm)
{
    for (int i = 0; i < 5; ++i)
        dialogs.answer(1);
    EXPECT_EQ(elige(QStringLiteral("ZZ-Q")), QStringLiteral("ZZ-Q.rpt"));
    ASSERT_EQ(dialogs.asked().size(), 5);
    EXPECT_EQ(dialogs.asked()[0].text,
              QStringLiteral("No se encuentra el Archivo ") + folder.path()
                  + QStringLiteral("/.rpt (ZZ-Q) por favor verifique la configuración de "
                                   "Reportes\r\n Se tomara en su lugar el formulario ")
                  + folder.path() + QStringLiteral("/ZZ-Q.rpt"));
    EXPECT_EQ(dialogs.asked()[0].style, 16);
}

TEST_F(NombreReporteTest, ElectronicFormsByQrDateAndUnitFolder)
{
    installation(QStringLiteral("[Impresion]\nTraduceRutas=\\\\srv\\forms\\|") + folder.path()
                 + QStringLiteral("/unidad;D:\\efc|") + folder.path() + QStringLiteral("/efc\n"));
    QDir(folder.path()).mkpath(QStringLiteral("efc"));
    QDir(folder.path()).mkpath(QStringLiteral("unidad"));
    for (const char *f : {"FC.RPT", "efc/eFC-E.RPT", "efc/eFC-E_SINQR.RPT", "unidad/eFC-A.RPT",
                          "W.rpt"})
        form(QString::fromLatin1(f));
    setting(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), QStringLiteral("D:\\efc"));
    tdb.exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IdComprobante, Fecha_CPTE) VALUES "
        "('EEFC', '000300000001E', '2021-02-28 00:00:00'), "
        "('EEFC', '000300000002E', '2021-03-01 00:00:00'), "
        "('FC', '000400000003A', '2024-01-01 00:00:00'), "
        "('FC', '000500000004A', '2024-01-01 00:00:00');"
        "INSERT INTO v_ta_unidadNegocio (codigo, PDV, usaefc, ruta_reporte) VALUES "
        "('   4', ' 0004', 1, '\\\\srv\\forms\\')"));
    EXPECT_EQ(elige(QStringLiteral("EEFC-E"), QStringLiteral("000300000001E")),
              QStringLiteral("efc/eFC-E_SINQR.RPT"));
    EXPECT_EQ(elige(QStringLiteral("EEFC-E"), QStringLiteral("000300000002E")),
              QStringLiteral("efc/eFC-E.RPT"));
    EXPECT_EQ(archivos[3], QStringLiteral("efc/eFC-E.RPT"));
    EXPECT_EQ(elige(QStringLiteral("FC-A"), QStringLiteral("000400000003A")),
              QStringLiteral("unidad/eFC-A.RPT"));
    // No unit row, and the workstation has its own row: its files stand.
    row(QStringLiteral("Caja01|vendedor|FC-A"), QStringLiteral("W.rpt"), QStringLiteral("W.rpt"),
        QStringLiteral("W.rpt"), QStringLiteral("W.rpt"));
    EXPECT_EQ(elige(QStringLiteral("FC-A"), QStringLiteral("000500000004A")),
              QStringLiteral("W.rpt"));
}

TEST_F(NombreReporteTest, RemitoOfLetterRTakesItsUnitsForm)
{
    installation(QStringLiteral("[Impresion]\nTraduceRutas=C:\\|") + folder.path()
                 + QStringLiteral("/c\n"));
    QDir(folder.path()).mkpath(QStringLiteral("c/u7"));
    QDir(folder.path()).mkpath(QStringLiteral("c/cfg"));
    for (const char *f : {"RM.RPT", "c/u7/RM-R.rpt", "c/cfg/RM-R.rpt"})
        form(QString::fromLatin1(f));
    setting(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), QStringLiteral("C:\\cfg"));
    tdb.exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, UNegocio) VALUES "
        "('RM', '000100000001r', '7'), ('RM', '000100000002R', '8'), ('RM', '000100000003R', '9');"
        "INSERT INTO v_ta_unidadNegocio (codigo, ruta_reporte) VALUES ('   7', 'C:\\u7'), "
        "('   8', 'C:\\nada')"));
    EXPECT_EQ(elige(QStringLiteral("RM-r"), QStringLiteral("000100000001r")),
              QStringLiteral("c/u7/RM-R.rpt"));
    // The unit's folder lacks the form: the table's choice stays.
    EXPECT_EQ(elige(QStringLiteral("RM-R"), QStringLiteral("000100000002R")),
              QStringLiteral("RM.RPT"));
    // No unit row: the configured folder.
    EXPECT_EQ(elige(QStringLiteral("RM-R"), QStringLiteral("000100000003R")),
              QStringLiteral("c/cfg/RM-R.rpt"));
}

TEST(TraduceRuta, PrefixesToFolders)
{
    const QString reglas = QStringLiteral("C:\\Sistemas\\|/opt/kq/;\\\\srv\\f|/mnt/f;mal");
    const std::pair<const char *, const char *> casos[] = {
        {"c:\\sistemas\\Reportes\\FC.rpt", "/opt/kq/Reportes/FC.rpt"},
        {"\\\\srv\\f\\eFC-A.RPT", "/mnt/f/eFC-A.RPT"},
        {"\\\\srv\\f", "/mnt/f"},
        {"D:\\otro\\FC.rpt", "D:\\otro\\FC.rpt"},
        {"FC.rpt", "FC.rpt"},
    };
    for (const auto &[ruta, local] : casos)
        EXPECT_EQ(instalacionImpresion::traduceRuta(QString::fromLatin1(ruta), reglas),
                  QString::fromLatin1(local))
            << ruta;
}
