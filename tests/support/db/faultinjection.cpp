/*
 * Wraps each driver the default factory creates so that tests can make a connection fail on
 * demand. Constructing the controller installs a driver factory, and every wrapper that factory
 * builds shares one state block with the controller. A switch set on the controller therefore
 * takes effect at the next call of a connection that is already open. The wrapper consults that
 * state first, and either throws a prepared error or forwards the call to the real driver. Whether
 * a link is broken is kept per wrapper, so one dropped connection leaves the others working.
 */
#include "platform/ado/connection_seam.h"
#include "tests/support/db/faultinjection.h"

#include "platform/ado/connection.h"
#include "platform/ado/connectionstring.h"
#include "platform/ado/driver.h"
#include "platform/ado/exception.h"

#include <optional>

// Shared by the controller and all wrappers. There is no locking here, so setters, hooks and
// driver calls must not run concurrently on different threads.
struct FaultInjection::State
{
    bool down = false;
    int drops = 0;
    // Holds at most one pending error; empty means no failure is armed.
    std::optional<ado::Error> failure;
    std::optional<ado::Error> openFailure;
    int opens = 0;
    QStringList openTexts;
    std::function<void()> onOpen;
    std::function<void(const QString &)> onExecute;
    int executions = 0;
    QStringList executed;
};

namespace {

// Reports an error both ways: appended to the caller's list when there is one, then thrown. It
// never returns, so any state change has to happen before the call.
[[noreturn]] void fail(const ado::Error &error, QList<ado::Error> *errors)
{
    if (errors)
        errors->append(error);
    throw ado::Exception(error);
}

class FaultyDriver : public ado::Driver
{
public:
    FaultyDriver(std::unique_ptr<ado::Driver> inner, std::shared_ptr<FaultInjection::State> state)
        : m_inner(std::move(inner))
        , m_state(std::move(state))
    {}

    QString engineName() const override { return m_inner->engineName(); }

    void open(const ado::ConnectionInfo &cinfo, int timeoutSeconds,
              QList<ado::Error> *errors) override
    {
        // Counted and recorded before the hook runs, so a hook that reads opens() already sees
        // this attempt.
        ++m_state->opens;
        m_state->openTexts << cinfo.safeText();
        if (m_state->onOpen)
            m_state->onOpen();
        // Read after the hook, so a callback that calls serverDown() or serverUp() decides the
        // outcome of this very attempt.
        if (m_state->down) {
            // Keeps the number, source and native error of a broken connection, and replaces only
            // the SQL state and the text to describe a failed connect.
            ado::Error error = FaultInjection::brokenConnection();
            error.sqlState = QStringLiteral("08001");
            error.description = QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data "
                                               "source");
            fail(error, errors);
        }
        if (m_state->openFailure) {
            // Copied and cleared before throwing, because fail() does not return; otherwise each
            // later open would fail too.
            const ado::Error error = *m_state->openFailure;
            m_state->openFailure.reset();
            fail(error, errors);
        }
        m_inner->open(cinfo, timeoutSeconds, errors);
        // Reached only if the real open did not throw, so a failed reopen leaves a broken link
        // broken.
        m_broken = false;
    }

    void close() override
    {
        m_broken = false;
        // Asks the real driver, not this wrapper's isOpen(): after a simulated break the wrapper
        // reports closed while the real connection may still be open and need closing.
        if (m_inner->isOpen())
            m_inner->close();
    }

    bool isOpen() const override { return !m_broken && m_inner->isOpen(); }

    QList<ado::ResultSet> execute(const QString &sql, int timeoutSeconds,
                                  QList<ado::Error> *errors) override
    {
        ++m_state->executions;
        m_state->executed << sql;
        if (m_state->onExecute)
            m_state->onExecute(sql);
        // A link that is already broken throws here, before a planned drop or failure is used up.
        checkLink(errors);
        // With a count of 2, the first execution leaves 1 and breaks the link. Repeating it
        // without reopening throws in checkLink() and the count stays 1; after a reopen the next
        // execution takes it to 0, and the one after that goes through.
        if (m_state->drops > 0) {
            --m_state->drops;
            breakLink(errors);
        }
        // Drops come first, so an armed failure waits until none are left. Unlike a drop, it
        // leaves the link usable.
        if (m_state->failure) {
            const ado::Error error = *m_state->failure;
            m_state->failure.reset();
            fail(error, errors);
        }
        return m_inner->execute(sql, timeoutSeconds, errors);
    }

    qint64 executeWithParameters(const QString &sql, const QVariantList &parameters,
                                 QList<ado::Error> *errors) override
    {
        checkLink(errors);
        return m_inner->executeWithParameters(sql, parameters, errors);
    }

