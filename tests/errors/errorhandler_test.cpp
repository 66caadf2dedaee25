#include "platform/ado/exception.h"
#include "platform/text/textfile.h"
#include "errors/errorhandler.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A temporary folder named by TEMP for the test's length.
class TempFolder
{
public:
    explicit TempFolder(bool trailingSlash = false)
        : m_env("TEMP", (m_dir.path() + (trailingSlash ? "/" : "")).toLocal8Bit())
    {}
    QString log() const { return m_dir.filePath(QStringLiteral("KQERR.LOG")); }
    QByteArray bytes() const
    {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    ScopedEnv m_env;
};

ado::Error error(qint32 number, const QString &description,
                 const QString &source = QStringLiteral("Contactos"))
{
    return ado::Error{number, description, source, QString(), 0};
}

// The log's bytes after the date and time, which the test cannot fix.
QByteArray withoutStamp(const QByteArray &line)
{
    static const QRegularExpression stamp(
        QStringLiteral(R"(^\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)"));
    EXPECT_TRUE(stamp.match(QString::fromLatin1(line)).hasMatch()) << line.constData();
    return line.mid(19);
}

} // namespace

TEST(ManejaError, NumberZeroShowsAndWritesNothing)
{
    TempFolder temp;
    ScriptedDialogs dialogs;
    EXPECT_EQ(ManejaError(error(0, QStringLiteral("nada"))), 0);
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_FALSE(QFile::exists(temp.log()));
}

TEST(ManejaError, DialogAndLogLineByteForByte)
{
    struct Case
    {
        qint32 number;
        QString description;
        int buttons;
        std::optional<QString> rutina;
        int answer;
        QString title;
        QByteArray line;   // without date and time
    };
    const QList<Case> cases = {
        {-2147467259, QStringLiteral("  Falla  "), 18, QStringLiteral("Cfg"), 4,
         QStringLiteral("Contactos - Cfg Aviso al operador!!! - 2 "),
         " Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (-2147467259) Falla "
         "Respondi\xf3 : Reintentar\r\n"},
        {13, QStringLiteral("Tipos"), 18, std::nullopt, 5,
         QStringLiteral("Contactos Aviso al operador!!! - 2 "),
         " Rutina:  Mensaje Ha ocurrido el Siguiente Error (13) Tipos Respondi\xf3 : Ignorar\r\n"},
        {5, QStringLiteral("x"), 5, QStringLiteral("Conexion Base Remota"), 2,
         QStringLiteral("Contactos - Conexion Base Remota Aviso al operador!!! - 2 "),
         " Rutina: - Conexion Base Remota Mensaje Ha ocurrido el Siguiente Error (5) x "
         "Respondi\xf3 : Cancelar\r\n"},
        {5, QStringLiteral("x"), 0, std::nullopt, 1,
         QStringLiteral("Contactos Aviso al operador!!! - 2 "),
         " Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) x Respondi\xf3 : \r\n"},
        {7, QStringLiteral("y"), 4, QStringLiteral("P"), 6,
         QStringLiteral("Contactos - P Aviso al operador!!! - 2 "),
         " Rutina: - P Mensaje Ha ocurrido el Siguiente Error (7) y Respondi\xf3 : S\xed\r\n"},
    };
    for (const Case &c : cases) {
        TempFolder temp;
        ScriptedDialogs dialogs;
        dialogs.answer(c.answer);
        EXPECT_EQ(ManejaError(error(c.number, c.description), c.buttons, c.rutina), c.answer);
        ASSERT_EQ(dialogs.asked().size(), 1);
        const auto &q = dialogs.asked().first();
        EXPECT_EQ(q.title, c.title);
        EXPECT_EQ(q.style, c.buttons);
        EXPECT_EQ(q.text, QStringLiteral("Ha ocurrido el Siguiente Error (")
                              + QString::number(c.number) + QStringLiteral(") ")
                              + c.description.trimmed());
        EXPECT_EQ(withoutStamp(temp.bytes()), c.line);
    }
}

TEST(ManejaError, AppendsInOrderWhateverTheTrailingSeparator)
{
    for (const bool slash : {false, true}) {
        TempFolder temp(slash);
        text::appendLine(temp.log(), QStringLiteral("anterior"));
        ScriptedDialogs dialogs;
        dialogs.answer(ui::AnswerRetry).answer(ui::AnswerAbort);
        ManejaError(error(1, QStringLiteral("uno")), 18, QStringLiteral("A"));
        ManejaError(error(2, QStringLiteral("dos")), 18, QStringLiteral("B"));
        const QList<QByteArray> lines = temp.bytes().split('\n');
        ASSERT_EQ(lines.size(), 4);   // three lines and the empty rest
        EXPECT_EQ(lines[0], "anterior\r");
        EXPECT_TRUE(lines[1].endsWith("(1) uno Respondi\xf3 : Reintentar\r"));
        EXPECT_TRUE(lines[2].endsWith("(2) dos Respondi\xf3 : Abortar\r"));
    }
}

TEST(ManejaError, UnwritableFolderStillAsks)
{
    ScopedEnv temp("TEMP", "/nonexistent/folder");
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerIgnore);
    EXPECT_EQ(ManejaError(error(9, QStringLiteral("z"))), ui::AnswerIgnore);
}
