#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// The banner window: a title-less translucent box with three centred lines, a looping
// animation and an optional cancel button. Driven only through Dll_Display.
class Lbf_CtrlDisplay : public QWidget
{
    Q_OBJECT

public:
    // The caption of the cancel button once it has been pressed: the banner's cancel state.
    static const QString Abortado;

    Lbf_CtrlDisplay();

    QLabel *LblCtrol[3] = {};
    QLabel *Image1 = nullptr;
    QPushButton *CmdDisplayCancelar = nullptr;
    QTimer *Timer1 = nullptr;

    // Shows the next animation frame; after the twelfth the count starts again.
    void Timer1_Timer();
    qint16 frameCounter() const { return m_frameCounter; }

private:
    void Form_Load();
    void CmdDisplayCancelar_Click();
    void showFrame(int number);

    QList<QPixmap> ImageList1;
    qint16 m_frameCounter = 0;
};
