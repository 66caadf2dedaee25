#include "sharedwindows/iconoventana.h"

#include <QApplication>
#include <QStyle>

QIcon iconoVentana()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
}
