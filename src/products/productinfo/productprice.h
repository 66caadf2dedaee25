#pragma once

#include "platform/text/currency.h"

#include <QDate>
#include <QString>

// One shop's price of a product, as the product-info service lists it.
struct ProductPrice
{
    QDate priceDate;
    QString commerce;
    text::Currency currentPrice;
    bool isAvailable = false;
    qint32 availableQuantity = 0;
    QString url;
};
