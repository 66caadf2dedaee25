#include "sharedwindows/frmpreview.h"

#include "errors/passover.h"
#include "errors/steps.h"
#include "platform/ado/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"
#include "platform/ui/waitcursor.h"
#include "sharedwindows/impresora.h"
#include "sharedwindows/picturebox.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

#include <cmath>

namespace {

constexpr int errImpresora = 482;
constexpr int errCancelado = 32755;

QIcon iconoPagina()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

// The gap between the page frame, the tab strip and the edges of the window.
int margen()
{
    return twips::toPixels(100);
}

} // namespace

frmPreview::frmPreview()
    : m_predeterminada(std::make_unique<ImpresoraPredeterminada>())
    , m_impresora(m_predeterminada.get())
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));

    picToolbar = new QWidget(this);
    picToolbar->setObjectName(QStringLiteral("picToolbar"));
    picToolbar->setFixedHeight(twips::toPixels(510));
    const char *textos[3] = {"Imprimir", "+", "--"};
    const int izquierdas[3] = {60, 1380, 1860};
    const int anchos[3] = {1260, 450, 450};
    for (int i = 0; i < 3; ++i) {
        btnPreview[i] = new QPushButton(QString::fromUtf8(textos[i]), picToolbar);
        btnPreview[i]->setObjectName(QStringLiteral("btnPreview"));
        btnPreview[i]->setProperty("Index", i);
        btnPreview[i]->setGeometry(twips::rect(izquierdas[i], 60, anchos[i], 390));
        connect(btnPreview[i], &QPushButton::clicked, this, [this, i] { btnPreview_Click(i); });
    }
    cboPercent = new QComboBox(picToolbar);
    cboPercent->setObjectName(QStringLiteral("cboPercent"));
    cboPercent->setGeometry(twips::rect(2400, 60, 1200, 390));
    connect(cboPercent, &QComboBox::currentIndexChanged, this, &frmPreview::cboPercent_Click);
    cmdClose = new QPushButton(QStringLiteral("Cerrar"), picToolbar);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::rect(3720, 60, 1260, 390));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    picParent = new QFrame(this);
    picParent->setObjectName(QStringLiteral("picParent"));
    picParent->setFrameShape(QFrame::StyledPanel);
    picParent->setAutoFillBackground(true);
    picParent->installEventFilter(this);
    picChild = new QLabel(picParent);
    picChild->setObjectName(QStringLiteral("picChild"));
    picChild->setScaledContents(true);
    vscPreview = new QScrollBar(Qt::Vertical, picParent);
    vscPreview->setObjectName(QStringLiteral("vscPreview"));
    hscPreview = new QScrollBar(Qt::Horizontal, picParent);
    hscPreview->setObjectName(QStringLiteral("hscPreview"));
    connect(vscPreview, &QScrollBar::valueChanged, this,
            [this](int valor) { picChild->move(picChild->x(), -valor); });
    connect(hscPreview, &QScrollBar::valueChanged, this,
            [this](int valor) { picChild->move(-valor, picChild->y()); });
    imgCorner = new QWidget(picParent);
    imgCorner->setObjectName(QStringLiteral("imgCorner"));
    imgCorner->resize(twips::toPixels(240), twips::toPixels(240));
    imgCorner->setAutoFillBackground(true);
    imgCorner->hide();

    auto *primera = new PictureBox(this);
    primera->setObjectName(QStringLiteral("picPreview"));
    primera->setProperty("Index", 0);
    primera->setFrameShape(QFrame::NoFrame);
    primera->setGeometry(twips::rect(0, 0, 12240, 15840));
    primera->hide();
    picPreview << primera;

    tabPreview = new QTabBar(this);
    tabPreview->setObjectName(QStringLiteral("tabPreview"));
    tabPreview->setExpanding(false);
    tabPreview->addTab(iconoPagina(), QStringLiteral("Pág 1"));
    connect(tabPreview, &QTabBar::tabBarClicked, this, [this](int indice) {
        if (indice >= 0)
            muestraPagina(indice);
    });

    Form_Load();
}

frmPreview::~frmPreview() = default;

void frmPreview::setPrinter(Impresora *impresora)
{
    m_impresora = impresora ? impresora : m_predeterminada.get();
}

void frmPreview::Form_Load()
{
    Loading = true;
    for (int porcentaje = 200; porcentaje >= 30; porcentaje -= 10)
        cboPercent->addItem(QString::number(porcentaje) + u'%');
    cboPercent->setCurrentText(QStringLiteral("100%"));
    ZoomPercent = 100;
    setWindowState(windowState() | Qt::WindowMaximized);
    Loading = false;
}

void frmPreview::AddPage(qint16 &PageNumber)
{
    if (PageNumber <= 1)
        return;
    // Tabs can only be added next to the existing ones.
    if (PageNumber - 1 != picPreview.size())
        throw ado::Exception(35600, QStringLiteral("Index out of bounds"));
    auto *superficie = new PictureBox(this);
    superficie->setObjectName(QStringLiteral("picPreview"));
    superficie->setProperty("Index", PageNumber - 1);
    superficie->setFrameShape(QFrame::NoFrame);
    superficie->setGeometry(picPreview.first()->geometry());
    superficie->hide();
    picPreview << superficie;
    tabPreview->insertTab(PageNumber - 1, iconoPagina(),
                          QStringLiteral("Pág ") + QString::number(PageNumber));
}

void frmPreview::SizePreview(qint32 &lWidth, qint32 &lHeight)
{
    const QRect pagina = twips::rect(0, 0, lWidth, lHeight);
    for (PictureBox *superficie : picPreview)
        superficie->setGeometry(pagina);
    picChild->setGeometry(pagina);
}

