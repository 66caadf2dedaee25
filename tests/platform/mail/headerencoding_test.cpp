#include "platform/mail/headerencoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

const QRegularExpression EncodedWord(QStringLiteral("^=\\?UTF-8\\?B\\?([A-Za-z0-9+/]*=*)\\?=$"));

// What breaks the header rules in a folded header: a line over 78 characters (RFC 5322
// §2.1.1), a CR, LF or NUL that is not a fold (§2.2.3), an encoded word over 75 characters or
// one that does not hold whole characters (RFC 2047 §2, §5).
std::string headerFaults(const QByteArray &header)
{
    QStringList faults;
    const QList<QByteArray> lines = header.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r')
                || !(lines.at(i + 1).startsWith(' ') || lines.at(i + 1).startsWith('\t')))
                faults << QStringLiteral("a line break that is not a fold");
            line.chop(1);
        }
        if (line.size() > 78)
            faults << QStringLiteral("a line of %1 characters").arg(line.size());
        if (line.contains('\r') || line.contains('\0'))
            faults << QStringLiteral("a bare CR or a NUL");
        for (const QByteArray &word : line.split(' ')) {
            const auto match = EncodedWord.match(QString::fromLatin1(word));
            if (!match.hasMatch())
                continue;
            if (word.size() > 75)
                faults << QStringLiteral("an encoded word of %1 characters").arg(word.size());
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)utf8.decode(QByteArray::fromBase64(match.captured(1).toLatin1()));
            if (utf8.hasError())
                faults << QStringLiteral("an encoded word that cuts a character");
        }
    }
    return faults.join(QStringLiteral("; ")).toStdString();
}

// The header's text as a reader shows it: unfolded (RFC 5322 §2.2.3), encoded words decoded
// and the blanks between two adjacent ones dropped (RFC 2047 §6.2).
QString shownText(const QByteArray &name, const QByteArray &header)
{
    const QByteArray value = QByteArray(header).replace("\r\n", "").mid(name.size() + 2);
    static const QRegularExpression piece(QStringLiteral("([ \\t]*)([^ \\t]+)"));
    QString shown;
    bool lastEncoded = false;
    auto it = piece.globalMatch(QString::fromLatin1(value));
    while (it.hasNext()) {
        const auto m = it.next();
        const auto word = EncodedWord.match(m.captured(2));
        if (!(word.hasMatch() && lastEncoded))
            shown += m.captured(1);
        shown += word.hasMatch()
            ? QString::fromUtf8(QByteArray::fromBase64(word.captured(1).toLatin1()))
            : m.captured(2);
        lastEncoded = word.hasMatch();
    }
    return shown;
}

QByteArray words(const QByteArray &word, int count, const QByteArray &blank = " ")
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i)
        list << word;
    return blank + list.join(blank);
}

// Quoted-printable undone (RFC 2045 §6.7): soft breaks removed, `=XX` read back.
QByteArray qpDecoded(const QByteArray &encoded)
{
    QByteArray text = encoded;
    text.replace("=\r\n", "");
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '=') {
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

} // namespace

