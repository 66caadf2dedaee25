#include "platform/ui/fieldtable.h"

#include <QLineEdit>

namespace fieldtable {

void bind(QWidget *box, const Row &row)
{
    setField(box, QString::fromLatin1(row.field));
    setTag(box, QString::fromLatin1(row.tag));
    if (auto *line = qobject_cast<QLineEdit *>(box); line && row.maxLength > 0)
        line->setMaxLength(row.maxLength);
}

void setField(QObject *box, const QString &field)
{
    box->setProperty("DataField", field);
}

void setTag(QObject *box, const QString &tag)
{
    box->setProperty("Tag", tag);
}

QString field(const QObject *box)
{
    return box->property("DataField").toString();
}

QString tag(const QObject *box)
{
    return box->property("Tag").toString();
}

bool sameField(const QObject *box, const QString &name, Blanks blanks)
{
    const QString bound = field(box);
    if (blanks == Blanks::Ignored)
        return bound.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    return bound.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace fieldtable
