#include "platform/ado/recordset.h"

#include "platform/ado/fieldvalue.h"
#include "platform/ado/recordsetdata.h"

#include <cstring>

namespace ado {

namespace {

[[noreturn]] void raise(qint32 number, const QString &description)
{
    throw Exception(number, description, QStringLiteral("ADO"));
}

// A write-back failure of ADO's own, put on the connection's list and thrown.
[[noreturn]] void writeBackFailure(QList<Error> *errors, qint32 number, const QString &text)
{
    const Error error{number, text, QStringLiteral("ADO"), QString(), 0};
    errors->append(error);
    throw Exception(error);
}

// The rows a write-back changed: one, or the error that says why not. A write by original
// values that would change several equal rows has been rolled back.
void requireOneRow(QList<Error> *errors, qint64 changed, const QString &notFound)
{
    if (changed > 1)
        writeBackFailure(errors, errc::InsufficientKey,
                         QStringLiteral("Insufficient key column information for updating or "
                                        "refreshing."));
    if (changed == 0)
        writeBackFailure(errors, errc::ConcurrencyViolation, notFound);
}

bool isBareName(const QString &source)
{
    const QString s = source.trimmed();
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'[' || c == u']'
              || c == u'@' || c == u'#' || c == u'$'))
            return false;
    }
    return true;
}

} // namespace

// --- RecordsetData ---------------------------------------------------------------------------

void RecordsetData::requireOpen() const
{
    if (state != adStateOpen)
        raise(errc::ObjectClosed, QStringLiteral("Operation is not allowed when the object is "
                                                 "closed."));
}

void RecordsetData::requireCurrentRow() const
{
    requireOpen();
    if (onDeletedRow)
        raise(errc::DeletedRow, QStringLiteral("Row handle referred to a deleted row or a row "
                                               "marked for deletion."));
    if (!hasCurrentRow())
        raise(errc::BofOrEof, QStringLiteral("Either BOF or EOF is True, or the current record "
                                             "has been deleted. Requested operation requires a "
                                             "current record."));
}

void RecordsetData::requireUpdatable() const
{
    requireOpen();
    if (lockType == adLockReadOnly)
        raise(errc::NotSupported, QStringLiteral("Current Recordset does not support updating. "
                                                 "This may be a limitation of the provider, or "
                                                 "of the selected locktype."));
}

void RecordsetData::beginEdit()
{
    if (editMode != adEditNone)
        return;
    backup = rows.row(position);
    dirty.fill(false, columns.size());
    editMode = adEditInProgress;
}

void RecordsetData::setFieldValue(int index, QVariant &&value)
{
    if (state != adStateOpen || lockType == adLockReadOnly || !hasCurrentRow()) {
        requireUpdatable();   // throw why the value cannot be set
        requireCurrentRow();
    }
    if (columns.at(index).baseTable.isEmpty())
        raise(errc::ErrorsOccurred, QStringLiteral("Multiple-step operation generated errors. "
                                                   "Check each status value."));
    beginEdit();
    rows.setValue(position, index, std::move(value));
    dirty[index] = true;
}

void RecordsetData::assign(int index, QVariant value)
{
    requireOpen();
    const ColumnInfo &column = columns.at(index);
    if (!coerceFieldValue(&value, column.type, column.scale)) {
        raise(errc::DataConversion, QStringLiteral("Application uses a value of the wrong type "
                                                   "for the current operation."));
    }
    setFieldValue(index, std::move(value));
    appendField = -1;
}

int RecordsetData::fieldIndex(const QString &name) const
{
    requireOpen();
    const int index = indexOf(name);
    if (index < 0)
        raise(errc::ItemNotFound, QStringLiteral("Item cannot be found in the collection "
                                                 "corresponding to the requested name or "
                                                 "ordinal."));
    return index;
}

const WriteBackPlan &RecordsetData::writeBackPlan(Driver &driver)
{
    if (!planned) {
        plan = connection->call([&](QList<Error> *errors) {
            return planWriteBack(columns, driver, errors);
        });
        planned = true;
    }
    if (plan.table.isEmpty())
        raise(errc::NotSupported, QStringLiteral("Insufficient base table information for "
                                                 "updating or refreshing."));
    return plan;
}

