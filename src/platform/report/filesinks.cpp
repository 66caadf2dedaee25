/*
 * Writes finished pages to PDF, HTML, RTF or a spreadsheet, with one sink class for each format.
 * createFileSink picks the class by number, and the caller then uses it in the order begin,
 * addPage for each page, finish. HTML places items by their rectangles, while RTF and the
 * spreadsheet take just the texts, put into rows by pageRows. The first three write through a
 * QSaveFile and the spreadsheet through a ".part" file, so the target stays as it was until
 * finish.
 */
#include "platform/report/filesinks.h"

#include "platform/report/document.h"
#include "platform/report/reporterror.h"
#include "platform/text/currency.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

namespace report {

namespace {

// A folder that cannot be made is not reported by itself: the open below fails then and gives the
// reason.
void openOutput(QSaveFile &file)
{
    const QFileInfo info(file.fileName());
    QDir().mkpath(info.absolutePath());
    if (!file.open(QIODevice::WriteOnly))
        fail(ErrOutput, QStringLiteral("No se puede escribir el archivo %1 (%2)")
                            .arg(file.fileName(), file.errorString()));
}

// The sinks ignore what their writes return because QSaveFile remembers a failed write; commit
// then returns false and leaves the target untouched.
void commitOutput(QSaveFile &file)
{
    if (!file.commit())
        fail(ErrOutput, QStringLiteral("No se pudo completar el archivo %1 (%2)")
                            .arg(file.fileName(), file.errorString()));
}

} // namespace

// The key is the band instance and the height in half millimetres: tops at 10.1 and 10.2 share a
// row (both round to 20), while 10.3 begins another (21). The pointers lead into page, which must
// outlive the result. Blank texts are dropped before a row is made, so front() always exists.
QList<QList<const PageItem *>> pageRows(const Page &page)
{
    std::map<std::pair<int, int>, QList<const PageItem *>> rows;
    for (const PageItem &item : page.items)
        if (item.kind == ItemKind::Text && !item.text.trimmed().isEmpty())
            rows[{item.line, qRound(item.rect.y() * 2)}].append(&item);
    QList<QList<const PageItem *>> out;
    for (auto &[key, items] : rows) {
        std::stable_sort(items.begin(), items.end(), [](const PageItem *a, const PageItem *b) {
            return a->rect.x() < b->rect.x();
        });
        out.append(items);
    }
    // The map runs by band first, which need not be top to bottom: a sub-report can start above
    // the lowest text of the band that holds it. Equal tops keep the band order.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
        return a.front()->rect.y() < b.front()->rect.y();
    });
    return out;
}

// ---- PDF

PdfSink::PdfSink(const QString &path)
    : m_file(path)
{}

// An abandoned report can leave the painter active; it has to end while the writer and the file it
// draws to still exist.
PdfSink::~PdfSink()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PdfSink::begin(const QString &title, QSizeF pageSize)
{
    openOutput(m_file);
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setResolution(600);
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Contactos"));
    m_writer->setPageSize(QPageSize(pageSize, QPageSize::Millimeter));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_painter = std::make_unique<QPainter>();
}

void PdfSink::addPage(const Page &page)
{
    // QPdfWriter already has its first page when painting begins; calling newPage for it would
    // leave a blank sheet in front.
    if (m_first) {
        if (!m_painter->begin(m_writer.get()))
            fail(ErrOutput, QStringLiteral("No se puede escribir el PDF %1").arg(m_file.fileName()));
        m_first = false;
    } else {
        m_writer->newPage();
    }
    m_pagePainter.paint(*m_painter, page, m_writer->resolution() / 25.4);
}

// Order matters: ending the painter completes the PDF, the writer then lets go of the file, and
// only a complete file may be committed.
void PdfSink::finish()
{
    m_painter->end();
    m_writer.reset();
    commitOutput(m_file);
}

// ---- HTML

HtmlSink::HtmlSink(const QString &path)
    : m_file(path)
{}

void HtmlSink::write(const QString &text)
{
    m_file.write(text.toUtf8());
}

void HtmlSink::begin(const QString &title, QSizeF pageSize)
{
    openOutput(m_file);
    // arg binds to the last literal alone, so a %1 in the title is not taken for a placeholder.
    write(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
          + title.toHtmlEscaped()
          + QStringLiteral("</title>\n<style>\nbody{background:#888;margin:0;padding:8px}\n"
                           ".page{position:relative;background:#fff;margin:8px auto;"
                           "overflow:hidden;width:%1mm;height:%2mm}\n"
                           ".page div,.page img{position:absolute;box-sizing:border-box}\n"
                           ".t{white-space:pre;overflow:hidden}\n.w{white-space:pre-wrap}\n"
                           "</style></head><body>\n")
                .arg(pageSize.width())
                .arg(pageSize.height()));
}

