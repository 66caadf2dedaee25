#include "contacts/mainvinculari.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Contactos"));
    Main();
    return app.exec();
}
