#pragma once

#include <QString>

// The search for the command bar's colour style in the shared INI file, by user, computer and
// database, in the style numbering of the family's window skins.
namespace ModUtilKepBar {

// Skin style code to bar style: 0 gives 1, 2 gives 3, 3 gives 4, 4 gives 5, any other 2.
int MapStyleCode(int code);
// The leading number of `value` (blanks before it skipped, none counting as 0) rounded half-even;
// false when it does not fit a 16-bit integer.
bool leadingInteger(const QString &value, int *result);
// The "Styles" number 0..99 of a section, or -1.
int ReadSectionStyle(const QString &file, const QString &section);
// The first section whose name ends in "Styles" (any letter case), as written, or empty.
QString FirstStylesSection(const QString &file);
// The first of the user, computer and database sections that carries a style, else the first
// styles section of the file.
QString ResolveStyleSection(const QString &file, const QString &user, const QString &db);
// The bar style 1..5 for a user and a database (the context's own when blank).
int ResolveBarStyle(const QString &user, const QString &db);

} // namespace ModUtilKepBar
