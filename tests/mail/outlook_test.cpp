/*
 * Drives the send form against a shell script planted in the program folder under the mail
 * program's name, so a send is judged by what an outside process saw and how it ended. The fixture
 * installs the script and the account, a test picks the script's ending through the file "modo",
 * and the form then launches it. Results come back through files the script leaves beside itself,
 * the scripted dialogs or timed notices, and the register rows.
 */
#include "tests/mail/mailtest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <signal.h>

namespace {

// Stands in for the outside mail-client program: records its arguments and the body file,
// then behaves as the file "modo" says: 0 exits 0, 2 exits 2 after a line on standard error,
// anything else hangs with a child of its own.
const char Programa[] = R"(#!/bin/sh
dir=$(dirname "$0")
: > "$dir/args.txt"
for a in "$@"; do printf '%s\n' "$a" >> "$dir/args.txt"; done
while [ $# -gt 0 ]; do
  [ "$1" = "--body-file" ] && cp "$2" "$dir/body.html"
  shift
done
modo=$(cat "$dir/modo")
if [ "$modo" = 0 ]; then exit 0; fi
if [ "$modo" = 2 ]; then echo "sin perfil de correo" >&2; exit 2; fi
sleep 60 &
echo $! > "$dir/hijo.pid"
wait
)";

} // namespace

class Outlook : public MailTest
{
protected:
    // The base constructor has already written the installation settings. No SMTP server is
    // started in these tests, so port 25 just fills the account. The script needs the execute
    // permission to be launched, and its QFile closes on leaving the constructor, which flushes
    // the text before a test runs it.
    Outlook()
    {
        cuenta(25);
        GrabaDfg(QStringLiteral("eMail_Outlook"), QStringLiteral("si"));
        QFile programa(folder.filePath(QStringLiteral("enviar_pdf_outlook.exe")));
        programa.open(QIODevice::WriteOnly);
        programa.write(Programa);
        programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Call it before sending: the script reads this file at launch. Truncating keeps an earlier,
    // longer mode from leaving a tail.
    void modo(const char *m)
    {
        QFile f(folder.filePath(QStringLiteral("modo")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(m);
    }
    // A file that was not written reads as empty, so the comparison in the test fails instead of
    // the read.
    QByteArray leido(const char *nombre)
    {
        QFile f(folder.filePath(QString::fromLatin1(nombre)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The quotes, the accented letters and the CRLF are there to be followed through the
    // arguments, the body file and the log.
    FrmEnviar &compuesto()
    {
        FrmEnviar &f = abrePorMano(QStringLiteral("a@x;b@y"));
        f.setTexto(2, QStringLiteral("PEDIDO \"urgente\""));
        f.setTexto(3, QStringLiteral("Línea 1\r\nLínea 2"));
        return f;
    }
};

TEST_F(Outlook, ExitZeroSendsWithTheArgumentsAndTheUtf8Body)
{
    modo("0");
    FrmEnviar &f = compuesto();
    f.Form_KeyDown(Qt::Key_F2, 0);

    const QStringList args = QString::fromUtf8(leido("args.txt")).split(u'\n', Qt::SkipEmptyParts);
    // Four options with a value and the bare --html make 4 x 2 + 1 = 9. An empty argument would be
    // skipped by the split and lower the count, so this also guards the indexes below.
    ASSERT_EQ(args.size(), 9);
    EXPECT_EQ(args.mid(0, 5),
              (QStringList{QStringLiteral("--to"), QStringLiteral("a@x;b@y"),
                           QStringLiteral("--subject"), QStringLiteral("Pedido \"urgente\""),
                           QStringLiteral("--body-file")}));
    EXPECT_EQ(args[6], QStringLiteral("--log-file"));
    EXPECT_EQ(args[8], QStringLiteral("--html"));
    // The script's copy is read because the form's own body file is deleted after the send. Three
    // bytes of UTF-8 mark come first, and the CRLF has become <BR> and a line feed.
    EXPECT_EQ(leido("body.html"),
              QByteArray("\xEF\xBB\xBF<HTML><BODY>Línea 1<BR>\nLínea 2</BODY></HTML>"));
    EXPECT_EQ(registro(),
              QStringList{QStringLiteral("a@x;b@y|OK|ana@example.com|PEDIDO \"urgente\"")});
    EXPECT_FALSE(f.cargado());
    // The body file is gone, the log stays with its lines.
    const QString log = args[7];
    EXPECT_FALSE(QFile::exists(args[5]));
    QFile registroLog(log);
    ASSERT_TRUE(registroLog.open(QIODevice::ReadOnly));
    const QByteArray lineas = registroLog.readAll();
    EXPECT_TRUE(lineas.contains(" | ExitCode=0\r\n"));
    EXPECT_TRUE(lineas.contains(" | OK - enviado.\r\n"));
    // The log doubles the quotes of the subject.
    EXPECT_TRUE(lineas.contains("\"\"urgente\"\"")) << lineas.constData();
}

TEST_F(Outlook, ExitTwoShowsTheErrorTextAndRecordsAFailedRow)
{
    modo("2");
    FrmEnviar &f = compuesto();
    // The answer is queued first because the click does not return until the box is answered.
    dialogs.answer(ui::AnswerAbort);
    f.cmdSend_Click();

    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.trimmed().endsWith(QStringLiteral("sin perfil de correo")))
        << dialogs.asked()[0].text.toStdString();
    const QStringList filas = registro();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].contains(QStringLiteral("|No se pudo enviar el correo")));
}

TEST_F(Outlook, AProgramPastItsLimitIsEndedWithItsChildAndRecorded)
{
    modo("colgar");
    FrmEnviar &f = compuesto();
    dialogs.answer(ui::AnswerOk);
    QElapsedTimer reloj;
    reloj.start();
    f.cmdSend_Click();

    // The settings give LimiteProgramaCorreo=2 and the script's child sleeps 60 seconds, so
    // returning within 10 shows the form did not wait for the program's own end.
    EXPECT_LT(reloj.elapsed(), 10000);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(QStringLiteral("Timeout esperando envío")));
    const QStringList filas = registro();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].contains(QStringLiteral("|Timeout esperando envío")));
    EXPECT_TRUE(f.cargado());
    const pid_t hijo = pid_t(leido("hijo.pid").trimmed().toInt());
    // An unreadable pid file gives 0, and kill with 0 addresses the test's own process group, so
    // the test stops here first.
    ASSERT_GT(hijo, 1);
    QElapsedTimer espera;
    espera.start();
    // Signal 0 delivers nothing and just asks whether the process exists. A killed process keeps
    // its pid until it is reaped, hence the wait of up to 3 seconds.
    while (::kill(hijo, 0) == 0 && espera.elapsed() < 3000)
        QThread::msleep(50);
    EXPECT_NE(::kill(hijo, 0), 0);
}

TEST_F(Outlook, AMissingProgramIsToldAndRecorded)
{
    // The script never runs here, so no mode is set. The failure arrives as a timed notice, which
    // needs no queued answer.
    QFile::remove(folder.filePath(QStringLiteral("enviar_pdf_outlook.exe")));
    FrmEnviar &f = compuesto();
    f.cmdSend_Click();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("AVISO AL OPERADOR: NO SE ENCUENTRA EL ARCHIVO:")));
    const QStringList filas = registro();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].contains(QStringLiteral("|NO SE ENCUENTRA EL ARCHIVO:")));
}
