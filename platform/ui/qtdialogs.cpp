/*
 * Shows modal message, input and file dialogs through Qt and ends the process on request. Callers
 * keep to Windows conventions: the style number and the filter text are translated on the way in
 * by qtMessageBoxStyle and qtFileFilter, and the pressed button on the way out by answerCode. No
 * dialog is given a parent window.
 */
#include "platform/ui/qtdialogs.h"

#include "platform/ui/messageboxstyle.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdlib>

namespace ui {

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
    const QtMessageBoxStyle qt = qtMessageBoxStyle(style);
    QMessageBox box(qt.icon, title.isEmpty() ? qApp->applicationName() : title, text,
                    qt.buttons);
    box.setDefaultButton(qt.defaultButton);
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
    // Cancelling and accepting an empty line both give an empty text, so a caller that must tell
    // them apart has to pass `accepted`.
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
