#pragma once

#include "db/DbEngine.h"
#include "db/SqlDialect.h"
#include "db/SqlResult.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class FileUseLock;
struct sqlite3;
class Database;

// One prepared statement. Values are bound by position (1-based in SQL, 0-based here);
// Money binds as its ten-thousandths, bool as 0/1, QDate as "yyyy-mm-dd", an invalid or
// null QVariant as NULL.
class Statement
{
public:
    Statement() = default;
    Statement(Statement &&other) noexcept = default;
    Statement &operator=(Statement &&other) noexcept = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }
    bool bind(int index, const QVariant &value);
    bool bindAll(const QVariantList &values);
    // Runs to completion (statements without rows). Resets afterwards so it can run again.
    bool exec();
    // Steps to the next row; false at the end or on failure (see ok()).
    bool next();
    bool ok() const { return m_ok; }
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    qint64 int64(int column) const;
    // What the engine holds in the column: NULL, or a whole number (read with int64()).
    bool isNull(int column) const;
    bool isInteger(int column) const;
    QString text(int column) const;
    // The column's text as the engine holds it (UTF-8), valid until the next step. For readers
    // of many rows that convert the text themselves.
    QByteArrayView rawText(int column) const;
    // Reads the remaining rows into a result.
    std::optional<SqlResult> readAll();

    // The engine's statement (tests that watch what runs).
    DbStatement *engineStatement() const { return m_stmt.get(); }

private:
    friend class Database;
    Statement(Database *db, std::unique_ptr<DbStatement> stmt) : m_db(db), m_stmt(std::move(stmt))
    {
    }
    bool step();

    Database *m_db = nullptr;
    std::unique_ptr<DbStatement> m_stmt;
    bool m_ok = true;
};

// Why a write failed when another program compacted or restored the file under an open
// connection: the connection still sees the old file and must be opened again.
QString DatabaseReplacedMessage();
// What a failure says first when the database server cannot be reached (libpq's reason
// follows). The next statement connects again.
QString ServerUnreachableMessage();

// The connection to one database: an encrypted file, or a database on a PostgreSQL server
// named by a URL (postgresql://user@host:port/dbname, see IsServerLocation). Every failure is
// a return value; the engine's message is then in lastError().
class Database : public DbErrorSink
{
public:
    Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    // ReadWrite connections are counted as users of the file (FileUseLock): compaction and
    // restore wait until they have closed. Unlisted is read-write without being counted: the
    // connections of compaction, backup and restore themselves, on the file they are replacing
    // or on copies (and, in tests, a program too old to know about the count).
    enum class Access { ReadWrite, ReadOnly, Unlisted };

    // How long a statement waits for another connection (this process or another) that holds
    // the file locked, before it fails with "database is locked".
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens an existing file with the database password. A missing file, a wrong password
    // or a file that is not an encrypted database of ours fails; so does a file another
    // connection keeps locked, or that is being compacted or restored, past the busy timeout
    // (then lastErrorWasBusy() is true). ReadOnly is for inspection: nothing is written, not
    // even a leftover journal rolled back.
    // A server URL connects instead (the file password does not apply there: the server's
    // comes from the URL, PGPASSWORD or ~/.pgpass, or setServerPassword); a server database
    // without our tables fails like a foreign file.
    bool open(const QString &path, const QString &password, Access access = Access::ReadWrite);
    // Opens the file and password named in a connection string.
    bool openConnection(const QString &connectionString);
    // Creates a new, empty encrypted file, readable by its owner only (0600); fails when the
    // file exists. For a server URL: connects to a database that must still be empty (no
    // tables of ours or anyone's), which Schema::createDatabase then fills.
    bool create(const QString &path, const QString &password);
    void close();
    bool isOpen() const { return m_connection != nullptr; }
    // The file, or the server URL, as it was opened.
    QString path() const { return m_path; }
    bool isServer() const { return m_dialect.isServer(); }
    // The pieces of SQL that differ between the engines.
    const SqlDialect &dialect() const { return m_dialect; }
    // The password a server connection uses when neither the URL, PGPASSWORD nor ~/.pgpass
    // gives one (the settings dialog's). Kept for later opens of this object.
    void setServerPassword(const QString &password) { m_serverPassword = password; }
    QString lastError() const { return m_lastError; }
    // The last failure was another connection holding the file locked (not a fault of the
    // file or the statement): worth saying so, or trying again later.
    bool lastErrorWasBusy() const;
    // The last failure was a write into a file that another program has since replaced.
    bool lastErrorWasReplaced() const;
    // The last failure was a unique index, check or NOT NULL refusing a row.
    bool lastErrorWasConstraint() const { return m_lastFailure == DbFailure::Constraint; }
    // The last failure was the server out of reach; the next statement tries to reconnect.
    bool lastErrorWasConnectionLost() const { return m_lastFailure == DbFailure::ConnectionLost; }
    // The engine's own words about the last failure, without the advice lastError() puts
    // before them (for a listing that has shown the advice already, through failureText()).
    QString engineError() const { return m_engineError; }
    // `message`, followed by what to do when the failure was the file being replaced.
    QString failureText(const QString &message) const;
    // Replaces the busy timeout of this connection (kBusyTimeoutMs unless set), also for
    // connections opened later.
    void setBusyTimeout(int milliseconds);

