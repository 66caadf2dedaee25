#include "platform/ado/sqlite/sqliteopenahead.h"

#include "platform/ado/sqlite/sqlitefilesystem.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace ado::sqlite {

namespace {

// A writer of another process holding the file is not waited for long here: the connection
// waits its own time when it opens the file again.
constexpr int AheadBusyWait = 1000;

struct Ahead
{
    std::thread worker;
    OpenedFile opened;
};

// Those never taken are waited for and closed when the program ends.
struct Registry
{
    std::mutex mutex;
    std::map<QString, std::unique_ptr<Ahead>> byFile;
    int taken = 0;

    ~Registry()
    {
        for (auto &[name, ahead] : byFile) {
            ahead->worker.join();
            sqlite3_close_v2(ahead->opened.db);
        }
    }
};

Registry &registry()
{
    static Registry entries;
    return entries;
}

} // namespace

void OpenAhead::start(const QString &file)
{
    // A file the engine refuses to open (one in a network folder) is left to the connection.
    if (file.isEmpty() || !filesystem::networkFileSystem(file).isEmpty())
        return;
    Registry &entries = registry();
    const std::lock_guard<std::mutex> locked(entries.mutex);
    if (entries.byFile.count(file))
        return;
    auto ahead = std::make_unique<Ahead>();
    Ahead *target = ahead.get();
    target->worker = std::thread(
        [target, file] { target->opened = openDatabaseFile(file, AheadBusyWait); });
    entries.byFile.emplace(file, std::move(ahead));
}

OpenedFile OpenAhead::take(const QString &file)
{
    std::unique_ptr<Ahead> ahead;
    {
        Registry &entries = registry();
        const std::lock_guard<std::mutex> locked(entries.mutex);
        const auto it = entries.byFile.find(file);
        if (it == entries.byFile.end())
            return {};
        ahead = std::move(it->second);
        entries.byFile.erase(it);
    }
    ahead->worker.join();
    if (ahead->opened.db) {
        Registry &entries = registry();
        const std::lock_guard<std::mutex> locked(entries.mutex);
        ++entries.taken;
    }
    return ahead->opened;
}

int OpenAhead::pending()
{
    Registry &entries = registry();
    const std::lock_guard<std::mutex> locked(entries.mutex);
    return int(entries.byFile.size());
}

int OpenAhead::taken()
{
    Registry &entries = registry();
    const std::lock_guard<std::mutex> locked(entries.mutex);
    return entries.taken;
}

} // namespace ado::sqlite
