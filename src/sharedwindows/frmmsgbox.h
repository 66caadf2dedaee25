#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// A small modal notice that closes itself `Espera` seconds after it is shown (0 or less: it
// waits for the button). Callers set the public values, show it modally and delete it.
class FrmMsgBox : public QDialog
{
    Q_OBJECT

public:
    FrmMsgBox();

    QString Titulo;
    QString Mensaje;
    qint16 Espera = 0;
    qint16 Boton = 0; // kept for callers; the box never reads it

    // Pictures by meaning: 0 critical, 1 information, 2 question, 3 exclamation, 4 any other.
    QLabel *Image1[5] = {};
    QLabel *lblMensaje = nullptr;
    QPushButton *CmdAceptar = nullptr;
    QTimer *espera = nullptr;

    // Shows Titulo and Mensaje in a box that is already open.
    void ActualizarLeyenda();
    // Centres the box and shows Titulo and Mensaje; runs once, at the first show.
    void Form_Load();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CmdAceptar_Click();

    bool m_cargado = false;
};
