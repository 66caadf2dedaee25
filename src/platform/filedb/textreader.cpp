#include "platform/filedb/textreader.h"

#include "platform/text/textfile.h"

#include <QFile>
#include <QStringDecoder>

namespace filedb {

namespace {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return text::fromWindows1252(bytes);
}

QChar separatorOf(const QString &text)
{
    const QString first = text.left(text.indexOf(u'\n'));
    if (first.contains(u','))
        return u',';
    if (first.contains(u';'))
        return u';';
    if (first.contains(u'\t'))
        return u'\t';
    return u',';
}

// Splits the whole text into records of fields.
QList<QStringList> records(const QString &text, QChar separator)
{
    QList<QStringList> out;
    QStringList record;
    QString field;
    bool quoted = false;
    bool any = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            record.append(field);
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            if (any || !field.isEmpty()) {
                record.append(field);
                out.append(record);
            }
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        record.append(field);
        out.append(record);
    }
    return out;
}

} // namespace

bool readDelimited(const QString &path, Table *table, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Could not find file '%1'.").arg(path);
        return false;
    }
    const QString text = decode(file.readAll());
    const QList<QStringList> all = records(text, separatorOf(text));
    table->columns.clear();
    table->rows.clear();
    if (all.isEmpty())
        return true;
    for (const QString &name : all.first())
        table->columns.append(name.trimmed());
    const int width = int(table->columns.size());
    table->rows.reserve(all.size() - 1);
    for (qsizetype r = 1; r < all.size(); ++r) {
        QVector<QVariant> row(width);
        const QStringList &fields = all.at(r);
        for (int c = 0; c < width; ++c) {
            // An empty field is Null, as the driver gives it.
            if (c < fields.size() && !fields.at(c).isEmpty())
                row[c] = fields.at(c);
            else
                row[c] = QVariant::fromValue(nullptr);
        }
        table->rows.append(row);
    }
    return true;
}

} // namespace filedb
