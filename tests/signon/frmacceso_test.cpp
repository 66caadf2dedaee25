#include "platform/ado/exception.h"
#include "platform/shell/shortcut.h"
#include "platform/skin/skinframework.h"
#include "settings/globals.h"
#include "base/vornutil.h"
#include "signon/conexiones.h"
#include "database/db_dll.h"
#include "signon/frmacceso.h"
#include "tests/support/dbdll/dbtest.h"
#include "tests/support/printers.h"
#include "tests/support/programfolder.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"
#include "tests/support/unprivileged.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray cod(const QString &clave)
{
    return gUtil().CodificaTexto(clave).toLatin1();
}

// The dialog in a fresh program folder that holds the database GESTION of the sqlite server;
// the main database object is left closed and empty afterwards.
class Acceso : public ::testing::Test
{
protected:
    Acceso()
    {
        QFile::copy(TestDatabase::templateFile(), folder.filePath(QStringLiteral("GESTION.db")));
        QFile(folder.filePath(QStringLiteral("GESTION.db")))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        writeAll(folder.filePath(QStringLiteral("Instalacion.ini")),
                 "[BaseDeDatos]\r\nClaveLogin=" + cod(QStringLiteral("kq")) + "\r\n");
        sesion().usuario = QStringLiteral("previo");
        sesion().clave = QStringLiteral("previa");
    }
    ~Acceso() override
    {
        resetDbObject(gDB_Dll());
        sesion().usuario.clear();
        sesion().clave.clear();
    }

    QString bases() const { return folder.filePath(QStringLiteral("BASES.TXT")); }

    QTemporaryDir datos;
    ScopedEnv datosUsuario{"XDG_DATA_HOME", datos.path().toUtf8()};
    TempProgramFolder folder;
    frmAcceso dlg;
};

TEST_F(Acceso, RegistersAConnectionOnceAndOffersIt)
{
    // The ODBC registration program records what it is handed, whole or not at all, so that
    // the file shows up only once it is written.
    const QString registro = folder.filePath(QStringLiteral("registro.txt"));
    writeAll(folder.filePath(QStringLiteral("RegistraODBC")),
             "#!/bin/sh\nprintf '%s' \"$1\" > \"" + registro.toUtf8() + ".tmp\" && mv \""
                 + registro.toUtf8() + ".tmp\" \"" + registro.toUtf8() + "\"\n");
    QFile(folder.filePath(QStringLiteral("RegistraODBC")))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    gDB_Dll().setDBName(QStringLiteral("EMPRESA"));
    ScriptedDialogs dialogs;
    dlg.Cargar();
    EXPECT_EQ(dlg.lstBases->count(), 0);

    dlg.TxtServidor->setText(QStringLiteral(" sqlite "));
    dlg.TxtDbName->setText(QStringLiteral("gestion"));
    dlg.TxtPuerto->clear();
    dlg.CmdRegistrar->click();

    const QByteArray record = "SQLITE / GESTION,gestion,gestion," + cod(QStringLiteral("kq"))
        + ",sqlite\r\n";
    EXPECT_EQ(readAll(bases()), record);
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_NE(gDB_Dll().gCnn.state(), ado::adStateOpen);
    ASSERT_EQ(dlg.lstBases->count(), 1);
    EXPECT_EQ(dlg.lstBases->item(0)->text(), u"SQLITE / GESTION");
    EXPECT_EQ(dlg.lstBases->currentRow(), 0);
    EXPECT_EQ(dlg.TxtServidor->text(), u"sqlite");
    EXPECT_EQ(dlg.TxtDbName->text(), u"gestion");
    EXPECT_EQ(dlg.TxtPuerto->text(), u"1433");
    QElapsedTimer reloj;
    reloj.start();
    while (!QFileInfo::exists(registro) && reloj.elapsed() < 5000)
        QTest::qWait(20);
    EXPECT_EQ(readAll(registro), QByteArray("Server=sqlite;DB=EMPRESA;"));

    // The same name again, and values that would break the record, are refused.
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk).answer(ui::AnswerOk);
    dlg.TxtServidor->setText(QStringLiteral("SQLITE"));
    dlg.TxtDbName->setText(QStringLiteral("GESTION"));
    dlg.CmdRegistrar->click();
    dlg.TxtDbName->setText(QStringLiteral("GES,TION"));
    dlg.CmdRegistrar->click();
    dlg.TxtServidor->setText(QStringLiteral("sql\"ite"));
    dlg.TxtDbName->setText(QStringLiteral("otra"));
    dlg.CmdRegistrar->click();
    ASSERT_EQ(dialogs.asked().size(), 3);
    EXPECT_EQ(dialogs.asked()[0].text, u"La conexion que intenta registrar ya existe ");
    EXPECT_EQ(dialogs.asked()[0].title, u"Atencion");
    for (int i : {1, 2})
        EXPECT_TRUE(dialogs.asked()[i].text.contains(u"comas")) << i;
    EXPECT_EQ(readAll(bases()), record);
}

