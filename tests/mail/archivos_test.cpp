#include "mail/archivostemporales.h"
#include "tests/mail/mailtest.h"

#include <QFileInfo>
#include <QRegularExpression>

using Archivos = MailTest;

TEST_F(Archivos, TemporaryFilesAreCreatedExclusivelyInAPrivateFolder)
{
    const QString a = archivosTemporales::TempFilePath(QStringLiteral("abc"), QStringLiteral("txt"));
    const QString b = archivosTemporales::TempFilePath(QStringLiteral("abc"), QStringLiteral(".txt"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/abc_\\d{8}_\\d{6}_\\d{1,7}\\.txt$"))
                    .match(a)
                    .hasMatch())
        << a.toStdString();
    EXPECT_TRUE(QFileInfo(a).isFile());
    const QFileInfo carpeta(QFileInfo(a).path());
    EXPECT_EQ(carpeta.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther
                                       | QFile::ExeOther | QFile::ExeGroup),
              QFile::Permissions());

    archivosTemporales::SaveUtf8(a, QStringLiteral("ñ"));
    archivosTemporales::AppendLogFile(b, QStringLiteral("uno ñ"));
    archivosTemporales::AppendLogFile(b, QStringLiteral("dos"));
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), QByteArray("\xEF\xBB\xBF\xC3\xB1"));
    const QList<QByteArray> lineas = fb.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].endsWith(" | uno \xF1\r"));
    EXPECT_TRUE(lineas[1].endsWith(" | dos\r"));
}

TEST(ColorARGB, TurnsTheStoredOrderIntoHtml)
{
    const std::pair<const char *, const char *> cases[] = {
        {"0", "#000000"}, {"255", "#FF0000"}, {"65280", "#00FF00"}, {"16711680", "#0000FF"},
        {"2147483664", "#100000"}};
    for (const auto &[color, html] : cases)
        EXPECT_EQ(archivosTemporales::ColorARGB(QString::fromLatin1(color)),
                  QString::fromLatin1(html));
}
