#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DB_Dll;

// One row of a database's column catalogue.
struct ColumnaCatalogo
{
    QString esquema;
    QString nombre;
    int tipo = 0;
};

// The column list of a table in the given database ("A,B" or "[A],[B]"), without the excluded
// names (letter case ignored); `Tipos` receives the data type numbers the same way. Only the
// default schema's table is listed, each column once.
QString VerificaCampos(const QString &Tabla, DB_Dll &Base, const QString &Excluido1,
                       const QString &Excluido2, const QString &Excluido3,
                       const QString &Excluido4, bool Corchetes, QString &Tipos,
                       const QString &Excluido5);

// The list from catalogue rows, as VerificaCampos makes it.
QString listaDeColumnas(const QList<ColumnaCatalogo> &filas, const QStringList &excluidas,
                        bool corchetes, QString &tipos);
