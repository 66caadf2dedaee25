#include "platform/ado/sqlite/sqlitedriver.h"

#include "platform/ado/connectionstring.h"
#include "platform/ado/exception.h"
#include "platform/ado/functionregistry.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"
#include "platform/ado/sqlite/plans/speedplans.h"
#include "platform/ado/sqlite/sqlitebinder.h"
#include "platform/ado/sqlite/sqliteliteralinsert.h"
#include "platform/ado/sqlite/sqliteerrors.h"
#include "platform/ado/sqlite/sqlitefilesystem.h"
#include "platform/ado/sqlite/sqliteidentity.h"
#include "platform/ado/sqlite/sqliteopenfile.h"
#include "platform/ado/sqlite/sqliteprocedurecall.h"
#include "platform/ado/sqlite/sqliteschema.h"
#include "platform/ado/sqlite/sqlitetypes.h"
#include "platform/ado/sqlite/sqlitevalues.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <cmath>

namespace ado::sqlite {

namespace {

// SQLite's allocation counters take a global mutex on every allocation, and a search
// allocates per row and column; nothing here reads them. Set before the library starts.
const int memoryStatusOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

constexpr char procedureTable[] = "kq_procedures";

// The statement's first word, upper-cased ("SELECT", "BEGIN"...), skipping blanks and comments.
QString leadingWord(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        while (i < n && (text[i].isSpace() || text[i] == u';' || text[i] == u'('))
            ++i;
        if (i + 1 < n && text[i] == u'-' && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (i + 1 < n && text[i] == u'/' && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    const qsizetype start = i;
    while (i < n && text[i].isLetter())
        ++i;
    // Only the words the engine acts on matter; the others need no copy.
    static const QString known[] = {
        QStringLiteral("BEGIN"), QStringLiteral("COMMIT"), QStringLiteral("END"),
        QStringLiteral("ROLLBACK"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("REPLACE"), QStringLiteral("WITH"), QStringLiteral("CREATE"),
        QStringLiteral("ALTER"), QStringLiteral("DROP")};
    const QStringView word = text.mid(start, i - start);
    for (const QString &k : known) {
        if (word.compare(k, Qt::CaseInsensitive) == 0)
            return k;
    }
    return QString();
}

bool isTransactionVerb(const QString &verb)
{
    return verb == u"BEGIN" || verb == u"COMMIT" || verb == u"END" || verb == u"ROLLBACK";
}

bool changesRows(const QString &verb)
{
    return verb == u"INSERT" || verb == u"UPDATE" || verb == u"DELETE" || verb == u"REPLACE"
           || verb == u"WITH";
}

bool isBlank(QStringView text)
{
    for (QChar c : text) {
        if (!c.isSpace() && c != u';')
            return false;
    }
    return true;
}

QString messageOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The statement after a transaction verb ends at its ';' (these never hold quotes).
qsizetype transactionEnd(QStringView text)
{
    const qsizetype semi = text.indexOf(u';');
    return semi < 0 ? text.size() : semi + 1;
}

// Puts an error the engine raises itself in the list and throws it.
[[noreturn]] void reject(QList<Error> *errors, const Error &error)
{
    if (errors)
        errors->append(error);
    throw Exception(error);
}

[[noreturn]] void rejectNul(qsizetype at, QList<Error> *errors)
{
    reject(errors, engineError(errc::ErrorsInCommand, QStringLiteral("42000"), native::Syntax,
                               QStringLiteral("Incorrect syntax near the character NUL (code 0) "
                                              "at position %1.").arg(at + 1)));
}

// SQLite reads no further than a NUL, whatever length it is told: text past one would be
// dropped, so a statement holding one never runs. (The rewrite refuses a NUL outside a literal
// and spells one inside as char(0); a procedure call's values are bound, not compiled.)
void refuseNul(QStringView text, QList<Error> *errors)
{
    const qsizetype at = text.indexOf(QChar(u'\0'));
    if (at < 0)
        return;
    const QString verb = leadingWord(text);
    if (verb != u"EXEC" && verb != u"EXECUTE")
        rejectNul(at, errors);
}

// SQLite reads UTF-16 by pairs: half of a surrogate pair takes the character after it along
// (a literal's closing apostrophe), and the statement would fail far from its cause or store
// another text. UTF-8, in which the file keeps its texts, has no form for half a pair, so the
// statement is refused naming the literal that holds it.
void refuseHalfPairs(QStringView text, QList<Error> *errors)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        qsizetype from = text.lastIndexOf(u'\'', i);
        if (from > 0 && (text[from - 1] == u'N' || text[from - 1] == u'n'))
            --from;
        from = qMax<qsizetype>(from, 0);
        const qsizetype close = text.indexOf(u'\'', i + 1);
        const qsizetype to = close < 0 ? n : close + 1;
        QString shown = text.mid(from, qMin<qsizetype>(to - from, 60)).toString();
        for (QChar &s : shown) {
            if (s.isSurrogate())
                s = QChar::ReplacementCharacter;
        }
        reject(errors, engineError(errc::ErrorsInCommand, QStringLiteral("42000"), native::Syntax,
                                   QStringLiteral("The text %1 holds half of a surrogate pair "
                                                  "(U+%2), which the database cannot store.")
                                       .arg(shown)
                                       .arg(QString::number(c.unicode(), 16).toUpper())));
    }
}

// How much of `rest` a prepare read, or -1 when it stopped at a NUL short of the end.
qsizetype consumed(QStringView rest, const void *tail)
{
    const qsizetype used = tail ? static_cast<const char16_t *>(tail) - rest.utf16() : rest.size();
    return used < rest.size() && rest[used] == QChar(u'\0') ? -1 : used;
}

// What a statement's last step left, read before the statement goes back to the cache (which
// resets it) or is finalized.
struct StepEnd
{
    int code = SQLITE_OK;
    QString message;
};

StepEnd putAway(sqlite3 *db, sqlite3_stmt *stmt, StatementCache::Entry *cached, int rc)
{
    StepEnd end;
    if (rc != SQLITE_DONE) {
        end.code = sqlite3_extended_errcode(db);
        end.message = messageOf(db);
    }
    if (cached)
        StatementCache::release(cached);
    else
        sqlite3_finalize(stmt);
    return end;
}

// One entry of a batch read piece by piece, alike when the batch is compiled ahead and when it
// runs: blanks and ';' end it, a transaction verb goes to `transaction` and is passed at its
// ';', a procedure call goes to `call` and ends it (the rewrite hands a call over as an entry
// of its own), and any other statement goes to `statement` with its offset in the entry, which
// answers how much of `rest` it used (0: nothing more to read).
template <typename Transaction, typename Call, typename Statement>
void walkEntry(const QString &entry, Transaction &&transaction, Call &&call,
               Statement &&statement)
{
    qsizetype offset = 0;
    while (offset < entry.size()) {
        const QStringView rest = QStringView(entry).mid(offset);
        if (isBlank(rest))
            return;
        const QString verb = leadingWord(rest);
        if (isTransactionVerb(verb)) {
            transaction(verb);
            offset += transactionEnd(rest);
            continue;
        }
        if (verb == u"EXEC" || verb == u"EXECUTE") {
            call(rest, verb);
            return;
        }
        const qsizetype used = statement(rest, offset, verb);
        if (used <= 0)
            return;
        offset += used;
    }
}

} // namespace

SqliteDriver::SqliteDriver()
{
    m_clock.start();
}

SqliteDriver::~SqliteDriver()
{
    close();
}

void SqliteDriver::prepareConnection(sqlite3 *db)
{
    prepareHandle(db);
}

sqlite3 *SqliteDriver::openFile(const QString &file, int busyWait, QList<Error> *errors)
{
    const QString network = file.isEmpty() ? QString() : filesystem::networkFileSystem(file);
    if (!network.isEmpty()) {
        const Error error = engineError(
            errc::Fail, QStringLiteral("42000"), native::CannotOpenDatabase,
            QStringLiteral("La base de datos \"%1\" está en una carpeta de red (%2). La base "
                           "de datos incorporada sirve a los usuarios de una sola computadora; "
                           "varias computadoras comparten una base de SQL Server.")
                .arg(QFileInfo(file).fileName(), network));
        reject(errors, error);
    }
    const OpenedFile opened = openDatabaseFile(file, busyWait);
    if (!opened.db) {
        const Error error = engineError(
            errc::Fail, QStringLiteral("42000"), native::CannotOpenDatabase,
            QStringLiteral("Cannot open database \"%1\" requested by the login. The login "
                           "failed. (%2)").arg(QFileInfo(file).fileName(), opened.reason));
        reject(errors, error);
    }
    sqlite3 *db = opened.db;
    // Statements that run too long are stopped at the command time-out.
    sqlite3_progress_handler(
        db, 4000,
        [](void *self) -> int {
            auto *d = static_cast<SqliteDriver *>(self);
            return d->m_deadline >= 0 && d->m_clock.elapsed() > d->m_deadline ? 1 : 0;
        },
        this);
    // @@IDENTITY and SCOPE_IDENTITY() read last_insert_rowid(): NULL after an INSERT into a
    // table without an identity column, as SQL Server answers, where SQLite gives the row's
    // internal number.
    sqlite3_create_function_v2(
        db, "last_insert_rowid", 0, SQLITE_UTF8, this,
        [](sqlite3_context *ctx, int, sqlite3_value **) {
            const auto *d = static_cast<const SqliteDriver *>(sqlite3_user_data(ctx));
            const qint64 row = sqlite3_last_insert_rowid(sqlite3_context_db_handle(ctx));
            if (d->m_noIdentity && row == d->m_noIdentityRow)
                return sqlite3_result_null(ctx);
            sqlite3_result_int64(ctx, row);
        },
        nullptr, nullptr, nullptr);
    return db;
}

void SqliteDriver::open(const ConnectionInfo &cinfo, int timeoutSeconds, QList<Error> *errors)
{
    close();
    m_db = openFile(cinfo.database, busyMilliseconds(timeoutSeconds > 0 ? timeoutSeconds : 30),
                    errors);
    m_file = cinfo.database;
    const QString given = cinfo.attributes.value(QStringLiteral("database"),
                                                cinfo.attributes.value(
                                                    QStringLiteral("initial catalog")));
    m_databaseName = given.trimmed().isEmpty() ? QFileInfo(m_file).completeBaseName()
                                               : given.trimmed();
    m_busyTimeout = -1;
    setBusyTimeout(timeoutSeconds > 0 ? timeoutSeconds : 30);
}

void SqliteDriver::close()
{
    m_cache.clear();
    m_schemaStale = true;
    m_schema = rewrite::Schema();   // its loader reads the connection being closed
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_nesting = 0;
    m_begun = false;
    m_identityInsert.clear();
    m_noIdentity = false;
}

void SqliteDriver::requireOpen(QList<Error> *errors) const
{
    if (m_db)
        return;
    const Error error = engineError(errc::ConnectionUnusable, QStringLiteral("08003"),
                                    native::BrokenConnection,
                                    QStringLiteral("The connection is closed."));
    reject(errors, error);
}

void SqliteDriver::fail(QList<Error> *errors, int code, const QString &message)
{
    const QList<Error> list = mapError(m_db, code, message);
    if (errors)
        errors->append(list);
    throw Exception(list.first());
}

int SqliteDriver::busyMilliseconds(int timeoutSeconds)
{
    // 0 waits as long as it takes, as ADO's CommandTimeout 0 does.
    return timeoutSeconds <= 0 ? 24 * 3600 * 1000 : timeoutSeconds * 1000;
}

void SqliteDriver::setBusyTimeout(int timeoutSeconds)
{
    const int ms = busyMilliseconds(timeoutSeconds);
    if (ms != m_busyTimeout) {
        sqlite3_busy_timeout(m_db, ms);
        m_busyTimeout = ms;
    }
}

std::vector<SqliteStatement> SqliteDriver::planned(const QString &sql)
{
    return SpeedPlans::planned(sql, m_db,
                               [this](const QString &text, const rewrite::StatementPlans *plans) {
                                   return rewriteBatch(text, schema(), plans);
                               });
}

QList<ResultSet> SqliteDriver::execute(const QString &sql, int timeoutSeconds,
                                       QList<Error> *errors)
{
    requireOpen(errors);
    Binder none;
    return runStatements(planned(sql), none, timeoutSeconds, errors);
}

QList<ResultSet> SqliteDriver::executeQuery(const QString &sql, const QVariantList &parameters,
                                            int timeoutSeconds, QList<Error> *errors)
{
    requireOpen(errors);
    Binder binder(parameters);
    return runStatements(planned(sql), binder, timeoutSeconds, errors);
}

qint64 SqliteDriver::executeWithParameters(const QString &sql, const QVariantList &parameters,
                                           QList<Error> *errors)
{
    requireOpen(errors);
    Binder binder(parameters);
    return executeBound(sql, binder, errors);
}

qint64 SqliteDriver::executeWithRow(const QString &sql, const RowStore &rows, qsizetype row,
                                    const QVector<int> &fields, QList<Error> *errors)
{
    requireOpen(errors);
    Binder binder(rows, row, fields);
    return executeBound(sql, binder, errors);
}

qint64 SqliteDriver::executeBound(const QString &sql, Binder &binder, QList<Error> *errors)
{
    // The layer builds these itself, in SQLite's dialect: one statement, and the same few texts
    // again and again. Its INSERTs and UPDATEs store their values as any statement does.
    const QString &text = m_writeBackTexts.text(sql, schema());
    StatementCache::Entry *cached = m_cache.acquire(text);
    sqlite3_stmt *stmt = cached ? cached->stmt : nullptr;
    if (!stmt) {
        if (sqlite3_prepare16_v3(m_db, text.utf16(), int(text.size() * 2),
                                 SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(errors, sqlite3_extended_errcode(m_db), messageOf(m_db));
        }
        cached = m_cache.keep(text, stmt);
    }
    binder.bind(stmt);
    m_deadline = -1;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    const qint64 changed = rc == SQLITE_DONE ? sqlite3_changes64(m_db) : 0;
    const StepEnd end = putAway(m_db, stmt, cached, rc);
    if (rc != SQLITE_DONE)
        fail(errors, end.code, end.message);
    return changed;
}

QList<ResultSet> SqliteDriver::callProcedure(const QString &name, const QVariantList &parameters,
                                             int timeoutSeconds, QList<Error> *errors)
{
    requireOpen(errors);
    return runProcedure(name, QStringList(), parameters, timeoutSeconds, errors);
}

QList<ResultSet> SqliteDriver::runProcedure(const QString &name, const QStringList &argumentNames,
                                            const QVariantList &values, int timeoutSeconds,
                                            QList<Error> *errors)
{
    // "[dbo].[sp1_getCfg];1" and "sp1_getCfg" name the same procedure.
    QString plain = name.trimmed();
    plain = plain.section(u';', 0, 0).section(u'.', -1).remove(u'[').remove(u']').trimmed();
    QString declared, body;
    sqlite3_stmt *stmt = nullptr;
    const QString lookup = QStringLiteral("SELECT parameters, body FROM %1 WHERE name = ? "
                                          "COLLATE NOCASE").arg(QLatin1String(procedureTable));
    if (sqlite3_prepare16_v2(m_db, lookup.utf16(), -1, &stmt, nullptr) == SQLITE_OK) {
        bindValue(stmt, 1, plain);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            declared = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            body = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        }
    }
    sqlite3_finalize(stmt);
    if (body.isEmpty()) {
        const Error error = engineError(errc::ErrorsInCommand, QStringLiteral("42000"),
                                        native::NoSuchProcedure,
                                        QStringLiteral("Could not find stored procedure '%1'.")
                                            .arg(plain));
        reject(errors, error);
    }
    // Named arguments go to their parameter, the others fill the rest in order.
    QStringList names;
    for (const QString &n : declared.split(u',', Qt::SkipEmptyParts))
        names.append(n.trimmed());
    QVariantList ordered(names.size());
    QVector<bool> given(names.size(), false);
    for (qsizetype a = 0; a < argumentNames.size(); ++a) {
        for (qsizetype p = 0; p < names.size() && !argumentNames.at(a).isEmpty(); ++p) {
            if (names.at(p).compare(argumentNames.at(a), Qt::CaseInsensitive) == 0) {
                ordered[p] = values.at(a);
                given[p] = true;
            }
        }
    }
    qsizetype next = 0;
    for (qsizetype a = 0; a < values.size(); ++a) {
        if (a < argumentNames.size() && !argumentNames.at(a).isEmpty())
            continue;
        while (next < names.size() && given.at(next))
            ++next;
        if (next < names.size()) {
            ordered[next] = values.at(a);
            given[next++] = true;
        }
    }
    Binder binder(names, ordered);
    return runBatch({body}, binder, timeoutSeconds, errors);
}

bool SqliteDriver::runTransactionVerb(const QString &verb, QList<Error> *errors)
{
    const bool inTransaction = sqlite3_get_autocommit(m_db) == 0;
    // SQLite rolls a transaction back by itself after some failures (a full disk, an I/O
    // error): what it ended is ended, and the ROLLBACK the caller sends after it is no fault.
    const bool lost = m_begun && !inTransaction;
    if (!inTransaction)
        m_nesting = 0;
    if (verb == u"BEGIN") {
        if (inTransaction) {
            ++m_nesting;
            return true;
        }
        m_begun = false;
        // Writers queue at BEGIN (with the busy time-out) instead of failing mid-transaction.
        runSimple("BEGIN IMMEDIATE", errors);
        m_begun = true;
        return true;
    }
    if (verb == u"ROLLBACK") {
        m_nesting = 0;
        m_begun = false;
        if (lost)
            return true;
        if (!inTransaction) {
            const Error error = engineError(
                errc::ErrorsInCommand, QStringLiteral("25000"), 3903,
                QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                               "TRANSACTION."));
            reject(errors, error);
        }
        const IdentitySequences handedOut = IdentitySequences::read(m_db);
        runSimple("ROLLBACK", errors);
        if (int code = SQLITE_OK; !handedOut.restore(m_db, &code))
            fail(errors, code, messageOf(m_db));
        return true;
    }
    // COMMIT / END
    if (m_nesting > 0) {
        --m_nesting;
        return true;
    }
    if (!inTransaction) {
        // A lost transaction stays marked, so that the caller's ROLLBACK that follows is quiet.
        const Error error = engineError(
            errc::ErrorsInCommand, QStringLiteral("25000"), 3902,
            QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN "
                           "TRANSACTION") + (lost ? QStringLiteral(": a failure rolled the "
                                                                   "transaction back.")
                                                  : QStringLiteral(".")));
        reject(errors, error);
    }
    runSimple("COMMIT", errors);
    m_begun = sqlite3_get_autocommit(m_db) == 0;
    return true;
}

