#include "platform/ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdlib>

namespace ui {

namespace {

struct ButtonSet
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

ButtonSet buttonSet(int set)
{
    switch (set) {
    case OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case AbortRetryIgnore:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                QMessageBox::Abort};
    case YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
    case YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case RetryCancel:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry};
    default:
        return {QMessageBox::Ok, QMessageBox::Ok};
    }
}

QMessageBox::Icon qtIcon(int icon)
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

int answerCode(int qtButton)
{
    switch (qtButton) {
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
    default:
        return AnswerCancel;
    }
}

} // namespace

QString qtFileFilter(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(u';', u' ');
        filters << parts.at(i).trimmed() + QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

int QtDialogs::messageBox(const QString &text, int style, const QString &title)
{
    const ButtonSet set = buttonSet(style & 0x0F);
    QMessageBox box(qtIcon(style & 0x70), title.isEmpty() ? qApp->applicationName() : title,
                    text, set.buttons);
    box.setDefaultButton(set.defaultButton);
    box.exec();
    return answerCode(box.standardButton(box.clickedButton()));
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title,
                            const QString &defaultText, bool *accepted)
{
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    if (accepted)
        *accepted = ok;
    return ok ? text : QString();
}

QString QtDialogs::openFileName(const QString &title, const QString &filter,
                                const QString &folder)
{
    return QFileDialog::getOpenFileName(nullptr, title, folder, qtFileFilter(filter));
}

QString QtDialogs::saveFileName(const QString &title, const QString &filter,
                                const QString &folder)
{
    return QFileDialog::getSaveFileName(nullptr, title, folder, qtFileFilter(filter));
}

void QtDialogs::terminate(int exitCode)
{
    std::exit(exitCode);
}

} // namespace ui