namespace {

QString mm(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString place(const QRectF &r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
}

} // namespace

void HtmlSink::addPage(const Page &page)
{
    QString out = QStringLiteral("<div class=\"page\">\n");
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case ItemKind::Text: {
            if (item.text.isEmpty())
                break;
            const int h = item.align & Qt::AlignHorizontal_Mask;
            // The nine values go in with one arg call and the text is joined on afterwards, so a %
            // in them is not replaced. A text that does not wrap gets its box height as line
            // height, which centres a single line vertically.
            out += QStringLiteral("<div class=\"%1\" style=\"%2font:%3%4%5pt '%6';"
                                  "line-height:%7;text-align:%8;color:%9\">")
                       .arg(item.wrap ? QStringLiteral("w") : QStringLiteral("t"), place(item.rect),
                            item.font.italic ? QStringLiteral("italic ") : QString(),
                            item.font.bold ? QStringLiteral("bold ") : QString(),
                            QString::number(item.font.size), item.font.family,
                            item.wrap ? QStringLiteral("1.15") : mm(item.rect.height()),
                            h == Qt::AlignRight     ? QStringLiteral("right")
                            : h == Qt::AlignHCenter ? QStringLiteral("center")
                                                    : QStringLiteral("left"),
                            item.color.name())
                + item.text.toHtmlEscaped() + QStringLiteral("</div>\n");
            break;
        }
        case ItemKind::Line: {
            const QRectF r = item.rect;
            // A line is an empty box with one border. The longer side decides: 50 by 0.2 becomes a
            // top border 50 mm wide, and equal sides count as vertical. normalized() gives a line
            // drawn right to left or upwards the positive sizes CSS needs.
            const bool horizontal = qAbs(r.height()) < qAbs(r.width());
            const QRectF box = horizontal ? QRectF(r.left(), r.top(), r.width(), 0)
                                          : QRectF(r.left(), r.top(), 0, r.height());
            out += QStringLiteral("<div style=\"%1border-%2:%3 solid %4\"></div>\n")
                       .arg(place(box.normalized()),
                            horizontal ? QStringLiteral("top") : QStringLiteral("left"),
                            mm(item.lineWidth), item.color.name());
            break;
        }
        case ItemKind::Box:
            out += QStringLiteral("<div style=\"%1border:%2 solid %3;%4\"></div>\n")
                       .arg(place(item.rect), mm(item.lineWidth), item.color.name(),
                            item.fill.isValid()
                                ? QStringLiteral("background:") + item.fill.name()
                                : QString());
            break;
        case ItemKind::Picture: {
            // cacheKey is equal for copies of one QImage, so a logo repeated on each page is
            // encoded once, though its data is written at each use.
            QString &uri = m_images[item.image.cacheKey()];
            if (uri.isEmpty()) {
                uri = QStringLiteral("data:image/png;base64,")
                    + QString::fromLatin1(pngBytes(item.image).toBase64());
            }
            out += QStringLiteral("<img style=\"%1object-fit:contain\" src=\"%2\">\n")
                       .arg(place(item.rect), uri);
            break;
        }
        case ItemKind::Subreport:
            break;
        }
    }
    out += QStringLiteral("</div>\n");
    write(out);
}

void HtmlSink::finish()
{
    write(QStringLiteral("</body></html>\n"));
    commitOutput(m_file);
}

// ---- RTF

RtfSink::RtfSink(const QString &path)
    : m_file(path)
{}

void RtfSink::begin(const QString &, QSizeF pageSize)
{
    openOutput(m_file);
    const int twipsPerMm = 1440 * 10 / 254;
    m_file.write(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss "
                                "Liberation Sans;}}\\paperw%1\\paperh%2\\margl567\\margr567"
                                "\\margt567\\margb567\\fs18\n")
                     .arg(qRound(pageSize.width() * twipsPerMm))
                     .arg(qRound(pageSize.height() * twipsPerMm))
                     .toLatin1());
}

