/*
 * Runs statements translated for the server through libpq: bound values are kept as text buffers
 * (bytes as binary), and each run's whole result is held in one PGresult that step() walks row by
 * row. A statement starts unnamed and runs by PQexecParams; prepareNamed() gives it a server-side
 * name tied to the connection's generation, and execute() prepares it again when the connection
 * has been made anew. Column names and types come from readColumns, fed either by an executed
 * result or by describing the prepared statement, so columnCount and columnName work before the
 * first step. Values are read back by the column's server type, and an integer column that the
 * connection marks as money comes back as Money.
 */
#include "db/PgStatement.h"

#include "base/Money.h"
#include "db/PgConnection.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>

namespace {

// Type numbers of the server's catalogue (pg_type), fixed since long.
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
};

// kOid counts as an integer too, so value() and columnIsInteger treat it like the three integer
// widths and read it as qint64.
bool isInteger(unsigned type)
{
    return type == kInt8 || type == kInt2 || type == kInt4 || type == kOid;
}

// A numeric without a fraction (a sum of integers) reads as an integer, as on the file.
QVariant numericValue(const char *text)
{
    const QByteArray t(text);
    const qsizetype dot = t.indexOf('.');
    if (dot < 0) {
        return QVariant(t.toLongLong());
    }
    // Only a fraction made wholly of zeros keeps the integer form: "12.000" has its dot at 2 and
    // all-zero digits after it, so it gives 12 as qint64, while "12.50" gives the double 12.5 and
    // "7", having no dot, gives 7 straight away.
    bool zeros = true;
    for (qsizetype i = dot + 1; i < t.size(); ++i) {
        zeros &= t[i] == '0';
    }
    return zeros ? QVariant(t.left(dot).toLongLong()) : QVariant(t.toDouble());
}

} // namespace

// Every parameter starts as NULL in text format, so a statement run without bindings sends NULLs;
// execute indexes these three vectors by parameterCount, so they are sized to it here.
PgStatement::PgStatement(PgConnection &connection, PgStatementText text)
    : m_connection(connection), m_text(std::move(text))
{
    const size_t n = size_t(m_text.parameterCount);
    m_values.resize(n);
    m_isNull.assign(n, 1);
    m_formats.assign(n, 0);
}

// The named statement is released along with the generation it was prepared in, so the connection
// can tell whether the server still holds it.
PgStatement::~PgStatement()
{
    PQclear(m_result);
    if (!m_name.isEmpty()) {
        m_connection.releaseStatement(m_name, m_generation);
    }
}

bool PgStatement::prepareNamed()
{
    if (!m_connection.ensureConnected()) {
        return false;
    }
    // The name and the current generation are taken before PQprepare; passing no parameter types
    // lets the server infer each from its place in the statement.
    m_name = m_connection.newStatementName();
    m_generation = m_connection.generation();
    PGresult *result = PQprepare(m_connection.handle(), m_name.constData(), m_text.sql.constData(),
                                 m_text.parameterCount, nullptr);
    const bool ok = m_connection.checkResult(result, &m_text.spellings);
    if (!ok && qEnvironmentVariableIsSet("CORVANE_SQL_TRACE")) { // TEMPORARY porting aid
        qWarning("SQL FAILED: %s\n  %s", m_text.sql.constData(), PQresultErrorMessage(result));
    }
    PQclear(result);
    // On failure the name is cleared, so later runs go unnamed through PQexecParams and the
    // destructor releases nothing.
    if (!ok) {
        m_name.clear();
    }
    return ok;
}

bool PgStatement::bind(int index, const QVariant &value)
{
    // Indexes are zero-based, from 0 to parameterCount - 1; anything else is refused without
    // touching the buffers.
    if (index < 0 || index >= m_text.parameterCount) {
        return false;
    }
    const size_t i = size_t(index);
    // Each bind first resets the slot to a non-null text value, so a slot that was NULL or binary
    // before takes its new value's form.
    m_isNull[i] = 0;
    m_formats[i] = 0;
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        m_isNull[i] = 1;
        break;
    case QMetaType::QString:
        m_values[i] = value.toString().toUtf8();
        break;
    case QMetaType::Bool:
        // Booleans go as "1"/"0" because the schema keeps BOOLEAN as integer 0/1.
        m_values[i] = value.toBool() ? "1" : "0";
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        m_values[i] = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        m_values[i] = QByteArray::number(qint64(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits let a double read back as exactly the same value.
        m_values[i] = QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // An invalid date binds NULL rather than an empty string.
        m_isNull[i] = !d.isValid();
        m_values[i] = d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        break;
    }
    case QMetaType::QDateTime:
        m_values[i] = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        break;
    case QMetaType::QByteArray:
        m_values[i] = value.toByteArray();
        // Bytes go in binary format, so they need no escaping; their length is taken from the
        // buffer's size in execute.
        m_formats[i] = 1;
        break;
    default:
        if (type == QMetaType::fromType<Money>()) {
            // Money is sent as its raw integer, the form the money domain stores.
            m_values[i] = QByteArray::number(value.value<Money>().raw());
        } else if (value.isNull()) {
            m_isNull[i] = 1;
        } else {
            // Any other non-null type falls back to its string form.
            m_values[i] = value.toString().toUtf8();
        }
        break;
    }
    return true;
}

