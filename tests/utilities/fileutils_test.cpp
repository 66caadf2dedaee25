#include "utilities/fileutils.h"
#include "tests/support/printers.h"
#include "tests/support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RutaAbsoluta, CompletesRelativePathsAgainstTheProgramFolder)
{
    TempProgramFolder folder;
    const QString base = folder.path() + u'/';
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("ab"), QString()},
        {QStringLiteral("logos\\a.bmp"), base + QStringLiteral("logos\\a.bmp")},
        {QStringLiteral("C:\\logos\\a.bmp"), QStringLiteral("C:\\logos\\a.bmp")},
        {QStringLiteral("/srv/a.bmp"), QStringLiteral("/srv/a.bmp")},
        {QStringLiteral("logos"), base + QStringLiteral("logos/")},
        {QStringLiteral("C:\\logos"), QStringLiteral("C:\\logos\\")},
        {QStringLiteral("\\\\srv\\logos"), QStringLiteral("\\\\srv\\logos\\")},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(RutaAbsoluta(path), expected) << qPrintable(path);
}

TEST(ExisteArchivo, FindsReadableFilesOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Datos.TXT"));
    write(file, "x");
    EXPECT_TRUE(ExisteArchivo(file));
    // The family spells its files in several letter cases.
    EXPECT_TRUE(ExisteArchivo(dir.filePath(QStringLiteral("datos.txt"))));
    EXPECT_FALSE(ExisteArchivo(dir.path()));
    EXPECT_FALSE(ExisteArchivo(QString()));
    EXPECT_FALSE(ExisteArchivo(dir.filePath(QStringLiteral("otro.txt"))));
    EXPECT_FALSE(ExisteArchivo(u'"' + file + u'"'));
    EXPECT_TRUE(VerificaArchivo(u'"' + file + u'"'));
}

TEST(CopiaArchivo, CopiesEveryByteInPieces)
{
    QTemporaryDir dir;
    const QList<int> sizes = {0, 100, 32768, 50000, 98304 + 7};
    for (const int size : sizes) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 256);
        const QString source = dir.filePath(QStringLiteral("origen.bin"));
        const QString target = dir.filePath(QStringLiteral("destino.bin"));
        write(source, bytes);
        write(target, QByteArray(200000, 'z'));   // an existing, longer target is emptied
        EXPECT_TRUE(CopiaArchivo(source, target)) << size;
        EXPECT_EQ(read(target), bytes) << size;
    }
}

// Emptying the target first must not empty the source when both name one file.
TEST(CopiaArchivo, OntoItselfLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Datos.bin"));
    const QByteArray bytes(40000, 'k');
    write(file, bytes);
    ASSERT_TRUE(QFile::link(file, dir.filePath(QStringLiteral("enlace.bin"))));
    const QStringList targets = {
        file,
        dir.filePath(QStringLiteral("DATOS.BIN")),
        QString(dir.path()).replace(u'/', u'\\') + QStringLiteral("\\datos.bin"),
        dir.filePath(QStringLiteral("./otra/../Datos.bin")),
        dir.filePath(QStringLiteral("enlace.bin")),
    };
    QDir(dir.path()).mkdir(QStringLiteral("otra"));
    for (const QString &target : targets) {
        EXPECT_TRUE(CopiaArchivo(file, target)) << qPrintable(target);
        EXPECT_EQ(read(file), bytes) << qPrintable(target);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(CopiaArchivo, AMissingSourceCreatesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("destino.bin"));
    EXPECT_FALSE(CopiaArchivo(dir.filePath(QStringLiteral("no.bin")), target));
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
