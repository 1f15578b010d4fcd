/*
 * Checks the weekly compaction done at shutdown. `CompactionDue` compares the stored last date
 * with today. `CompactAtShutdown` reads LastCompactDate from the program's settings, decides,
 * closes and compacts the session's database, and stores today when it compacts. The fixture fixes
 * the clock at 2005-03-15 18:00 and redirects the settings into the test folder, clearing them
 * first. The session opens the same file that `app.db()` holds, so `app.db()` can act as a second
 * program keeping the file open.
 */
#include "TestApp.h"

#include "base/MessageService.h"
#include "base/Password.h"
#include "shell/Session.h"
#include "base/Settings.h"
#include "shell/Shutdown.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The program's registry key goes to the test's folder, not the user's settings.
struct ShutdownFixture : ::testing::Test
{
    TestApp app{QDateTime(QDate(2005, 3, 15), QTime(18, 0))};
    ScriptedMessageService messages;
    Session session{messages};

    void SetUp() override
    {
        // The redirection must come before the clear, so only the test's copy of the key is wiped.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, app.dir() + QStringLiteral("reg"));
        QSettings(QStringLiteral("Tolbeck"), QStringLiteral("Corvane")).clear();
        session.databasePath = app.dbPath();
        ASSERT_TRUE(session.openDatabase());
    }
    void setLast(const QString &date) { WriteRegValue(QStringLiteral("LastCompactDate"), date, 0); }
    QString last() { return ReadRegString(QStringLiteral("LastCompactDate")); }
};

TEST(Compaction, DueFromTheSeventhDayAndNeverForAFutureDate)
{
    const QDate today(2005, 3, 15);
    EXPECT_FALSE(CompactionDue(today.addDays(-6), today));
    EXPECT_TRUE(CompactionDue(today.addDays(-7), today));
    EXPECT_TRUE(CompactionDue(today.addDays(-400), today));
    EXPECT_FALSE(CompactionDue(today.addDays(3), today));
    // Counting back from 2005-03-15: 03-09 (six days) is not due, 03-08 (seven days) is due, and
    // today or any later date is never due.
    EXPECT_FALSE(CompactionDue(today, today));
}

TEST_F(ShutdownFixture, FirstShutdownRecordsTheDayAndDoesNotCompact)
{
    // With no stored date, today is recorded, nothing is compacted and the database stays open.
    EXPECT_FALSE(CompactAtShutdown(session));
    EXPECT_EQ(last(), QStringLiteral("2005-03-15"));
    EXPECT_TRUE(session.db().isOpen());
}

TEST_F(ShutdownFixture, SixDaysIsNotEnough)
{
    setLast(QStringLiteral("2005-03-09"));
    EXPECT_FALSE(CompactAtShutdown(session));
    EXPECT_EQ(last(), QStringLiteral("2005-03-09"));
}

TEST_F(ShutdownFixture, OnTheSeventhDayTheFileIsCompactedAndTheDayStored)
{
    setLast(QStringLiteral("2005-03-08"));
    // Something to reclaim: rows written and deleted again.
    for (int i = 0; i < 300; ++i) {
        session.db().exec(QStringLiteral("insert into SysUser (UserName, Remark) values (?, ?)"),
                          {QStringLiteral("u%1").arg(i), QString(100, u'x')});
    }
    session.db().exec(QStringLiteral("delete from SysUser where UserName like 'u%'"));
    // Closing the second connection leaves the session as the only holder of the file, so
    // compaction can replace it.
    app.db().close();
    const qint64 before = QFileInfo(app.dbPath()).size();
    EXPECT_TRUE(CompactAtShutdown(session));
    EXPECT_FALSE(session.db().isOpen());
    EXPECT_EQ(last(), QStringLiteral("2005-03-15"));
    EXPECT_LT(QFileInfo(app.dbPath()).size(), before);
    // After success, the temporary newdb.mdb is gone, and only the original admin row survives in
    // SysUser.
    EXPECT_FALSE(QFileInfo::exists(app.dir() + QStringLiteral("newdb.mdb")));
    Database check;
    EXPECT_TRUE(check.open(app.dbPath(), DatabasePassword()));
    EXPECT_EQ(check.scalar(QStringLiteral("select count(*) from SysUser")).value_or(0).toInt(), 1);
}

TEST_F(ShutdownFixture, AFileAnotherProgramHasOpenIsLeftForTheNextShutdown)
{
    setLast(QStringLiteral("2005-03-08"));
    // app.db() is the other program: it keeps the file open through the shutdown.
    const QString inode = FileIdentity(app.dbPath());
    // The session still closes and the call returns true, but the file keeps its identity and the
    // date is not stored. The next shutdown therefore tries again, and the other connection can
    // still write.
    EXPECT_TRUE(CompactAtShutdown(session));
    EXPECT_FALSE(session.db().isOpen());
    EXPECT_EQ(FileIdentity(app.dbPath()), inode);
    EXPECT_EQ(last(), QStringLiteral("2005-03-08"));
    EXPECT_TRUE(
        app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('照写')")));
}

TEST_F(ShutdownFixture, ADateInTheFutureStaysAndNothingRuns)
{
    setLast(QStringLiteral("2006-01-01"));
    EXPECT_FALSE(CompactAtShutdown(session));
    EXPECT_EQ(last(), QStringLiteral("2006-01-01"));
    EXPECT_TRUE(session.db().isOpen());
}

TEST_F(ShutdownFixture, AStoredValueThatIsNotADateCountsAsToday)
{
    setLast(QStringLiteral("gestern"));
    // An unreadable value is replaced by today's date without compacting.
    EXPECT_FALSE(CompactAtShutdown(session));
    EXPECT_EQ(last(), QStringLiteral("2005-03-15"));
}

} // namespace
