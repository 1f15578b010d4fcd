#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class SqlDialect;

// What the two engines behind Database (the encrypted file, the PostgreSQL server) each
// implement. Stores never see these classes: they use Database, Statement and Transaction,
// and ask Database::dialect() for the few pieces of SQL that differ.

// Why a statement failed, as far as the program acts on it.
enum class DbFailure {
    None,
    Other,
    Busy,           // another connection holds the lock past the wait
    Replaced,       // the file was compacted or restored under this connection
    Constraint,     // a unique index, a check or a NOT NULL refused the row
    ConnectionLost, // the server cannot be reached
};

// Where an engine puts the reason of its last failure (the Database it serves).
class DbErrorSink
{
public:
    virtual void engineFailed(const QString &message, int engineCode, DbFailure kind) = 0;

protected:
    ~DbErrorSink() = default;
};

class DbStatement
{
public:
    enum class Step { Row, Done, Failed };

    virtual ~DbStatement() = default;
    virtual int parameterCount() const = 0;
    // 0-based; values as Statement::bind describes.
    virtual bool bind(int index, const QVariant &value) = 0;
    virtual Step step() = 0;
    // Back to before the first row; the bound values stay.
    virtual void rewind() = 0;
    virtual void clearBindings() = 0;

    virtual int columnCount() = 0;
    virtual QString columnName(int column) = 0;
    virtual QVariant value(int column) const = 0;
    virtual qint64 int64(int column) const = 0;
    virtual QByteArrayView rawText(int column) const = 0;
    virtual bool columnIsNull(int column) const = 0;
    // The value is stored as an integer (not text, not a fraction).
    virtual bool columnIsInteger(int column) const = 0;
};

class DbConnection
{
public:
    virtual ~DbConnection() = default;

    // `reusable`: the caller keeps the statement for many runs (worth preparing on a server);
    // otherwise it runs once. Nothing on failure, with the reason given to the sink.
    virtual std::unique_ptr<DbStatement> prepare(const QString &sql, bool reusable) = 0;
    virtual qint64 lastInsertId() = 0;
    virtual int changes() const = 0;

    // Starts the outermost transaction holding the write lock: from here on no other
    // connection can commit a write until this one ends.
    virtual bool beginWrite() = 0;
    // Ends it; false (with the reason) when the engine did not commit.
    virtual bool commit() = 0;
    // Undoes it, when there is anything left to undo.
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual void setBusyTimeout(int milliseconds) = 0;

    virtual bool tableExists(const QString &table) = 0;
    virtual bool indexExists(const QString &index) = 0;
    // The index exists and refuses twins (false also when it could not be read).
    virtual bool indexIsUnique(const QString &index) = 0;
    virtual QStringList columns(const QString &table) = 0;
    // The column's default as SQL text ("2005"); empty when it has none.
    virtual QString columnDefault(const QString &table, const QString &column) = 0;
    virtual bool dropColumn(const QString &table, const QString &column) = 0;
    virtual int userVersion() = 0;
    virtual bool setUserVersion(int version) = 0;
    // The database's own tables (no catalogue or bookkeeping tables), in creation order.
    virtual QStringList tables() = 0;
};
