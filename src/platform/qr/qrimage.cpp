#include "platform/qr/qrimage.h"

#include <qrencode.h>

#include <memory>

namespace qr {

QImage encode(const QByteArray &data, int moduleSize, int margin)
{
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.data()),
                          0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return QImage();

    const int modules = code->width;
    const int side = (modules + 2 * margin) * moduleSize;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (!(code->data[y * modules + x] & 1))
                continue;
            for (int dy = 0; dy < moduleSize; ++dy) {
                uchar *line = image.scanLine((y + margin) * moduleSize + dy);
                std::fill_n(line + (x + margin) * moduleSize, moduleSize, uchar(0));
            }
        }
    }
    return image;
}

} // namespace qr
