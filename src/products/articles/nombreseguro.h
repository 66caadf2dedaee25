#pragma once

#include <QString>

// A name from outside (a shop, a picture name of a service) as one plain file name: no folder
// part, nothing but letters, digits, "-", "_", "." and blanks, never starting with "."; empty
// when nothing is left.
QString nombreSeguro(const QString &nombre);
