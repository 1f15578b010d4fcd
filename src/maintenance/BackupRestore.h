#pragma once

#include "db/CompactDatabase.h"

#include <QString>

class MessageService;

// Copies of the database file. Everything here runs while the program's own connection is
// closed (the main window closes it around the backup dialog).
//
// A database on a server (a URL, IsServerLocation) is copied by the server's own client
// programs instead (db/ServerTools.h): a backup is a dump in pg_dump's custom format, named
// ".dump" instead of ".mdb", and a restore reads such a dump back into the database. The
// rules that do not depend on the engine stay: the question before an existing file is
// replaced, the copy written beside the target and renamed over it, the automatic copy
// before a restore, the messages.

// The backup file name as it will be written: ".mdb" (".dump" for a server's database)
// appended unless the trimmed name already ends in it (any case).
QString BackupTargetName(const QString &target, bool server = false);

// Copies `source` to `target` (named as BackupTargetName gives), asking before it replaces
// an existing file unless `overwrite` is set, then compacts the copy (whose outcome does not
// matter). The copy is read through the engine (one consistent moment of the file, also
// while others write), made beside the target and renamed over it: the target is the old
// file or the complete copy. Refused when the target is the source itself. True when the
// copy was made. A server's database `source` is dumped (no compaction); when pg_dump is
// missing or fails, its reason is shown and the target stays as it was.
bool CopyDatabase(const QString &source, const QString &target, bool overwrite,
                  MessageService &messages);

// The automatic copies before a restore: Backup00.mdb ... Backup04.mdb in the application
// folder, in turn; AutoBack/Backup.ini remembers the last one written. A server's database
// has its automatic copies as dumps, Backup00.dump ... Backup04.dump, in the same turn.
int LastAutoBackupNumber();
QString AutoBackupPath(int number, bool server = false);

enum class RestoreResult {
    NotADatabase,     // the chosen file does not open with the password: nothing changed
    AutoBackupFailed, // the current file could not be copied first: nothing changed
    RestoreFailed,    // the copy over the database failed: the database is as it was
    Restored
};

// Replaces the database file at `databasePath` by the file `chosen`: tests that it opens as
// one of our databases and copies it beside the database through the engine, then waits (up
// to `waitMs`) until no other program has the database open, keeping new ones out, and,
// holding the engine's write lock on it as well, keeps an automatic copy of the current file
// and renames the chosen copy over it. The database is never half-written, never replaced
// under a program that has it open (when others still use it after the wait the restore is
// refused with DatabaseBusyMessage()), no write lands between the automatic copy and the
// rename, and no journal of the old file stays beside the new one. Shows the messages of
// each outcome.
//
// On a server (`databasePath` a URL) `chosen` must be a dump of one of our databases
// (pg_restore can list it and it holds our tables), else NotADatabase and nothing happens.
// Other connections to the database (any program, any machine) are waited for up to
// `waitMs`; when some remain the restore is refused with DatabaseBusyMessage(). The
// automatic copy is a dump (Backup0k.dump), made while the restore holds the writers' lock,
// so that no write of ours lands between it and the restore; the dump is then read in by
// pg_restore in one transaction (--clean --if-exists --single-transaction --no-owner): a
// failure, whose reason is shown, leaves the database as it was.
RestoreResult RestoreDatabase(const QString &databasePath, const QString &chosen,
                              MessageService &messages, int waitMs = kReplaceWaitMs);

// The backup button: the name's check, the copy and its message. False when refused or
// failed.
bool BackupDatabase(const QString &databasePath, const QString &name, MessageService &messages);
