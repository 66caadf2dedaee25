#include "platform/report/document.h"

#include "platform/report/reporterror.h"
#include "platform/text/currency.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

bool isDocumentFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(DocumentSignature.size()) == QByteArray(DocumentSignature.data(),
                                                             DocumentSignature.size());
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

DocumentSink::DocumentSink(const QString &path)
    : m_file(path)
{}

void DocumentSink::begin(const QString &title, QSizeF pageSize)
{
    QDir().mkpath(QFileInfo(m_file.fileName()).absolutePath());
    if (!m_file.open(QIODevice::WriteOnly))
        fail(ErrOutput, QStringLiteral("No se puede escribir el archivo %1").arg(m_file.fileName()));
    QJsonObject head{{QStringLiteral("title"), title},
                     {QStringLiteral("page"), QJsonArray{pageSize.width(), pageSize.height()}}};
    QByteArray line = QJsonDocument(head).toJson(QJsonDocument::Compact);
    line.replace(0, 1, QByteArray(QByteArray(DocumentSignature.data(), DocumentSignature.size()) + ','));
    m_file.write(line + '\n');
}

namespace {

QJsonArray rectJson(const QRectF &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QRectF rectFrom(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

} // namespace

void DocumentSink::addPage(const Page &page)
{
    QJsonArray items;
    for (const PageItem &item : page.items) {
        QJsonObject o{{QStringLiteral("k"), int(item.kind)},
                      {QStringLiteral("r"), rectJson(item.rect)},
                      {QStringLiteral("b"), int(item.band)},
                      {QStringLiteral("l"), item.line}};
        switch (item.kind) {
        case ItemKind::Text:
            o.insert(QStringLiteral("t"), item.text);
            o.insert(QStringLiteral("f"), QJsonArray{item.font.family, item.font.size,
                                                     item.font.bold, item.font.italic});
            o.insert(QStringLiteral("a"), item.align);
            if (item.wrap)
                o.insert(QStringLiteral("w"), true);
            if (item.value.userType() == qMetaTypeId<text::Currency>())
                o.insert(QStringLiteral("c"), item.value.value<text::Currency>().toString());
            else if (item.value.typeId() == QMetaType::Double)
                o.insert(QStringLiteral("d"), item.value.toDouble());
            else if (item.value.typeId() == QMetaType::Int
                     || item.value.typeId() == QMetaType::LongLong)
                o.insert(QStringLiteral("n"), item.value.toLongLong());
            break;
        case ItemKind::Picture: {
            auto it = m_images.constFind(item.image.cacheKey());
            if (it == m_images.constEnd()) {
                const QByteArray png = pngBytes(item.image);
                const int id = int(m_images.size());
                QJsonObject image{{QStringLiteral("image"), id},
                                  {QStringLiteral("png"), QString::fromLatin1(png.toBase64())}};
                m_file.write(QJsonDocument(image).toJson(QJsonDocument::Compact) + '\n');
                it = m_images.insert(item.image.cacheKey(), id);
            }
            o.insert(QStringLiteral("i"), *it);
            break;
        }
        default:
            o.insert(QStringLiteral("lw"), item.lineWidth);
            break;
        }
        if (item.color != Qt::black)
            o.insert(QStringLiteral("col"), item.color.name());
        if (item.fill.isValid())
            o.insert(QStringLiteral("fill"), item.fill.name());
        items.append(o);
    }
    const QJsonObject line{{QStringLiteral("pageNumber"), page.number},
                           {QStringLiteral("size"),
                            QJsonArray{page.size.width(), page.size.height()}},
                           {QStringLiteral("items"), items}};
    m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

void DocumentSink::finish()
{
    if (!m_file.commit())
        fail(ErrOutput, QStringLiteral("No se pudo completar el archivo %1").arg(m_file.fileName()));
}

namespace {

QJsonObject openDocument(QFile &file, const QString &path)
{
    if (!file.open(QIODevice::ReadOnly) || !isDocumentFile(path))
        fail(ErrBadReportFile, QStringLiteral("%1 no es un documento de reporte").arg(path));
    return QJsonDocument::fromJson(file.readLine()).object();
}

} // namespace

void readDocumentHead(const QString &path, QString *title, QSizeF *pageSize)
{
    QFile file(path);
    const QJsonObject head = openDocument(file, path);
    const QJsonArray size = head.value(u"page").toArray();
    *title = head.value(u"title").toString();
    *pageSize = QSizeF(size.at(0).toDouble(210), size.at(1).toDouble(297));
}

int readDocumentPages(const QString &path, PageSink &sink)
{
    QFile file(path);
    openDocument(file, path);
    const auto bad = [&] {
        fail(ErrBadReportFile, QStringLiteral("El documento %1 está dañado").arg(path));
    };
    QHash<int, QImage> images;
    int pages = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.isEmpty())
            bad();
        if (o.contains(u"image")) {
            images.insert(o.value(u"image").toInt(),
                          QImage::fromData(QByteArray::fromBase64(
                              o.value(u"png").toString().toLatin1())));
            continue;
        }
        Page page;
        page.number = o.value(u"pageNumber").toInt();
        const QJsonArray ps = o.value(u"size").toArray();
        page.size = QSizeF(ps.at(0).toDouble(), ps.at(1).toDouble());
        for (const QJsonValue &v : o.value(u"items").toArray()) {
            const QJsonObject i = v.toObject();
            PageItem item;
            item.kind = ItemKind(i.value(u"k").toInt());
            item.rect = rectFrom(i.value(u"r"));
            item.band = BandKind(i.value(u"b").toInt());
            item.line = i.value(u"l").toInt();
            item.text = i.value(u"t").toString();
            const QJsonArray f = i.value(u"f").toArray();
            if (!f.isEmpty())
                item.font = {f.at(0).toString(), f.at(1).toDouble(), f.at(2).toBool(),
                             f.at(3).toBool()};
            item.align = i.value(u"a").toInt();
            item.wrap = i.value(u"w").toBool();
            if (i.contains(u"c"))
                item.value = text::Currency::fromString(i.value(u"c").toString()).toVariant();
            else if (i.contains(u"d"))
                item.value = i.value(u"d").toDouble();
            else if (i.contains(u"n"))
                item.value = qint64(i.value(u"n").toDouble());
            item.lineWidth = i.value(u"lw").toDouble(0.2);
            item.color = QColor(i.value(u"col").toString(QStringLiteral("#000000")));
            if (i.contains(u"fill"))
                item.fill = QColor(i.value(u"fill").toString());
            if (i.contains(u"i"))
                item.image = images.value(i.value(u"i").toInt());
            page.items.append(item);
        }
        sink.addPage(page);
        ++pages;
    }
    return pages;
}

} // namespace report
