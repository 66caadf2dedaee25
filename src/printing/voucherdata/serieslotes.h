#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Batch and serial lists of an item line, entries separated by "|".

// Splits `texto` into `lista`: the items trimmed, a leading "|" ignored, and one empty element
// always closing the list. Returns the number of items.
qint16 Cuenta_Series_Y_Lotes(const QString &texto, QStringList &lista);
// The batches whose entry in the series list is a positive amount, each followed by one blank.
// Every character 255 (ÿ) is removed from `lotes` (the caller's text too).
QString Cuenta_Series_Lotes(QString &lotes, const QString &series);
