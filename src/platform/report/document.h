#pragma once

#include "platform/report/page.h"

#include <QHash>
#include <QSaveFile>
#include <QString>

namespace report {

// Our saved document: the laid-out pages with their texts, values and pictures, one JSON
// line per page after a first line that identifies the file. A later call prints or exports
// it to any destination without the database.
inline constexpr QLatin1StringView DocumentSignature{"{\"kq-report-document\":1"};

bool isDocumentFile(const QString &path);

// A picture as PNG bytes, as documents and HTML carry it.
QByteArray pngBytes(const QImage &image);

class DocumentSink : public PageSink
{
public:
    explicit DocumentSink(const QString &path);
    void begin(const QString &title, QSizeF pageSize) override;
    void addPage(const Page &page) override;
    void finish() override;

private:
    QSaveFile m_file;
    QHash<qint64, int> m_images;
};

// The title and page size of a saved document. Throws ErrBadReportFile for a file that is
// not one.
void readDocumentHead(const QString &path, QString *title, QSizeF *pageSize);
// Sends the pages of a saved document to `sink` (without begin and finish); returns the count.
int readDocumentPages(const QString &path, PageSink &sink);

} // namespace report
