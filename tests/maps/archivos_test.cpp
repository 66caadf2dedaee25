#include "tests/maps/mapastest.h"

#include "maps/frmarchivomap.h"
#include "maps/gcnnmapas.h"
#include "maps/origenmapa.h"
#include "platform/ado/exception.h"
#include "platform/text/textfile.h"
#include "settings/config.h"
#include "lookup/modal_seam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <shapefil.h>
#include <sqlite3.h>

using namespace mapas;

namespace {

QStringList entradas(const QComboBox &c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out.append(c.itemText(i));
    return out;
}

QString celdaPrevia(const QTableWidget &t, int fila, int columna)
{
    const QTableWidgetItem *i = t.item(fila, columna);
    return i ? i->text() : QString();
}

class ArchivosTest : public MapasTest
{
protected:
    ~ArchivosTest() override
    {
        if (gCnnMapas().state() == ado::adStateOpen)
            gCnnMapas().close();
    }
    QString archivo(const QString &nombre) const { return origen.filePath(nombre); }
    void mapea(FrmArchivoMap &f, const QStringList &campos)
    {
        for (int i = 0; i < 7; ++i)
            f.CmbCampos[i]->setEditText(campos.value(i));
    }

    QTemporaryDir origen;
};

} // namespace

TEST(SentenciaMapa, ColumnsAliasedQuotedAndJoined)
{
    const QString planilla = QStringLiteral("Driver={Microsoft Excel Driver (*.xls)};Dbq=a.xls;");
    EXPECT_EQ(sentenciaMapa({QStringLiteral("RazonSocial"), QStringLiteral("Calle"),
                             QStringLiteral("Seleccionar")},
                            QStringLiteral("Clientes$"), planilla),
              QStringLiteral("select * from (\r\n Select [RazonSocial] as Nombre,\r[Calle] as "
                             "Direccion from [Clientes$]\r\n) a   "));
    // The target's own name needs no alias; "seleccionar" and blanks are left out; the last
    // two aliases have no trailing blank.
    EXPECT_EQ(sentenciaMapa({QStringLiteral("NOMBRE"), QStringLiteral("  "),
                             QStringLiteral("seleccionar"), QString(), QString(),
                             QStringLiteral("P"), QStringLiteral("T")},
                            QStringLiteral("t"), planilla),
              QStringLiteral("select * from (\r\n Select [NOMBRE],\r[P] as Pais,\r[T] as "
                             "Mantenimiento from [t]\r\n) a   "));
    // FoxPro: no quotes, and the join of two columns becomes its own.
    EXPECT_EQ(sentenciaMapa({QString(), QStringLiteral("calle & ' ' & nro")},
                            QStringLiteral("clientes"),
                            QStringLiteral("Provider=VFPOLEDB.1;Data Source=/x/")),
              QStringLiteral("select * from (\r\n Select calle + \" \" + nro as Direccion from "
                             "clientes\r\n) a   "));
    EXPECT_EQ(sentenciaMapa({}, QString(), planilla),
              QStringLiteral("select * from (\r\n Select  from []\r\n) a   "));
}

