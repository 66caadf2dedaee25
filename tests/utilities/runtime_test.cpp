#include "utilities/runtime.h"
#include "tests/support/openrecorder.h"
#include "tests/support/printers.h"
#include "tests/support/scripteddialogs.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(SeparadorDecimal, IsTheRegionalComma)
{
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral(","));
}

TEST(AbreURL, TellsTheUserWhatCouldNotBeOpened)
{
    OpenRecorder recorder;
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk).answer(ui::AnswerOk);

    AbreURL(QStringLiteral("   "));
    AbreURL(QStringLiteral(" https://example.com/a?b=1 "));
    AbreURL(QStringLiteral("/no/existe/pagina.html"));
    recorder.setResult(false);
    AbreURL(QStringLiteral("https://example.com/"));

    EXPECT_EQ(recorder.targets(), QStringList({QStringLiteral("https://example.com/a?b=1"),
                                               QStringLiteral("https://example.com/")}));
    ASSERT_EQ(dialogs.asked().size(), 3);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("URL vacía"));
    EXPECT_EQ(dialogs.asked()[0].icon(), int(ui::Exclamation));
    EXPECT_EQ(dialogs.asked()[1].text,
              QStringLiteral("No se pudo abrir la URL: /no/existe/pagina.html\r\nCódigo: 2"));
    EXPECT_EQ(dialogs.asked()[1].icon(), int(ui::Critical));
    EXPECT_TRUE(dialogs.asked()[2].text.endsWith(QStringLiteral("Código: 31")))
        << qPrintable(dialogs.asked()[2].text);
}

TEST(EjecutaPrograma, OpensTheTargetWithItsHandlerAlsoWhenItHoldsBlanks)
{
    OpenRecorder recorder;
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("Mi informe.html"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EjecutaPrograma(document, true);
    EjecutaPrograma(u'"' + document + u'"');
    EjecutaPrograma(QStringLiteral("https://example.com/mapa"));
    EXPECT_EQ(recorder.targets(),
              QStringList({document, document, QStringLiteral("https://example.com/mapa")}));
}

} // namespace