TEST_F(Acceso, AConnectionThatCannotOpenIsNotRegistered)
{
    ScriptedDialogs dialogs;
    // The database layer's own question comes first.
    dialogs.answer(ui::AnswerNo).answer(ui::AnswerOk);
    dlg.Cargar();
    dlg.TxtServidor->setText(QStringLiteral("sqlite"));
    dlg.TxtDbName->setText(QStringLiteral("nohay"));
    dlg.CmdRegistrar->click();
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[1].text, u"NO SE PUDO CONECTAR AL SERVIDOR sqlite VERIFIQUE EL "
                                       u"NOMBRE DE USUARIO Y PASSWORD INGRESADO");
    EXPECT_EQ(dialogs.asked()[1].title, u"AVISO AL OPERADOR");
    EXPECT_FALSE(QFileInfo::exists(bases()));
}

TEST_F(Acceso, AppendingKeepsEveryRecordOnItsOwnLine)
{
    struct Case { QByteArray before; QByteArray after; };
    const QByteArray nuevo = "S / D,D,D," + cod(QStringLiteral("x")) + ",S\r\n";
    const QList<Case> cases = {
        {"<missing>", nuevo},
        {"", nuevo},
        {"A / B,B,B,C,A\r\n", "A / B,B,B,C,A\r\n" + nuevo},
        {"A / B,B,B,C,A", "A / B,B,B,C,A\r" + nuevo},
        {"A / B,B,B,C,A\r\n  ", "A / B,B,B,C,A\r\n  " + nuevo},
    };
    for (const Case &c : cases) {
        QFile::remove(bases());
        if (c.before != "<missing>")
            writeAll(bases(), c.before);
        AgregaConexionBases(QStringLiteral(" S / D "), QStringLiteral("D"), QStringLiteral("D"),
                            QStringLiteral("x"), QStringLiteral("S "));
        EXPECT_EQ(readAll(bases()), c.after) << c.before.constData();
    }
    EXPECT_THROW(AgregaConexionBases(QStringLiteral("N"), QStringLiteral("a,b"),
                                     QStringLiteral("U"), QString(), QStringLiteral("S")),
                 ado::Exception);
    EXPECT_THROW(AgregaConexionBases(QStringLiteral("N"), QStringLiteral("D"),
                                     QStringLiteral("U"), QString(), QStringLiteral("S\nX")),
                 ado::Exception);
}

TEST_F(Acceso, AReadOnlyProgramFolderKeepsTheListInTheUserFolder)
{
    // An installed program folder the user cannot write: a shipped list is read there, and
    // the first registration starts the user's own list from it.
    const auto lectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto paso = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const auto escritura = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QFile::setPermissions(datos.path(), lectura | paso | escritura);
    const QByteArray enviada = "SRV / GESTION,GESTION,GESTION,x,SRV\r\n";
    for (const bool conLista : {true, false}) {
        SCOPED_TRACE(conLista ? "shipped list" : "no list");
        QFile::setPermissions(folder.path(), lectura | paso | QFile::WriteOwner);
        QFile::remove(bases());
        QDir(datos.path()).removeRecursively();
        QDir().mkpath(datos.path());
        QFile::setPermissions(datos.path(), lectura | paso | escritura);
        if (conLista) {
            writeAll(bases(), enviada);
            QFile::setPermissions(bases(), lectura);
        }
        QFile::setPermissions(folder.path(), lectura | paso);
        QStringList nombres;
        QString ruta;
        {
            Unprivileged sinPrivilegios;
            EXPECT_EQ(leeRegistrosBases().size(), conLista ? 1 : 0);
            AgregaConexionBases(QStringLiteral("OTRO / BASE"), QStringLiteral("BASE"),
                                QStringLiteral("BASE"), QStringLiteral("k"),
                                QStringLiteral("OTRO"));
            for (const RegistroBases &r : leeRegistrosBases())
                nombres.append(r.nombre);
            ruta = rutaBases();
        }
        QFile::setPermissions(folder.path(), lectura | paso | QFile::WriteOwner);
        EXPECT_EQ(nombres, conLista ? QStringList({QStringLiteral("SRV / GESTION"),
                                                   QStringLiteral("OTRO / BASE")})
                                    : QStringList{QStringLiteral("OTRO / BASE")});
        EXPECT_TRUE(ruta.startsWith(datos.path())) << ruta.toStdString();
        EXPECT_EQ(readAll(bases()), conLista ? enviada : QByteArray("<missing>"));
    }
}

