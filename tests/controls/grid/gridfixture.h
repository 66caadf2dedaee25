#pragma once

#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "tests/support/dbdll/dbtest.h"
#include "tests/support/printers.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// A grid on the test database, with 101 contacts whose names carry accents and apostrophes,
// hosted as the contact list hosts it.
class GridTest : public DbTest
{
protected:
    GridTest();

    static QString consultaContactos();
    // Names in the database's own order.
    QStringList nombresOrdenados();
    // The first data column of every data row of the page on screen.
    QStringList columna(int col = 1) const;
    void cargar(int pageSize = 50, const QString &sql = consultaContactos());
    void pulsar(const char *boton);
    QString etiquetaPagina() const;
    QStringList paginasOfrecidas() const;
    // The last page query the server received.
    QString ultimaConsultaPaginada() const;

    template <typename T>
    T *parte(const char *name) const
    {
        T *w = grid.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    ScriptedDialogs dialogs;
    KqDbGridA grid;
    // Every change the grid makes to its rows is checked against the model rules the views rely
    // on; a broken rule ends the test program.
    QAbstractItemModelTester modelo{&grid.grilla(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
};
