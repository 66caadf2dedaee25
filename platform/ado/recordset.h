#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/types.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace ado {

// A client-side ADO recordset: every row is fetched at open. A handle: copies share one
// recordset, as VB object references do. Changes (AddNew / field values / Update, Delete) are
// written back to the base table by its key, or by the original values when it has none.
class Recordset
{
public:
    Recordset();

    void open(const QString &source, const Connection &activeConnection,
              int cursorType = adOpenForwardOnly, int lockType = adLockReadOnly,
              int options = -1);
    void close();
    int state() const;

    bool bof() const;
    bool eof() const;
    qint32 recordCount() const;
    qint32 absolutePosition() const;
    void setAbsolutePosition(qint32 position);
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(qint32 rows);

    int fieldCount() const;
    Field field(int index) const;
    // Without regard to letter case; the first of duplicate names wins. Missing: ItemNotFound.
    Field field(const QString &name) const;
    QVariant value(const QString &name) const { return field(name).value(); }
    void setValue(const QString &name, const QVariant &value) { field(name).setValue(value); }

    void addNew();
    void update();
    void cancelUpdate();
    void deleteRecord();
    int editMode() const;

    QString source() const;
    Connection activeConnection() const;
    int cursorType() const;
    int lockType() const;

    bool operator==(const Recordset &other) const { return d == other.d; }

private:
    friend class Connection;
    std::shared_ptr<RecordsetData> d;
};

} // namespace ado
