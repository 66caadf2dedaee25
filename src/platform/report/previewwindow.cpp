#include "platform/report/previewwindow.h"

#include "platform/report/filesinks.h"
#include "platform/report/pagepainter.h"
#include "platform/report/printeroutput.h"
#include "platform/report/reporterror.h"

#include "platform/ado/exception.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

void PageCollector::begin(const QString &t, QSizeF size)
{
    title = t;
    pageSize = size;
}

int fileTypeForPath(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == u"pdf")
        return 31;
    if (ext == u"htm" || ext == u"html")
        return 22;
    if (ext == u"rtf")
        return 15;
    if (ext == u"xlsx" || ext == u"xls")
        return 25;
    return 7;
}

namespace {

// The current page, white on the grey of the scroll area.
class PageView : public QWidget
{
public:
    explicit PageView(const PreviewWindow *window)
        : m_window(window)
    {}

    void set(const Page *page, double dotsPerMm)
    {
        m_page = page;
        m_k = dotsPerMm;
        if (page)
            setFixedSize(qRound(page->size.width() * m_k), qRound(page->size.height() * m_k));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_page)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.paint(p, *m_page, m_k);
    }

private:
    const PreviewWindow *m_window;
    const Page *m_page = nullptr;
    double m_k = 1;
    PagePainter m_painter;
};

QToolButton *button(QWidget *parent, const QString &name, const QString &text,
                    const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

PreviewWindow::PreviewWindow(const QString &title, QList<Page> pages, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_title(title)
    , m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(title);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    m_first = button(this, QStringLiteral("primera"), QStringLiteral("|◀"),
                     QStringLiteral("Primera página"));
    m_previous = button(this, QStringLiteral("anterior"), QStringLiteral("◀"),
                        QStringLiteral("Página anterior"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pagina"));
    m_next = button(this, QStringLiteral("siguiente"), QStringLiteral("▶"),
                    QStringLiteral("Página siguiente"));
    m_last = button(this, QStringLiteral("ultima"), QStringLiteral("▶|"),
                    QStringLiteral("Última página"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QString::number(z) + u'%', z / 100.0);
    m_zoomBox->addItem(QStringLiteral("Ancho de página"), 0.0);
    m_zoomBox->setCurrentIndex(2);
    auto *printButton = button(this, QStringLiteral("imprimir"), QStringLiteral("Imprimir…"),
                               QStringLiteral("Imprimir el reporte"));
    auto *exportButton = button(this, QStringLiteral("exportar"), QStringLiteral("Exportar…"),
                                QStringLiteral("Guardar el reporte en un archivo"));
    for (QWidget *w : {static_cast<QWidget *>(m_first), static_cast<QWidget *>(m_previous),
                       static_cast<QWidget *>(m_pageLabel), static_cast<QWidget *>(m_next),
                       static_cast<QWidget *>(m_last)})
        bar->addWidget(w);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(exportButton);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("hoja"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(this);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    connect(printButton, &QToolButton::clicked, this, &PreviewWindow::print);
    connect(exportButton, &QToolButton::clicked, this, &PreviewWindow::exportAsked);
    resize(900, 1000);
    updateView();
}

void PreviewWindow::showPage(int index)
{
    m_current = qBound(0, index, qMax(0, pageCount() - 1));
    updateView();
}

void PreviewWindow::setZoom(double zoom)
{
    m_zoom = zoom;
    const int index = m_zoomBox->findData(zoom);
    if (index >= 0) {
        const QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(index);
    }
    updateView();
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_zoom <= 0)
        updateView();
}

void PreviewWindow::updateView()
{
    const Page *page = m_pages.isEmpty() ? nullptr : &m_pages.at(m_current);
    const double screen = logicalDpiX() / 25.4;
    double k = m_zoom * screen;
    if (m_zoom <= 0 && page)
        k = (m_scroll->viewport()->width() - 24) / page->size.width();
    static_cast<PageView *>(m_view)->set(page, k);
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_current + 1).arg(pageCount()));
    m_first->setEnabled(m_current > 0);
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < pageCount());
    m_last->setEnabled(m_current + 1 < pageCount());
}

void PreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir ") + m_title);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        PrinterSink sink(printer);
        sink.begin(m_title, m_pages.isEmpty() ? QSizeF(210, 297) : m_pages.front().size);
        for (int c = 0; c < (printer.supportsMultipleCopies() ? 1 : printer.copyCount()); ++c)
            for (const Page &p : m_pages)
                sink.addPage(p);
        sink.finish();
    } catch (const ado::Exception &e) {
        ui::msgBox(e.description(), ui::Critical, QStringLiteral("Aviso al operador"));
    }
}

void PreviewWindow::exportTo(const QString &path)
{
    auto sink = createFileSink(fileTypeForPath(path), path);
    sink->begin(m_title, m_pages.isEmpty() ? QSizeF(210, 297) : m_pages.front().size);
    for (const Page &p : m_pages)
        sink->addPage(p);
    sink->finish();
}

void PreviewWindow::exportAsked()
{
    const QString path = ui::dialogs().saveFileName(
        QStringLiteral("Exportar ") + m_title,
        QStringLiteral("PDF|*.pdf|HTML|*.htm;*.html|Planilla|*.xlsx|RTF|*.rtf|Documento de "
                       "reporte|*.rpt"),
        QString());
    if (path.isEmpty())
        return;
    try {
        exportTo(path);
    } catch (const ado::Exception &e) {
        ui::msgBox(e.description(), ui::Critical, QStringLiteral("Aviso al operador"));
    }
}

} // namespace report
