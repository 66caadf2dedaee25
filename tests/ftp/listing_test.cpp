#include "ftp/cdirlist.h"
#include "ftp/cftp.h"
#include "ftp/modftp.h"
#include "platform/ftp/lineends.h"
#include "platform/ftp/listingparser.h"
#include "platform/ftp/remotenames.h"
#include "platform/protect/protect.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(FtpListing, MachineListingsKeepNamesSizesAndFolders)
{
    const QByteArray mlsd =
        "type=cdir;modify=20240101000000; .\r\n"
        "type=pdir;modify=20240101000000; ..\r\n"
        "type=dir;modify=20240102030405;perm=el; Fotos 2024\r\n"
        "type=file;size=3000000000;modify=20240501100000.123; grande.bin\r\n"
        "Type=File;Size=7; Leeme.TXT\r\n";
    const QList<ftp::Entry> e = ftp::parseMlsd(mlsd);
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].name, QStringLiteral("Fotos 2024"));
    EXPECT_TRUE(e[0].directory);
    EXPECT_EQ(e[0].modified, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(e[1].size, 3000000000LL);
    EXPECT_FALSE(e[1].directory);
    EXPECT_EQ(e[2].name, QStringLiteral("Leeme.TXT"));
    EXPECT_EQ(e[2].size, 7);
}

TEST(FtpListing, UnixAndWindowsListLines)
{
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    const QByteArray list =
        "total 12\r\n"
        "drwxr-xr-x   2 ana  users     4096 Jan 05 10:30 mis cosas\r\n"
        "-rw-r--r--   1 ana  users  2147483649 Dec 24  2023 grande.iso\r\n"
        "-rw-r--r--   1 ana  users        5 Nov 30 08:00 viejo.txt\r\n"
        "lrwxrwxrwx   1 ana  users        4 Feb 01 09:00 enlace -> destino\r\n"
        "01-31-24  10:30AM       <DIR>          Carpeta Win\r\n"
        "02-01-2024  01:15PM              1234 informe final.pdf\r\n"
        "basura sin forma\r\n";
    const QList<ftp::Entry> e = ftp::parseList(list, now);
    ASSERT_EQ(e.size(), 6);
    EXPECT_EQ(e[0].name, QStringLiteral("mis cosas"));
    EXPECT_TRUE(e[0].directory);
    EXPECT_EQ(e[0].modified.date(), QDate(2024, 1, 5));
    EXPECT_EQ(e[1].size, 2147483649LL);
    EXPECT_EQ(e[1].modified.date(), QDate(2023, 12, 24));
    // A time instead of a year, in the future of `now`: last year's.
    EXPECT_EQ(e[2].modified.date(), QDate(2023, 11, 30));
    EXPECT_EQ(e[3].name, QStringLiteral("enlace"));
    EXPECT_EQ(e[4].name, QStringLiteral("Carpeta Win"));
    EXPECT_TRUE(e[4].directory);
    EXPECT_EQ(e[5].name, QStringLiteral("informe final.pdf"));
    EXPECT_EQ(e[5].size, 1234);
    EXPECT_EQ(e[5].modified.time(), QTime(13, 15));
}