    // Statements without rows.
    bool exec(const QString &sql, const QVariantList &params = {});
    // Statements with rows, read completely.
    std::optional<SqlResult> query(const QString &sql, const QVariantList &params = {});
    // One value of the first row, or nothing (no row or failure).
    std::optional<QVariant> scalar(const QString &sql, const QVariantList &params = {});
    Statement prepare(const QString &sql);

    // What the rows of `table` that `where` (with `params`) selects were at this moment, as
    // a text that changes when another connection changes them (SqlDialect::rowsMark): equal
    // marks mean nobody else wrote them in between. Taken inside a transaction after this
    // connection's own writes, it covers those too. Nothing when it cannot be read.
    std::optional<QString> rowsMark(const QString &table, const QString &where,
                                    const QVariantList &params);
    // What the whole file was at this moment, as a text that changes when any connection,
    // this one included, writes anything to it: equal marks mean nothing was written in
    // between, so whatever was read after the first is still what is stored. Nothing on a
    // server (whose writers leave no such trace) or when it cannot be read.
    std::optional<QString> fileMark();

    qint64 lastInsertId() const;
    int changes() const;

    // Schema helpers.
    bool tableExists(const QString &table);
    bool indexExists(const QString &index);
    // The index exists and refuses twins.
    bool indexIsUnique(const QString &index);
    // The table's columns in their order; empty when the table does not exist.
    QStringList columns(const QString &table);
    bool hasColumn(const QString &table, const QString &column);
    // The column's default as SQL text ("2005"); empty when it has none or is not there.
    QString columnDefault(const QString &table, const QString &column);
    // ALTER TABLE ... ADD COLUMN with the given declaration ("MONEY", "MONEY DEFAULT 0").
    bool addColumn(const QString &table, const QString &column, const QString &declaration);
    // Removes a column by rebuilding the table in one transaction: the other columns keep
    // their order, declarations, keys and defaults, the indexes that do not use the column
    // are made again, and the autonumber sequence goes on where it was.
    bool dropColumn(const QString &table, const QString &column);

    int userVersion();
    bool setUserVersion(int version);
    // The database's own tables, in the order they were made.
    QStringList tables();

    // Writes a compacted, encrypted copy of the whole database into `emptyFile`, a file the
    // caller made and that is still empty (the copy is never written under a name that might
    // be somebody else's file).
    bool exportCopy(const QString &emptyFile, const QString &password);
    // Writes the database's pages as they are (no compaction) into `emptyFile`.
    bool copyPagesTo(const QString &emptyFile, const QString &password);

    // The file engine's connection (nothing on a server): for what only the file has.
    sqlite3 *handle() const;
    void setError(const QString &message, int engineCode = 0)
    {
        engineFailed(message, engineCode, message.isEmpty() ? DbFailure::None : DbFailure::Other);
    }
    void engineFailed(const QString &message, int engineCode, DbFailure kind) override
    {
        m_lastError = message;
        // The replaced file's advice goes before the engine's words (SqliteConnection).
        const QString advice = DatabaseReplacedMessage() + u'\n';
        m_engineError = kind == DbFailure::Replaced && message.startsWith(advice)
                            ? message.mid(advice.size())
                            : message;
        m_lastErrorCode = engineCode;
        m_lastFailure = kind;
    }
    int lastErrorCode() const { return m_lastErrorCode; }

private:
    friend class Statement;
    friend class Transaction;
    bool openLocation(const QString &path, const QString &password, Access access, bool create);
    Statement prepareStatement(const QString &sql, bool reusable);

    std::unique_ptr<DbConnection> m_connection;
    SqlDialect m_dialect;
    std::unique_ptr<FileUseLock> m_use;
    QString m_path;
    QString m_serverPassword;
    QString m_lastError;
    QString m_engineError;
    int m_lastErrorCode = 0;
    DbFailure m_lastFailure = DbFailure::None;
    int m_busyTimeoutMs = kBusyTimeoutMs;
    int m_savepointDepth = 0;
};

// A unit of work: everything between construction and commit() lands, or none of it.
// Rolls back in its destructor unless committed. Nests (inner ones are savepoints).
// The outermost one is a write transaction from its start (BEGIN IMMEDIATE): what it reads
// to decide (is this code taken?) cannot be changed by another process before it writes,
// and two writers never deadlock half-way but wait for each other.
class Transaction
{
public:
    explicit Transaction(Database &db);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    Database &m_db;
    QString m_name;
    bool m_outermost = false;
    bool m_active = false;
};

// A larger page cache for the length of work that writes a month of rows into the indexes of
// a year's (a month of 100,000 employees beside a million earlier rows): with the usual cache
// the same index pages are read and deciphered again and again. Back to the usual size, and
// its memory given back, at the end. Nothing on a server.
class WideCache
{
public:
    explicit WideCache(Database &db);
    WideCache(const WideCache &) = delete;
    WideCache &operator=(const WideCache &) = delete;
    ~WideCache();

private:
    Database &m_db;
    QVariant m_previous; // the size before, to go back to (none on a server)
};
