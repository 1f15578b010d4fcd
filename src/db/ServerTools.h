#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The upkeep of a database on a PostgreSQL server: what the file does by copying itself, the
// server does with its own client programs (pg_dump, pg_restore of the Debian package
// postgresql-client), run as child processes without a shell. The database is given to them
// as an argument (--dbname=URL); the password the settings keep goes into the child's
// PGPASSWORD, and only when one is kept, so that otherwise libpq's own rules (the URL,
// PGPASSWORD of the caller, ~/.pgpass) decide as for the program's own connections. They
// never ask for a password (--no-password): a program nobody watches must not hang.
namespace ServerTools {

// The server password the database settings keep ([LOCAL_DB] PASSWORD of Corvane.ini in the
// application folder); empty when none is kept.
QString StoredPassword();

// Writes a dump of the database `url` in pg_dump's custom format into `file` (which must
// exist; it is overwritten). False, with the reason (pg_dump's own words, or that pg_dump is
// not installed), when no complete dump was written.
bool Dump(const QString &url, const QString &file, QString *error);

// The tables a dump holds (names as the server keeps them: lower case), read with
// pg_restore --list; nothing when `file` is not a dump pg_restore can read.
std::optional<QStringList> DumpedTables(const QString &file, QString *error = nullptr);

// Whether a dump is one of our databases: it holds our version table and the company table.
bool IsOurDump(const QString &file);

// Reads the dump `file` into the database `url` in one transaction: every object of the dump
// is dropped (when there) and made again with the dump's rows (pg_restore --clean --if-exists
// --single-transaction --no-owner). A failure leaves the database as it was.
bool Restore(const QString &url, const QString &file, QString *error);

// How many other client connections the database `db` is connected to has (all users,
// every machine); nothing when the server does not say.
std::optional<int> OtherConnections(Database &db);

// VACUUM (ANALYZE) of the whole database `url`: the space of removed rows is given back for
// reuse and the planner's statistics are renewed. Runs beside other connections.
bool Vacuum(const QString &url, QString *error);

} // namespace ServerTools
