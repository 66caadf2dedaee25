#include "tests/support/printers.h"
#include "tests/support/programfolder.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"
#include "sharedwindows/ajustarproporcion.h"
#include "sharedwindows/rt_imgthumbs.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Fit
{
    float ancho, alto, anchoMax, altoMax, anchoFinal, altoFinal;
};

void writePng(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    ASSERT_TRUE(image.save(path, "PNG"));
}

QSize bmpSize(const QString &path)
{
    QImageReader reader(path, "BMP");
    return reader.canRead() ? reader.size() : QSize();
}

class Thumbs : public ::testing::Test
{
protected:
    QString program(const QString &relative) const { return folder.filePath(relative); }

    TempProgramFolder folder;
};

} // namespace

TEST(AjustarProporcion, FitsIntoTheBoxWithoutEnlarging)
{
    const Fit cases[] = {
        {1000, 800, 300, 360, 300, 240},
        {800, 1000, 300, 360, 288, 360},
        {400, 400, 300, 360, 300, 300},           // tie: the width is cut
        {150, 100, 300, 360, 150, 100},           // never enlarged
        {400, 390, 300, 100, 102.5641f, 100},     // two cuts
        {20, 30, 20, 24, 15.999999f, 24},
        {200, 101, 100, 120, 100, 50.5f},
        {300, 360, 300, 360, 300, 360},           // a side equal to its limit fits
    };
    for (const Fit &c : cases) {
        float w = -1;
        float h = -1;
        AjustarProporcion(c.ancho, c.alto, c.anchoMax, c.altoMax, w, h);
        EXPECT_NEAR(w, c.anchoFinal, 1e-4) << c.ancho << "x" << c.alto;
        EXPECT_NEAR(h, c.altoFinal, 1e-4) << c.ancho << "x" << c.alto;
    }
    float w = 0;
    float h = 0;
    AjustarProporcion(20, 30, 20, 24, w, h);
    EXPECT_LT(w, 16.0f); // single precision leaves it just under 16; the thumbnail rounds it
    EXPECT_EQ(std::nearbyint(w), 16.0f);
}

TEST(RutaCompletaImg, CompletesRelativePathsFromTheProgramFolder)
{
    TempProgramFolder folder;
    const QString base = QDir(folder.path()).absolutePath() + u'/';
    EXPECT_EQ(RutaCompletaImg("C:"), "");
    EXPECT_EQ(RutaCompletaImg("IMAGENES"), base + "IMAGENES/");
    EXPECT_EQ(RutaCompletaImg("IMG\\A1.jpg"), base + "IMG\\A1.jpg");
    EXPECT_EQ(RutaCompletaImg("\\\\srv\\fotos\\a.jpg"), "\\\\srv\\fotos\\a.jpg");
    EXPECT_EQ(RutaCompletaImg("C:\\FOTOS"), "C:\\FOTOS\\");
}

TEST(NormalizaNombreImagen, ReplacesInnerDotsAndKeepsKnownEndings)
{
    const std::pair<QString, QString> cases[] = {
        {"foto.de.hoy.jpg", "foto_de_hoy.jpg"},
        {"foto.de.hoy.jpeg", "foto_de_hoy"},
        {"foto.de.hoy.JPG", "foto_de_hoy_JPG"},   // only lower-case endings are known
        {"mapa.v1.tiff", "mapa_v1_tiff"},
        {"sinpuntos", "sinpuntos"},
    };
    for (const auto &[nombre, esperado] : cases)
        EXPECT_EQ(NormalizaNombreImagen(nombre), esperado) << nombre.toStdString();
}