TEST(OrigenMapa, ConnectionTextsAndListingByFileType)
{
    EXPECT_EQ(conexionPorArchivo(QStringLiteral("/d/clientes.2024.CSV"), QString(), false).texto,
              QStringLiteral("DRIVER={Microsoft Text Driver (*.txt; *.csv)};DBQ=/d;"));
    EXPECT_EQ(conexionPorArchivo(QStringLiteral("/d/clientes.2024.CSV"), QString(), false).base,
              QStringLiteral("clientes"));
    for (const char *sinDriver : {"/d/a.xlsx", "/d/a.accdb", "/d/a.sqlite", "/d/a"})
        EXPECT_TRUE(conexionPorArchivo(QString::fromLatin1(sinDriver), QString(), false)
                        .texto.isEmpty());
    const ConexionArchivo xls = conexionPorArchivo(QStringLiteral("/d/a.xls"), QString(), false);
    const ConexionArchivo otra = conexionPorArchivo(QStringLiteral("/d/a.xls"), xls.texto, true);
    EXPECT_TRUE(otra.texto.startsWith(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0")));
    EXPECT_EQ(conexionPorArchivo(QStringLiteral("/d/a.xls"), otra.texto, true).texto, xls.texto);
    EXPECT_EQ(conexionPorArchivo(QStringLiteral("/d/a.dbf"), QString(), false).texto,
              QStringLiteral("Provider=vfpoledb.1;Data Source=/d/;Collating Sequence=general"));
    EXPECT_TRUE(tablaListada(QStringLiteral("xls"), QStringLiteral("Hoja1$")));
    EXPECT_FALSE(tablaListada(QStringLiteral("xls"), QStringLiteral("Rango")));
    EXPECT_FALSE(tablaListada(QStringLiteral("mdb"), QStringLiteral("MSysObjects")));
    EXPECT_TRUE(tablaListada(QStringLiteral("mdb"), QStringLiteral("Clientes")));
    for (auto [valor, codigo] : {std::pair{"COMPLETO", "T"}, {" COMPLETO ", "T"},
                                 {"completo", "I"}, {"COMUN", "C"}, {"1 SERVICIO", "1"},
                                 {"2 SERVICIO", "2"}, {"INICIAL", "I"}, {"", "I"}})
        EXPECT_EQ(codigoMantenimiento(QString::fromLatin1(valor)), QString::fromLatin1(codigo));
}

TEST_F(ArchivosTest, CsvImportedThroughTheSourceWindow)
{
    writeAll(archivo(QStringLiteral("clientes.csv")),
             "RazonSocial,Calle,Ciudad,Tipo\r\n"
             "Zapata,Lavalle 1,Tigre,COMPLETO\r\n"
             "Alvarez,\"Mitre 2, PB\",Pilar,comun\r\n");
    const QString ruta = archivo(QStringLiteral("clientes.csv"));
    lookup::setModalRunner([&](QDialog &d) {
        auto &f = dynamic_cast<FrmArchivoMap &>(d);
        dialogs.answerOpenFile(ruta).answer(ui::AnswerOk).answer(ui::AnswerOk);
        f.CmdBuscar->click();
        // The browse sequence connects, lists the folder's files and the file's own name,
        // and previews nothing while no table is named.
        EXPECT_EQ(f.txtRuta->text(), ruta);
        EXPECT_EQ(entradas(*f.cmbTabla),
                  (QStringList{QStringLiteral("clientes.csv"), QStringLiteral("clientes")}));
        EXPECT_EQ(dialogs.asked().at(1).text, QStringLiteral("Se ha conectado con exito"));
        EXPECT_EQ(dialogs.asked().at(2).text,
                  QStringLiteral("Debe informar el nombre de la tabla a leer"));
        f.cmbTabla->setEditText(QStringLiteral("clientes"));
        f.txtSqlPrevio->clear();
        f.CmdProbarLectura->click();
        EXPECT_EQ(f.MSFlexGrid2->rowCount(), 4);
        EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 0, 2), QStringLiteral("Calle"));
        EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 2, 2), QStringLiteral("Mitre 2, PB"));
        EXPECT_EQ(entradas(*f.CmbCampos[3]).size(), 5);
        mapea(f, {QStringLiteral("RazonSocial"), QStringLiteral("Calle"), QString(),
                  QStringLiteral("Ciudad"), QString(), QString(), QStringLiteral("Tipo")});
        f.CmdGenerarSQL->click();
        f.CmdAceptar->click();
    });
    mapa().CmdLeer_Click();
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("Alvarez|1|   1"),
                                   QStringLiteral("Zapata|2|   2")}));
    EXPECT_EQ(celda(0, "Direccion"), QStringLiteral("Mitre 2, PB"));
    EXPECT_EQ(celda(0, "Localidad"), QStringLiteral("Pilar"));
    EXPECT_EQ(Cfg(QStringLiteral("Mapas_Arch")), ruta);
    EXPECT_EQ(Cfg(QStringLiteral("Mapas_tabla")), QStringLiteral("clientes"));
    EXPECT_EQ(Cfg(QStringLiteral("Mapas_Localidad")), QStringLiteral("Ciudad"));
    EXPECT_TRUE(CfgAux(QStringLiteral("Mapas_sql")).contains(QStringLiteral("[Tipo] as "
                                                                             "Mantenimiento")));

    // The next import starts from the stored choices; without renumbering the codes stay.
    mapa().noAsignaOrdinal = true;
    lookup::setModalRunner([&](QDialog &d) {
        auto &f = dynamic_cast<FrmArchivoMap &>(d);
        EXPECT_EQ(f.txtRuta->text(), ruta);
        EXPECT_EQ(f.CmbCampos[6]->currentText(), QStringLiteral("Tipo"));
        f.CmdAceptar->click();
    });
    mapa().CmdLeer_Click();
    QStringList codigos;
    for (int i = 0; i < lista().topLevelItemCount(); ++i)
        codigos.append(celda(i, "Nombre") + u'=' + celda(i, "Marcador"));
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("Alvarez=1"), QStringLiteral("Alvarez=I"),
                                    QStringLiteral("Zapata=2"), QStringLiteral("Zapata=T")}));
}

