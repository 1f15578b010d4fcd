#pragma once

#include <QString>
#include <QStringList>

// The one way an identifier (a table or column name, which may be Chinese or come from the
// user, like a wage item name) enters SQL text: in double quotes, inner quotes doubled.
QString QuoteIdent(const QString &name);
QString QuoteIdents(const QStringList &names, const QString &separator = QStringLiteral(", "));

// The connection string the program builds and the settings keep, and what the engine
// reads out of it.
QString BuildConnectionString(const QString &dataSource, const QString &password);
struct ConnectionParams
{
    QString dataSource;
    QString password;
};
ConnectionParams ParseConnectionString(const QString &connection);

// Identifiers are the same whatever the case of their ASCII letters, on both engines (the
// file's own rule; the server is made to follow it): the form both compare.
QString AsciiLower(const QString &text);

// Whether a database location names a PostgreSQL server (libpq's URL form,
// "postgresql://user@host:port/dbname" or "postgres://…") rather than a file.
bool IsServerLocation(const QString &location);
