#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace skin {
class SkinFramework;
}

// The bare progress window of the transfers: two text lines and a bar. One instance, created
// hidden on first use.
class FrmMsg : public QWidget
{
    Q_OBJECT

public:
    static FrmMsg &instance();

    QLabel *lbllinea1 = nullptr;
    QLabel *Label1 = nullptr;
    QProgressBar *pb = nullptr;
    skin::SkinFramework *SkinFramework1 = nullptr;

private:
    explicit FrmMsg(QWidget *parent = nullptr);
};
