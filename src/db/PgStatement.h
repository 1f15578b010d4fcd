#pragma once

#include "db/DbEngine.h"
#include "db/PgSqlText.h"

#include <vector>

struct pg_result;
class PgConnection;

// A statement of the server engine. Reusable statements are prepared on the server once (and
// again after a reconnection); one-off ones go with their values in one round trip. A run
// reads its whole result, which the steps then walk. Values travel as text (bytes as binary),
// so the server gives each the type its place in the statement wants, as the file would.
class PgStatement final : public DbStatement
{
public:
    PgStatement(PgConnection &connection, PgStatementText text);
    ~PgStatement() override;

    bool prepareNamed();

    int parameterCount() const override { return m_text.parameterCount; }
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

private:
    struct Column
    {
        QString name;
        unsigned type = 0;
        bool money = false;
    };
    bool execute();
    bool describe();
    void readColumns(pg_result *result);

    PgConnection &m_connection;
    PgStatementText m_text;
    QByteArray m_name;
    int m_generation = -1;
    std::vector<QByteArray> m_values;
    std::vector<char> m_isNull;
    std::vector<int> m_formats;
    pg_result *m_result = nullptr;
    bool m_executed = false;
    int m_row = -1;
    int m_rows = 0;
    std::vector<Column> m_columns;
    bool m_described = false;
};
