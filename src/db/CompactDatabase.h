#pragma once

#include <QString>

class Database;

// How long compaction and restore wait, unless told otherwise, for the other programs using
// the file to close it.
constexpr int kReplaceWaitMs = 30000;

// A server's database (a URL) is not a file: there it runs VACUUM (ANALYZE) instead
// (ServerTools::Vacuum), which needs no sole use and no wait.
//
// Compacts the database file: writes an encrypted, compacted copy under a unique temporary
// name in the file's folder, checks it, and renames it over the file in one step. It first
// waits (up to `waitMs`) until no other program has the file open (FileUseLock) and keeps new
// ones out until it is done, so nobody is left writing into the old file; when others still
// use it after the wait it gives up with DatabaseBusyMessage(). From before the copy until
// after the rename the engine's write lock on the file is held as well, so that even a
// connection that is not counted (an older program) can commit nothing the copy would not
// hold; such a writer that opened the old file is refused by the engine, never lost.
// Symbolic links are followed (the link stays, its target is replaced); the file keeps its
// mode and owner. Any failure leaves the file as it was and removes only the temporary copy
// this made. The program's own connection to the file must be closed. `error`, when given,
// gets the reason of a failure.
bool CompactDatabase(const QString &path, const QString &password, QString *error = nullptr,
                     int waitMs = kReplaceWaitMs);

// Opens `path` on `keeper` (not counted as a user) and takes the engine's write lock on it
// (waiting for other writers up to the busy timeout): other connections may still read, none
// can write until `keeper` closes. Opening it also rolls back a journal that a crashed writer
// left.
bool TakeWriteLock(Database &keeper, const QString &path, const QString &password);

// What the user is told when another program keeps the file busy past the wait.
QString DatabaseBusyMessage();

// Writes a copy of the database `source` (a consistent moment of it, read through the
// engine) to `target`, compacted unless `compact` is false, through a temporary file beside
// `target` (links followed; the copy is 0600, also where it replaces a file that was not).
// The copy's compaction may fail without failing the copy. It reads on a connection of its
// own, so it also runs while another connection holds the write lock (TakeWriteLock). False,
// with `error`, when no complete copy was put in place; `target` is then as it was.
bool WriteDatabaseCopy(const QString &source, const QString &target, const QString &password,
                       bool compact, QString *error = nullptr);
