#pragma once

#include "platform/report/page.h"
#include "platform/report/pagepainter.h"

#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace report {

class ReportJob;

// The printer of a print: its name, the part of the workstation's printer text after "|", and
// the copies. A complement "FILE:path" (or a path ending in ".pdf") prints to that PDF file,
// as a Windows printer on a file port does.
struct PrinterSettings
{
    QString name;
    QString complement;
    int copies = 1;
};

// Paints pages on a printer that the caller has set up.
class PrinterSink : public PageSink
{
public:
    explicit PrinterSink(QPrinter &printer);
    ~PrinterSink() override;
    void begin(const QString &title, QSizeF pageSize) override;
    void addPage(const Page &page) override;
    void finish() override;

private:
    QPrinter &m_printer;
    std::unique_ptr<QPainter> m_painter;
    PagePainter m_pagePainter;
    bool m_first = true;
};

// Prints the job on the named printer (the default one when the name is empty). Throws
// ErrOutput when there is no such printer.
void printJob(ReportJob &job, const PrinterSettings &settings);

} // namespace report
