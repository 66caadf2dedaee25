#pragma once

#include "lookup/gclscons.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/lib_frmcons3tree.h"
#include "lookup/modal.h"
#include "tests/support/dbdll/dbtest.h"
#include "lookup/modal_seam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QKeyEvent>
#include <QTreeWidget>

#include <functional>

// A test database with the default query definitions, and the lookup windows driven by a
// script: each modal show runs the next queued step, which acts as the user would.
class LookupTest : public DbTest
{
protected:
    using Paso = std::function<void(QDialog &)>;

    LookupTest()
    {
        Lib_ClsCons3 &cons = gClsCons();
        cons.gRutaMascaraConsultas = folder.filePath(QStringLiteral("CONSULTAS.XQJ"));
        cons.gUsarMascarasConsultas = true;
        cons.CreaMascarasDefault();
        lookup::setModalRunner([this](QDialog &dialog) {
            ++shows;
            if (pasos.isEmpty()) {
                ADD_FAILURE() << "a lookup window was shown that no step expected";
                return;
            }
            pasos.takeFirst()(dialog);
        });
    }
    ~LookupTest() override
    {
        lookup::setModalRunner(nullptr);
        EXPECT_TRUE(pasos.isEmpty()) << "lookup windows expected but not shown";
        Lib_ClsCons3 &cons = gClsCons();
        cons.gRutaMascaraConsultas.clear();
        cons.gUsarMascarasConsultas = false;
        cons.CmpsDevueltos.clear();
        cons.Valores.clear();
        cons.ValorDevuelto.clear();
        cons.CampoDevuelto.clear();
        cons.Checks = false;
    }

    // The next list window: `paso` acts on it.
    void enLista(std::function<void(Lib_FrmCons3 &)> paso)
    {
        pasos.append([paso](QDialog &d) { paso(dynamic_cast<Lib_FrmCons3 &>(d)); });
    }
    void enArbol(std::function<void(Lib_FrmCons3Tree &)> paso)
    {
        pasos.append([paso](QDialog &d) { paso(dynamic_cast<Lib_FrmCons3Tree &>(d)); });
    }
    // The next list window: choose the first row whose first column is `texto` and accept.
    void eligeFila(const QString &texto)
    {
        enLista([texto](Lib_FrmCons3 &f) {
            const auto encontradas = f.ListView1->findItems(texto, Qt::MatchExactly, 0);
            ASSERT_FALSE(encontradas.isEmpty()) << texto.toStdString();
            f.ListView1->setCurrentItem(encontradas.first());
            f.CmdAceptar->click();
        });
    }
    void cancela()
    {
        enLista([](Lib_FrmCons3 &f) { f.cmdCancelar->click(); });
    }

    void setting(const QString &clave, const QString &valor)
    {
        tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                                "('DATOS', '%1', '%2')")
                     .arg(clave, valor));
    }

    // The first column of every row, in list order.
    static QStringList filas(const QTreeWidget *lista, int columna = 0)
    {
        QStringList textos;
        for (int r = 0; r < lista->topLevelItemCount(); ++r)
            textos += lista->topLevelItem(r)->text(columna);
        return textos;
    }
    static void tecla(QObject *destino, int key, const QString &texto = QString(),
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent evento(QEvent::KeyPress, key, mods, texto);
        QCoreApplication::sendEvent(destino, &evento);
    }

    QList<Paso> pasos;
    int shows = 0;
};
