#include "platform/filedb/xlsreader.h"

#include <QDate>
#include <QFile>

#include <freexl.h>

namespace filedb {

namespace {

class Workbook
{
public:
    explicit Workbook(const QString &path)
    {
        m_status = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    }
    ~Workbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    bool ok(const QString &path, QString *error) const
    {
        if (m_status == FREEXL_OK)
            return true;
        *error = QStringLiteral("External table is not in the expected format. (%1, freexl %2)")
                     .arg(path).arg(m_status);
        return false;
    }
    const void *handle() const { return m_handle; }

private:
    const void *m_handle = nullptr;
    int m_status = FREEXL_OK;
};

QStringList names(const void *handle)
{
    unsigned int count = 0;
    QStringList out;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return out;
    for (unsigned int i = 0; i < count; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK)
            out.append(QString::fromUtf8(name));
        else
            out.append(QString());
    }
    return out;
}

QVariant cellValue(const void *handle, unsigned int row, unsigned short column)
{
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
        return QVariant::fromValue(nullptr);
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return qlonglong(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromUtf8(cell.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return QVariant::fromValue(nullptr);
    }
}

} // namespace

bool xlsSheets(const QString &path, QStringList *sheets, QString *error)
{
    Workbook book(path);
    if (!book.ok(path, error))
        return false;
    *sheets = names(book.handle());
    return true;
}

bool readXlsSheet(const QString &path, const QString &sheet, Table *table, QString *error)
{
    Workbook book(path);
    if (!book.ok(path, error))
        return false;
    QString wanted = sheet;
    if (wanted.endsWith(u'$'))
        wanted.chop(1);
    const QStringList all = names(book.handle());
    int index = -1;
    for (int i = 0; i < all.size() && index < 0; ++i) {
        if (all.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            index = i;
    }
    if (index < 0 || freexl_select_active_worksheet(book.handle(),
                                                     static_cast<unsigned short>(index))
                         != FREEXL_OK) {
        *error = QStringLiteral("The Microsoft Jet database engine could not find the object "
                                "'%1'.").arg(sheet);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(book.handle(), &rows, &columns);
    table->columns.clear();
    table->rows.clear();
    if (rows == 0)
        return true;
    for (unsigned short c = 0; c < columns; ++c) {
        const QVariant title = cellValue(book.handle(), 0, c);
        QString name = title.isNull() ? QString() : title.toString().trimmed();
        // The driver names an untitled column F1, F2…
        table->columns.append(name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name);
    }
    for (unsigned int r = 1; r < rows; ++r) {
        QVector<QVariant> row(columns);
        for (unsigned short c = 0; c < columns; ++c)
            row[c] = cellValue(book.handle(), r, c);
        table->rows.append(row);
    }
    return true;
}

} // namespace filedb
