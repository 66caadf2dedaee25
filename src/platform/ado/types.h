#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

// ADO's numbers, as the program tests them.
namespace ado {

enum DataType {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum ObjectState { adStateClosed = 0, adStateOpen = 1, adStateConnecting = 2,
                   adStateExecuting = 4, adStateFetching = 8 };
enum CursorType { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1,
                  adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2,
                adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CursorLocation { adUseServer = 2, adUseClient = 3 };
enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };
enum Schema { adSchemaColumns = 4, adSchemaTables = 20 };
enum CommandType { adCmdUnspecified = -1, adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4,
                   adCmdUnknown = 8 };
enum IsolationLevel { adXactReadUncommitted = 256, adXactReadCommitted = 4096,
                      adXactSerializable = 1048576 };

// Error numbers of thrown errors (Error::number), as VB's Err.Number reads them.
namespace errc {
constexpr qint32 InvalidArgument = 3001;
constexpr qint32 BofOrEof = 3021;              // no current record
constexpr qint32 NotAllowedInContext = 3219;   // e.g. closing during an edit
constexpr qint32 ItemNotFound = 3265;          // no such field
constexpr qint32 ObjectClosed = 3704;
constexpr qint32 ObjectOpen = 3705;
constexpr qint32 ConnectionUnusable = 3709;
constexpr qint32 Fail = qint32(0x80004005);             // E_FAIL: provider errors
constexpr qint32 ErrorsInCommand = qint32(0x80040E14);  // DB_E_ERRORSINCOMMAND
constexpr qint32 IntegrityViolation = qint32(0x80040E2F);
constexpr qint32 NoTable = qint32(0x80040E37);
constexpr qint32 ConcurrencyViolation = qint32(0x80040E38); // optimistic conflict
constexpr qint32 CantConvertValue = qint32(0x80040E07);
constexpr qint32 DataConversion = 3421;        // a value of the wrong type for the field
constexpr qint32 NotSupported = 3251;          // e.g. changing a read-only recordset
constexpr qint32 ProviderNotFound = 3706;
constexpr qint32 DeletedRow = qint32(0x80040E23);       // the current row was deleted
constexpr qint32 Timeout = qint32(0x80040E31);          // DB_E_ABORTLIMITREACHED
constexpr qint32 ErrorsOccurred = qint32(0x80040E21);   // multiple-step operation failed
constexpr qint32 DataOverflow = qint32(0x80040E57);     // a value longer than its column
constexpr qint32 CommandTextNotSet = qint32(0x80040E0C); // DB_E_NOCOMMAND: empty command text
// "Insufficient key column information for updating or refreshing." (a keyless write-back
// that would change several rows)
constexpr qint32 InsufficientKey = qint32(0x80004005);
} // namespace errc

// Native errors in SQL Server's numbering (Error::nativeError).
namespace native {
constexpr qint32 BrokenConnection = 11;
constexpr qint32 Syntax = 102;
constexpr qint32 NoSuchColumn = 207;
constexpr qint32 NoSuchTable = 208;
constexpr qint32 Conversion = 245;
constexpr qint32 NullNotAllowed = 515;
constexpr qint32 ReferenceConflict = 547;
constexpr qint32 DuplicateKeyIndex = 2601;
constexpr qint32 DuplicateKey = 2627;
constexpr qint32 ConversionFailed = 8114;
constexpr qint32 Truncation = 8152;
constexpr qint32 StatementTerminated = 3621;   // follows a constraint error
constexpr qint32 CannotOpenDatabase = 4060;
constexpr qint32 NoSuchDatabase = 911;
constexpr qint32 NoSuchProcedure = 2812;
constexpr qint32 LockTimeout = 1222;
constexpr qint32 ReadOnlyDatabase = 3906;
constexpr qint32 UnclosedQuote = 105;
constexpr qint32 Overflow = 8115;
constexpr qint32 NestedTooDeeply = 191;
// The embedded engine's own failures that SQL Server has no number for (a full disk, a
// damaged file, a statement the engine stopped): SQL Server's number for errors raised by
// the server's own code, so that no engine failure reads as native 0.
constexpr qint32 EngineFailure = 50000;
// A command stopped at its time-out: the number SQL Server's clients give it.
constexpr qint32 Timeout = -2;
} // namespace native

// Null as fields give it: a valid variant that is null. An invalid QVariant is Empty.
inline QVariant nullValue()
{
    static const QVariant null = QVariant::fromValue(nullptr);
    return null;
}

// One entry of a connection's error list, or a thrown error.
struct Error
{
    qint32 number = 0;
    QString description;
    QString source;
    QString sqlState;
    qint32 nativeError = 0;
};

} // namespace ado