void SqliteDriver::runSimple(const char *sql, QList<Error> *errors)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(errors, sqlite3_extended_errcode(m_db), messageOf(m_db));
}

// SQL Server compiles a whole batch before running it: a syntax error anywhere runs nothing.
// Names are resolved late there, so a missing table is left for the run to report, and so is
// everything after it.
void SqliteDriver::compileBatch(const std::vector<SqliteStatement> &statements,
                                QList<Error> *errors)
{
    bool unresolved = false;
    for (const SqliteStatement &statement : statements) {
        walkEntry(
            statement.text, [](const QString &) {}, [](QStringView, const QString &) {},
            [&](QStringView rest, qsizetype offset, const QString &) -> qsizetype {
                sqlite3_stmt *stmt = nullptr;
                const void *tail = nullptr;
                const int rc = sqlite3_prepare16_v3(m_db, rest.utf16(),
                                                    int(rest.size() * 2), 0, &stmt, &tail);
                sqlite3_finalize(stmt);
                if (rc != SQLITE_OK) {
                    const QList<Error> list = mapError(m_db, sqlite3_extended_errcode(m_db),
                                                       messageOf(m_db));
                    if (list.first().nativeError != native::Syntax) {
                        unresolved = true;
                        return 0;
                    }
                    if (errors)
                        errors->append(list);
                    throw Exception(list.first());
                }
                const qsizetype used = consumed(rest, tail);
                if (used < 0)
                    rejectNul(offset + (tail ? static_cast<const char16_t *>(tail) - rest.utf16()
                                             : 0), errors);
                return used;   // 0: only a comment was left
            });
        if (unresolved)
            return;
    }
}