TEST_F(Acceso, ChoosingAnEntryFillsServerPortAndDatabase)
{
    writeAll(bases(), "SRV01 / GESTION,GESTION,GESTION,xx,srv01 :1500\r"
                      "SRV02 / VENTAS,VENTAS,VENTAS,yy,srv02\r\n"
                      "SRV01 / GESTION,OTRA,OTRA,zz,SRV09\r\n");
    dlg.TxtPuerto->setText(QStringLiteral("1433"));
    dlg.Cargar();

    ASSERT_EQ(dlg.lstBases->count(), 3);
    EXPECT_EQ(dlg.lstBases->currentRow(), 0);
    EXPECT_EQ(dlg.TxtServidor->text(), u"SRV01");
    EXPECT_EQ(dlg.TxtPuerto->text(), u"1500");
    EXPECT_EQ(dlg.TxtDbName->text(), u"GESTION");

    dlg.TxtUserId->setText(QStringLiteral("ANA"));
    dlg.TxtUserPassword->setText(QStringLiteral("clave"));
    dlg.lstBases->setCurrentRow(1);
    EXPECT_EQ(dlg.TxtServidor->text(), u"srv02");
    EXPECT_EQ(dlg.TxtPuerto->text(), u"1500");
    EXPECT_EQ(dlg.TxtDbName->text(), u"VENTAS");
    EXPECT_TRUE(dlg.TxtUserId->text().isEmpty());
    EXPECT_TRUE(dlg.TxtUserPassword->text().isEmpty());

    // Same name twice: the first record wins. A double click accepts what it put in the boxes.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QRect celda = dlg.lstBases->visualItemRect(dlg.lstBases->item(2));
    QTest::mouseClick(dlg.lstBases->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(dlg.lstBases->viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_EQ(dlg.TxtDbName->text(), u"GESTION");
    EXPECT_TRUE(dlg.Aceptar);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.TxtUserId->text().isEmpty());
    EXPECT_TRUE(dlg.TxtUserPassword->text().isEmpty());
    // The answer is the boxes; the session is the sign-in's to write.
    EXPECT_EQ(gUsuarioActivo, u"previo");
    EXPECT_EQ(gClaveUsuario, u"previa");
}

TEST_F(Acceso, UntouchedBoxesReadEmptyAndEnterMovesOn)
{
    writeAll(bases(), "");
    dlg.Cargar();
    for (QLineEdit *box : {dlg.TxtUserId, dlg.TxtUserPassword, dlg.TxtDbName, dlg.TxtServidor})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_EQ(dlg.TxtServidor->placeholderText(), u"ingrese el nombre del servidor e instancia");
    EXPECT_EQ(dlg.TxtDbName->placeholderText(), u"ingrese el nombre de la base de datos");
    EXPECT_EQ(dlg.TxtUserId->placeholderText(), u"Ingrese el usuario");
    EXPECT_EQ(dlg.TxtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.CboPlataformaDB->itemText(0), u"SQL Server");
    EXPECT_EQ(dlg.CboPlataformaDB->itemText(1), u"ORACLE");

    // A cue typed back, or blanks, read as nothing.
    dlg.TxtServidor->setText(QStringLiteral("ingrese el nombre del servidor e instancia"));
    dlg.TxtDbName->setText(QStringLiteral("   "));
    EXPECT_TRUE(dlg.TxtServidor->text().isEmpty());
    EXPECT_TRUE(dlg.TxtDbName->text().isEmpty());

    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.TxtUserId->setFocus();
    const QList<QWidget *> orden = {dlg.TxtUserPassword, dlg.TxtDbName, dlg.TxtServidor,
                                    dlg.bcAceptar};
    for (QWidget *siguiente : orden) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), siguiente)
            << siguiente->objectName().toStdString();
    }
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(dlg.bcAceptar, Qt::Key_Return);
    EXPECT_TRUE(dlg.Aceptar);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.TxtUserId->text().isEmpty());

    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.Aceptar);
    EXPECT_EQ(readAll(bases()), QByteArray());
}

