/*
 * Declares the file engine's statement. It wraps one prepared sqlite3_stmt, which its destructor
 * finalizes, and keeps a reference to the connection that prepared it so that failures go to that
 * connection's error reporting, so the connection must outlive it.
 */
#pragma once

#include "db/DbEngine.h"

struct sqlite3_stmt;
class SqliteConnection;

// A statement of the file engine.
class SqliteStatement final : public DbStatement
{
public:
    SqliteStatement(SqliteConnection &connection, sqlite3_stmt *stmt)
        : m_connection(connection), m_stmt(stmt)
    {
    }
    ~SqliteStatement() override;

    int parameterCount() const override;
    bool bind(int index, const QVariant &value) override;
    Step step() override;
    void rewind() override;
    void clearBindings() override;

    int columnCount() override;
    QString columnName(int column) override;
    QVariant value(int column) const override;
    qint64 int64(int column) const override;
    QByteArrayView rawText(int column) const override;
    bool columnIsNull(int column) const override;
    bool columnIsInteger(int column) const override;

    sqlite3_stmt *handle() const { return m_stmt; }

private:
    SqliteConnection &m_connection;
    sqlite3_stmt *m_stmt;
};