QList<ResultSet> SqliteDriver::runBatch(const QStringList &entries, Binder &binder,
                                        int timeoutSeconds, QList<Error> *errors)
{
    std::vector<SqliteStatement> statements(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        statements[size_t(i)].text = entries.at(i);
    return runStatements(statements, binder, timeoutSeconds, errors);
}

const rewrite::Schema *SqliteDriver::schema()
{
    if (!m_schemaStale || !m_db)
        return &m_schema;
    m_schemaStale = false;
    m_writeBackTexts.clear();
    m_schema = schemaOnDemand(m_db);
    for (const ScalarFunction &f : registeredFunctions()) {
        rewrite::Schema::Function declared;
        for (const QString &type : f.argumentTypes)
            declared.arguments << rewrite::SqlType::fromDeclaration(type);
        declared.result = rewrite::SqlType::fromDeclaration(f.resultType);
        m_schema.addFunction(f.name, declared);
    }
    return &m_schema;
}

QList<ResultSet> SqliteDriver::runStatements(const std::vector<SqliteStatement> &statements,
                                             Binder &binder, int timeoutSeconds,
                                             QList<Error> *errors)
{
    if (statements.size() == 1 && statements.front().refusal) {
        reject(errors, engineError(errc::ErrorsInCommand, QStringLiteral("42000"),
                                   statements.front().refusal, statements.front().text));
    }
    for (const SqliteStatement &statement : statements) {
        refuseNul(statement.text, errors);
        refuseHalfPairs(statement.text, errors);
    }
    if (statements.size() > 1)
        compileBatch(statements, errors);
    if (timeoutSeconds > 0)
        setBusyTimeout(timeoutSeconds);
    m_deadline = timeoutSeconds > 0 ? m_clock.elapsed() + qint64(timeoutSeconds) * 1000 : -1;
    struct DeadlineReset
    {
        qint64 &deadline;
        ~DeadlineReset() { deadline = -1; }
    } reset{m_deadline};

    QList<ResultSet> results;
    QList<Error> failures;
    std::vector<char> truth(statements.size(), 0);
    for (size_t index = 0; index < statements.size(); ++index) {
        const SqliteStatement &statement = statements[index];
        bool guarded = true;
        for (int guard : statement.guards)
            guarded = guarded && truth[size_t(guard / 2)] == char(guard % 2);
        if (!guarded)
            continue;
        if (!statement.identityInsertTable.isEmpty()) {
            // one table at a time has it on, for this connection
            if (statement.identityInsertOn)
                m_identityInsert = statement.identityInsertTable;
            else if (m_identityInsert.compare(statement.identityInsertTable,
                                              Qt::CaseInsensitive) == 0)
                m_identityInsert.clear();
            continue;
        }
        if (!statement.explicitIdentityTable.isEmpty()
            && m_identityInsert.compare(statement.explicitIdentityTable, Qt::CaseInsensitive)
                   != 0) {
            reject(errors, engineError(errc::ErrorsInCommand, QStringLiteral("23000"), 544,
                                       QStringLiteral("Cannot insert explicit value for identity "
                                                      "column in table '%1' when "
                                                      "IDENTITY_INSERT is set to OFF.")
                                           .arg(statement.explicitIdentityTable)));
        }
        const QString &entry = statement.text;
        if (statement.condition) {
            truth[index] = conditionHolds(entry, binder, errors);
            continue;
        }
        walkEntry(
            entry, [&](const QString &verb) { runTransactionVerb(verb, errors); },
            [&](QStringView rest, const QString &verb) {
                ProcedureCall call;
                if (!call.parse(rest.toString()))
                    fail(errors, SQLITE_ERROR,
                         QStringLiteral("near \"%1\": syntax error").arg(verb));
                results += runProcedure(call.name, call.argumentNames, call.values,
                                        timeoutSeconds, errors);
            },
            [&](QStringView rest, qsizetype offset, const QString &verb) {
                return runPiece(statement, rest, offset, verb, binder, &results, &failures,
                                errors);
            });
    }
    if (!failures.isEmpty()) {
        if (errors)
            errors->append(failures);
        throw Exception(failures.first());
    }
    return results;
}

// One statement of an entry, starting at `offset`, compiled (or taken from the cache) and run;
// how much of `rest` it used (0: only a comment was left). A constraint failure is added to
// `failures` and the batch goes on, as on SQL Server; any other failure throws.
qsizetype SqliteDriver::runPiece(const SqliteStatement &statement, QStringView rest,
                                 qsizetype offset, const QString &verb, Binder &binder,
                                 QList<ResultSet> *results, QList<Error> *failures,
                                 QList<Error> *errors)
{
    const QString &entry = statement.text;
    // An INSERT of literal values runs as its shape with the values bound, so that
    // the program's INSERT texts, row after row, compile once.
    std::optional<LiteralInsert> literals;
    if (offset == 0)
        literals = literalInsert(entry);
    sqlite3_stmt *stmt = nullptr;
    StatementCache::Entry *cached = nullptr;
    if (literals) {
        cached = m_cache.acquire(literals->shape);
        stmt = cached ? cached->stmt : nullptr;
        if (!stmt) {
            const QString &shape = literals->shape;
            const bool again = m_cache.seenBefore(shape);
            if (sqlite3_prepare16_v3(m_db, shape.utf16(), int(shape.size() * 2),
                                     again ? SQLITE_PREPARE_PERSISTENT : 0, &stmt,
                                     nullptr) != SQLITE_OK || !stmt) {
                // Failures are reported for the text as written.
                sqlite3_finalize(stmt);
                stmt = nullptr;
                literals.reset();
            } else if (again) {
                cached = m_cache.keep(shape, stmt);
            }
        }
    }
    // The common case, one statement per entry, reuses its compiled form.
    if (!literals)
        cached = offset == 0 ? m_cache.acquire(entry) : nullptr;
    if (!literals && cached)
        stmt = cached->stmt;
    qsizetype next = entry.size();
    if (!stmt) {
        const void *tail = nullptr;
        const bool again = offset == 0 && m_cache.seenBefore(entry);
        const int rc = sqlite3_prepare16_v3(m_db, rest.utf16(), int(rest.size() * 2),
                                            again ? SQLITE_PREPARE_PERSISTENT : 0, &stmt,
                                            &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(errors, sqlite3_extended_errcode(m_db), messageOf(m_db));
        }
        const qsizetype used = consumed(rest, tail);
        if (used < 0) {
            sqlite3_finalize(stmt);
            rejectNul(offset + (static_cast<const char16_t *>(tail) - rest.utf16()),
                      errors);
        }
        if (!stmt || used == 0) {
            sqlite3_finalize(stmt);
            return 0;   // only a comment was left
        }
        next = offset + used;
        if (again && isBlank(QStringView(entry).mid(next)))
            cached = m_cache.keep(entry, stmt);
    }
    Binder literalValues(literals ? literals->values : QVariantList());
    const int rc = runStatement(stmt, verb, literals ? literalValues : binder,
                                statement.columnTypes, results);
    if (verb == u"CREATE" || verb == u"ALTER" || verb == u"DROP")
        m_schemaStale = true;
    if (rc == SQLITE_DONE && verb == u"INSERT") {
        m_noIdentity = statement.insertWithoutIdentity;
        m_noIdentityRow = sqlite3_last_insert_rowid(m_db);
    }
    const StepEnd end = putAway(m_db, stmt, cached, rc);
    if (rc != SQLITE_DONE) {
        // A constraint failure ends the statement, not the batch, as on SQL Server.
        if ((end.code & 0xff) != SQLITE_CONSTRAINT)
            fail(errors, end.code, end.message);
        failures->append(mapError(m_db, end.code, end.message));
    }
    return next - offset;
}

bool SqliteDriver::conditionHolds(const QString &sql, Binder &binder, QList<Error> *errors)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * 2), &stmt, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(errors, sqlite3_extended_errcode(m_db), messageOf(m_db));
    }
    binder.bind(stmt);
    const int rc = sqlite3_step(stmt);
    const bool holds = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = messageOf(m_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(errors, code, message);
    return holds;
}