void frmPreview::PictureShow()
{
    const ui::WaitCursor espera;
    const QSize pagina = picPreview.first()->size();
    picChild->resize(int(std::nearbyint(ZoomPercent / 100.0 * pagina.width())),
                     int(std::nearbyint(ZoomPercent / 100.0 * pagina.height())));
    ajustaBarras();
}

void frmPreview::muestraPagina(int indice)
{
    picChild->setPixmap(QPixmap::fromImage(picPreview.at(indice)->Image()));
    PictureShow();
}

void frmPreview::Form_Activate()
{
    picChild->setGeometry(QRect(QPoint(0, 0), picPreview.first()->size()));
    muestraPagina(0);
}

void frmPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void frmPreview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmPreview::Form_Resize()
{
    if (isMinimized())
        return;
    const int m = margen();
    const int alto = height();
    const int altoTabs = tabPreview->sizeHint().height();
    Steps steps = passingOver();
    steps.run([&] { picToolbar->setGeometry(0, 0, width(), picToolbar->height()); });
    steps.run([&] {
        tabPreview->setGeometry(m, alto - altoTabs - m, width() - 2 * m, altoTabs);
    });
    steps.run([&] {
        picParent->setGeometry(m, picToolbar->height() + m, width() - 2 * m,
                               alto - altoTabs - picToolbar->height() - 2 * m);
    });
}

bool frmPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picParent && event->type() == QEvent::Resize)
        picParent_Resize();
    return QWidget::eventFilter(watched, event);
}

void frmPreview::picParent_Resize()
{
    const QRect dentro = picParent->contentsRect();
    const int anchoBarra = vscPreview->sizeHint().width();
    const int altoBarra = hscPreview->sizeHint().height();
    vscPreview->setGeometry(dentro.right() + 1 - anchoBarra, dentro.top(), anchoBarra,
                            dentro.height() - altoBarra);
    hscPreview->setGeometry(dentro.left(), dentro.bottom() + 1 - altoBarra,
                            dentro.width() - anchoBarra, altoBarra);
    imgCorner->setGeometry(vscPreview->x(), hscPreview->y(), anchoBarra, altoBarra);
    ajustaBarras();
}

void frmPreview::ajustaBarras()
{
    const QSize dentro = picParent->contentsRect().size();
    if (picChild->height() > picParent->height()) {
        vscPreview->setRange(0, picChild->height() - dentro.height());
        vscPreview->setPageStep(picChild->height() - picParent->height());
        vscPreview->show();
    } else {
        vscPreview->hide();
    }
    if (picChild->width() > picParent->width()) {
        hscPreview->setRange(0, picChild->width() - dentro.width());
        hscPreview->setPageStep(picChild->width() - dentro.width());
        hscPreview->show();
    } else {
        hscPreview->hide();
    }
    imgCorner->setVisible(vscPreview->isVisibleTo(picParent)
                          && hscPreview->isVisibleTo(picParent));
    vscPreview->raise();
    hscPreview->raise();
    imgCorner->raise();
}

void frmPreview::cboPercent_Click()
{
    if (Loading)
        return;
    ZoomPercent = qint16(cboPercent->currentText().section(u'%', 0, 0).toInt());
    PictureShow();
}

void frmPreview::btnPreview_Click(int index)
{
    const int elegido = cboPercent->currentIndex();
    switch (index) {
    case 0:
        imprime();
        close();
        break;
    case 1:
        if (elegido > 0) {
            ZoomPercent = qint16(ZoomPercent + 10);
            cboPercent->setCurrentIndex(elegido - 1);
        }
        break;
    case 2:
        if (elegido + 1 < cboPercent->count()) {
            ZoomPercent = qint16(ZoomPercent - 10);
            cboPercent->setCurrentIndex(elegido + 1);
        }
        break;
    }
}

void frmPreview::imprime()
{
    Steps steps(
        [](const ado::Error &error) {
            if (error.number == errImpresora) {
                ui::msgBox(QStringLiteral("Make sure that you have a printer installed.  If a "
                                          "printer is installed, go into your printer "
                                          "properties look under the Setup tab, and make sure "
                                          "the ICM checkbox is checked and try printing again."),
                           ui::OkOnly, QStringLiteral("Printer Error"));
                return int(ui::AnswerCancel);
            }
            if (error.number == errCancelado)
                return int(ui::AnswerCancel);
            ui::msgBox(QString::number(error.number) + u' ' + error.description, ui::OkOnly,
                       QStringLiteral("Preview - Printing"));
            return int(ui::AnswerIgnore);
        },
        Steps::Ignore);

    QList<QImage> paginas;
    for (PictureBox *superficie : picPreview)
        steps.run([&] { paginas << superficie->Image(); });
    int copias = 0;
    steps.run([&] { copias = m_impresora->Copies(); });
    for (int copia = 1; copia <= copias && !steps.left(); ++copia) {
        QPagedPaintDevice *dispositivo = nullptr;
        QPainter painter;
        steps.run([&] {
            dispositivo = m_impresora->comienzaDocumento();
            if (!painter.begin(dispositivo))
                throw ado::Exception(errImpresora, QStringLiteral("Printer error"));
        });
        if (!painter.isActive())
            continue;
        // A page is drawn at its own size: its pixels are at the screen's 96 dots per inch.
        const double escala = dispositivo->logicalDpiX() / 96.0;
        for (qsizetype i = 0; i < paginas.size(); ++i) {
            if (i > 0)
                steps.run([&] { dispositivo->newPage(); });
            steps.run([&] {
                const QImage &pagina = paginas.at(i);
                painter.drawImage(QRectF(0, 0, pagina.width() * escala,
                                         pagina.height() * escala),
                                  pagina);
            });
        }
        steps.run([&] {
            painter.end();
            m_impresora->terminaDocumento();
        });
    }
}
