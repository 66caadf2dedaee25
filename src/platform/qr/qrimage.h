#pragma once

#include <QByteArray>
#include <QImage>

namespace qr {

// The QR symbol of `data` (byte mode, error correction M) as a black-on-white image: each
// module `moduleSize` pixels, with a quiet zone of `margin` modules. A null image when the data
// cannot be encoded (too long).
QImage encode(const QByteArray &data, int moduleSize = 4, int margin = 4);

} // namespace qr
