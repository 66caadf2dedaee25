#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/shell/shell.h"

#include <QDir>

namespace {
// The database named by "@dbname=" in the parameter string, else the demo file.
QString databaseOf(const QString &parameters)
{
    for (const QString &pair : parameters.split(u';')) {
        const int eq = pair.indexOf(u'=');
        if (eq > 0 && pair.left(eq).trimmed().compare(u"@dbname", Qt::CaseInsensitive) == 0)
            return pair.mid(eq + 1).trimmed();
    }
    return QStringLiteral("demo.db");
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Contactos"));
    const QStringList args = app.arguments().mid(1);
    const QString database = databaseOf(args.join(u' '));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Contactos"));
    auto *label = new QLabel(QStringLiteral("Base de datos: %1")
                                 .arg(QDir(shell::programFolder()).absoluteFilePath(database)));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.resize(640, 360);
    window.show();
    return app.exec();
}
