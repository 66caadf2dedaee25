/*
 * Checks the translation of Windows message box styles and answers to Qt, and then the real Qt
 * dialogs. A dialog call blocks until the dialog closes, so each test first hands whenModal an
 * action, then makes the call; the action runs inside the dialog's own event loop, inspects it and
 * closes it. What it saw is kept in variables of the test and checked after the call returns.
 */
#include "platform/ui/messageboxstyle.h"
#include "platform/ui/qtdialogs.h"

#include "tests/support/printers.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace ui;

namespace {

// Runs `act` on the first modal dialog that shows up. Only the tests of the Qt dialogs
// themselves do this; everything else answers through ScriptedDialogs.
void whenModal(std::function<void(QWidget *)> act)
{
    // Polling is needed because the dialog does not exist yet when this is called. The ticks are
    // delivered by the event loop the dialog runs while it blocks its caller.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before acting, since an action may run the event loop itself, as the file
            // dialog test does, and another tick would start it again.
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// What a message box showed, copied while it was open so that it can be checked after it has
// closed.
struct Shown
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString title;
    QString text;
    QStringList captions;
};

// Shows a real message box, notes what it shows and clicks `click`.
int showAndClick(const QString &text, int style, const QString &title,
                 QMessageBox::StandardButton click, Shown *shown)
{
    // Copies its captures; shown is a pointer, so the notes still reach the caller's object.
    // Nothing here runs until messageBox below has opened the box.
    whenModal([=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        shown->icon = box->icon();
        shown->buttons = box->standardButtons();
        // The box gives its default as a button object, so it is turned back into the enum value
        // the tests compare.
        shown->defaultButton = box->standardButton(box->defaultButton());
        shown->title = box->windowTitle();
        shown->text = box->text();
        shown->captions.clear();
        for (QAbstractButton *button : box->buttons())
            shown->captions << button->text();
        // The order of buttons depends on the platform's style, so captions are sorted to make the
        // comparison stable.
        shown->captions.sort();
        // Comes last because the click closes the box and lets messageBox return.
        box->button(click)->click();
    });
    QtDialogs dialogs;
    return dialogs.messageBox(text, style, title);
}

} // namespace