TEST_F(Thumbs, StoresTheCopyAndFiveThumbnailsThenBorrarImagenRemovesThem)
{
    const QString source = program("origen.png");
    writePng(source, 640, 480);
    QString carpeta = "IMG";
    QString destino;
    ASSERT_TRUE(GrabarImagenThumbs(carpeta, source, " A1 ", 0, destino, true));
    EXPECT_EQ(carpeta, "IMG/");
    EXPECT_EQ(destino, "IMG/A1.jpg");
    EXPECT_EQ(readAll(program("IMG/A1.jpg")), readAll(source)); // bytes kept, only the name

    const std::pair<const char *, QSize> thumbs[] = {
        {"thumbs0", {20, 15}}, {"thumbs1", {60, 45}}, {"thumbs2", {100, 75}},
        {"thumbs3", {200, 150}}, {"thumbs4", {300, 225}},
    };
    for (const auto &[sub, size] : thumbs) {
        // The thumbnail takes the code as the caller passed it.
        const QString thumb = program(QString("IMG/%1/ A1 .bmp").arg(sub));
        EXPECT_EQ(bmpSize(thumb), size) << sub;
    }
    EXPECT_FALSE(QFileInfo::exists(program("IMG/thumbs5")));

    // Trimmed codes, as callers pass them.
    QString otra = "IMG";
    ASSERT_TRUE(GrabarImagenThumbs(otra, source, "B2", 3, destino));
    EXPECT_EQ(destino, "IMG/B2_3.png");
    EXPECT_EQ(bmpSize(program("IMG/thumbs4/B2.bmp")), QSize(300, 225));
    writeAll(program("IMG/B2.gif"), "gif");

    EXPECT_FALSE(BorrarImagen("IMG", "B2", 3));
    EXPECT_FALSE(QFileInfo::exists(program("IMG/B2_3.png")));
    EXPECT_TRUE(QFileInfo::exists(program("IMG/B2.gif"))); // another index
    for (const auto &[sub, size] : thumbs)
        EXPECT_FALSE(QFileInfo::exists(program(QString("IMG/%1/B2.bmp").arg(sub)))) << sub;
    EXPECT_TRUE(QFileInfo::exists(program("IMG/A1.jpg")));
    EXPECT_FALSE(BorrarImagen("IMG", "NADA", 0));
}

TEST_F(Thumbs, ThumbnailsRoundHalvesToEvenAndNeverEnlarge)
{
    writePng(program("ancha.png"), 200, 101);
    writePng(program("chica.png"), 15, 10);
    QString carpeta = "IMG";
    QString destino;
    ASSERT_TRUE(GrabarImagenThumbs(carpeta, program("ancha.png"), "W", 0, destino));
    EXPECT_EQ(bmpSize(program("IMG/thumbs2/W.bmp")), QSize(100, 50));
    ASSERT_TRUE(GrabarImagenThumbs(carpeta, program("chica.png"), "S", 0, destino));
    EXPECT_EQ(bmpSize(program("IMG/thumbs4/S.bmp")), QSize(15, 10));
    EXPECT_EQ(bmpSize(program("IMG/thumbs0/S.bmp")), QSize(15, 10));
}

TEST_F(Thumbs, AStoredPictureIsNotCopiedAgainButGetsItsThumbnails)
{
    QDir(folder.path()).mkpath("IMG");
    writePng(program("IMG/C3.png"), 640, 480);
    const QByteArray bytes = readAll(program("IMG/C3.png"));
    QString carpeta = "IMG/";
    QString destino;
    ASSERT_TRUE(GrabarImagenThumbs(carpeta, "IMG/C3.png", "C3", 0, destino));
    EXPECT_EQ(destino, "IMG/C3.png");
    EXPECT_EQ(readAll(program("IMG/C3.png")), bytes);
    EXPECT_EQ(bmpSize(program("IMG/thumbs1/C3.bmp")), QSize(60, 45));
}

TEST_F(Thumbs, AFailedCopyTellsTheUserAndLeavesNoThumbnails)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk);
    QString carpeta = "IMG";
    QString destino;
    EXPECT_FALSE(GrabarImagenThumbs(carpeta, program("falta.png"), "A1", 0, destino));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text,
              "No se pudo cargar la imagen " + program("falta.png") + "\r\nen IMG/A1.png");
    EXPECT_EQ(dialogs.asked()[0].style, ui::OkOnly);
    EXPECT_TRUE(QFileInfo(program("IMG/thumbs4")).isDir());
    EXPECT_FALSE(QFileInfo::exists(program("IMG/thumbs4/A1.bmp")));
}

TEST_F(Thumbs, GenerarThumbMedidaWritesOneThumbnailOfTheCallersBox)
{
    writePng(program("tmp.png"), 2200, 1000);
    QString destino;
    ASSERT_TRUE(GenerarThumbMedida("IMAGENES/", program("tmp.png"), "20240101", 0, destino,
                                   1100, 950));
    EXPECT_EQ(destino, "IMAGENES/20240101.png");
    EXPECT_EQ(readAll(program("IMAGENES/20240101.png")), readAll(program("tmp.png")));
    EXPECT_EQ(bmpSize(program("IMAGENES/thumbs5/20240101.bmp")), QSize(1100, 500));
    EXPECT_FALSE(QFileInfo::exists(program("IMAGENES/thumbs0")));
}