int RecordsetData::indexOf(const QString &name) const
{
    for (const NameHit &hit : nameHits) {
        if (hit.address == name.constData() && hit.name.size() == name.size()
            && std::memcmp(hit.name.constData(), name.constData(),
                           size_t(name.size()) * sizeof(QChar)) == 0)
            return hit.index;
    }
    auto it = byName.constFind(name);
    if (it == byName.constEnd())
        it = byName.constFind(name.toLower());
    if (it == byName.constEnd())
        return -1;
    NameHit &hit = nameHits[nextNameHit++ % nameHits.size()];
    hit.address = name.constData();
    // A text without allocated data (a literal, raw data) is copied: its buffer is not ours.
    hit.name = name.capacity() > 0 ? name : QString(name.constData(), name.size());
    hit.index = it.value();
    return hit.index;
}

void RecordsetData::reset()
{
    state = adStateClosed;
    columns.clear();
    byName.clear();
    nameHits = {};
    nextNameHit = 0;
    rows = RowStore();
    position = -1;
    onDeletedRow = false;
    editMode = adEditNone;
    backup.clear();
    dirty.clear();
    chunkField = appendField = -1;
    planned = false;
    plan = WriteBackPlan();
    insertMask.clear();
    insert = WriteBackStatement();
}

// --- Recordset -------------------------------------------------------------------------------

Recordset::Recordset()
    : d(std::make_shared<RecordsetData>())
{}

void Recordset::load(std::shared_ptr<ConnectionData> connection, ResultSet result,
                     const QString &source, int lockType)
{
    d->reset();
    d->connection = std::move(connection);
    d->source = source;
    d->columns = std::move(result.columns);
    d->rows = std::move(result.rows);
    if (d->rows.isEmpty() && d->rows.columnCount() != d->columns.size())
        d->rows = RowStore(int(d->columns.size()));   // AddNew needs the row's width
    d->byName.reserve(d->columns.size() * 2);
    for (int i = 0; i < d->columns.size(); ++i) {
        // The first of two fields with one name is the one found by it. The name as written
        // is kept too, so that the usual look-up needs no lower-casing.
        const QString &name = d->columns.at(i).name;
        const QString key = name.toLower();
        if (!d->byName.contains(key)) {
            d->byName.insert(key, i);
            d->byName.insert(name, i);
        }
    }
    // Client cursors are static whatever was asked.
    d->cursorType = adOpenStatic;
    d->lockType = lockType <= adLockReadOnly ? adLockReadOnly
                  : lockType == adLockBatchOptimistic ? adLockBatchOptimistic
                                                      : adLockOptimistic;
    d->position = d->rows.isEmpty() ? -1 : 0;
    d->state = adStateOpen;
}

Recordset Recordset::fromResults(std::shared_ptr<ConnectionData> connection,
                                 QList<ResultSet> results, const QString &source)
{
    Recordset rs;
    for (ResultSet &r : results) {
        if (r.hasColumns) {
            rs.load(std::move(connection), std::move(r), source, adLockReadOnly);
            break;
        }
    }
    return rs;
}

void Recordset::open(const QString &source, const Connection &activeConnection, int cursorType,
                     int lockType, int options)
{
    if (d->state == adStateOpen)
        raise(errc::ObjectOpen, QStringLiteral("Operation is not allowed when the object is "
                                               "open."));
    ConnectionData &c = *activeConnection.d;
    Driver &driver = c.openDriver();
    c.requireCommandText(source);
    const int lock = lockType == adLockUnspecified ? d->lockType : lockType;
    if (cursorType != adOpenUnspecified)
        d->cursorType = cursorType;
    QList<ResultSet> results;
    if (options == adCmdStoredProc) {
        results = c.call([&](QList<Error> *errors) {
            return driver.callProcedure(source, {}, c.commandTimeout, errors);
        });
    } else {
        const QString sql = (options == adCmdTable || isBareName(source))
                                ? QStringLiteral("SELECT * FROM ") + source.trimmed()
                                : source;
        results = c.call([&](QList<Error> *errors) {
            return driver.execute(sql, c.commandTimeout, errors);
        });
    }
    for (ResultSet &r : results) {
        if (r.hasColumns) {
            load(activeConnection.d, std::move(r), source, lock);
            return;
        }
    }
    // No rows returned: the recordset stays closed, as ADO leaves it.
    d->lockType = lock;
}

void Recordset::close()
{
    d->requireOpen();
    if (d->editMode != adEditNone)
        raise(errc::NotAllowedInContext, QStringLiteral("Operation is not allowed in this "
                                                        "context."));
    const int cursor = d->cursorType;
    const int lock = d->lockType;
    d->reset();
    d->connection.reset();
    d->cursorType = cursor;
    d->lockType = lock;
}

int Recordset::state() const { return d->state; }

bool Recordset::bof() const
{
    d->requireOpen();
    return !d->onDeletedRow && (d->rows.isEmpty() || d->position < 0);
}

