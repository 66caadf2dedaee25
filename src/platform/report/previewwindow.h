#pragma once

#include "platform/report/page.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

// Keeps the pages of a report for the preview.
class PageCollector : public PageSink
{
public:
    void begin(const QString &title, QSizeF pageSize) override;
    void addPage(const Page &page) override { pages.append(page); }
    void finish() override {}

    QString title;
    QSizeF pageSize;
    QList<Page> pages;
};

// The preview of a printed report: one page at a time with zoom, page navigation, and
// buttons that print the pages or export them to a file (PDF, HTML, RTF, spreadsheet or our
// document, by the file's extension).
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    PreviewWindow(const QString &title, QList<Page> pages, QWidget *parent = nullptr);

    int currentPage() const { return m_current; } // from 0
    int pageCount() const { return int(m_pages.size()); }
    double zoom() const { return m_zoom; }

public Q_SLOTS:
    void showPage(int index);
    void setZoom(double zoom); // 1.0 = actual size; 0 fits the page's width
    void print();
    void exportTo(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void exportAsked();
    void updateView();

    QString m_title;
    QList<Page> m_pages;
    int m_current = 0;
    double m_zoom = 1.0;
    QComboBox *m_zoomBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_view = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
};

// The file type of an export path by its extension: 31 PDF, 22 HTML, 15 RTF, 25 spreadsheet,
// 7 our document.
int fileTypeForPath(const QString &path);

} // namespace report
