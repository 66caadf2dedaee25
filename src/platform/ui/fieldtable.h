#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// The boxes of a data-entry form as the Windows form designer kept them: each box carries the
// column it shows (its "DataField") and a "Tag", on most forms the table its code is looked up
// in. A form lists its boxes in a table of rows, binds each box to its row and finds a box by
// its column.
namespace fieldtable {

struct Row
{
    const char *field = "";
    const char *caption = "";
    const char *tag = "";
    int maxLength = 0; // for a line edit; 0 leaves it as it is
};

void bind(QWidget *box, const Row &row);
void setField(QObject *box, const QString &field);
void setTag(QObject *box, const QString &tag);
QString field(const QObject *box);
QString tag(const QObject *box);

// Whether blanks around the names count when a column is looked for.
enum class Blanks { Count, Ignored };

bool sameField(const QObject *box, const QString &field, Blanks blanks);

// The index of the box bound to `field` (case ignored); -1 when none is.
template<typename T>
int indexOf(const QList<T *> &boxes, const QString &field, Blanks blanks)
{
    for (int i = 0; i < boxes.size(); ++i) {
        if (sameField(boxes.at(i), field, blanks))
            return i;
    }
    return -1;
}

} // namespace fieldtable
