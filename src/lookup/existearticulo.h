#pragma once

#include "platform/ado/recordset.h"
#include "platform/text/currency.h"

#include <QString>

// Finds the article a user typed or scanned: by id, main barcode, case barcode, one of four
// alternative barcodes or a supplier's code, after taking off a quantity ("3*code") and a batch
// ("12Acode") in front. On success `CodigoArticulo` becomes the article's id and `rsArticulo`
// (when given) holds the open recordset on its row.
bool ExisteArticulo(QString &CodigoArticulo, ado::Recordset *rsArticulo, bool SoloLectura,
                    bool &BuscaTalCual, QString &DescripcionArticulo,
                    const QString &CuentaProveedor, QString &UnidadBase,
                    const QString &ListaProveedor, double &Cantidad, text::Currency &Importe,
                    QString &NumeroLote, const QString &TipoComprobante,
                    int &AvisoUnidadNegocio);
