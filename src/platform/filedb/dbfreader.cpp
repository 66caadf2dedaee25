#include "platform/filedb/dbfreader.h"

#include "platform/text/textfile.h"

#include <QDate>
#include <QFile>

#include <shapefil.h>

namespace filedb {

bool readDbf(const QString &path, Table *table, QString *error)
{
    DBFHandle dbf = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!dbf) {
        *error = QStringLiteral("File '%1' does not exist or is not a table.").arg(path);
        return false;
    }
    const char *page = DBFGetCodePage(dbf);
    const bool utf8 = page && QByteArray(page).toUpper().contains("UTF-8");
    auto decode = [utf8](const char *bytes) {
        return utf8 ? QString::fromUtf8(bytes) : text::fromWindows1252(QByteArray(bytes));
    };
    const int fields = DBFGetFieldCount(dbf);
    QVector<DBFFieldType> types(fields);
    table->columns.clear();
    table->rows.clear();
    for (int f = 0; f < fields; ++f) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        types[f] = DBFGetFieldInfo(dbf, f, name, &width, &decimals);
        table->columns.append(decode(name).trimmed());
    }
    const int records = DBFGetRecordCount(dbf);
    for (int r = 0; r < records; ++r) {
        if (DBFIsRecordDeleted(dbf, r))
            continue;
        QVector<QVariant> row(fields);
        for (int f = 0; f < fields; ++f) {
            if (DBFIsAttributeNULL(dbf, r, f)) {
                row[f] = QVariant::fromValue(nullptr);
                continue;
            }
            const QString raw = decode(DBFReadStringAttribute(dbf, r, f));
            switch (types[f]) {
            case FTInteger:
                row[f] = raw.trimmed().toLongLong();
                break;
            case FTDouble:
                row[f] = raw.trimmed().toDouble();
                break;
            case FTDate:
                row[f] = QDate::fromString(raw.trimmed(), QStringLiteral("yyyyMMdd"));
                break;
            default:
                row[f] = raw.trimmed();
            }
        }
        table->rows.append(row);
    }
    DBFClose(dbf);
    return true;
}

} // namespace filedb
