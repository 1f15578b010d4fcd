/*
 * Builds and runs the query statements the report windows share. WithTotalRow wraps a row query
 * and a total query into one select whose columns carry the display names and whose total row
 * sorts last. RunGrid prepares and binds a statement, then reads it into a ResultGrid, marking as
 * amounts the columns named in moneyColumns. ReadableSql gives the statement's text on one line,
 * with each placeholder replaced by its parameter written as a literal.
 */
#include "queries/QueryStatement.h"

#include "db/Database.h"
#include "db/Sql.h"

// rows and total must each yield the columns c0, c1, … in the order of names. For example, names
// {"A","B"} give "select c0 as <A>, c1 as <B> from (select 0 as k, <rows> union all select 1,
// <total>) u order by k, <orderBy>", where each name is quoted by QuoteIdent.
QString WithTotalRow(const QStringList &names, const QString &rows, const QString &total,
                     const QString &orderBy)
{
    QString sql = QStringLiteral("select ");
    for (int c = 0; c < names.size(); ++c) {
        sql += (c ? QStringLiteral(", c") : QStringLiteral("c")) + QString::number(c) +
               QStringLiteral(" as ") + QuoteIdent(names.at(c));
    }
    // The sort key k keeps the total row last whatever the other keys say.
    return sql + QStringLiteral(" from (select 0 as k, ") + rows +
           QStringLiteral(" union all select 1, ") + total + QStringLiteral(") u order by k, ") +
           orderBy;
}

std::optional<ResultGrid> RunGrid(Database &db, const QueryStatement &statement)
{
    Statement st = db.prepare(statement.sql);
    if (!st.isValid() || !st.bindAll(statement.params)) {
        return std::nullopt;
    }
    QList<ResultGrid::Column> columns;
    for (int c = 0; c < st.columnCount(); ++c) {
        const QString name = st.columnName(c);
        // Amount columns are matched by the statement's own column name, so moneyColumns must hold
        // the display names that WithTotalRow gives as aliases.
        columns.append({name, statement.moneyColumns.contains(name) ? ResultGrid::Kind::Money
                                                                    : ResultGrid::Kind::Text});
    }
    ResultGrid grid(columns);
    if (!grid.appendFrom(st)) {
        return std::nullopt;
    }
    return grid;
}

namespace {

// A null or invalid value becomes null, a Money its raw integer, and an integer its digits.
// Anything else is quoted with its quotes doubled, so O'Neil becomes 'O''Neil'.
QString literal(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral("null");
    }
    if (value.metaType() == QMetaType::fromType<Money>()) {
        return QString::number(value.value<Money>().raw());
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    default: {
        QString text = value.toString();
        text.replace(u'\'', QStringLiteral("''"));
        return u'\'' + text + u'\'';
    }
    }
}

} // namespace

QString ReadableSql(const QueryStatement &statement)
{
    QString result;
    int next = 0;
    bool inString = false;
    bool inIdent = false;
    // Quotes are tracked so that a ? inside a string literal or a quoted identifier is kept as
    // text. A placeholder past the last parameter reads an invalid QVariant and is written as
    // null.
    for (const QChar ch : statement.sql) {
        if (ch == u'\'' && !inIdent) {
            inString = !inString;
        } else if (ch == u'"' && !inString) {
            inIdent = !inIdent;
        } else if (ch == u'?' && !inString && !inIdent) {
            result += literal(statement.params.value(next++));
            continue;
        }
        result += (ch == u'\n' || ch == u'\r') ? QChar(u' ') : ch;
    }
    return result;
}
