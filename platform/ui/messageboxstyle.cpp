/*
 * Translates between Windows-style message box numbers and Qt's. qtMessageBoxStyle takes a style
 * number apart by bit masks into button set, icon and default button, and answerCode turns the
 * button pressed back into an answer number.
 */
#include "platform/ui/messageboxstyle.h"

#include "platform/ui/dialogs.h"

namespace ui {

namespace {

// The buttons of a set in Windows' order, which the default-button bits count in.
QList<QMessageBox::StandardButton> buttonsOf(int set)
{
    switch (set) {
    case OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case AbortRetryIgnore:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case RetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    // An unknown set still gives one button, so the list is never empty and first() below is
    // valid.
    default:
        return {QMessageBox::Ok};
    }
}

QMessageBox::Icon iconOf(int icon)
{
    switch (icon) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case Exclamation:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

// The fields do not overlap: 0x123 splits into set 3, icon 0x20 and default index 1.
QtMessageBoxStyle qtMessageBoxStyle(int style)
{
    const QList<QMessageBox::StandardButton> buttons = buttonsOf(style & 0x0F);
    QtMessageBoxStyle result;
    result.icon = iconOf(style & 0x70);
    for (QMessageBox::StandardButton button : buttons)
        result.buttons |= button;
    // The index counts from zero in the order of buttonsOf, so 0x100 picks No in a Yes/No box. An
    // index past the end, such as 0x200 with two buttons, falls back to the first.
    const int defaultIndex = (style & 0x300) >> 8;
    result.defaultButton = buttons.value(defaultIndex, buttons.first());
    return result;
}

int answerCode(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return AnswerOk;
    case QMessageBox::Cancel:
        return AnswerCancel;
    case QMessageBox::Abort:
        return AnswerAbort;
    case QMessageBox::Retry:
        return AnswerRetry;
    case QMessageBox::Ignore:
        return AnswerIgnore;
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    // Any other value, NoButton included, counts as Cancel.
    default:
        return AnswerCancel;
    }
}

} // namespace ui