TEST_F(ArchivosTest, CancellingChangesNothing)
{
    tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                            "('DATOS', 'MAPAS_ARCH', '/antes/a.csv'), "
                            "('DATOS', 'MAPAS_TABLA', 'a')"));
    lookup::setModalRunner([&](QDialog &d) {
        auto &f = dynamic_cast<FrmArchivoMap &>(d);
        dialogs.answerOpenFile(QString());
        f.CmdBuscar->click();
        EXPECT_EQ(f.txtRuta->text(), QStringLiteral("/antes/a.csv"));
        EXPECT_EQ(f.cmbTabla->currentText(), QStringLiteral("a"));
        f.txtRuta->setText(QStringLiteral("/otro/b.csv"));
        f.CmdCancelar->click();
    });
    mapa().CmdLeer_Click();
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(lista().topLevelItemCount(), 0);
    EXPECT_EQ(Cfg(QStringLiteral("Mapas_Arch")), QStringLiteral("/antes/a.csv"));
    EXPECT_NE(gCnnMapas().state(), ado::adStateOpen);
}

TEST_F(ArchivosTest, DbaseFileListedAndPreviewed)
{
    const QByteArray ruta = QFile::encodeName(archivo(QStringLiteral("Clientes.dbf")));
    DBFHandle dbf = DBFCreate(ruta.constData());
    DBFAddField(dbf, "NOMBRE", FTString, 30, 0);
    DBFAddField(dbf, "CALLE", FTString, 30, 0);
    DBFAddField(dbf, "NRO", FTInteger, 5, 0);
    DBFWriteStringAttribute(dbf, 0, 0, "Pe\xF1" "a");
    DBFWriteStringAttribute(dbf, 0, 1, "Lavalle");
    DBFWriteIntegerAttribute(dbf, 0, 2, 250);
    DBFWriteStringAttribute(dbf, 1, 0, "Ruiz");
    DBFWriteStringAttribute(dbf, 1, 1, "Mitre");
    DBFWriteIntegerAttribute(dbf, 1, 2, 7);
    DBFClose(dbf);

    FrmArchivoMap f;
    dialogs.answerOpenFile(archivo(QStringLiteral("Clientes.dbf"))).answer(ui::AnswerOk);
    f.CmdBuscar->click();
    EXPECT_TRUE(f.txtConexion->toPlainText().startsWith(QStringLiteral("Provider=vfpoledb.1;")));
    EXPECT_EQ(entradas(*f.cmbTabla), QStringList{QStringLiteral("Clientes")});
    EXPECT_EQ(f.txtSqlPrevio->text(), QStringLiteral("Select * from [Clientes]"));
    EXPECT_EQ(f.MSFlexGrid2->rowCount(), 4);
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 1, 1), QString::fromUtf8("Peña"));
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 2, 3), QStringLiteral("7"));
    EXPECT_EQ(entradas(*f.CmbCampos[0]), (QStringList{QStringLiteral("Seleccionar"),
                                                   QStringLiteral("NOMBRE"),
                                                   QStringLiteral("CALLE"),
                                                   QStringLiteral("NRO")}));
    // The FoxPro join of two columns runs on the file.
    mapea(f, {QStringLiteral("NOMBRE"), QStringLiteral("CALLE & ' ' & NRO")});
    f.CmdGenerarSQL->click();
    ado::Connection &c = gCnnMapas();
    c.open(f.txtConexion->toPlainText());
    ado::Recordset rs;
    rs.open(f.txtSentencia->toPlainText(), c);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("Direccion")).value().toString(),
              QStringLiteral("Lavalle 250"));
    EXPECT_EQ(rs.field(QStringLiteral("NOMBRE")).value().toString(), QString::fromUtf8("Peña"));
}

