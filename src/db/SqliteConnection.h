#pragma once

#include "db/DbEngine.h"

struct sqlite3;
class Database;

// The file engine: one SQLCipher connection to one encrypted file.
class SqliteConnection final : public DbConnection
{
public:
    ~SqliteConnection() override;

    // Opens (or, with `create`, makes the engine write into) the file; nothing on failure,
    // with the reason given to `db`. `create` also lets an empty file through.
    static std::unique_ptr<SqliteConnection> open(Database &db, const QString &path,
                                                  const QString &password, bool readOnly,
                                                  bool create, int busyTimeoutMs);

    std::unique_ptr<DbStatement> prepare(const QString &sql, bool reusable) override;
    qint64 lastInsertId() override;
    int changes() const override;
    bool beginWrite() override;
    bool commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void setBusyTimeout(int milliseconds) override;
    bool tableExists(const QString &table) override;
    bool indexExists(const QString &index) override;
    bool indexIsUnique(const QString &index) override;
    QStringList columns(const QString &table) override;
    QString columnDefault(const QString &table, const QString &column) override;
    bool dropColumn(const QString &table, const QString &column) override;
    int userVersion() override;
    bool setUserVersion(int version) override;
    QStringList tables() override;

    // The file engine's own copies (see Database::exportCopy, copyPagesTo).
    bool exportCopy(const QString &emptyFile, const QString &password);
    bool copyPagesTo(const QString &emptyFile, const QString &password);

    void takeEngineError();
    sqlite3 *handle() const { return m_db; }

private:
    SqliteConnection(Database &db, sqlite3 *handle) : m_owner(db), m_db(handle) {}

    Database &m_owner;
    sqlite3 *m_db;
};