TEST(MessageBoxStyle, WindowsStylesMapToQt)
{
    using B = QMessageBox;
    // A style is a sum of separate parts: buttons, icon and default button. For example 308 is 4 +
    // 48 + 256: Yes and No, the warning icon, and the second button as default. A default beyond
    // the last button falls back to the first, and the modality bit changes nothing.
    const struct {
        int style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
    } cases[] = {
        {OkOnly, B::Ok, B::Ok, B::NoIcon},
        {OkCancel + Question, B::Ok | B::Cancel, B::Ok, B::Question},
        {AbortRetryIgnore + Critical, B::Abort | B::Retry | B::Ignore, B::Abort, B::Critical},
        {YesNoCancel + Exclamation, B::Yes | B::No | B::Cancel, B::Yes, B::Warning},
        {YesNo + Information, B::Yes | B::No, B::Yes, B::Information},
        {RetryCancel, B::Retry | B::Cancel, B::Retry, B::NoIcon},
        {YesNo + Question + DefaultButton2, B::Yes | B::No, B::No, B::Question},  // 292
        {308, B::Yes | B::No, B::No, B::Warning},
        {AbortRetryIgnore + DefaultButton3, B::Abort | B::Retry | B::Ignore, B::Ignore,
         B::NoIcon},
        {YesNoCancel + DefaultButton3, B::Yes | B::No | B::Cancel, B::Cancel, B::NoIcon},
        {OkOnly + DefaultButton2, B::Ok, B::Ok, B::NoIcon},       // no second button
        {YesNo + 768, B::Yes | B::No, B::Yes, B::NoIcon},          // a fourth: none there
        {OkCancel + Critical + 4096, B::Ok | B::Cancel, B::Ok, B::Critical}, // modality bit
    };
    for (const auto &c : cases) {
        const QtMessageBoxStyle qt = qtMessageBoxStyle(c.style);
        EXPECT_EQ(qt.buttons, c.buttons) << c.style;
        EXPECT_EQ(qt.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(qt.icon, c.icon) << c.style;
    }
}

TEST(MessageBoxStyle, AnswersMapToWindowsCodes)
{
    using B = QMessageBox;
    // NoButton and Close have no Windows code of their own and count as Cancel, 2.
    const struct { QMessageBox::StandardButton button; int code; } cases[] = {
        {B::Ok, 1}, {B::Cancel, 2}, {B::Abort, 3}, {B::Retry, 4},
        {B::Ignore, 5}, {B::Yes, 6}, {B::No, 7}, {B::NoButton, 2}, {B::Close, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(answerCode(c.button), c.code) << c.button;
}

TEST(QtDialogs, MessageBoxShowsTheStyleAndAnswersTheClick)
{
    Shown shown;
    EXPECT_EQ(showAndClick(QStringLiteral("¿Confirma la baja?"), 308,
                           QStringLiteral("Atención!"), QMessageBox::Yes, &shown),
              AnswerYes);
    EXPECT_EQ(shown.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shown.defaultButton, QMessageBox::No);
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.title, QStringLiteral("Atención!"));
    EXPECT_EQ(shown.text, QStringLiteral("¿Confirma la baja?"));
    // In sorted order, not in the order on screen.
    EXPECT_EQ(shown.captions, QStringList({QStringLiteral("No"), QStringLiteral("Sí")}));

    EXPECT_EQ(showAndClick(QStringLiteral("Falló"), AbortRetryIgnore + Critical, QString(),
                           QMessageBox::Ignore, &shown),
              AnswerIgnore);
    EXPECT_EQ(shown.captions, QStringList({QStringLiteral("Anular"), QStringLiteral("Omitir"),
                                           QStringLiteral("Reintentar")}));
    EXPECT_EQ(shown.title, QApplication::applicationName()); // Windows shows the program's
}

TEST(QtDialogs, InputBoxGivesTheTextOrNothing)
{
    QtDialogs dialogs;
    QString prompt;
    // Capturing by reference works because inputBox returns only after this action has closed the
    // dialog, while prompt is still in scope.
    whenModal([&](QWidget *modal) {
        auto *input = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(input, nullptr);
        // Joins the label, the initial text and both captions, so one comparison after the call
        // checks all four.
        prompt = input->labelText() + u'|' + input->textValue() + u'|'
            + input->okButtonText() + u'|' + input->cancelButtonText();
        input->setTextValue(QStringLiteral("GESTIÓN"));
        input->accept();
    });
    bool accepted = false;
    EXPECT_EQ(dialogs.inputBox(QStringLiteral("Base:"), QStringLiteral("T"),
                               QStringLiteral("DEMO"), &accepted),
              QStringLiteral("GESTIÓN"));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(prompt, QStringLiteral("Base:|DEMO|Aceptar|Cancelar"));

    whenModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    // Cancelling must not return the proposed DEMO. The flag is still true from the first call, so
    // this also shows that it gets cleared.
    EXPECT_EQ(dialogs.inputBox(QStringLiteral("Base:"), QStringLiteral("T"),
                               QStringLiteral("DEMO"), &accepted),
              QString());
    EXPECT_FALSE(accepted);
}

TEST(QtDialogs, TheOpenFilesDialogTakesSeveralFiles)
{
    QTemporaryDir dir;
    // The files have to exist, because the dialog accepts only names it finds in the folder.
    for (const char *name : {"a.pdf", "b.pdf", "c.pdf"})
        QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    QtDialogs dialogs;
    whenModal([&](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(files, nullptr);
        // The dialog lists the folder on a thread of its own and takes only names it has
        // listed; until its listing settles, a choice may be set aside, as a person's would.
        QTest::qWaitFor(
            [&] {
                // Several names are given in one text, each in quotes. The result is expected in
                // this same order, c before a, and without b.
                files->selectFile(QStringLiteral("\"c.pdf\" \"a.pdf\""));
                // QFileDialog makes accept() protected, so it is called by name through the
                // meta-object system.
                QMetaObject::invokeMethod(files, "accept");
                return !files->isVisible();
            },
            10000);
        // If the choice was not taken within ten seconds, the dialog is closed anyway, so that
        // openFileNames returns and the test fails instead of hanging.
        if (files->isVisible())
            static_cast<QDialog *>(files)->reject();
    });
    EXPECT_EQ(dialogs.openFileNames(QStringLiteral("Adjuntos"), QStringLiteral("Todos|*.*"),
                                    dir.path()),
              QStringList({dir.filePath(QStringLiteral("c.pdf")),
                           dir.filePath(QStringLiteral("a.pdf"))}));

    // Cancelling gives an empty list, even with files in the folder.
    whenModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    EXPECT_TRUE(dialogs.openFileNames(QString(), QString(), dir.path()).isEmpty());
}
