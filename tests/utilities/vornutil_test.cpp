#include "platform/text/textfile.h"
#include "platform/ui/qtdialogs.h"
#include "base/utilobjects.h"
#include "database/vorncmddlg.h"
#include "settings/globals.h"
#include "settings/vornini.h"
#include "base/vornutil.h"
#include "tests/support/programfolder.h"
#include "tests/support/scripteddialogs.h"

#include <QDate>
#include <QWidget>

#include <gtest/gtest.h>

TEST(VornUtil, EncodedPasswordsComeBackAndAreSafeToStore)
{
    const VornUtil &util = gUtil();
    const QStringList claves = {QString(), QStringLiteral("a"), QStringLiteral(" clave "),
                                QStringLiteral("x=1;y,\"z\"\r\n"), QStringLiteral("contraseña€"),
                                QStringLiteral("AAAA"), QStringLiteral("0123456789ABCDEF")};
    for (const QString &clave : claves) {
        const QString codificada = util.CodificaTexto(clave);
        EXPECT_EQ(util.DecodificaTexto(codificada), clave);
        for (const QChar c : codificada)
            EXPECT_TRUE(c.isDigit() || (c >= u'A' && c <= u'F')) << codificada.toStdString();
        if (!clave.isEmpty()) {
            EXPECT_NE(codificada, clave);
        }
    }
    // Repeated characters do not show as repeated pairs.
    const QString aaaa = util.CodificaTexto(QStringLiteral("aaaa"));
    EXPECT_NE(aaaa.mid(0, 2), aaaa.mid(2, 2));
}

TEST(VornUtil, FittingAndNumbers)
{
    const VornUtil &util = gUtil();
    EXPECT_EQ(util.AlineaDerecha(QStringLiteral("1"), 4), QStringLiteral("   1"));
    EXPECT_EQ(util.AlineaDerecha(QStringLiteral("12345"), 4), QStringLiteral("1234"));
    EXPECT_EQ(util.AjustaTexto(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(util.AjustaTexto(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(util.AjustaImporte(QStringLiteral("12,50"), 40).size(), 25);

    struct Case { QString text; qint64 raw; };
    const QList<Case> amounts = {
        {QStringLiteral("12,75"), 127500}, {QStringLiteral("  12"), 120000},
        {QStringLiteral("-7"), -70000}, {QStringLiteral("1.234,5"), 12345000},
        {QStringLiteral("abc"), 0}, {QString(), 0}, {QStringLiteral("0,00005"), 0},
        {QStringLiteral("0,00015"), 2},
        // Files of the family write decimals after a point; a regional reading comes first.
        {QStringLiteral("1529.188"), 15291880}, {QStringLiteral("419.8328"), 4198328},
        {QStringLiteral("1.234"), 12340000}, {QStringLiteral("12.5abc"), 0},
    };
    for (const Case &c : amounts)
        EXPECT_EQ(util.TextoAImporte(c.text).raw(), c.raw) << c.text.toStdString();

    EXPECT_EQ(util.CuentaPalabras(QStringLiteral("LEN")), 1);
    EXPECT_EQ(util.CuentaPalabras(QStringLiteral("  ")), 0);
    EXPECT_EQ(util.CuentaPalabras(QStringLiteral(" SELECT  *  FROM T")), 4);
    EXPECT_EQ(util.Reemplaza(QStringLiteral("1,5,6"), QStringLiteral(","), QStringLiteral(".")),
              QStringLiteral("1.5.6"));
}

TEST(VornUtil, NullSafeTextIsRegional)
{
    const VornUtil &util = gUtil();
    EXPECT_EQ(util.TextoDeCampo(QVariant()), QString());
    EXPECT_EQ(util.TextoDeCampo(QVariant::fromValue(nullptr)), QString());
    EXPECT_EQ(util.TextoDeCampo(QVariant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(util.TextoDeCampo(QVariant(QDate(2024, 12, 31))), QStringLiteral("31/12/2024"));
    EXPECT_EQ(util.ValorSinNulo(QVariant::fromValue(nullptr)).toString(), QString());
}

TEST(VornUtil, FoldersListsAndControlArrays)
{
    const VornUtil &util = gUtil();
    EXPECT_EQ(util.CarpetaConBarra(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    EXPECT_EQ(util.CarpetaConBarra(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    EXPECT_EQ(util.CarpetaConBarra(QStringLiteral("C:\\datos")), QStringLiteral("C:\\datos\\"));
    EXPECT_TRUE(util.EstaEnLista(QStringLiteral("b"), {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(util.EstaEnLista(3, {1, 2}));
    QWidget suelto;
    QWidget elemento;
    elemento.setProperty("Index", 2);
    EXPECT_FALSE(util.EsArrayControl(&suelto));
    EXPECT_TRUE(util.EsArrayControl(&elemento));
}

TEST(VornIni, FileWithoutFolderIsTheProgramFolders)
{
    TempProgramFolder folder;
    text::writeLines(folder.filePath(QStringLiteral("zq418mt.ini")),
                     {QStringLiteral("[PC|USUARIO]"), QStringLiteral("FlatToolbars = 1")});
    const VornIni &ini = gIni();
    EXPECT_EQ(ini.LeeIni(QStringLiteral("Zq418mt.INI"), QStringLiteral("pc|usuario"),
                         QStringLiteral("FLATTOOLBARS"), QStringLiteral("0")),
              QStringLiteral("1"));
    EXPECT_EQ(ini.LeeIni(QStringLiteral("Zq418mt.INI"), QStringLiteral("otra"),
                         QStringLiteral("FlatToolbars"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(ini.LeeIni(QStringLiteral("falta.ini"), QStringLiteral("a"), QStringLiteral("b"),
                         QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(VornCmdDlg, HandsItsWindowsFilterToTheDialogAndKeepsTheChoice)
{
    ScriptedDialogs dialogs;
    dialogs.answerOpenFile(QStringLiteral("/datos/base.mdb")).answerOpenFile(QString());
    VornCmdDlg dlg;
    dlg.DialogTitle = QStringLiteral("Buscar Base de Datos");
    dlg.Filter = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
    dlg.ShowOpen();
    EXPECT_FALSE(dlg.Cancelado);
    EXPECT_EQ(dlg.FileName, QStringLiteral("/datos/base.mdb"));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(ui::qtFileFilter(dialogs.asked().first().text),
              QStringLiteral("Base de Datos de Microsoft Access (*.MDB)"));
    dlg.ShowOpen();
    EXPECT_TRUE(dlg.Cancelado);
    EXPECT_EQ(dlg.FileName, QStringLiteral("/datos/base.mdb"));
}