int SqliteDriver::runStatement(sqlite3_stmt *stmt, const QString &verb, Binder &binder,
                               const QVector<rewrite::SqlType> &types,
                               QList<ResultSet> *results)
{
    binder.bind(stmt);
    int rc = SQLITE_DONE;
    if (sqlite3_column_count(stmt) > 0) {
        ResultSet result = readRows(stmt, types, &rc);
        if (rc == SQLITE_DONE)
            results->append(std::move(result));
        return rc;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc == SQLITE_DONE) {
        ResultSet result;
        result.recordsAffected = changesRows(verb) ? sqlite3_changes64(m_db) : -1;
        results->append(std::move(result));
    }
    return rc;
}

namespace {

// Integers that fit an int are ints, as the provider gives them.
void integerValue(qint64 v, RowStore *rows)
{
    if (v >= INT_MIN && v <= INT_MAX)
        rows->appendInt(int(v));
    else
        rows->appendLongLong(v);
}

// A number kept as its text in a BLOB (past a double's digits) read as the nearest double.
bool exactAsDouble(sqlite3_stmt *stmt, int i, RowStore *rows)
{
    bool ok = false;
    const double v = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                sqlite3_column_bytes(stmt, i)).toDouble(&ok);
    if (ok)
        rows->appendDouble(v);
    return ok;
}

