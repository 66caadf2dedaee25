#pragma once

#include "platform/ado/connection.h"

#include <QString>
#include <QTemporaryDir>

// A fresh SQLite database built from schema/ (no demo rows) for one test, with an open
// connection. The schema is built once per process into a template that each test copies.
class TestDatabase
{
public:
    explicit TestDatabase(const QString &databaseName = QStringLiteral("test"));
    ~TestDatabase();

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // "Provider=SQLOLEDB;Server=sqlite;Database=<path>;UId=test;Pwd=test;"
    QString connectionString() const;
    ado::Connection &connection() { return m_connection; }

    // Runs SQLite text as it stands (no SQL Server rewrite): the rows a test needs.
    void exec(const QString &sql);
    // Another database of the same server beside this one (e.g. "KQ_ESTADISTICAS"), built from
    // the schema; returns its file.
    QString addSibling(const QString &databaseName);

    static QString schemaFolder();
    // The template's file: the schema applied to an empty database.
    static QString templateFile();

private:
    QTemporaryDir m_dir;
    QString m_path;
    ado::Connection m_connection;
};
