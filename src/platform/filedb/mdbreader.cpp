#include "platform/filedb/mdbreader.h"

#include <QFile>

#include <mdbtools.h>

#include <vector>

namespace filedb {

namespace {

class Database
{
public:
    explicit Database(const QString &path)
        : m_mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS))
    {
        if (m_mdb && !mdb_read_catalog(m_mdb, MDB_TABLE)) {
            mdb_close(m_mdb);
            m_mdb = nullptr;
        }
    }
    ~Database()
    {
        if (m_mdb)
            mdb_close(m_mdb);
    }
    bool ok(const QString &path, QString *error) const
    {
        if (m_mdb)
            return true;
        *error = QStringLiteral("Could not find file '%1'.").arg(path);
        return false;
    }
    MdbHandle *handle() const { return m_mdb; }

    template<typename F>
    void eachTable(F f) const
    {
        for (unsigned int i = 0; i < m_mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry->object_type == MDB_TABLE)
                f(entry);
        }
    }

private:
    MdbHandle *m_mdb = nullptr;
};

} // namespace

bool mdbTables(const QString &path, QStringList *tables, QString *error)
{
    Database db(path);
    if (!db.ok(path, error))
        return false;
    tables->clear();
    db.eachTable([&](MdbCatalogEntry *entry) {
        tables->append(QString::fromUtf8(entry->object_name));
    });
    return true;
}

bool readMdbTable(const QString &path, const QString &name, Table *table, QString *error)
{
    Database db(path);
    if (!db.ok(path, error))
        return false;
    MdbCatalogEntry *found = nullptr;
    db.eachTable([&](MdbCatalogEntry *entry) {
        if (!found && QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive)
                          == 0)
            found = entry;
    });
    MdbTableDef *def = found ? mdb_read_table(found) : nullptr;
    if (!def) {
        *error = QStringLiteral("The Microsoft Jet database engine cannot find the input table "
                                "or query '%1'.").arg(name);
        return false;
    }
    mdb_read_columns(def);
    mdb_rewind_table(def);
    const int columns = int(def->num_cols);
    std::vector<std::vector<char>> buffers(columns, std::vector<char>(MDB_BIND_SIZE));
    std::vector<int> lengths(columns);
    table->columns.clear();
    table->rows.clear();
    for (int c = 0; c < columns; ++c) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(def->columns, c));
        table->columns.append(QString::fromUtf8(col->name));
        mdb_bind_column(def, c + 1, buffers[c].data(), &lengths[c]);
    }
    while (mdb_fetch_row(def)) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) {
            if (lengths[c] <= 0)
                row[c] = QVariant::fromValue(nullptr);
            else
                row[c] = QString::fromUtf8(buffers[c].data(), lengths[c]);
        }
        table->rows.append(row);
    }
    mdb_free_tabledef(def);
    return true;
}

} // namespace filedb
