#include "tests/support/printers.h"
#include "sharedwindows/frmmsgbox.h"
#include "sharedwindows/msgboxtemporal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Seen
{
    QString titulo;
    QString mensaje;
    QList<int> visibles;
    QString tituloAlAceptar;
    QString mensajeAlAceptar;
};

// Runs `action` on the notice once it is the modal window, while MostrarMsgTemporal waits.
qint64 showNotice(const QString &mensaje, qint16 estilo, qint16 espera,
                  const std::function<void(FrmMsgBox *)> &action = {})
{
    QTimer::singleShot(150, [action] {
        auto *box = qobject_cast<FrmMsgBox *>(QApplication::activeModalWidget());
        if (box && action)
            action(box);
    });
    QElapsedTimer clock;
    clock.start();
    MostrarMsgTemporal(mensaje, estilo, QStringLiteral("AVISO AL OPERADOR"), espera);
    return clock.elapsed();
}

Seen look(FrmMsgBox *box)
{
    Seen seen{box->windowTitle(), box->lblMensaje->text(), {}, {}, {}};
    for (int i = 0; i < 5; ++i) {
        if (box->Image1[i]->isVisible())
            seen.visibles << i;
    }
    return seen;
}

} // namespace

TEST(FrmMsgBox, ShowsThePictureOfTheStyleAndClosesAtOnceOnAceptar)
{
    const std::pair<qint16, int> cases[] = {{16, 0}, {64, 1}, {32, 2}, {48, 3}, {20, 4}, {0, 4}};
    for (const auto &[estilo, picture] : cases) {
        Seen seen;
        const qint64 ms = showNotice("Sin conexión", estilo, 30, [&](FrmMsgBox *box) {
            seen = look(box);
            box->CmdAceptar->click();
            seen.tituloAlAceptar = box->windowTitle();
            seen.mensajeAlAceptar = box->lblMensaje->text();
        });
        EXPECT_EQ(seen.titulo, "AVISO AL OPERADOR");
        EXPECT_EQ(seen.mensaje, "Sin conexión");
        EXPECT_EQ(seen.visibles, QList<int>{picture}) << estilo;
        EXPECT_EQ(seen.tituloAlAceptar, "ATENCION");
        EXPECT_EQ(seen.mensajeAlAceptar, "");
        EXPECT_LT(ms, 10000) << "the 30-second wait must end with the button";
    }
}

TEST(FrmMsgBox, ClosesItselfWhenTheWaitEnds)
{
    const qint64 ms = showNotice("Mensaje Enviado correctamente", 64, 1);
    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 4000);
}

TEST(FrmMsgBox, EnterPressesAceptar)
{
    bool closed = false;
    const qint64 ms = showNotice("x", 64, 30, [&](FrmMsgBox *box) {
        QTest::keyClick(box, Qt::Key_Return);
        closed = !box->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_LT(ms, 10000);
}

TEST(FrmMsgBox, WithoutAWaitItStaysUntilTheButton)
{
    for (qint16 espera : {qint16(0), qint16(-3)}) {
        FrmMsgBox box;
        box.Mensaje = QStringLiteral("Atención");
        box.Titulo = QStringLiteral("Aviso");
        box.Espera = espera;
        box.show();
        EXPECT_EQ(box.windowTitle(), "Aviso");
        EXPECT_EQ(box.lblMensaje->text(), "Atención");
        EXPECT_TRUE(box.Image1[4]->isVisible());
        QTest::keyClick(&box, Qt::Key_Escape);
        QTest::qWait(300);
        EXPECT_TRUE(box.isVisible());
        EXPECT_FALSE(box.espera->isActive());
        box.CmdAceptar->click();
        EXPECT_FALSE(box.isVisible());
    }
}

TEST(FrmMsgBox, ActualizarLeyendaChangesAnOpenBox)
{
    FrmMsgBox box;
    EXPECT_EQ(box.lblMensaje->text(), "Atencion!");
    box.show();
    box.Titulo = QStringLiteral("Enviando");
    box.Mensaje = QStringLiteral("3 de 10");
    box.ActualizarLeyenda();
    EXPECT_EQ(box.windowTitle(), "Enviando");
    EXPECT_EQ(box.lblMensaje->text(), "3 de 10");
    EXPECT_EQ(box.size(), QSize(448, 134));
}
