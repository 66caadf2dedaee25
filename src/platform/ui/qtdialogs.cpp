#include "platform/ui/qtdialogs.h"

#include "platform/ui/messageboxstyle.h"

#include <QAbstractButton>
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
    // Qt's own captions are English unless a translation is loaded.
    for (QAbstractButton *button : box.buttons())
        button->setText(buttonCaption(box.standardButton(button)));
    box.exec();
    return answerCode(box.standardButton(box.clickedButton()));
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title,
                            const QString &defaultText, bool *accepted)
{
    QInputDialog input;
    input.setWindowTitle(title);
    input.setLabelText(prompt);
    input.setTextValue(defaultText);
    input.setOkButtonText(buttonCaption(QMessageBox::Ok));
    input.setCancelButtonText(buttonCaption(QMessageBox::Cancel));
    const bool ok = input.exec() == QDialog::Accepted;
    if (accepted)
        *accepted = ok;
    return ok ? input.textValue() : QString();
}

QString QtDialogs::openFileName(const QString &title, const QString &filter,
                                const QString &folder)
{
    return QFileDialog::getOpenFileName(nullptr, title, folder, qtFileFilter(filter));
}

QStringList QtDialogs::openFileNames(const QString &title, const QString &filter,
                                     const QString &folder)
{
    return QFileDialog::getOpenFileNames(nullptr, title, folder, qtFileFilter(filter));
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
