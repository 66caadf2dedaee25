#pragma once

#include "platform/report/definition.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace report {

// One thing drawn on a laid-out page, in millimetres from the page's top left corner.
struct PageItem
{
    ItemKind kind = ItemKind::Text;
    QRectF rect;
    QString text;
    QVariant value; // the field's own value when the text is one field (for spreadsheets)
    FontSpec font;
    int align = 0;
    bool wrap = false;
    double lineWidth = 0.2;
    QColor color = Qt::black;
    QColor fill;
    QImage image;
    BandKind band = BandKind::Details;
    int line = 0; // which band instance of the report it belongs to, counted from 1
};

struct Page
{
    int number = 0;
    QSizeF size{210, 297};
    QList<PageItem> items;
};

// Where laid-out pages go, one at a time, so that no output holds the whole report.
class PageSink
{
public:
    virtual ~PageSink() = default;
    virtual void begin(const QString &title, QSizeF pageSize) = 0;
    virtual void addPage(const Page &page) = 0;
    virtual void finish() = 0;
};

} // namespace report
