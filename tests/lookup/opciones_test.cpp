/*
 * Checks the pick lists that are built from given texts or from the lines of a file instead of a
 * query. Each test queues a step that reads the list window and accepts, then calls the function
 * and compares what it returns. What the step sees is copied into local variables, because the
 * window cannot be reached once the call has returned.
 */
#include "tests/lookup/lookuptest.h"

#include "platform/ui/twips.h"
#include "tests/support/testfiles.h"

TEST_F(LookupTest, CheckOptionsStartTickedByTheirFlag)
{
    QStringList vistas;
    QList<bool> marcadas;
    enLista([&](Lib_FrmCons3 &f) {
        vistas = filas(f.ListView1);
        for (int r = 0; r < f.ListView1->topLevelItemCount(); ++r)
            marcadas += f.ListView1->topLevelItem(r)->checkState(0) == Qt::Checked;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Zonas"));
        EXPECT_TRUE(f.CmdNueva->isHidden());
        f.CmdAceptar->click();
    });
    // The first character of an option is its flag and is cut from the text shown. "1Norte"
    // appears as Norte, ticked; with 0 or x the row starts unticked. Accepting at once therefore
    // returns Norte alone.
    const QVariantList opciones{QStringList{QStringLiteral("1Norte"), QStringLiteral("0Sur"),
                                            QStringLiteral("xOeste")}};
    EXPECT_EQ(gClsCons().CheckOpciones(QStringLiteral("Zonas"), {}, opciones), QString());
    EXPECT_EQ(vistas, QStringList({QStringLiteral("Norte"), QStringLiteral("Sur"),
                                   QStringLiteral("Oeste")}));
    EXPECT_EQ(marcadas, QList<bool>({true, false, false}));
    EXPECT_EQ(gClsCons().Valores, QStringList{QStringLiteral("Norte")});
}

TEST_F(LookupTest, MenuAndFileOptionsReturnTheChosenText)
{
    int ancho = 0;
    enLista([&](Lib_FrmCons3 &f) {
        ancho = f.width();
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1));
        f.CmdAceptar->click();
    });
    EXPECT_EQ(gClsCons().MenuOpciones(QStringLiteral("0123456789"),
                                      {QStringLiteral("uno"), QStringLiteral("dos")}),
              QStringLiteral("dos"));
    EXPECT_EQ(ancho, twips::toPixels(1200));

    const QString archivo = folder.filePath(QStringLiteral("lineas.txt"));
    // The blank line is kept as an empty row, so "tercera" is at index 2. The line break at the
    // end adds no fourth row.
    writeAll(archivo, "primera\r\n\r\ntercera\r\n");
    enLista([&](Lib_FrmCons3 &f) {
        EXPECT_EQ(filas(f.ListView1), QStringList({QStringLiteral("primera"), QString(),
                                                   QStringLiteral("tercera")}));
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(2));
        f.CmdAceptar->click();
    });
    EXPECT_EQ(gClsCons().ConsultaDesdeArchivo(QStringLiteral("Archivo"), archivo),
              QStringLiteral("tercera"));

    ScriptedDialogs dialogos;
    // A missing file is reported in a message, which needs its answer queued beforehand. No list
    // step is queued, so a list window shown here would fail the test.
    dialogos.answer(ui::AnswerOk);
    const QString falta = folder.filePath(QStringLiteral("no.txt"));
    EXPECT_EQ(gClsCons().ConsultaDesdeArchivo(QStringLiteral("Archivo"), falta), QString());
    EXPECT_EQ(dialogos.asked().value(0).text, QStringLiteral("No existe el archivo ") + falta
                                                  + QStringLiteral(" que desea consultar consulta "));
}
