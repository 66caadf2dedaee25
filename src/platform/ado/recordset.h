#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/field.h"
#include "platform/ado/types.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace ado {

struct ResultSet;

// A client-side ADO recordset: every row is fetched at open. A handle: copies share one
// recordset, as VB object references do. Changes (AddNew / field values / Update, Delete) are
// written back to the base table by its key, or by the original values when it has none.
class Recordset
{
public:
    Recordset();

    // Unspecified cursor and lock types take the properties below. A source that is a bare
    // name (or options adCmdTable) opens the whole table; adCmdStoredProc calls a procedure.
    // A statement that returns no rows leaves the recordset closed, as ADO does.
    void open(const QString &source, const Connection &activeConnection,
              int cursorType = adOpenUnspecified, int lockType = adLockUnspecified,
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
    // field(name).value() and field(name).setValue(value).
    QVariant value(const QString &name) const;
    void setValue(const QString &name, const QVariant &value);
    void setValue(const QString &name, QVariant &&value);

    void addNew();
    void update();
    void cancelUpdate();
    void deleteRecord();
    // The current row is still stored as it was read (a pending edit aside): otherwise the
    // optimistic conflict an update would meet (ConcurrencyViolation), also for a row deleted
    // since. Lets a write that does not go through this row check it first.
    void requireUnchanged();
    int editMode() const;

    QString source() const;
    Connection activeConnection() const;
    // Set while closed; after an open the cursor type reads static, as client cursors are.
    int cursorType() const;
    void setCursorType(int cursorType);
    int lockType() const;
    void setLockType(int lockType);

    bool operator==(const Recordset &other) const { return d == other.d; }

private:
    friend class Connection;
    friend class Command;
    // The first result that has columns, read-only; a closed recordset when none has.
    static Recordset fromResults(std::shared_ptr<ConnectionData> connection,
                                 QList<ResultSet> results, const QString &source);
    void load(std::shared_ptr<ConnectionData> connection, ResultSet result,
              const QString &source, int lockType);
    std::shared_ptr<RecordsetData> d;
};

} // namespace ado