TEST_F(ArchivosTest, ExcelWorkbookListedAndPreviewed)
{
    // A real workbook of two sheets (made by a spreadsheet writer); the first sheet's fifth
    // column has no title, its second row leaves the date and the note empty.
    const QString ruta = archivo(QStringLiteral("Clientes.xls"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KQ_MAPS_DATA_DIR "/Clientes.xls"), ruta));

    FrmArchivoMap f;
    f.cmbTabla->setEditText(QStringLiteral("Clientes$"));
    dialogs.answerOpenFile(ruta).answer(ui::AnswerOk);
    f.CmdBuscar->click();
    EXPECT_TRUE(f.txtConexion->toPlainText().startsWith(
        QStringLiteral("Driver={Microsoft Excel Driver (*.xls)};")));
    EXPECT_EQ(entradas(*f.cmbTabla), (QStringList{QStringLiteral("Clientes$"),
                                               QStringLiteral("Hoja2$")}));
    EXPECT_EQ(f.txtSqlPrevio->text(), QStringLiteral("SELECT * FROM [Clientes$]"));
    EXPECT_EQ(entradas(*f.CmbCampos[0]),
              (QStringList{QStringLiteral("Seleccionar"), QStringLiteral("NOMBRE"),
                           QStringLiteral("CALLE"), QStringLiteral("NRO"),
                           QStringLiteral("ALTA"), QStringLiteral("F5")}));
    EXPECT_EQ(f.MSFlexGrid2->rowCount(), 4);
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 1, 1), QString::fromUtf8("Peña"));
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 1, 3), QStringLiteral("250"));
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 1, 4), QStringLiteral("2024-02-29"));
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 1, 5), QStringLiteral("nota"));
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 2, 4), QString());

    // The statement the window builds runs on the sheet.
    mapea(f, {QStringLiteral("NOMBRE"), QStringLiteral("CALLE")});
    f.CmdGenerarSQL->click();
    ado::Connection &c = gCnnMapas();
    c.open(f.txtConexion->toPlainText());
    ado::Recordset rs;
    rs.open(f.txtSentencia->toPlainText(), c);
    QStringList leidas;
    for (; !rs.eof(); rs.moveNext()) {
        leidas.append(rs.field(QStringLiteral("NOMBRE")).value().toString() + u'|'
                      + rs.field(QStringLiteral("Direccion")).value().toString());
    }
    EXPECT_EQ(leidas, (QStringList{QString::fromUtf8("Peña|Lavalle"),
                                   QStringLiteral("Ruiz|Mitre")}));
}