// RFC 2047 (encoded words, §5 and §6.2) and RFC 5322 (folding, §2.2.3, lines of 78).
TEST(HeaderEncoding, UnstructuredTextsFoldAndEncode)
{
    struct Case
    {
        QString text;
        QByteArray expected;
    };
    const QByteArray x42 = "=?UTF-8?B?" + QByteArray("eHh4").repeated(14) + "?=";
    const QByteArray x45 = "=?UTF-8?B?" + QByteArray("eHh4").repeated(15) + "?=";
    const Case cases[] = {
        {QStringLiteral("Presupuesto 42"), "Subject: Presupuesto 42"},
        // "Subject:" alone would leave the header out.
        {QString(), "Subject: "},
        {QStringLiteral("a  b\tc"), "Subject: a  b\tc"},
        // Blanks around an encoded word are the text's own.
        {QStringLiteral("Remito de Año nuevo"), "Subject: Remito de =?UTF-8?B?QcOxbw==?= nuevo"},
        {QStringLiteral("€ 10"), "Subject: =?UTF-8?B?4oKs?= 10"},
        // A reader drops the blank between two encoded words: it travels inside one.
        {QStringLiteral("señal añil"), "Subject: =?UTF-8?B?c2XDsWFsIGHDsWls?="},
        // Typed like an encoded word: it must not be decoded.
        {QStringLiteral("=?utf-8?q?evil?="), "Subject: =?UTF-8?B?PT91dGYtOD9xP2V2aWw/PQ==?="},
        // CR LF and NUL never reach the header bare.
        {QStringLiteral("a\r\nBcc: x@y"), "Subject: =?UTF-8?B?YQ0KQmNjOg==?= x@y"},
        {QString::fromLatin1("a\0b", 3), "Subject: =?UTF-8?B?YQBi?="},
        // Eight words fill the first line to 72 characters, nine the next ones.
        {QString::fromLatin1(words("palabra", 20).mid(1)),
         "Subject:" + words("palabra", 8) + "\r\n" + words("palabra", 9) + "\r\n"
             + words("palabra", 3)},
        // An encoded word that does not fit opens the next line.
        {QString(60, u'x') + QStringLiteral(" ñ"),
         "Subject: " + QByteArray(60, 'x') + "\r\n =?UTF-8?B?w7E=?="},
        // A run with no blank to fold at: encoded words as long as their line allows.
        {QString(200, u'x'),
         "Subject: " + x42 + "\r\n " + x45 + "\r\n " + x45 + "\r\n " + x45 + "\r\n =?UTF-8?B?"
             + QByteArray("eHh4").repeated(7) + "eHg=?="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray header = smtp::foldedHeader("Subject", c.text);
        EXPECT_EQ(header, c.expected);
        EXPECT_EQ(headerFaults(header), "");
        EXPECT_EQ(shownText("Subject", header), c.text);
    }
}

// Long texts of every kind, started at every column: each folds within the rules and reads
// back as typed.
TEST(HeaderEncoding, LongTextsKeepTheLineAndWordLimits)
{
    QStringList texts;
    QString spanish = QStringLiteral("Presupuesto  de la obra número 42:");
    while (spanish.size() < 1300)
        spanish += QStringLiteral(" renglón con palabras comunes y algunas más largas");
    texts << spanish + u' ' + QString(200, u'x') + QStringLiteral(" fin");
    texts << QStringLiteral("Смета на строительство склада и офиса компании в городе Новосибирск "
                            "на двенадцатое декабря две тысячи двадцать шестого года");
    texts << QStringLiteral("見積書・倉庫と事務所の建設・最終版・二〇二六年十二月").repeated(4);
    texts << QString(76, u'p') << QString(77, u'p');
    for (int column = 1; column <= 80; ++column) {
        texts << QString(column, u'x') + QStringLiteral("ñ").repeated(30);
        texts << QString(column, u'x') + u' ' + QStringLiteral("😀").repeated(25);
        texts << QString(column, u'x') + QStringLiteral(" señal\r\n").repeated(8);
    }
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray header = smtp::foldedHeader("Subject", text);
        EXPECT_EQ(headerFaults(header), "");
        EXPECT_EQ(shownText("Subject", header), text);
    }
}

