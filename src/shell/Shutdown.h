#pragma once

#include <QDate>

class Session;

// The end of a run: the logout's line in the operations log, and the weekly compaction.

// Writes the logout line for the logged-in user (a failure does not stop the shutdown).
void LogOut(Session &session);

// What LastCompactDate holds, or `today` when it is missing or not a date.
QDate LastCompactDate(const QDate &today);
// True when the file is due: the last compaction is 7 or more days before `today`. A date
// in the future (the clock was set back) is never due.
bool CompactionDue(const QDate &last, const QDate &today);

// Records the first run's day, and when a compaction is due closes the connection for good
// and compacts the file (a failure leaves the file as it was and does not stop the
// shutdown). Another program that has the file open is waited for a few seconds; when it
// keeps it open the day is not recorded, so the next shutdown tries again. True when a
// compaction was tried.
bool CompactAtShutdown(Session &session);
