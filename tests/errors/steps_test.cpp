#include "platform/ado/exception.h"
#include "platform/ui/dialogs.h"
#include "errors/steps.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Answers from a list and records the errors it was handed.
struct Answers
{
    QList<int> answers;
    QList<ado::Error> seen;
    Steps::Handler handler()
    {
        return [this](const ado::Error &e) {
            seen << e;
            return answers.isEmpty() ? 0 : answers.takeFirst();
        };
    }
};

void fail(qint32 number)
{
    throw ado::Exception(number, QStringLiteral("falla %1").arg(number));
}

} // namespace

TEST(Steps, AnswersDecideRetryIgnoreOrLeave)
{
    struct Case
    {
        int honoured;
        QList<int> answers;
        QString trace;       // steps that completed, in order
        bool left;
    };
    // Step "b" fails once; what follows depends on the answer and on what is honoured.
    const QList<Case> cases = {
        {Steps::Retry, {ui::AnswerRetry}, QStringLiteral("abc"), false},
        {Steps::Retry, {ui::AnswerIgnore}, QStringLiteral("a"), true},
        {Steps::RetryIgnore, {ui::AnswerIgnore}, QStringLiteral("ac"), false},
        {Steps::Ignore, {ui::AnswerRetry}, QStringLiteral("a"), true},
        {Steps::RetryIgnore, {ui::AnswerAbort}, QStringLiteral("a"), true},
        {Steps::RetryIgnore, {0}, QStringLiteral("a"), true},
    };
    for (const Case &c : cases) {
        Answers answers{c.answers, {}};
        Steps steps(answers.handler(), c.honoured);
        QString trace;
        bool failed = false;
        steps.run([&] { trace += u'a'; });
        steps.run([&] {
            if (!failed) {
                failed = true;
                fail(3021);
            }
            trace += u'b';
        });
        steps.run([&] { trace += u'c'; });
        EXPECT_EQ(trace, c.trace) << c.honoured;
        EXPECT_EQ(steps.left(), c.left);
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_EQ(answers.seen.first().number, 3021);
    }
}

TEST(Steps, OtherExceptionsReadAsRuntimeErrorFive)
{
    Answers answers{{0}, {}};
    Steps steps(answers.handler(), Steps::Retry);
    steps.run([] { throw std::runtime_error("roto"); });
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen.first().number, 5);
    EXPECT_EQ(answers.seen.first().description, QStringLiteral("roto"));
}

TEST(Steps, TheEndOfTheProgramPassesThrough)
{
    ScriptedDialogs dialogs;
    dialogs.expectTerminate();
    Steps steps(QStringLiteral("Rutina"));
    EXPECT_THROW(steps.run([] { ui::terminate(0); }), ui::ProgramEnded);
    EXPECT_TRUE(dialogs.terminated());
}

TEST(Steps, DefaultHandlerIsManejaErrorWithTheRoutineName)
{
    QTemporaryDir temp;
    ScopedEnv tempEnv("TEMP", temp.path().toLocal8Bit());
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerRetry);
    Steps steps(QStringLiteral("GrabaDfg"));
    int calls = 0;
    EXPECT_TRUE(steps.run([&] {
        if (++calls == 1)
            fail(94);
    }));
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked().first().title.contains(QStringLiteral(" - GrabaDfg ")));
}