bool PgStatement::execute()
{
    if (!m_connection.ensureConnected()) {
        return false;
    }
    // A named statement whose generation is behind the connection's was lost with the old
    // connection, so it is prepared again before running.
    if (!m_name.isEmpty() && m_generation != m_connection.generation() && !prepareNamed()) {
        return false;
    }
    const int n = m_text.parameterCount;
    std::vector<const char *> values(static_cast<size_t>(n));
    std::vector<int> lengths(static_cast<size_t>(n));
    for (size_t i = 0; i < size_t(n); ++i) {
        // A NULL slot passes a null pointer, whatever is left in its buffer.
        values[i] = m_isNull[i] ? nullptr : m_values[i].constData();
        lengths[i] = int(m_values[i].size());
    }
    // The previous run's result is freed before it is replaced, so at most one result is held at a
    // time.
    PQclear(m_result);
    m_result = m_name.isEmpty()
                   ? PQexecParams(m_connection.handle(), m_text.sql.constData(), n, nullptr,
                                  values.data(), lengths.data(), m_formats.data(), 0)
                   : PQexecPrepared(m_connection.handle(), m_name.constData(), n, values.data(),
                                    lengths.data(), m_formats.data(), 0);
    if (!m_connection.checkResult(m_result, &m_text.spellings)) {
        if (qEnvironmentVariableIsSet("CORVANE_SQL_TRACE")) { // TEMPORARY porting aid
            qWarning("SQL FAILED: %s\n  %s", m_text.sql.constData(),
                     PQresultErrorMessage(m_result));
        }
        PQclear(m_result);
        m_result = nullptr;
        return false;
    }
    m_executed = true;
    m_row = -1;
    // Only a row-returning result sets m_rows; for commands, PQcmdTuples gives the affected count
    // as text, which is empty for commands without one and so becomes 0.
    if (PQresultStatus(m_result) == PGRES_TUPLES_OK) {
        m_rows = PQntuples(m_result);
        readColumns(m_result);
    } else {
        m_rows = 0;
        m_connection.setChanges(QByteArray(PQcmdTuples(m_result)).toInt());
        const QByteArray command(PQcmdStatus(m_result));
        if (command.startsWith("INSERT")) {
            m_connection.noteInsert();
        }
        // A CREATE TABLE or ADD COLUMN hands its table and columns, as written, to the connection
        // once it has succeeded.
        if (m_text.changesSchema) {
            m_connection.schemaChanged(m_text.table, m_text.columns);
        }
    }
    return true;
}

DbStatement::Step PgStatement::step()
{
    // The first step runs the statement. m_row starts at -1, so with 2 rows the steps give Row
    // (row 0), Row (row 1), Done, and Done again after that, because m_row stays at m_rows.
    if (!m_executed && !execute()) {
        return Step::Failed;
    }
    if (++m_row < m_rows) {
        return Step::Row;
    }
    m_row = m_rows;
    return Step::Done;
}

void PgStatement::rewind()
{
    // Only the result and cursor are dropped; the bindings stay, so the next step runs again with
    // the same values.
    PQclear(m_result);
    m_result = nullptr;
    m_executed = false;
    m_row = -1;
    m_rows = 0;
}

void PgStatement::clearBindings()
{
    // Back to all NULL; the old buffers stay but are never sent, since a NULL slot passes a null
    // pointer.
    m_isNull.assign(m_isNull.size(), 1);
    m_formats.assign(m_formats.size(), 0);
}