    QList<ado::ResultSet> executeQuery(const QString &sql, const QVariantList &parameters,
                                       int timeoutSeconds, QList<ado::Error> *errors) override
    {
        checkLink(errors);
        return m_inner->executeQuery(sql, parameters, timeoutSeconds, errors);
    }

    QList<ado::ResultSet> callProcedure(const QString &name, const QVariantList &parameters,
                                        int timeoutSeconds, QList<ado::Error> *errors) override
    {
        checkLink(errors);
        return m_inner->callProcedure(name, parameters, timeoutSeconds, errors);
    }

    QVariant lastIdentity() override { return m_inner->lastIdentity(); }

    void beginTransaction(QList<ado::Error> *errors) override
    {
        checkLink(errors);
        m_inner->beginTransaction(errors);
    }
    void commit(QList<ado::Error> *errors) override
    {
        checkLink(errors);
        m_inner->commit(errors);
    }
    void rollback(QList<ado::Error> *errors) override
    {
        checkLink(errors);
        m_inner->rollback(errors);
    }

    QString defaultDatabase() const override { return m_inner->defaultDatabase(); }
    void setDefaultDatabase(const QString &database, QList<ado::Error> *errors) override
    {
        checkLink(errors);
        m_inner->setDefaultDatabase(database, errors);
    }

    QStringList tables(QList<ado::Error> *errors) override
    {
        checkLink(errors);
        return m_inner->tables(errors);
    }
    QList<ado::ColumnInfo> tableColumns(const QString &table, QList<ado::Error> *errors) override
    {
        checkLink(errors);
        return m_inner->tableColumns(table, errors);
    }
    QStringList views(QList<ado::Error> *errors) override { return m_inner->views(errors); }

    QString quoteName(const QString &name) const override { return m_inner->quoteName(name); }

private:
    // A call on a broken link, or while the server is away, breaks the connection.
    void checkLink(QList<ado::Error> *errors)
    {
        // Going down marks a link as broken only when a checked call is made, so a connection left
        // idle through serverDown() and serverUp() carries on unharmed.
        if (m_broken || m_state->down)
            breakLink(errors);
    }

    [[noreturn]] void breakLink(QList<ado::Error> *errors)
    {
        m_broken = true;
        fail(FaultInjection::brokenConnection(), errors);
    }

    std::unique_ptr<ado::Driver> m_inner;
    // Shared ownership keeps the state valid for a connection that outlives the FaultInjection
    // object.
    std::shared_ptr<FaultInjection::State> m_state;
    bool m_broken = false;
};

} // namespace

FaultInjection::FaultInjection()
    : m_state(std::make_shared<State>())
{
    // The lambda captures this copy instead of the object itself, so the factory holds no pointer
    // to the controller.
    std::shared_ptr<State> state = m_state;
    ado::setDriverFactory([state](const ado::ConnectionInfo &cinfo)
                                          -> std::unique_ptr<ado::Driver> {
        std::unique_ptr<ado::Driver> inner = ado::Connection::createDefaultDriver(cinfo);
        // Passes on the absence of a driver as null, since a wrapper would dereference its inner
        // driver on the first call.
        if (!inner)
            return nullptr;
        return std::make_unique<FaultyDriver>(std::move(inner), state);
    });
}

FaultInjection::~FaultInjection()
{
    // Affects only drivers created from now on; existing wrappers keep their state and any faults
    // still armed.
    ado::setDriverFactory(nullptr);
}

void FaultInjection::serverDown() { m_state->down = true; }
void FaultInjection::serverUp() { m_state->down = false; }
bool FaultInjection::isDown() const { return m_state->down; }
// Replaces the remaining count instead of adding to it, so 0 cancels planned drops.
void FaultInjection::dropNextExecutions(int count) { m_state->drops = count; }
// Arming again before the error is used replaces the earlier one; failures do not queue.
void FaultInjection::failNextExecution(const ado::Error &error) { m_state->failure = error; }
void FaultInjection::failNextOpen(const ado::Error &error) { m_state->openFailure = error; }
void FaultInjection::onOpen(std::function<void()> callback)
{
    m_state->onOpen = std::move(callback);
}

void FaultInjection::onExecute(std::function<void(const QString &)> callback)
{
    m_state->onExecute = std::move(callback);
}
int FaultInjection::opens() const { return m_state->opens; }
QStringList FaultInjection::openTexts() const { return m_state->openTexts; }
int FaultInjection::executions() const { return m_state->executions; }
QStringList FaultInjection::executed() const { return m_state->executed; }

ado::Error FaultInjection::brokenConnection()
{
    return ado::Error{ado::errc::Fail,
                      QStringLiteral("[FreeTDS][SQL Server]Communication link failure"),
                      QStringLiteral("Microsoft OLE DB Provider for ODBC Drivers"),
                      QStringLiteral("08S01"), ado::native::BrokenConnection};
}
