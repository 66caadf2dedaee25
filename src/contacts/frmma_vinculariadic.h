#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The additional-data window of a contact: a kind of value (`pTipo`) and the contact it belongs
// to. It only loads; nothing in the program shows it.
class FrmMA_VinculariAdic : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMA_VinculariAdic(QWidget *parent = nullptr);

    QString pTipo;
    qint32 IdContacto = 0;

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;
    QListWidget *List1 = nullptr;
};

// The single instance, created on first use.
FrmMA_VinculariAdic &formDatosAdicionales();