// A value read by its column's declared kind; false when its storage does not fit the kind
// (SQLite lets any value into any column), and it is then read by its storage.
bool readTyped(sqlite3_stmt *stmt, int i, int storage, ValueKind kind, RowStore *rows)
{
    switch (kind) {
    case ValueKind::Integer:
        if (storage != SQLITE_INTEGER)
            return false;
        integerValue(sqlite3_column_int64(stmt, i), rows);
        return true;
    case ValueKind::BigInteger:
        if (storage != SQLITE_INTEGER)
            return false;
        rows->appendLongLong(sqlite3_column_int64(stmt, i));
        return true;
    case ValueKind::Double:
        if (storage == SQLITE_BLOB)
            return exactAsDouble(stmt, i, rows);
        if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT)
            return false;
        rows->appendDouble(sqlite3_column_double(stmt, i));
        return true;
    case ValueKind::Currency:
    case ValueKind::WholeDecimal: {
        if (storage == SQLITE_INTEGER && kind == ValueKind::WholeDecimal) {
            rows->appendLongLong(sqlite3_column_int64(stmt, i));
            return true;
        }
        text::Currency amount;
        bool ok = false;
        if (storage == SQLITE_INTEGER) {
            ok = amountOf(qint64(sqlite3_column_int64(stmt, i)), &amount);
        } else if (storage == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(stmt, i);
            // A whole-number decimal holds fractions only when SQLite let them in.
            if (kind == ValueKind::WholeDecimal && v == std::trunc(v) && std::fabs(v) < 9e18) {
                rows->appendLongLong(qint64(v));
                return true;
            }
            ok = amountOf(v, &amount);
        } else if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
            // an amount past a double's digits is kept as its text (in a BLOB)
            amount = text::Currency::fromString(
                QString::fromUtf8(storage == SQLITE_TEXT
                                      ? reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))
                                      : static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                  sqlite3_column_bytes(stmt, i)), &ok);
        }
        if (ok)
            rows->appendAmount(amount);
        else if (storage == SQLITE_BLOB)
            return exactAsDouble(stmt, i, rows);  // past what an amount holds
        return ok;
    }
    case ValueKind::Boolean:
        if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT)
            return false;
        rows->appendBool(sqlite3_column_double(stmt, i) != 0);
        return true;
    case ValueKind::DateTime: {
        if (storage != SQLITE_TEXT)
            return false;
        const char *chars = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        const int bytes = sqlite3_column_bytes(stmt, i);
        const QString text = QString::fromUtf8(chars, bytes);
        QDateTime date;
        // Only the stored form reads as a date: a text in another form keeps its letters, so
        // that writing it back finds the row.
        if (isStoredDateTime(text) && parseIsoDateTime(text, &date))
            rows->appendValue(QVariant(date));
        else
            rows->appendUtf8(chars, bytes);
        return true;
    }
    default:
        return false;
    }
}

