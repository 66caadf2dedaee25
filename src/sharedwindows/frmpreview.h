#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <memory>

class Impresora;
class PictureBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabBar;

// A print preview: the caller draws pages on the hidden page surfaces picPreview(k - 1); the
// window shows one page at a time, with a tab per page, a zoom list and scroll bars, and prints
// every page on the printer.
class frmPreview : public QWidget
{
    Q_OBJECT

public:
    frmPreview();
    ~frmPreview() override;

    // Adds page `PageNumber` (2 or more, next to the existing ones): its surface and its tab.
    void AddPage(qint16 &PageNumber);
    // Shows the current picture at the current zoom.
    void PictureShow();
    // Sizes every page surface and the shown page to the page size, in twips.
    void SizePreview(qint32 &lWidth, qint32 &lHeight);

    // The printer "Imprimir" prints on; the default printer unless another is set (not owned).
    void setPrinter(Impresora *impresora);

    qint16 ZoomPercent = 100;
    bool Loading = false;

    QWidget *picToolbar = nullptr;
    QPushButton *btnPreview[3] = {};
    QComboBox *cboPercent = nullptr;
    QPushButton *cmdClose = nullptr;
    QFrame *picParent = nullptr;
    QLabel *picChild = nullptr;
    QScrollBar *vscPreview = nullptr;
    QScrollBar *hscPreview = nullptr;
    QWidget *imgCorner = nullptr;
    QList<PictureBox *> picPreview;
    QTabBar *tabPreview = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void picParent_Resize();
    void muestraPagina(int indice);
    void ajustaBarras();
    void cboPercent_Click();
    void btnPreview_Click(int index);
    void imprime();

    std::unique_ptr<Impresora> m_predeterminada;
    Impresora *m_impresora = nullptr;
};