bool Recordset::eof() const
{
    d->requireOpen();
    return !d->onDeletedRow && (d->rows.isEmpty() || d->position >= d->rows.size());
}

qint32 Recordset::recordCount() const
{
    d->requireOpen();
    return qint32(d->rows.size());
}

qint32 Recordset::absolutePosition() const
{
    d->requireOpen();
    if (d->rows.isEmpty() || d->position < 0)
        return -2;   // adPosBOF
    if (d->position >= d->rows.size())
        return -3;   // adPosEOF
    return qint32(d->position + 1);
}

void Recordset::setAbsolutePosition(qint32 position)
{
    d->requireOpen();
    if (position < 1 || position > d->rows.size())
        raise(errc::InvalidArgument, QStringLiteral("Arguments are of the wrong type, are out "
                                                    "of acceptable range, or are in conflict "
                                                    "with one another."));
    if (d->editMode != adEditNone)
        update();
    d->position = position - 1;
    d->onDeletedRow = false;
}

void Recordset::moveFirst()
{
    d->requireOpen();
    if (d->editMode != adEditNone)
        update();
    d->position = d->rows.isEmpty() ? -1 : 0;
    d->onDeletedRow = false;
}

void Recordset::moveLast()
{
    d->requireOpen();
    if (d->editMode != adEditNone)
        update();
    d->position = d->rows.isEmpty() ? -1 : d->rows.size() - 1;
    d->onDeletedRow = false;
}

void Recordset::moveNext()
{
    if (eof())
        raise(errc::BofOrEof, QStringLiteral("Either BOF or EOF is True, or the current record "
                                             "has been deleted. Requested operation requires a "
                                             "current record."));
    // Leaving a changed row saves it, as ADO does.
    if (d->editMode != adEditNone)
        update();
    if (d->onDeletedRow)
        d->onDeletedRow = false;   // the deleted row's successor already stands there
    else
        ++d->position;
}

void Recordset::movePrevious()
{
    if (bof())
        raise(errc::BofOrEof, QStringLiteral("Either BOF or EOF is True, or the current record "
                                             "has been deleted. Requested operation requires a "
                                             "current record."));
    if (d->editMode != adEditNone)
        update();
    d->onDeletedRow = false;
    --d->position;
}

void Recordset::move(qint32 rows)
{
    d->requireOpen();
    if (rows != 0 && ((rows > 0 && eof()) || (rows < 0 && bof())))
        raise(errc::BofOrEof, QStringLiteral("Either BOF or EOF is True, or the current record "
                                             "has been deleted. Requested operation requires a "
                                             "current record."));
    if (d->editMode != adEditNone)
        update();
    qsizetype target = d->position + rows;
    if (d->onDeletedRow && rows > 0)
        --target;
    d->onDeletedRow = false;
    d->position = qBound<qsizetype>(-1, target, d->rows.size());
}

int Recordset::fieldCount() const
{
    d->requireOpen();
    return int(d->columns.size());
}

Field Recordset::field(int index) const
{
    d->requireOpen();
    if (index < 0 || index >= d->columns.size())
        raise(errc::ItemNotFound, QStringLiteral("Item cannot be found in the collection "
                                                 "corresponding to the requested name or "
                                                 "ordinal."));
    return Field(d, index);
}

Field Recordset::field(const QString &name) const
{
    return Field(d, d->fieldIndex(name));
}

QVariant Recordset::value(const QString &name) const
{
    return d->value(d->fieldIndex(name));
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    d->assign(d->fieldIndex(name), value);
}

void Recordset::setValue(const QString &name, QVariant &&value)
{
    d->assign(d->fieldIndex(name), std::move(value));
}

void Recordset::addNew()
{
    d->requireUpdatable();
    if (d->editMode != adEditNone)
        update();
    d->positionBeforeAdd = d->position;
    d->rows.appendNullRow();
    d->position = d->rows.size() - 1;
    d->onDeletedRow = false;
    d->dirty.fill(false, d->columns.size());
    d->backup.clear();
    d->editMode = adEditAdd;
    d->appendField = -1;
}