// A value by its SQLite storage class.
void readStored(sqlite3_stmt *stmt, int i, int storage, ColumnInfo *column, RowStore *rows)
{
    switch (storage) {
    case SQLITE_INTEGER:
        integerValue(sqlite3_column_int64(stmt, i), rows);
        break;
    case SQLITE_FLOAT:
        rows->appendDouble(sqlite3_column_double(stmt, i));
        break;
    case SQLITE_BLOB:
        rows->appendValue(QVariant(QByteArray(
            static_cast<const char *>(sqlite3_column_blob(stmt, i)),
            sqlite3_column_bytes(stmt, i))));
        break;
    default: {
        const char *chars = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        const int bytes = sqlite3_column_bytes(stmt, i);
        rows->appendUtf8(chars, bytes);
        // A computed text's size is its longest value.
        if (column->type == adVarWChar && column->baseTable.isEmpty())
            column->definedSize = qMax<qint32>(column->definedSize, bytes);
        break;
    }
    }
}

} // namespace

ResultSet SqliteDriver::readRows(sqlite3_stmt *stmt, const QVector<rewrite::SqlType> &types,
                                 int *rc)
{
    ResultSet result;
    result.hasColumns = true;
    // Stepped before its columns are read: a statement compiled before a table was made again
    // is compiled anew by its first step, and only then tells the table's new columns.
    *rc = sqlite3_step(stmt);
    if (*rc != SQLITE_ROW && *rc != SQLITE_DONE)
        return result;  // the connection's error stays the step's
    const int count = sqlite3_column_count(stmt);
    QVector<ValueKind> kinds(count, ValueKind::Any);
    QVector<bool> computed(count, false);
    result.columns.reserve(count);
    for (int i = 0; i < count; ++i) {
        ColumnInfo info;
        info.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char *decl = sqlite3_column_decltype(stmt, i);
        const char *table = sqlite3_column_table_name(stmt, i);
        const char *origin = sqlite3_column_origin_name(stmt, i);
        // A computed column has the type of its expression; a plain column its declared one.
        const bool typed = !decl && types.size() == count && types.at(i).known();
        if (typed || decl) {
            const DeclaredType t = typed ? declaredType(types.at(i).name())
                                         : declaredType(QString::fromUtf8(decl));
            info.type = t.type;
            info.definedSize = t.definedSize;
            info.precision = t.precision;
            info.scale = t.scale;
            kinds[i] = t.kind;
        } else {
            computed[i] = true;
        }
        if (table && origin) {
            info.baseTable = QString::fromUtf8(table);
            info.baseColumn = QString::fromUtf8(origin);
            int notNull = 0, primaryKey = 0, autoIncrement = 0;
            if (sqlite3_table_column_metadata(m_db, sqlite3_column_database_name(stmt, i), table,
                                              origin, nullptr, nullptr, &notNull, &primaryKey,
                                              &autoIncrement) == SQLITE_OK) {
                info.nullable = !notNull;
                info.key = primaryKey;
                info.autoIncrement = autoIncrement;
            }
        }
        result.columns.append(info);
    }

    result.rows = RowStore(count);
    RowStore &rows = result.rows;
    for (; *rc == SQLITE_ROW; *rc = sqlite3_step(stmt)) {
        for (int i = 0; i < count; ++i) {
            const int storage = sqlite3_column_type(stmt, i);
            if (storage == SQLITE_NULL) {
                rows.appendNull();
                continue;
            }
            if (computed[i]) {
                // A computed column takes its type from its first value.
                const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                const QString text = storage == SQLITE_TEXT
                    ? QString::fromUtf8(chars, sqlite3_column_bytes(stmt, i)) : QString();
                const qint64 integer = storage == SQLITE_INTEGER ? sqlite3_column_int64(stmt, i)
                                                                 : 0;
                const DeclaredType t = computedType(storage, integer, text);
                ColumnInfo &info = result.columns[i];
                info.type = t.type;
                info.definedSize = t.definedSize;
                info.precision = t.precision;
                info.scale = t.scale;
                kinds[i] = t.kind;
                computed[i] = false;
            }
            if (!readTyped(stmt, i, storage, kinds[i], &rows))
                readStored(stmt, i, storage, &result.columns[i], &rows);
        }
    }
    return result;
}

