#pragma once

#include "db/DbEngine.h"

#include <QByteArray>
#include <QHash>
#include <QList>

struct pg_conn;
struct pg_result;
class Database;

// The server engine: one libpq connection to a PostgreSQL database.
//
// Writers queue as on the file: the outermost transaction takes one advisory lock of the
// database before anything else (the server's BEGIN IMMEDIATE), so what a writer checks still
// holds when it writes; readers never wait. A connection lost between actions is made again
// by the next statement; one lost inside a transaction fails the rest of that transaction.
class PgConnection final : public DbConnection
{
public:
    ~PgConnection() override;

    // Connects to the database the URL names. `password` is used when neither the URL,
    // PGPASSWORD nor ~/.pgpass gives one. Without `create` the database must hold our tables;
    // with it, it must hold no tables at all.
    static std::unique_ptr<PgConnection> open(Database &db, const QString &url,
                                              const QString &password, bool readOnly, bool create,
                                              int busyTimeoutMs);

    std::unique_ptr<DbStatement> prepare(const QString &sql, bool reusable) override;
    qint64 lastInsertId() override;
    int changes() const override { return m_changes; }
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

    // For the statements of this connection.
    pg_conn *handle() const { return m_conn; }
    // Makes the connection again when it was lost outside a transaction; false (with the
    // reason) when the server cannot be reached.
    bool ensureConnected();
    // Changes whenever the connection was made again (prepared statements are gone then).
    int generation() const { return m_generation; }
    QByteArray newStatementName();
    void releaseStatement(const QByteArray &name, int generation);
    // Takes a statement's result: true when it succeeded; otherwise the reason is given,
    // with the names it quotes spelled as the statement wrote them (`spellings`).
    bool checkResult(pg_result *result, const QHash<QString, QString> *spellings = nullptr);
    void setChanges(int changes) { m_changes = changes; }
    void noteInsert() { m_inserted = true; }
    // After a CREATE TABLE or ADD COLUMN: keeps the names as written where the server's
    // own differ (case, length), and forgets what it knew of the tables.
    void schemaChanged(const QString &table, const QStringList &columns);

    struct ColumnInfo
    {
        QString name; // as the program wrote it
        bool money = false;
    };
    // What a result column taken straight from a table column is; nothing for expressions.
    const ColumnInfo *columnInfo(unsigned table, int column);

private:
    PgConnection(Database &db) : m_owner(db) {}
    bool connect();
    bool runSimple(const QByteArray &sql);
    void failConnection(const QString &detail);
    void loadTable(unsigned table);
    // A table, index… of the schema named `name` for which `condition` (over pg_class c and
    // pg_index i) holds.
    bool catalogHas(const char *condition, const QString &name);

    Database &m_owner;
    pg_conn *m_conn = nullptr;
    QByteArray m_url;
    QByteArray m_password;
    bool m_readOnly = false;
    int m_busyTimeoutMs = 0;
    int m_generation = 0;
    int m_counter = 0;
    int m_changes = 0;
    bool m_inserted = false;
    bool m_inWrite = false;
    QList<QByteArray> m_toRelease;
    unsigned m_moneyType = 0;
    QHash<unsigned, QHash<int, ColumnInfo>> m_tables;
};