// The name is what follows exactly one blank after the date (Unix) or the size column (MS-DOS),
// so leading blanks stay; lines without a group, with ISO dates, Spanish months, day-first
// dates, 24-hour times or grouped sizes are read; what is still not understood is counted.
TEST(FtpListing, EveryCommonFormIsReadAndNamesKeepTheirBlanks)
{
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    struct Case
    {
        const char *line;
        const char *name;
        bool directory;
        qint64 size;
        QDateTime modified;
    };
    const auto at = [](int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
    };
    const Case cases[] = {
        {"-rw-r--r--   1 ana  users        5 Jan 05 10:30  lead", " lead", false, 5,
         at(2024, 1, 5, 10, 30)},
        {"-rw-r--r--   1 ana  users        5 Jan 05 10:30 lead", "lead", false, 5,
         at(2024, 1, 5, 10, 30)},
        {"-rw-r--r--   1 ana  users        7 Dec 24  2023   tres blancos", "  tres blancos",
         false, 7, at(2023, 12, 24)},
        {"-rw-r--r--   1 ana      1234 Feb 01 09:00 sin grupo.txt", "sin grupo.txt", false, 1234,
         at(2024, 2, 1, 9)},
        {"-rw-r--r--   1 ana  users     1234 2024-01-05 10:30 iso.txt", "iso.txt", false, 1234,
         at(2024, 1, 5, 10, 30)},
        {"-rw-r--r-- 1 ana users 99 2023-11-02 08:15:42.123456789 +0000 iso completo.txt",
         "iso completo.txt", false, 99, QDateTime(QDate(2023, 11, 2), QTime(8, 15, 42, 123), Qt::UTC)},
        {"drwxr-xr-x   2 ana  users     4096 ene 05 10:30 enero", "enero", true, 4096,
         at(2024, 1, 5, 10, 30)},
        {"-rw-r--r--   1 ana  users       10 dic.  4  2023 diciembre.txt", "diciembre.txt", false,
         10, at(2023, 12, 4)},
        {"-rw-r--r--   1 ana  users       10  5 ago  2023 dia primero.txt", "dia primero.txt",
         false, 10, at(2023, 8, 5)},
        {"lrwxrwxrwx   1 ana  users        4 Feb 01 09:00 enlace -> destino", "enlace", false, 4,
         at(2024, 2, 1, 9)},
        {"01-31-24  10:30AM       <DIR>           lead win", " lead win", true, 0,
         at(2024, 1, 31, 10, 30)},
        {"01-31-24  10:30AM       <DIR> corto", "corto", true, 0, at(2024, 1, 31, 10, 30)},
        {"02-14-13  03:42PM  <DIR>  compacto", "compacto", true, 0, at(2013, 2, 14, 15, 42)},
        {"01-31-24  22:30                  1,234 con miles.pdf", "con miles.pdf", false, 1234,
         at(2024, 1, 31, 22, 30)},
        {"01-31-2024  01:15PM          1.234.567  blanco.pdf", " blanco.pdf", false, 1234567,
         at(2024, 1, 31, 13, 15)},
        {"2024-01-31  22:30                 12 iso win.txt", "iso win.txt", false, 12,
         at(2024, 1, 31, 22, 30)},
    };
    QByteArray listing = "total 12\r\n";
    for (const Case &c : cases)
        listing += QByteArray(c.line) + "\r\n";
    listing += "basura sin forma\r\n-rw-r--r-- 1 ana users x y z w\r\n";
    int unreadable = -1;
    const QList<ftp::Entry> e = ftp::parseList(listing, now, &unreadable);
    EXPECT_EQ(unreadable, 2);
    ASSERT_EQ(e.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < e.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.line);
        EXPECT_EQ(e[i].name, QString::fromUtf8(c.name));
        EXPECT_EQ(e[i].directory, c.directory);
        EXPECT_EQ(e[i].size, c.size);
        EXPECT_EQ(e[i].modified, c.modified);
        EXPECT_EQ(e[i].link, QByteArray(c.line).startsWith('l'));
    }
}

// A size of more digits than a size holds leaves its entry listed, with its size unknown (-1).
TEST(FtpListing, ASizeTooBigToHoldIsUnknownNotDropped)
{
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    const QList<ftp::Entry> list = ftp::parseList(
        "-rw-r--r--   1 ana  users  123456789012345678901234567890 Jan 05 10:30 enorme.bin\r\n"
        "02-01-2024  01:15PM     99999999999999999999 enorme win.bin\r\n"
        "-rw-r--r--   1 ana  users  9223372036854775807 Jan 05 10:30 tope.bin\r\n"
        "-rw-r--r--   1 ana  users  12x4 Jan 05 10:30 no es un listado\r\n",
        now);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].name, QStringLiteral("enorme.bin"));
    EXPECT_EQ(list[0].size, -1);
    EXPECT_EQ(list[0].modified.date(), QDate(2024, 1, 5));
    EXPECT_EQ(list[1].name, QStringLiteral("enorme win.bin"));
    EXPECT_EQ(list[1].size, -1);
    EXPECT_EQ(list[2].size, 9223372036854775807LL);
    const QList<ftp::Entry> mlsd = ftp::parseMlsd(
        "type=file;size=123456789012345678901234567890;modify=20240102030405; enorme.bin\r\n");
    ASSERT_EQ(mlsd.size(), 1);
    EXPECT_EQ(mlsd[0].size, -1);
}

