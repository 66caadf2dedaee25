/*
 * Checks how an INI file is read: a file is written with writeLines, opened as an IniFile and
 * queried by section and key. Names match regardless of case and surrounding blanks, and the first
 * of several equal sections or keys wins. A missing file, section or key gives the caller's
 * default.
 */
#include "platform/text/inifile.h"

#include "platform/text/textfile.h"
#include "tests/support/printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using text::IniFile;

TEST(IniFile, ReadsByTheWindowsRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Zq418mt.INI"));
    ASSERT_TRUE(text::writeLines(path, {
        QStringLiteral("; comentario"),
        QStringLiteral("[Conexion]"),
        QStringLiteral("  Servidor  =  SRV01  "),
        QStringLiteral("Base=\"GESTION\""),
        QStringLiteral("Usuario='ana'"),
        QStringLiteral("Comillas=\" dentro \""),
        QStringLiteral("Vacio="),
        QStringLiteral("Nombre=Peña"),
        QStringLiteral("Dup=1"),
        QStringLiteral("Dup=2"),
        QStringLiteral(";Comentada=1"),
        QStringLiteral("Igual=a=b"),
        QStringLiteral("[ Estilos ]"),
        QStringLiteral("Font=Tahoma ;no es comentario"),
        QStringLiteral("[CONEXION]"),
        QStringLiteral("Servidor=OTRO"),
        QStringLiteral("Extra=1"),
    }));
    const IniFile ini(path);
    EXPECT_TRUE(ini.exists());

    // One pair of single or double quotes is removed, and blanks inside it are kept. An empty
    // value is still a value, so Vacio gives "" and not the default. Only the first equals sign
    // splits a line, so Igual gives a=b. A semicolon starts a comment at the start of a line, not
    // within a value.
    const struct { const char *section, *key, *expected; } cases[] = {
        {"conexion", "SERVIDOR", "SRV01"},
        {" Conexion ", " servidor ", "SRV01"},
        {"Conexion", "Base", "GESTION"},
        {"Conexion", "Usuario", "ana"},
        {"Conexion", "Comillas", " dentro "},
        {"Conexion", "Vacio", ""},
        {"Conexion", "Dup", "1"},
        {"Conexion", "Comentada", "def"},
        {"Conexion", "Igual", "a=b"},
        {"Conexion", "Extra", "def"},  // only the first [Conexion] is read
        {"Conexion", "Falta", "def"},
        {"ESTILOS", "font", "Tahoma ;no es comentario"},
        {"Falta", "Servidor", "def"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ini.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                            QStringLiteral("def")),
                  QString::fromLatin1(c.expected))
            << c.section << "/" << c.key;
    }
    // Kept out of the table because its plain strings pass through fromLatin1, which would turn a
    // UTF-8 ñ into two characters.
    EXPECT_EQ(ini.value(QStringLiteral("Conexion"), QStringLiteral("Nombre")),
              QStringLiteral("Peña"));
}

TEST(IniFile, MissingFileGivesTheDefault)
{
    QTemporaryDir dir;
    const IniFile ini(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.value(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x")),
              QStringLiteral("x"));
    // With no default given, the answer is a null string, not merely an empty one.
    EXPECT_TRUE(ini.value(QStringLiteral("A"), QStringLiteral("B")).isNull());
}