TEST_F(ArchivosTest, SqliteFileListedAndPreviewed)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(archivo(QStringLiteral("agenda.db"))).constData(),
                           &db),
              SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE Clientes (Nombre TEXT, Direccion TEXT);"
                 "INSERT INTO Clientes VALUES ('Ana', 'Lavalle 1'), ('Beto', NULL);"
                 "CREATE VIEW Vista AS SELECT * FROM Clientes;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    FrmArchivoMap f;
    f.cmbTabla->setEditText(QStringLiteral("Clientes"));
    dialogs.answerOpenFile(archivo(QStringLiteral("agenda.db"))).answer(ui::AnswerOk);
    f.CmdBuscar->click();
    EXPECT_EQ(dialogs.asked().at(1).text, QStringLiteral("Conectado con exito"));
    EXPECT_EQ(entradas(*f.cmbTabla), (QStringList{QStringLiteral("Clientes"),
                                               QStringLiteral("Vista")}));
    EXPECT_EQ(f.MSFlexGrid2->rowCount(), 4);
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 1, 2), QStringLiteral("Lavalle 1"));
    EXPECT_EQ(celdaPrevia(*f.MSFlexGrid2, 2, 2), QString());
    // The statement box shows each line break as one.
    EXPECT_EQ(f.txtSentencia->toPlainText(),
              QStringLiteral("select * from (\n Select  from [Clientes]\n) a   "));

    // A missing file is the driver's error, shown plainly; the boxes keep their texts.
    dialogs.answerOpenFile(archivo(QStringLiteral("otro.db"))).answer(ui::AnswerOk)
        .answer(ui::AnswerOk);
    f.CmdBuscar->click();
    EXPECT_TRUE(dialogs.asked().at(3).text.contains(QStringLiteral("otro.db")));
    EXPECT_EQ(entradas(*f.cmbTabla).size(), 2);
}

TEST_F(ArchivosTest, OutsideFileConnectionOnlyReads)
{
    // The stored statement is shared configuration: it may read the file and nothing more.
    writeAll(archivo(QStringLiteral("clientes.csv")), "Nombre,Calle\r\nAna,Lavalle 1\r\n");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(archivo(QStringLiteral("agenda.db"))).constData(),
                           &db),
              SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE clientes (Nombre TEXT, Calle TEXT);"
                     "INSERT INTO clientes VALUES ('Ana', 'Lavalle 1');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const QString creado = archivo(QStringLiteral("creado.db"));
    const QString conexiones[] = {
        QStringLiteral("DRIVER={Microsoft Text Driver (*.txt; *.csv)};DBQ=") + origen.path()
            + u';',
        QStringLiteral("DRIVER=SQLite3 ODBC Driver;Database=")
            + archivo(QStringLiteral("agenda.db")) + u';',
    };
    const QString escrituras[] = {
        QStringLiteral("ATTACH '%1' AS otra").arg(creado),
        QStringLiteral("select * from [clientes]; ATTACH '%1' AS otra").arg(creado),
        QStringLiteral("VACUUM INTO '%1'").arg(creado),
        QStringLiteral("CREATE TABLE t (a)"),
        QStringLiteral("INSERT INTO [clientes] (Nombre) VALUES ('x')"),
        QStringLiteral("DELETE FROM [clientes]"),
        QStringLiteral("PRAGMA writable_schema = 1"),
        QStringLiteral("BEGIN"),
    };
    for (const QString &conexion : conexiones) {
        gCnnMapas().open(conexion);
        ado::Recordset rs;
        rs.open(QStringLiteral("select * from (select [Nombre] as Nombre from [clientes]) a"),
                gCnnMapas());
        ASSERT_FALSE(rs.eof()) << conexion.toStdString();
        EXPECT_EQ(rs.field(QStringLiteral("Nombre")).value().toString(), QStringLiteral("Ana"));
        rs.close();
        for (const QString &sql : escrituras) {
            EXPECT_THROW(gCnnMapas().execute(sql), ado::Exception)
                << conexion.toStdString() << " " << sql.toStdString();
        }
        EXPECT_FALSE(QFile::exists(creado));
        rs.open(QStringLiteral("select count(*) as n from [clientes]"), gCnnMapas());
        EXPECT_EQ(rs.field(QStringLiteral("n")).value().toInt(), 1);
        rs.close();
        gCnnMapas().close();
    }
}