// The password offered again after a refusal is selected when the box is entered, by click or
// by Enter from the user box, so that what is typed replaces it.
TEST_F(Acceso, EnteringThePasswordBoxSelectsWhatItOffers)
{
    writeAll(bases(), "");
    dlg.Cargar();
    dlg.TxtUserPassword->setText(QStringLiteral("equivocada"));
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.TxtUserId->setFocus();
    QTest::mouseClick(dlg.TxtUserPassword, Qt::LeftButton, Qt::NoModifier,
                      QPoint(dlg.TxtUserPassword->width() - 5, dlg.TxtUserPassword->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), dlg.TxtUserPassword);
    QTest::keyClicks(dlg.TxtUserPassword, QStringLiteral("demo"));
    EXPECT_EQ(dlg.TxtUserPassword->text(), u"demo");

    dlg.TxtUserId->setFocus();
    QTest::keyClick(dlg.TxtUserId, Qt::Key_Return);
    QCoreApplication::processEvents();
    QTest::keyClicks(dlg.TxtUserPassword, QStringLiteral("otra"));
    EXPECT_EQ(dlg.TxtUserPassword->text(), u"otra");
    dlg.hide();
}

TEST_F(Acceso, LoadingGivesTheDialogTheCommonLook)
{
    copyShippedSkins(folder.path());
    ScopedEnv usuario("USERNAME", "operador");
    gDB_Dll().setDBName(QStringLiteral("EMPRESA"));
    writeAll(folder.filePath(QStringLiteral("Zq418mt.INI")),
             "[OPERADOR_EMPRESAFont]\r\nFont=Tahoma\r\n"
             "[OPERADOR_EMPRESAFontSize]\r\nFontSize=8\r\n"
             "[OPERADOR_EMPRESAStyles]\r\nStyles=1\r\n");
    dlg.Cargar();

    const auto *skin = dlg.findChild<skin::SkinFramework *>(QStringLiteral("SkinFramework1"));
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->styleSheetFile().endsWith(QStringLiteral("/Styles/Vista.qss")))
        << skin->styleSheetFile().toStdString();
    EXPECT_EQ(dlg.styleSheet(), skin->styleSheet());
    for (QWidget *control : QList<QWidget *>{dlg.TxtServidor, dlg.lstBases, dlg.bcAceptar}) {
        EXPECT_EQ(control->font().family(), u"Tahoma") << control->objectName().toStdString();
        EXPECT_EQ(control->font().pointSizeF(), 8);
    }
    // Flat boxes and buttons.
    EXPECT_EQ(dlg.TxtServidor->property("Appearance"), QVariant(0));
    EXPECT_EQ(dlg.bcAceptar->property("Style"), QVariant(1));
}

// Closing unloads the dialog: shown again, it offers the list and the look as they are then.
TEST_F(Acceso, EachShowingLoadsTheListAndTheLookAgain)
{
    copyShippedSkins(folder.path());
    ScopedEnv usuario("USERNAME", "operador");
    gDB_Dll().setDBName(QStringLiteral("EMPRESA"));
    const QString ini = folder.filePath(QStringLiteral("Zq418mt.INI"));
    writeAll(ini, "[OPERADOR_EMPRESAFont]\r\nFont=Tahoma\r\n");
    writeAll(bases(), "SRV01 / GESTION,GESTION,GESTION,xx,srv01\r\n");
    dlg.Cargar();
    dlg.show();
    dlg.bcCancelar->click();
    ASSERT_EQ(dlg.lstBases->count(), 1);
    EXPECT_EQ(dlg.TxtServidor->font().family(), u"Tahoma");

    writeAll(bases(), "SRV01 / GESTION,GESTION,GESTION,xx,srv01\r\n"
                      "SRV02 / VENTAS,VENTAS,VENTAS,yy,srv02\r\n");
    writeAll(ini, "[OPERADOR_EMPRESAFont]\r\nFont=Verdana\r\n");
    dlg.Cargar();
    ASSERT_EQ(dlg.lstBases->count(), 2);
    EXPECT_EQ(dlg.lstBases->item(1)->text(), u"SRV02 / VENTAS");
    EXPECT_EQ(dlg.TxtServidor->font().family(), u"Verdana");
}

