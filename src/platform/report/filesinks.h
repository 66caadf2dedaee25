#pragma once

#include "platform/report/page.h"
#include "platform/report/pagepainter.h"

#include <QHash>
#include <QSaveFile>
#include <QString>

#include <memory>

class QPainter;
class QPdfWriter;

namespace report {

// Every file output is written to a temporary file beside its target and put in place only
// when the report is complete; a failure leaves no half file.

class PdfSink : public PageSink
{
public:
    explicit PdfSink(const QString &path);
    ~PdfSink() override;
    void begin(const QString &title, QSizeF pageSize) override;
    void addPage(const Page &page) override;
    void finish() override;

private:
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    PagePainter m_pagePainter;
    bool m_first = true;
};

class HtmlSink : public PageSink
{
public:
    explicit HtmlSink(const QString &path);
    void begin(const QString &title, QSizeF pageSize) override;
    void addPage(const Page &page) override;
    void finish() override;

private:
    void write(const QString &text);
    QSaveFile m_file;
    QHash<qint64, QString> m_images;
};

class RtfSink : public PageSink
{
public:
    explicit RtfSink(const QString &path);
    void begin(const QString &title, QSizeF pageSize) override;
    void addPage(const Page &page) override;
    void finish() override;

private:
    QSaveFile m_file;
    bool m_first = true;
};

// A workbook with one sheet: a row per printed line (page headers from the first page only,
// no page footers), a cell per text, numbers as numbers.
class XlsxSink : public PageSink
{
public:
    explicit XlsxSink(const QString &path);
    ~XlsxSink() override;
    void begin(const QString &title, QSizeF pageSize) override;
    void addPage(const Page &page) override;
    void finish() override;

private:
    struct Workbook;
    QString m_path;
    QString m_temp;
    std::unique_ptr<Workbook> m_book;
    int m_row = 0;
};

// Opens a sink writing `path` as the print class's file type: 31 PDF, 22 HTML, 15 RTF,
// 25 spreadsheet, 7 our document. Throws ErrUnavailable for any other type.
std::unique_ptr<PageSink> createFileSink(int fileType, const QString &path);

// Lines of a page as rows of text: items of one band instance and one height, left to right.
QList<QList<const PageItem *>> pageRows(const Page &page);

} // namespace report