namespace {

QByteArray rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

void RtfSink::addPage(const Page &page)
{
    QByteArray out;
    if (!m_first)
        out += "\\page\n";
    m_first = false;
    for (const QList<const PageItem *> &row : pageRows(page)) {
        out += "{\\pard ";
        bool firstCell = true;
        for (const PageItem *item : row) {
            if (!firstCell)
                out += "\\tab ";
            firstCell = false;
            // RTF counts font size in half points, so 9.5 becomes \fs19. The braces keep bold and
            // italic to this cell.
            out += "{\\fs" + QByteArray::number(qRound(item->font.size * 2));
            if (item->font.bold)
                out += "\\b";
            if (item->font.italic)
                out += "\\i";
            out += ' ' + rtfText(item->text) + '}';
        }
        out += "\\par}\n";
    }
    m_file.write(out);
}

void RtfSink::finish()
{
    m_file.write("}\n");
    commitOutput(m_file);
}

// ---- Spreadsheet

struct XlsxSink::Workbook
{
    // workbook_close both writes and frees the book, so the destructor closes one that is still
    // held. Sheet and format belong to the book and are not freed here.
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *bold = nullptr;
    ~Workbook()
    {
        if (book)
            workbook_close(book);
    }
};

XlsxSink::XlsxSink(const QString &path)
    : m_path(path)
{}

XlsxSink::~XlsxSink()
{
    // m_book is still set when begin failed or finish was not reached. The book is closed first,
    // since closing writes the temporary file that is then removed.
    if (m_book) {
        m_book.reset();
        QFile::remove(m_temp);
    }
}

void XlsxSink::begin(const QString &title, QSizeF)
{
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    m_temp = info.absoluteFilePath() + QStringLiteral(".part");
    m_book = std::make_unique<Workbook>();
    lxw_workbook_options options{};
    // In this mode a row goes to disk when the next one begins, so cells must be written from top
    // to bottom; addPage does so because m_row only grows.
    options.constant_memory = LXW_TRUE;
    m_book->book = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
    if (!m_book->book)
        fail(ErrOutput, QStringLiteral("No se puede escribir el archivo %1").arg(m_path));
    // A sheet name may have 31 characters and none of these signs; without a name the library
    // gives its own.
    QString name = title.left(31);
    for (const QChar bad : QStringLiteral("[]:*?/\\"))
        name.replace(bad, u'_');
    m_book->sheet = workbook_add_worksheet(m_book->book,
                                           name.isEmpty() ? nullptr : name.toUtf8().constData());
    m_book->bold = workbook_add_format(m_book->book);
    format_set_bold(m_book->bold);
}

void XlsxSink::addPage(const Page &page)
{
    for (const QList<const PageItem *> &row : pageRows(page)) {
        // The leftmost text decides for the entire row. A skipped row does not move m_row, so it
        // leaves no blank line in the sheet.
        const BandKind band = row.front()->band;
        if (band == BandKind::PageFooter || (band == BandKind::PageHeader && page.number > 1))
            continue;
        lxw_col_t col = 0;
        for (const PageItem *item : row) {
            lxw_format *fmt = item->font.bold ? m_book->bold : nullptr;
            // The typed value behind a total or a text made of one field, written in place of the
            // printed form so that the sheet can calculate with it. Other kinds, dates among them,
            // go out as printed.
            const QVariant &v = item->value;
            bool numeric = false;
            double number = 0;
            if (v.userType() == qMetaTypeId<text::Currency>()) {
                numeric = true;
                number = v.value<text::Currency>().toDouble();
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                       || v.typeId() == QMetaType::LongLong) {
                numeric = true;
                number = v.toDouble();
            }
            if (numeric)
                worksheet_write_number(m_book->sheet, m_row, col, number, fmt);
            else
                worksheet_write_string(m_book->sheet, m_row, col, item->text.toUtf8().constData(),
                                       fmt);
            ++col;
        }
        ++m_row;
    }
}

void XlsxSink::finish()
{
    // Taken out of m_book before closing, because the destructor would close it a second time.
    lxw_workbook *book = m_book->book;
    m_book->book = nullptr;
    m_book.reset();
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_temp);
        fail(ErrOutput, QStringLiteral("No se pudo completar el archivo %1 (%2)")
                            .arg(m_path, QString::fromUtf8(lxw_strerror(error))));
    }
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QFile::remove(m_path);
    if (!QFile::rename(m_temp, m_path))
        fail(ErrOutput, QStringLiteral("No se puede escribir el archivo %1").arg(m_path));
}

std::unique_ptr<PageSink> createFileSink(int fileType, const QString &path)
{
    switch (fileType) {
    case 31:
        return std::make_unique<PdfSink>(path);
    case 22:
        return std::make_unique<HtmlSink>(path);
    case 15:
        return std::make_unique<RtfSink>(path);
    case 25:
        return std::make_unique<XlsxSink>(path);
    case 7:
        return std::make_unique<DocumentSink>(path);
    default:
        fail(ErrUnavailable, QStringLiteral("Tipo de archivo de salida desconocido (%1)")
                                 .arg(fileType));
    }
}

} // namespace report
