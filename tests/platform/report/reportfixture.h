#pragma once

#include "platform/report/reportjob.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/pdftext.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test database with a sales table (60 rows in groups A and B, one row with a picture) and
// a customers table, and a folder for report files and outputs.
class ReportTest : public ::testing::Test
{
protected:
    ReportTest();

    // Writes a report file (JSON text) into the folder; returns its path.
    QString writeReport(const QString &name, const QByteArray &json);
    QString path(const QString &name) const { return dir.filePath(name); }
    report::PrintRequest request(const QString &report) ;
    // Prepares and renders the request to a file of the type; returns the page count.
    int renderTo(const report::PrintRequest &request, int fileType, const QString &file);

    // The output of a /usr/bin/python3 script.
    static QString python(const QString &script, const QStringList &args = {});

    static QByteArray salesReport();

    TestDatabase tdb;
    QTemporaryDir dir;
};