// A missing list is an empty one; a list that is there but cannot be read is an error for the
// central handler, whose Retry reads it again.
TEST_F(Acceso, AnUnreadableListGoesToTheErrorHandler)
{
    ASSERT_TRUE(QDir().mkdir(bases()));
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerRetry).answer(ui::AnswerAbort);
    dlg.Cargar();
    EXPECT_EQ(dlg.lstBases->count(), 0);
    ASSERT_EQ(dialogs.asked().size(), 2);
    for (const ScriptedDialogs::Question &q : dialogs.asked()) {
        EXPECT_TRUE(q.title.contains(QStringLiteral(" - FormLoad "))) << qPrintable(q.title);
        EXPECT_TRUE(q.text.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (75) ")))
            << qPrintable(q.text);
    }

    // A look-up ends after its error whatever the answer.
    dialogs.answer(ui::AnswerRetry);
    dlg.DatosBase(QStringLiteral("SRV01 / GESTION"));
    ASSERT_EQ(dialogs.asked().size(), 3);
    EXPECT_TRUE(dialogs.asked()[2].title.contains(QStringLiteral(" - DatosBase ")));
    EXPECT_TRUE(dlg.servidorEncontrado().isEmpty());
}

TEST_F(Acceso, ACommandIsAwaitedOrItsFailureTold)
{
    QString error;
    EXPECT_TRUE(dlg.EjecutarCmdRegDB(QStringLiteral("/bin/sh -c \"exit 3\""), error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(dlg.EjecutarCmdRegDB(folder.filePath(QStringLiteral("no-hay")), error));
    EXPECT_EQ(error, u"Error al ejecutar el comando");
}

TEST_F(Acceso, TheShortcutCarriesTheTypedConnectionAndIsNeverReplaced)
{
    QTemporaryDir escritorio;
    shell::setDesktopFolder(escritorio.path());
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk);
    dlg.TxtServidor->setText(QStringLiteral("SRV01"));
    dlg.TxtDbName->setText(QStringLiteral("GESTION"));
    dlg.TxtUserId->setText(QStringLiteral("ANA"));
    dlg.TxtUserPassword->setText(QStringLiteral("no va"));
    dlg.CmdLineaComando->click();
    const QString archivo = shell::shortcutPath(QCoreApplication::applicationName());
    const QByteArray contenido = readAll(archivo);
    dlg.CmdLineaComando->click();
    shell::setDesktopFolder(QString());

    const QByteArray programa = QCoreApplication::applicationFilePath().toUtf8();
    const QByteArray exec = "\nExec=\"" + programa + "\" \" ; @server=SRV01; "
                            "@dbname=GESTION; @usuario=ANA; @Password=; @ParametroAdicional=; "
                            "vorn@ ; @UsuarioLogeado = ; @Caja=;\"\n";
    EXPECT_TRUE(contenido.contains(exec))
        << contenido.constData();
    EXPECT_TRUE(contenido.contains(QByteArray("\nIcon=" + programa + "\n")));
    EXPECT_EQ(readAll(archivo), contenido);
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[0].text, u"Acceso directo creado correctamente en el escritorio.");
    EXPECT_EQ(dialogs.asked()[1].text, u"El acceso directo ya existe.");
    EXPECT_EQ(dialogs.asked()[1].title, u"Acceso Directo");
}

TEST_F(Acceso, AShortcutThatCannotBeWrittenIsNotReportedAsCreated)
{
    // A desktop "folder" that is a file cannot hold the shortcut.
    const QString archivo = folder.filePath(QStringLiteral("no-es-carpeta"));
    writeAll(archivo, "x");
    shell::setDesktopFolder(archivo);
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk);
    dlg.CmdLineaComando->click();
    shell::setDesktopFolder(QString());
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(u"Se ha producido un error: "));
    EXPECT_EQ(dialogs.asked()[0].icon(), ui::Critical);
    EXPECT_EQ(dialogs.asked()[0].title, u"Error");
}

} // namespace
