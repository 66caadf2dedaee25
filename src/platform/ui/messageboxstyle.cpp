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

// Each button with its Windows answer code and the caption Spanish Windows gives it.
struct Button
{
    QMessageBox::StandardButton button;
    int answer;
    const char16_t *caption;
};

const Button Buttons[] = {
    {QMessageBox::Ok, AnswerOk, u"Aceptar"},
    {QMessageBox::Cancel, AnswerCancel, u"Cancelar"},
    {QMessageBox::Abort, AnswerAbort, u"Anular"},
    {QMessageBox::Retry, AnswerRetry, u"Reintentar"},
    {QMessageBox::Ignore, AnswerIgnore, u"Omitir"},
    {QMessageBox::Yes, AnswerYes, u"Sí"},
    {QMessageBox::No, AnswerNo, u"No"},
};

const Button *find(QMessageBox::StandardButton button)
{
    for (const Button &b : Buttons)
        if (b.button == button)
            return &b;
    return nullptr;
}

} // namespace

QtMessageBoxStyle qtMessageBoxStyle(int style)
{
    const QList<QMessageBox::StandardButton> buttons = buttonsOf(style & 0x0F);
    QtMessageBoxStyle result;
    result.icon = iconOf(style & 0x70);
    for (QMessageBox::StandardButton button : buttons)
        result.buttons |= button;
    const int defaultIndex = (style & 0x300) >> 8;
    result.defaultButton = buttons.value(defaultIndex, buttons.first());
    return result;
}

QString buttonCaption(QMessageBox::StandardButton button)
{
    const Button *b = find(button);
    return b ? QString::fromUtf16(b->caption) : QString();
}

int answerCode(QMessageBox::StandardButton button)
{
    const Button *b = find(button);
    return b ? b->answer : AnswerCancel;
}

} // namespace ui
