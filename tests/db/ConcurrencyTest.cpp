// Two connections on one file, as when corvane-cli runs beside the open program: the one
// that finds the file locked waits for the other instead of failing at once.

#include "TestApp.h"
#include "TestServer.h"

#include "base/Password.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Holds a write (or, exclusive, every access) on its own connection for `ms`, then commits.
class Holder
{
public:
    // Opens a connection of its own, starts the given transaction and inserts a row, so the lock
    // is really held when the constructor returns. The test body therefore always runs while the
    // lock is taken, and a second thread releases it with a COMMIT after `ms` milliseconds.
    Holder(const QString &path, const char *begin, int ms)
    {
        EXPECT_TRUE(m_db.open(path, DatabasePassword()));
        EXPECT_TRUE(m_db.exec(QString::fromLatin1(begin)));
        EXPECT_TRUE(
            m_db.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('持有者')")));
        // The thread uses m_db after construction, so nothing else may touch m_db while it runs.
        m_thread = std::thread([this, ms] {
            QThread::msleep(ms);
            m_db.exec(QStringLiteral("COMMIT"));
        });
    }
    // Joining here makes the end of a Holder's scope wait for its COMMIT. It also keeps m_db alive
    // until the thread is done, because members are destroyed only after this body returns.
    ~Holder() { m_thread.join(); }

private:
    Database m_db;
    std::thread m_thread;
};

TEST(Concurrency, AWriterWaitsForAnotherWriterToFinish)
{
    SKIP_ON_SERVER();
    TestApp app;
    Holder holder(app.dbPath(), "BEGIN IMMEDIATE", 300);
    // This insert finds the write lock held for 300 ms. It passes only if app.db() waits for the
    // lock longer than that instead of failing at once.
    EXPECT_TRUE(
        app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('等候者')")))
        << app.db().lastError().toStdString();
    // A count of 2 shows that both rows were committed, the holder's first and the waiter's after
    // it.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Dict_TaxType where TaxType in "
                                        "('持有者', '等候者')"))
                  .toInt(),
              2);
}

TEST(Concurrency, OpeningALockedFileWaitsAndThenSaysLockedNotForeign)
{
    SKIP_ON_SERVER();
    TestApp app;
    {
        Holder holder(app.dbPath(), "BEGIN EXCLUSIVE", 300);
        Database db;
        // The open runs while an exclusive transaction shuts out every access. It still succeeds,
        // because opening waits for the commit.
        EXPECT_TRUE(db.open(app.dbPath(), DatabasePassword())) << db.lastError().toStdString();
    }
    Database keeper;
    ASSERT_TRUE(keeper.open(app.dbPath(), DatabasePassword()));
    ASSERT_TRUE(keeper.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(keeper.exec(QStringLiteral("delete from Dict_TaxType")));
    Database db;
    // Keeper never commits, so a 50 ms wait runs out. The failure must be reported as busy, with
    // the engine's lock message.
    db.setBusyTimeout(50);
    EXPECT_FALSE(db.open(app.dbPath(), DatabasePassword()));
    EXPECT_TRUE(db.lastErrorWasBusy());
    EXPECT_EQ(db.lastError(), QStringLiteral("database is locked"));
}

TEST(Concurrency, ForeignAndEmptyFilesAreNotTakenForLockedOnes)
{
    SKIP_ON_SERVER();
    TestApp app;
    QFile empty(app.dir() + QStringLiteral("empty.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    Database db;
    EXPECT_FALSE(db.open(empty.fileName(), DatabasePassword()));
    // An empty file and a wrong password both fail without the busy flag, so callers can tell them
    // apart from a locked file.
    EXPECT_FALSE(db.lastErrorWasBusy());
    EXPECT_FALSE(db.open(app.dbPath(), QStringLiteral("wrong")));
    EXPECT_FALSE(db.lastErrorWasBusy());
}

TEST(Concurrency, NewFilesAreForTheirOwnerOnly)
{
    SKIP_ON_SERVER();
    TestApp app;
    Database db;
    const QString path = app.dir() + QStringLiteral("new.mdb");
    ASSERT_TRUE(db.create(path, DatabasePassword()));
    // Qt reports ReadUser and WriteUser for the current user as well as the owner bits, so they
    // are masked off. What remains must be owner read and write alone, with no group or other
    // bits.
    EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(Database().create(path, DatabasePassword())); // never over an existing file
    EXPECT_FALSE(Database().create(QString(), DatabasePassword()));
}

TEST(Concurrency, ReadOnlyOpeningWritesNothing)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    Database db;
    ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword(), Database::Access::ReadOnly));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from TaxRate where TaxType not in "
                                       "('综合所得年度', '综合所得月度', '劳务报酬预扣', '经营所得')"))
                  ->toInt(),
              35);
    EXPECT_FALSE(db.exec(QStringLiteral("delete from TaxRate")));
}

} // namespace
