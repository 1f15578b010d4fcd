#pragma once

#include <QString>

#include <memory>

// Who is using a database file, so that compaction and restore, which put a new file in its
// place, never do so under a program that still has the old one open (its next write would
// fail: it would be writing into the file the rename took away).
//
// Every connection that may write holds a shared lock for as long as it is open; compaction
// and restore take the lock exclusively, which they get only once every such connection has
// closed. The locks are open-file-description locks (fcntl F_OFD_SETLK) on a small file
// beside the database, ".<database name>.corvane.lock", made once and never removed (removing
// a lock file races with the next one to open it). Two bytes of it are two locks:
//
//   the gate   a connection takes it shared only while it opens; the exclusive taker holds
//              it while waiting, so that a steady stream of short command-line runs cannot
//              keep it out for ever;
//   the users  shared while a connection is open, exclusive while the file is replaced.
//
// The kernel drops the locks of a process that dies, however it dies. Nothing here touches
// the database file itself: a second descriptor on it would make the engine's own locks
// fragile (closing any descriptor of a file drops a process's POSIX locks on it).
class FileUseLock
{
public:
    ~FileUseLock();
    FileUseLock(const FileUseLock &) = delete;
    FileUseLock &operator=(const FileUseLock &) = delete;

    // A connection's use of `databasePath` (links followed), waiting up to `waitMs` while the
    // file is being replaced. Null only when it waited that long; when the lock file cannot be
    // made at all (a folder the user may not write) the use is not counted and a lock that
    // holds nothing is returned, since such a file cannot be replaced by us either.
    static std::unique_ptr<FileUseLock> share(const QString &databasePath, int waitMs);

    // Sole use of `databasePath`, for replacing it: waits up to `waitMs` for every connection
    // counted by share() to close, letting new ones in between tries so that they do not time
    // out meanwhile. Null when others still use the file after that wait (`error` untouched),
    // or when the lock file cannot be made (`error` says so).
    static std::unique_ptr<FileUseLock> exclusive(const QString &databasePath, int waitMs,
                                                  QString *error = nullptr);

    // The lock file of a database (links followed).
    static QString lockFileOf(const QString &databasePath);

private:
    explicit FileUseLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};
