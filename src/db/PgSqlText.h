#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// How a statement written for the file engine runs on the server unchanged. The stores write
// one SQL for both; what differs only in spelling is translated here, token by token (string
// literals, quoted names and comments are never touched inside):
//
//   ?, ?NNN                $1, $2, …, $NNN (values stay bound, never spliced)
//   "Name", Name           identifiers compare without regard to the case of ASCII letters,
//                          as on the file: quoted names are folded like unquoted ones; the
//                          names as written come back on results (see spellings)
//   like                   ilike (the file's LIKE ignores the case of ASCII letters; the
//                          server's columns sort by the "C" rules, under which ilike does too)
//   CREATE TABLE,          the program's column types become the server's: MONEY the money
//   ALTER TABLE … ADD      domain (bigint ten-thousandths), INTEGER bigint, BOOLEAN integer
//                          (0/1, as the file keeps it), TEXT text in the "C" (byte) order,
//                          INTEGER PRIMARY KEY AUTOINCREMENT an identity key; a table without
//                          a key gets a rowid column numbering its rows as written
struct PgStatementText
{
    QByteArray sql;
    int parameterCount = 0;
    // Every identifier of the statement as written, by its folded form (PgIdentifierKey):
    // what a result's column names are given back as.
    QHash<QString, QString> spellings;
    // CREATE, ALTER or DROP: what the server knows about tables changes.
    bool changesSchema = false;
    // For a CREATE TABLE or ADD COLUMN: the table and the columns it names, as written
    // (kept as comments, so that listings give the names back as the program wrote them).
    QString table;
    QStringList columns;
};

PgStatementText TranslateForServer(const QString &sql);

// The form the server keeps an identifier in: ASCII letters in lower case, at most 63 bytes.
QString PgIdentifierKey(const QString &name);
