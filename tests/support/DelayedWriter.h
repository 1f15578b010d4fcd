#pragma once

#include "db/Database.h"

#include <atomic>
#include <thread>

// Another writer on the file, as corvane-cli beside the program: its own connection takes the
// write lock, adds the row `value` to Dict_TaxType at once, and commits `ms` later on a
// thread of its own, then closes. committed() tells whether the engine reported the commit
// done. With Access::Unlisted it is a program that does not count itself among the file's
// users (an older version), which compaction and restore do not wait for.
class DelayedWriter
{
public:
    DelayedWriter(const QString &path, const QString &value, int ms,
                  Database::Access access = Database::Access::ReadWrite);
    ~DelayedWriter();

    // Waits for the commit and says whether it was reported done.
    bool committed();

private:
    Database m_db;
    std::thread m_thread;
    std::atomic<bool> m_committed{false};
};