QVariant SqliteDriver::lastIdentity()
{
    if (!m_db)
        return nullValue();
    return QVariant(qlonglong(sqlite3_last_insert_rowid(m_db)));
}

void SqliteDriver::beginTransaction(QList<Error> *errors)
{
    requireOpen(errors);
    runTransactionVerb(QStringLiteral("BEGIN"), errors);
}

void SqliteDriver::commit(QList<Error> *errors)
{
    requireOpen(errors);
    runTransactionVerb(QStringLiteral("COMMIT"), errors);
}

void SqliteDriver::rollback(QList<Error> *errors)
{
    requireOpen(errors);
    runTransactionVerb(QStringLiteral("ROLLBACK"), errors);
}

std::optional<bool> SqliteDriver::inTransaction() const
{
    return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0;
}

void SqliteDriver::setDefaultDatabase(const QString &database, QList<Error> *errors)
{
    requireOpen(errors);
    const QString file = siblingDatabaseFile(m_file, database);
    if (QFileInfo(file) == QFileInfo(m_file)) {
        m_databaseName = database.trimmed();
        return;
    }
    if (sqlite3_get_autocommit(m_db) == 0) {
        const Error error = engineError(errc::Fail, QStringLiteral("25000"), 3902,
                                        QStringLiteral("The database cannot be changed inside "
                                                       "a transaction."));
        reject(errors, error);
    }
    if (!QFileInfo(file).isFile()) {
        const Error error = engineError(errc::Fail, QStringLiteral("42000"),
                                        native::NoSuchDatabase,
                                        QStringLiteral("Database '%1' does not exist. Make sure "
                                                       "that the name is entered correctly.")
                                            .arg(database.trimmed()));
        reject(errors, error);
    }
    sqlite3 *db = openFile(file, m_busyTimeout, errors);
    close();
    m_db = db;
    m_file = file;
    m_databaseName = database.trimmed();
    const int busy = m_busyTimeout;
    m_busyTimeout = -1;
    setBusyTimeout(busy / 1000);
}