void Recordset::update()
{
    d->requireOpen();
    if (d->editMode == adEditNone)
        return;
    ConnectionData &c = *d->connection;
    Driver &driver = c.openDriver();
    d->writeBackPlan(driver);
    if (d->editMode == adEditAdd) {
        // Rows added one after another assign the same fields: their INSERT is built once,
        // and the engine reads the values where the row holds them.
        if (d->insertMask != d->dirty) {
            d->insert = insertStatement(d->plan, d->columns, d->dirty, driver);
            d->insertMask = d->dirty;
        }
        c.call([&](QList<Error> *errors) {
            driver.executeWithRow(d->insert.sql, d->rows, d->position, d->insert.valueFields,
                                  errors);
        });
        const int identity = d->plan.identityField;
        if (identity >= 0 && !d->dirty.at(identity)) {
            const QVariant id = driver.lastIdentity();
            d->rows.setValue(d->position, identity,
                             id.toLongLong() >= INT_MIN && id.toLongLong() <= INT_MAX
                                 ? QVariant(id.toInt()) : id);
        }
    } else if (d->dirty.contains(true)) {
        const WriteBackStatement s = updateStatement(d->plan, d->columns,
                                                     d->rows.row(d->position), d->backup,
                                                     d->dirty, driver);
        c.call([&](QList<Error> *errors) {
            const qint64 n = d->plan.byKey
                ? driver.executeWithParameters(s.sql, s.parameters, errors)
                : driver.executeOnOneRow(s.sql, s.parameters, errors);
            requireOneRow(errors, n,
                          QStringLiteral("Row cannot be located for updating. Some values may "
                                         "have been changed since it was last read."));
        });
    }
    d->rows.compactTexts(d->position);
    d->editMode = adEditNone;
    d->backup.clear();
    d->dirty.clear();
    d->appendField = -1;
}

void Recordset::cancelUpdate()
{
    d->requireOpen();
    if (d->editMode == adEditAdd) {
        d->rows.removeRow(d->position);
        d->position = qMin(d->positionBeforeAdd, d->rows.size());
    } else if (d->editMode == adEditInProgress) {
        d->rows.setRow(d->position, d->backup);
    }
    d->editMode = adEditNone;
    d->backup.clear();
    d->dirty.clear();
    d->appendField = -1;
}

void Recordset::deleteRecord()
{
    d->requireUpdatable();
    d->requireCurrentRow();
    if (d->editMode == adEditAdd) {
        // A row never written only leaves the recordset.
        cancelUpdate();
        return;
    }
    if (d->editMode == adEditInProgress)
        cancelUpdate();
    ConnectionData &c = *d->connection;
    Driver &driver = c.openDriver();
    d->writeBackPlan(driver);
    const WriteBackStatement s = deleteStatement(d->plan, d->columns, d->rows.row(d->position),
                                                 driver);
    c.call([&](QList<Error> *errors) {
        const qint64 n = d->plan.byKey
            ? driver.executeWithParameters(s.sql, s.parameters, errors)
            : driver.executeOnOneRow(s.sql, s.parameters, errors);
        requireOneRow(errors, n,
                      QStringLiteral("Row cannot be located for deletion. Some values may have "
                                     "been changed since it was last read."));
    });
    d->rows.removeRow(d->position);
    d->onDeletedRow = true;
}

void Recordset::requireUnchanged()
{
    d->requireUpdatable();
    d->requireCurrentRow();
    if (d->editMode == adEditAdd)
        return;
    ConnectionData &c = *d->connection;
    Driver &driver = c.openDriver();
    d->writeBackPlan(driver);
    const QVector<QVariant> read =
        d->editMode == adEditInProgress ? d->backup : d->rows.row(d->position);
    const WriteBackStatement s = unchangedStatement(d->plan, d->columns, read, driver);
    c.call([&](QList<Error> *errors) {
        const QList<ResultSet> results =
            driver.executeQuery(s.sql, s.parameters, c.commandTimeout, errors);
        const bool found = !results.isEmpty() && !results.first().rows.isEmpty()
            && results.first().rows.value(0, 0).toLongLong() > 0;
        if (!found)
            writeBackFailure(errors, errc::ConcurrencyViolation,
                             QStringLiteral("Row cannot be located for updating. Some values "
                                            "may have been changed since it was last read."));
    });
}

int Recordset::editMode() const
{
    d->requireOpen();
    return d->editMode;
}

QString Recordset::source() const { return d->source; }

Connection Recordset::activeConnection() const
{
    Connection c;
    if (d->connection)
        c.d = d->connection;
    return c;
}

int Recordset::cursorType() const { return d->cursorType; }

void Recordset::setCursorType(int cursorType)
{
    if (d->state == adStateOpen)
        raise(errc::ObjectOpen, QStringLiteral("Operation is not allowed when the object is "
                                               "open."));
    d->cursorType = cursorType;
}

int Recordset::lockType() const { return d->lockType; }

void Recordset::setLockType(int lockType)
{
    if (d->state == adStateOpen)
        raise(errc::ObjectOpen, QStringLiteral("Operation is not allowed when the object is "
                                               "open."));
    d->lockType = lockType;
}

} // namespace ado
