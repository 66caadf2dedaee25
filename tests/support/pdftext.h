#pragma once

#include <QImage>
#include <QString>

// What a PDF reader sees of a file (poppler's pdftotext -layout), and one page as a picture
// (pdftoppm at `dpi`).
QString pdfText(const QString &pdf);
QImage pdfPage(const QString &pdf, int page, int dpi);
