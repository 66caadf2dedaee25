#pragma once

#include <QJsonObject>
#include <QString>

// What openpyxl (Debian's /usr/bin/python3) reads of a workbook's first sheet:
//   {"sheets": [names], "view": "normal"|"pageLayout", "orientation": …, "max_row": n,
//    "widths": {"A": 12.5, …} (columns of their own width, as the spreadsheet shows them),
//    "cells": {"A1": {"v": value (dates as ISO text), "type": "n"|"s"|"f"|"d",
//              "fmt": number format, "fill": "FF0000FF" or null, "font": colour or null,
//              "bold": bool, "size": points, "border": style or null}, …}}
// An object with "error" when the file cannot be read.
QJsonObject readWorkbook(const QString &path);