// Text downloads end their lines as curl's text mode does: CR LF and a lone CR become LF, also
// when a CR LF is split between two pieces of the transfer.
TEST(FtpLineEnds, CrLfAndLoneCrBecomeLfAcrossPieces)
{
    const std::pair<QList<QByteArray>, QByteArray> cases[] = {
        {{"a\r\nb\r\n"}, "a\nb\n"},
        {{"a\r", "\nb"}, "a\nb"},
        {{"a\rb\nc\r"}, "a\nb\nc\n"},
        {{"a\r\r\n", "\n"}, "a\n\n\n"},
        {{"\r", "\r", "\n"}, "\n\n"},
        {{"sin fin de linea"}, "sin fin de linea"},
    };
    for (const auto &[pieces, expected] : cases) {
        ftp::LineEnds lineEnds;
        QByteArray out;
        for (const QByteArray &piece : pieces)
            out += lineEnds.convert(piece.constData(), piece.size());
        EXPECT_EQ(out, expected) << pieces.join('|').toStdString();
    }
}

TEST(FtpListing, DirListKeepsNamesThatDifferInCaseAndFindsExactFirst)
{
    cDirList list;
    EXPECT_EQ(list.Count(), 0);
    list.Add(0x10, {}, {}, {}, 0, QStringLiteral("Datos"));
    list.Add(0x21, {}, {}, {}, 12, QStringLiteral("datos"));
    list.Add(0x80, {}, {}, {}, 1, QStringLiteral("Otro.txt"));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Item(1).Directory);
    EXPECT_FALSE(list.Item(1).Archive || list.Item(1).ReadOnly || list.Item(1).Normal);
    EXPECT_TRUE(list.Item(2).ReadOnly && list.Item(2).Archive && !list.Item(2).Directory);
    EXPECT_EQ(list.Item(QStringLiteral("datos")).FileSize, 12);
    EXPECT_TRUE(list.Item(QStringLiteral("Datos")).Directory);
    EXPECT_EQ(list.Item(QStringLiteral("OTRO.TXT")).Filename, QStringLiteral("Otro.txt"));
    EXPECT_THROW(list.Item(4), std::out_of_range);
    EXPECT_THROW(list.Item(QStringLiteral("nada")), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(FtpListing, FileTimesBecomeLocalDateNumbers)
{
    const QDateTime epochLocal(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    EXPECT_DOUBLE_EQ(FileTimeAFecha(fileTimeDe(epochLocal)), 25569.0);
    const QDateTime origenLocal(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
    EXPECT_NEAR(FileTimeAFecha(fileTimeDe(origenLocal)), 0.0, 1e-9);
    const QDateTime tarde(QDate(2024, 5, 1), QTime(18, 0), Qt::LocalTime);
    EXPECT_EQ(fechaDeNumero(FileTimeAFecha(fileTimeDe(tarde))), tarde);
}

TEST(FtpListing, MegabyteTextHasNoLeadingZeroBelowOne)
{
    cFTP ftp;
    EXPECT_EQ(ftp.MuestraMB(512 * 1024, 2 * 1024 * 1024), QStringLiteral(",50 de 2,00 MB"));
    EXPECT_EQ(ftp.MuestraMB(1536LL * 1024 * 1024, 1536LL * 1024 * 1024),
              QStringLiteral("1.536,00 de 1.536,00 MB"));
}

TEST(Protect, SealedTextsOpenOnlyWithTheUsersKeyAndUnchanged)
{
    QTemporaryDir folder;
    const QString sealed = protect::seal(QStringLiteral("clave'ñ"), folder.path());
    ASSERT_TRUE(protect::isSealed(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("clave")));
    EXPECT_EQ(QFile(folder.filePath(QStringLiteral("clave.key"))).permissions()
                  & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    bool ok = false;
    EXPECT_EQ(protect::unseal(sealed, folder.path(), &ok), QStringLiteral("clave'ñ"));
    EXPECT_TRUE(ok);

    QString tampered = sealed;
    tampered[tampered.size() - 3] = tampered.at(tampered.size() - 3) == u'A' ? u'B' : u'A';
    EXPECT_TRUE(protect::unseal(tampered, folder.path(), &ok).isEmpty());
    EXPECT_FALSE(ok);

    QTemporaryDir other;
    EXPECT_TRUE(protect::unseal(sealed, other.path(), &ok).isEmpty());
    EXPECT_FALSE(ok);
    // A value kept in plain form reads as it is.
    EXPECT_EQ(protect::unseal(QStringLiteral("plano"), other.path(), &ok), QStringLiteral("plano"));
    EXPECT_TRUE(ok);
}

// A name keeps the bytes the server sent; one that is not UTF-8 reads as Latin-1. Permissions of
// a Unix line, and MLSD's unix.mode, give the mode.
TEST(FtpListing, NamesKeepTheirBytesAndPermissionsGiveTheMode)
{
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    struct Case
    {
        QByteArray line;
        bool machine;
        const char *name;
        QByteArray bytes;
        int mode;
    };
    const Case cases[] = {
        {"-rwxrwxr-x   1 ana  users  5 Jan 05 10:30 caf\xe9.txt", false, "café.txt",
         "caf\xe9.txt", 0775},
        {"-rw-r--r--   1 ana  users  5 Jan 05 10:30 \xc3\xb1" "and\xc3\xba.txt", false,
         "ñandú.txt", "\xc3\xb1" "and\xc3\xba.txt", 0644},
        {"-rwsr-x--T   1 ana  users  5 Jan 05 10:30 raro", false, "raro", "raro", 05750},
        {"drwxrwsrwt   2 ana  users  5 Jan 05 10:30 a\xf1o", false, "año", "a\xf1o", 03777},
        {"-rw?r--r--   1 ana  users  5 Jan 05 10:30 sin modo", false, "sin modo", "sin modo", -1},
        {"01-31-24  10:30AM       <DIR>          cami\xf3n", false, "camión", "cami\xf3n", -1},
        {"type=file;size=1;unix.mode=0755; caf\xe8.txt", true, "cafè.txt", "caf\xe8.txt", 0755},
        {"type=file;size=1;UNIX.mode=0o640; python.txt", true, "python.txt", "python.txt", 0640},
        {"type=file;size=1; sin.txt", true, "sin.txt", "sin.txt", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const QList<ftp::Entry> e = c.machine ? ftp::parseMlsd(c.line + "\r\n")
                                              : ftp::parseList(c.line + "\r\n", now);
        ASSERT_EQ(e.size(), 1);
        EXPECT_EQ(e[0].name, QString::fromUtf8(c.name));
        EXPECT_EQ(e[0].bytes, c.bytes);
        EXPECT_EQ(e[0].mode, c.mode);
    }
}

// Every listed name, and every folder the server names, goes back to the server in its own
// bytes; a Latin-1 reading that would look like a UTF-8 name of the same folder shows its odd
// bytes instead, so that the two stay apart.
TEST(FtpListing, RemoteNamesSendBackTheBytesTheyCameIn)
{
    ftp::RemoteNames names;
    QList<ftp::Entry> entries(3);
    entries[0].bytes = "caf\xc3\xa9.txt";
    entries[1].bytes = "caf\xe9.txt";
    entries[2].bytes = "a\xf1o";
    names.name(QStringLiteral("/d/"), entries);
    EXPECT_EQ(entries[0].name, QStringLiteral("café.txt"));
    EXPECT_EQ(entries[1].name, QStringLiteral("caf%E9.txt"));
    EXPECT_EQ(entries[2].name, QStringLiteral("año"));
    EXPECT_EQ(names.path("/d/a\xf1o"), QStringLiteral("/d/año"));
    EXPECT_EQ(names.path("/otra/a\xf1o/caf\xe9"), QStringLiteral("/otra/año/café"));

    const struct
    {
        const char *path;
        const char *base;
        QByteArray bytes;
    } cases[] = {
        {"/d/café.txt", "", "/d/caf\xc3\xa9.txt"},
        {"/d/caf%E9.txt", "", "/d/caf\xe9.txt"},
        {"/d/año/x.txt", "", "/d/a\xf1o/x.txt"},
        {"año", "/d", "a\xf1o"},
        {"../d/año", "/otra", "../d/a\xf1o"},
        {"año", "", "a\xc3\xb1o"}, // nothing to take it from: as typed
        {"/otra/año/café", "", "/otra/a\xf1o/caf\xe9"},
        {"/nueva/año", "", "/nueva/a\xc3\xb1o"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(names.bytes(QString::fromUtf8(c.path), QString::fromUtf8(c.base)), c.bytes);
    }

    // A listing stands for its whole folder: a name it no longer holds goes as typed, and what
    // other folders hold stays.
    QList<ftp::Entry> again(1);
    again[0].bytes = "caf\xc3\xa9.txt";
    names.name(QStringLiteral("/d"), again);
    EXPECT_EQ(names.bytes(QStringLiteral("/d/año")), QByteArray("/d/a\xc3\xb1o"));
    EXPECT_EQ(names.bytes(QStringLiteral("/otra/año/café")), QByteArray("/otra/a\xf1o/caf\xe9"));
}