QStringList SqliteDriver::tables(QList<Error> *errors)
{
    requireOpen(errors);
    QStringList names;
    Binder none;
    const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', "
                                       "'view') AND name NOT LIKE 'sqlite!_%' ESCAPE '!' AND "
                                       "name <> '%1' ORDER BY name")
                            .arg(QLatin1String(procedureTable));
    for (const ResultSet &r : runBatch({sql}, none, 0, errors)) {
        for (const QVector<QVariant> &row : r.rows)
            names.append(row.value(0).toString());
    }
    return names;
}

QStringList SqliteDriver::views(QList<Error> *errors)
{
    requireOpen(errors);
    QStringList names;
    Binder none;
    for (const ResultSet &r : runBatch(
             {QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name")},
             none, 0, errors)) {
        for (const QVector<QVariant> &row : r.rows)
            names.append(row.value(0).toString());
    }
    return names;
}

QList<ColumnInfo> SqliteDriver::tableColumns(const QString &table, QList<Error> *errors)
{
    requireOpen(errors);
    QList<ColumnInfo> columns;
    Binder binder(QVariantList{table});
    const QString sql = QStringLiteral("SELECT name, type, \"notnull\", pk FROM "
                                       "pragma_table_info(?) ORDER BY cid");
    const QByteArray tableName = table.toUtf8();
    for (const ResultSet &r : runBatch({sql}, binder, 0, errors)) {
        for (const QVector<QVariant> &row : r.rows) {
            ColumnInfo info;
            info.name = row.value(0).toString();
            const DeclaredType t = declaredType(row.value(1).toString());
            info.type = t.type;
            info.definedSize = t.definedSize;
            info.precision = t.precision;
            info.scale = t.scale;
            info.baseTable = table;
            info.baseColumn = info.name;
            info.nullable = row.value(2).toInt() == 0;
            info.key = row.value(3).toInt() > 0;
            if (info.key) {
                int autoIncrement = 0;
                const QByteArray column = info.name.toUtf8();
                sqlite3_table_column_metadata(m_db, nullptr, tableName.constData(),
                                              column.constData(), nullptr, nullptr, nullptr,
                                              nullptr, &autoIncrement);
                info.autoIncrement = autoIncrement;
            }
            columns.append(info);
        }
    }
    return columns;
}

QString SqliteDriver::quoteName(const QString &name) const
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace ado::sqlite
