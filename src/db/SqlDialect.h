#pragma once

#include <QString>
#include <QStringList>

// The pieces of SQL that are not written the same way on the two engines, each a named
// function, so that a store's statements read the same on the file and on the server.
// Everything else (placeholders, the case of identifiers, LIKE, the column types of CREATE
// TABLE) the server's engine translates itself (db/PgSqlText.h).
class SqlDialect
{
public:
    enum class Kind { File, Server };

    SqlDialect() = default;
    explicit SqlDialect(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    bool isServer() const { return m_kind == Kind::Server; }

    // The statements that make a new database able to hold our tables, before the first
    // CREATE TABLE: on the server the comparisons (collate FOLD, PINYIN, NOCASE, fold(x)),
    // the money type and the version table; nothing on the file, whose connection
    // registers them when it opens.
    QStringList databasePrelude() const;

    // A table's own column that numbers its rows in the order they were written, for
    // "order by" (the file's rowid; on the server a column every table without a key of its
    // own gets when it is made, which no listing of columns shows).
    QString insertionOrder() const { return QStringLiteral("rowid"); }

    // An inner join that keeps the left table the outer one of the loop (the file's
    // "cross join"; the server's planner chooses by itself).
    QString fixedOrderJoin() const
    {
        return isServer() ? QStringLiteral("join") : QStringLiteral("cross join");
    }

    // A number that shares its result column with texts (a total row's label under the
    // months): the file keeps each value's own type, the server wants one type a column, so
    // there the numbers become text. Sort by the number itself, not by this column.
    QString sharedWithText(const QString &number) const
    {
        return isServer() ? QStringLiteral("cast(%1 as text)").arg(number) : number;
    }

    // The greater of two values (the file's two-argument max()).
    QString greatest(const QString &a, const QString &b) const;

    // Sets the autonumber of `table`'s `column` past its highest value, after rows were
    // written with their numbers given (a copy); nothing is needed on the file.
    QString syncAutonumber(const QString &table, const QString &column) const;

    // A statement of one value that moves whenever another connection has changed the rows
    // of `table` that `where` selects (rowsMarkParameters() says whether the statement takes
    // the condition's parameters). The file's is its data_version: the commits of every other
    // connection to the file, whatever they changed, and never this connection's own. The
    // server's is the rows' count and the newest transaction that wrote one of them, which
    // this connection's own writes move as well (take it again, inside the transaction, after
    // writing).
    QString rowsMark(const QString &table, const QString &where) const;
    bool rowsMarkParameters() const { return isServer(); }

private:
    Kind m_kind = Kind::File;
};
