#include "platform/ui/dialogs.h"
#include "platform/ui/qtdialogs.h"
#include "tests/support/scripteddialogs.h"

#include <gtest/gtest.h>

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEachQuestion)
{
    ScriptedDialogs script;
    script.answer(ui::AnswerRetry).answerText(QStringLiteral("GESTION"));

    EXPECT_EQ(ui::msgBox(QStringLiteral("Falló"), ui::AbortRetryIgnore + ui::Critical,
                         QStringLiteral("Aviso")),
              ui::AnswerRetry);
    bool accepted = false;
    EXPECT_EQ(ui::dialogs().inputBox(QStringLiteral("Base?"), QStringLiteral("T"), {}, &accepted),
              QStringLiteral("GESTION"));
    EXPECT_TRUE(accepted);

    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(script.asked()[0].buttons(), ui::AbortRetryIgnore);
    EXPECT_EQ(script.asked()[0].icon(), ui::Critical);
    EXPECT_EQ(script.asked()[1].kind, ScriptedDialogs::InputBox);
}

TEST(ScriptedDialogs, ExpectedEndUnwinds)
{
    ScriptedDialogs script;
    script.expectTerminate();
    EXPECT_THROW(ui::terminate(3), ui::ProgramEnded);
    EXPECT_TRUE(script.terminated());
    EXPECT_EQ(script.exitCode(), 3);
}

TEST(QtFileFilter, WindowsFilterBecomesQtFilter)
{
    EXPECT_EQ(ui::qtFileFilter(QStringLiteral("Base de Datos de Microsoft Access |*.MDB")),
              QStringLiteral("Base de Datos de Microsoft Access (*.MDB)"));
    EXPECT_EQ(ui::qtFileFilter(QStringLiteral("Texto|*.txt;*.csv|Todos|*.*")),
              QStringLiteral("Texto (*.txt *.csv);;Todos (*.*)"));
}