void PgStatement::readColumns(pg_result *result)
{
    const int n = PQnfields(result);
    m_columns.assign(size_t(n), Column{});
    for (int c = 0; c < n; ++c) {
        Column &column = m_columns[size_t(c)];
        const QString name = QString::fromUtf8(PQfname(result, c));
        column.type = PQftype(result, c);
        // PQftable and PQftablecol name the source table and column when the result column is a
        // plain table column, and are zero for expressions.
        const PgConnection::ColumnInfo *info =
            m_connection.columnInfo(PQftable(result, c), PQftablecol(result, c));
        // Money is kept only while the result still has an integer type, so a money column cast or
        // summed to another type reads by that type.
        column.money = info && info->money && isInteger(column.type);
        // The name as the statement or the table wrote it, where the server folded it.
        if (info && PgIdentifierKey(info->name) == name) {
            column.name = info->name;
        } else {
            // Otherwise the name is looked up by its folded form: a column written "EmpId" comes
            // back from the server as "empid", and spellings maps that back to "EmpId"; names not
            // found stay as the server gave them.
            column.name = m_text.spellings.value(name, name);
        }
    }
    m_described = true;
}

bool PgStatement::describe()
{
    if (m_described) {
        return true;
    }
    if (!m_connection.ensureConnected()) {
        return false;
    }
    // A one-off statement is prepared by name just to be described, so from then on it runs as a
    // prepared statement.
    if (m_name.isEmpty() && !prepareNamed()) {
        return false;
    }
    PGresult *result = PQdescribePrepared(m_connection.handle(), m_name.constData());
    const bool ok = m_connection.checkResult(result);
    if (ok) {
        readColumns(result);
    }
    PQclear(result);
    return ok;
}

int PgStatement::columnCount()
{
    // After a run the columns come from its result; before one, from describing the prepared
    // statement.
    return m_executed || describe() ? int(m_columns.size()) : 0;
}

QString PgStatement::columnName(int column)
{
    if (!m_executed && !describe()) {
        return {};
    }
    return column >= 0 && size_t(column) < m_columns.size() ? m_columns[size_t(column)].name
                                                            : QString();
}

QVariant PgStatement::value(int column) const
{
    // A result that is missing, a cursor outside the rows, or a NULL all give an invalid QVariant.
    if (!m_result || m_row < 0 || m_row >= m_rows || PQgetisnull(m_result, m_row, column)) {
        return QVariant();
    }
    const Column &info = m_columns[size_t(column)];
    const char *text = PQgetvalue(m_result, m_row, column);
    if (isInteger(info.type)) {
        const qint64 v = QByteArray(text).toLongLong();
        return info.money ? QVariant::fromValue(Money::fromRaw(v)) : QVariant(v);
    }
    switch (info.type) {
    case kBool:
        return QVariant(qint64(text[0] == 't' ? 1 : 0));
    case kNumeric:
        return numericValue(text);
    case kFloat4:
    case kFloat8:
        return QVariant(QByteArray(text).toDouble());
    // Results are asked for in text format, so bytea arrives escaped and is unescaped into a copy
    // before libpq's buffer is freed.
    case kBytea: {
        size_t length = 0;
        unsigned char *bytes =
            PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        const QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        // Any other type, such as text, is read as UTF-8 using the stored length.
        return QVariant(QString::fromUtf8(text, PQgetlength(m_result, m_row, column)));
    }
}

qint64 PgStatement::int64(int column) const
{
    if (!m_result || m_row < 0 || m_row >= m_rows || PQgetisnull(m_result, m_row, column)) {
        return 0;
    }
    const char *text = PQgetvalue(m_result, m_row, column);
    const unsigned type = m_columns[size_t(column)].type;
    // Booleans arrive as "t"/"f" in text format and count as 1/0.
    if (type == kBool) {
        return text[0] == 't' ? 1 : 0;
    }
    if (type == kNumeric || type == kFloat4 || type == kFloat8) {
        return numericValue(text).toLongLong();
    }
    return QByteArray(text).toLongLong();
}

QByteArrayView PgStatement::rawText(int column) const
{
    if (!m_result || m_row < 0 || m_row >= m_rows || PQgetisnull(m_result, m_row, column)) {
        return {};
    }
    // The view points into the result's own buffer and is valid only until the next run, rewind or
    // destruction.
    return QByteArrayView(PQgetvalue(m_result, m_row, column),
                          PQgetlength(m_result, m_row, column));
}

bool PgStatement::columnIsNull(int column) const
{
    return !m_result || m_row < 0 || m_row >= m_rows || PQgetisnull(m_result, m_row, column);
}

bool PgStatement::columnIsInteger(int column) const
{
    // A NULL is never an integer, whatever the type of its column.
    return !columnIsNull(column) && isInteger(m_columns[size_t(column)].type);
}
