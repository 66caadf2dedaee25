#pragma once

#include <QImage>
#include <QString>

// What a PDF reader sees of a file (poppler's pdftotext -layout), and one page as a picture
// (pdftoppm at `dpi`).
QString pdfText(const QString &pdf);
QImage pdfPage(const QString &pdf, int page, int dpi);
// What a phone's QR reader finds in a picture file (zbarimg reading QR codes only, so that a
// voucher's digits are never taken for a barcode): each code's text on a line of its own.
QString qrText(const QString &png);
