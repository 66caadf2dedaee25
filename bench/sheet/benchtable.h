#pragma once

// The table both export benchmarks read: 15 fields besides the key, of every kind the exports
// tell apart (whole numbers, amounts, decimals, texts, codes, dates with and without a time).

#include "bench/support/benchdb.h"

namespace bench {

inline void fillExportTable(const QString &file, int rows)
{
    insertRows(
        file,
        "CREATE TABLE BENCH (ID INT PRIMARY KEY, Codigo INT, Cantidad INT, Deposito INT, "
        "Importe MONEY, Costo MONEY, Precio DECIMAL(18,2), Tasa DECIMAL(18,4), "
        "Nombre VARCHAR(40), Cuenta VARCHAR(10), Localidad VARCHAR(30), Nota VARCHAR(40), "
        "Rubro VARCHAR(10), Alta DATETIME, Baja DATETIME, Estado VARCHAR(2));",
        "INSERT INTO BENCH VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows,
        [](sqlite3_stmt *insert, int i) {
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_int(insert, 2, i * 3);
            sqlite3_bind_int(insert, 3, i % 97 + 1);
            sqlite3_bind_int(insert, 4, i % 5 + 1);
            sqlite3_bind_double(insert, 5, i * 1.25);
            sqlite3_bind_double(insert, 6, i * 0.75);
            sqlite3_bind_double(insert, 7, i % 1000 + 0.5);
            sqlite3_bind_double(insert, 8, 0.21);
            bindText(insert, 9, "Cliente " + QByteArray::number(i));
            bindText(insert, 10, QByteArray::number(100000 + i).right(5));
            bindText(insert, 11, "Córdoba");
            bindText(insert, 12, "sin observaciones");
            bindText(insert, 13, "R1");
            bindText(insert, 14,
                     "2024-" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-"
                         + QByteArray::number(1 + i % 28).rightJustified(2, '0') + " 10:30:00");
            bindText(insert, 15, "2025-01-31 00:00:00");
            bindText(insert, 16, "A");
        });
}

// The table of `rows` rows in a fresh database in `dir`, opened as the main database; the
// exports' temporary files go to `dir` too. False, with a line on standard error, when it
// cannot be opened.
inline bool openExportTable(const QTemporaryDir &dir, int rows)
{
    qputenv("TEMP", dir.path().toLocal8Bit());
    const QString file = schemaDatabase(dir);
    fillExportTable(file, rows);
    return openMainDatabase(file);
}

} // namespace bench
