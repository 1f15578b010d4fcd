/*
 * Binds values to a prepared SQLite statement by their QVariant type, steps it and reads each
 * column back as a QVariant, turning a MONEY column's integers into Money. Any failing engine call
 * is handed to the connection's takeEngineError, which reports it to the owning Database.
 */
#include "db/SqliteStatement.h"

#include "base/Money.h"
#include "db/SqliteConnection.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>

namespace {

// Only a column read straight from a table column declared MONEY carries this type; an expression
// such as sum(amount) has none, so its total comes back as a plain integer rather than Money.
bool isMoneyDecl(const char *decl)
{
    return decl && qstricmp(decl, "MONEY") == 0;
}

// SQLITE_TRANSIENT makes the engine copy the bytes, since the QByteArray is a temporary that dies
// when the call returns.
int bindText(sqlite3_stmt *stmt, int i, const QByteArray &utf8)
{
    return sqlite3_bind_text(stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

int SqliteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

bool SqliteStatement::bind(int index, const QVariant &value)
{
    // Callers count parameters from 0, the engine from 1.
    const int i = index + 1;
    int rc = SQLITE_OK;
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(m_stmt, i);
        break;
    case QMetaType::QString:
        rc = bindText(m_stmt, i, value.toString().toUtf8());
        break;
    case QMetaType::Bool:
        rc = sqlite3_bind_int(m_stmt, i, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        rc = sqlite3_bind_int64(m_stmt, i, value.toLongLong());
        break;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        rc = sqlite3_bind_int64(m_stmt, i, qint64(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(m_stmt, i, value.toDouble());
        break;
    // Dates are stored as yyyy-MM-dd text, which sorts and compares in date order; an invalid date
    // becomes NULL.
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        rc = d.isValid() ? bindText(m_stmt, i, d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8())
                         : sqlite3_bind_null(m_stmt, i);
        break;
    }
    case QMetaType::QDateTime:
        rc = bindText(m_stmt, i,
                      value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        rc = sqlite3_bind_blob(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        // Money goes in as its raw integer, the form that value() turns back into Money for a
        // MONEY column.
        if (type == QMetaType::fromType<Money>()) {
            rc = sqlite3_bind_int64(m_stmt, i, value.value<Money>().raw());
        } else if (value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i);
        } else {
            rc = bindText(m_stmt, i, value.toString().toUtf8());
        }
        break;
    }
    if (rc != SQLITE_OK) {
        m_connection.takeEngineError();
        return false;
    }
    return true;
}

DbStatement::Step SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return Step::Row;
    }
    if (rc == SQLITE_DONE) {
        return Step::Done;
    }
    m_connection.takeEngineError();
    return Step::Failed;
}

// Readies the statement to run again; bound values stay until clearBindings sets them all to NULL.
void SqliteStatement::rewind()
{
    sqlite3_reset(m_stmt);
}

void SqliteStatement::clearBindings()
{
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount()
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column)
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant SqliteStatement::value(int column) const
{
    // The type is that of this row's stored value, not of the column's declaration, so one column
    // can give different types from row to row; a MONEY column holding a non-integer comes back as
    // a double or as text.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(m_stmt, column);
        if (isMoneyDecl(sqlite3_column_decltype(m_stmt, column))) {
            return QVariant::fromValue(Money::fromRaw(v));
        }
        return QVariant(v);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                              sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return QVariant();
    }
}

qint64 SqliteStatement::int64(int column) const
{
    // A NULL reads as 0; columnIsNull tells the two apart.
    return sqlite3_column_int64(m_stmt, column);
}

QByteArrayView SqliteStatement::rawText(int column) const
{
    // The view points into the engine's buffer and stays valid only until the next step, rewind or
    // other conversion of this column; a NULL gives an empty view.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(m_stmt, column) : 0);
}

bool SqliteStatement::columnIsNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool SqliteStatement::columnIsInteger(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}