// RFC 5322 §3.4 address lists, folded after their commas; domains as A-labels (RFC 5890).
TEST(HeaderEncoding, AddressListsBreakAfterTheirCommas)
{
    struct Case
    {
        QByteArray name;
        QStringList addresses;
        QByteArray expected;
    };
    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven << QStringLiteral("cliente0%1@empresa.ar").arg(i);
    const Case cases[] = {
        {"From", {QStringLiteral(" ana@example.com ")}, "From: <ana@example.com>"},
        {"To", {QStringLiteral("ventas@compañía.com.ar")}, "To: <ventas@xn--compaa-7va5a.com.ar>"},
        {"To", seven,
         "To: <cliente01@empresa.ar>, <cliente02@empresa.ar>, <cliente03@empresa.ar>,\r\n"
         " <cliente04@empresa.ar>, <cliente05@empresa.ar>, <cliente06@empresa.ar>,\r\n"
         " <cliente07@empresa.ar>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const QByteArray header = smtp::addressHeader(c.name, c.addresses);
        EXPECT_EQ(header, c.expected);
        EXPECT_EQ(headerFaults(header), "");
    }
}

// RFC 2231 §3 and §4: a name beyond plain ASCII, or too long, goes percent-encoded in UTF-8 and
// in numbered sections, each holding whole characters. The older form in the type's quotes
// (RFC 2047 words of at most 45 octets) never cuts a character either.
TEST(HeaderEncoding, AttachmentNamesGoInWholeCharacters)
{
    struct Case
    {
        QString name;
        QByteArray filename;
        QByteArray words; // empty: not asked
    };
    const QByteArray enye = "%C3%B1";
    const QByteArray smile = "%F0%9F%98%80";
    const Case cases[] = {
        {QStringLiteral("remito.pdf"), "filename=\"remito.pdf\"", {}},
        {QStringLiteral("remito \"a\\b\".txt"), "filename=\"remito \\\"a\\\\b\\\".txt\"", {}},
        {QStringLiteral("señal.pdf"), "filename*=UTF-8''se%C3%B1al.pdf",
         "=?UTF-8?B?c2XDsWFsLnBkZg==?="},
        // A name may hold a line break; it goes encoded.
        {QStringLiteral("a\nb.txt"), "filename*=UTF-8''a%0Ab.txt", "=?UTF-8?B?YQpiLnR4dA==?="},
        {QStringLiteral("=?utf-8?q?x?="), "filename*=UTF-8''%3D%3Futf-8%3Fq%3Fx%3F%3D", {}},
        {QString(60, u'a'), "filename*=UTF-8''" + QByteArray(60, 'a'), {}},
        {QString(61, u'a'),
         "filename*0*=UTF-8''" + QByteArray(60, 'a') + ";\r\n filename*1*=a", {}},
        {QStringLiteral("ñ").repeated(23),
         "filename*0*=UTF-8''" + enye.repeated(10) + ";\r\n filename*1*=" + enye.repeated(10)
             + ";\r\n filename*2*=" + enye.repeated(3),
         "=?UTF-8?B?" + QByteArray("w7HDscOx").repeated(7) + "w7E=?=\r\n =?UTF-8?B?w7E=?="},
        {u'a' + QStringLiteral("😀").repeated(5),
         "filename*0*=UTF-8''a" + smile.repeated(4) + ";\r\n filename*1*=" + smile, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(smtp::dispositionFilename(c.name), c.filename);
        if (!c.words.isEmpty()) {
            EXPECT_EQ(smtp::encodedWords(c.name), c.words);
        }
    }
}

// RFC 2045 §6.7: lines of at most 76 characters, "=" ending a soft break, blanks before a
// break encoded, CR LF the only hard break.
TEST(HeaderEncoding, BodiesInQuotedPrintable)
{
    struct Case
    {
        QByteArray text;
        QByteArray expected;
    };
    const Case cases[] = {
        {"", ""},
        {"hola\r\nchau", "hola\r\nchau"},
        {"a=b", "a=3Db"},
        {"año", "a=C3=B1o"},
        {"a \r\nb", "a=20\r\nb"},
        {"a\t", "a=09"},
        {"a\nb\rc", "a=0Ab=0Dc"},
        {QByteArray("a\0b", 3), "a=00b"},
        {QByteArray(100, 'a'), QByteArray(75, 'a') + "=\r\n" + QByteArray(25, 'a')},
        // A triplet is never cut by a soft break.
        {QByteArray("ñ").repeated(30),
         QByteArray("=C3=B1").repeated(12) + "=C3=\r\n=B1" + QByteArray("=C3=B1").repeated(12)
             + "=\r\n" + QByteArray("=C3=B1").repeated(5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(smtp::quotedPrintable(c.text), c.expected);
    }
    for (int column = 0; column <= 80; ++column) {
        const QByteArray text = QByteArray(column, 'x') + QByteArray("ñ = \t").repeated(20)
            + "\r\n" + QByteArray(column, ' ') + "\r\n";
        SCOPED_TRACE(column);
        const QByteArray encoded = smtp::quotedPrintable(text);
        for (const QByteArray &line : encoded.split('\n')) {
            EXPECT_LE(line.size(), 77) << line.toStdString(); // with its CR
            EXPECT_FALSE(line.endsWith(" \r") || line.endsWith("\t\r")) << line.toStdString();
        }
        EXPECT_EQ(qpDecoded(encoded), text);
    }
}

TEST(HeaderEncoding, TheDateIsInRfc5322Form)
{
    const QDate day(2026, 12, 17);
    const QTime time(19, 13, 18);
    struct Case
    {
        int offsetSeconds;
        const char *expected;
    };
    const Case cases[] = {
        {-3 * 3600, "Thu, 17 Dec 2026 19:13:18 -0300"},
        {0, "Thu, 17 Dec 2026 19:13:18 +0000"},
        {5 * 3600 + 1800, "Thu, 17 Dec 2026 19:13:18 +0530"},
        {-(9 * 3600 + 30 * 60), "Thu, 17 Dec 2026 19:13:18 -0930"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(smtp::dateHeader(QDateTime(day, time, Qt::OffsetFromUTC, c.offsetSeconds)),
                  QByteArray(c.expected));
}
