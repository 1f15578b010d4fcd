// The operations log's writer: what a line holds, that it shares the fate of the change it
// records, and that files made before the log get it.

#include "TestApp.h"
#include "TestServer.h"

#include "db/Database.h"
#include "db/OperationLog.h"
#include "db/Schema.h"

#include <gtest/gtest.h>

namespace {

class OperationLog : public ::testing::Test
{
protected:
    void SetUp() override { SetLogActor({QStringLiteral("会计甲"), LogOrigin::Desktop}); }
    void TearDown() override { SetLogActor({}); }
    int lines() { return app.scalar(QStringLiteral("select count(*) from OperationLog")).toInt(); }

    TestApp app{QDateTime(QDate(2005, 3, 15), QTime(9, 5, 7))};
};

TEST_F(OperationLog, ALineNamesTimeUserOriginKindAndRecord)
{
    ASSERT_TRUE(LogOperation(app.db(), LogKind::DeptAdded, QStringLiteral("0001 财务部")));
    const auto r = app.db().query(
        QStringLiteral("select LogTime, UserName, Origin, Kind, Detail from OperationLog"));
    ASSERT_TRUE(r && r->rowCount() == 1);
    EXPECT_EQ(r->text(0, 0), QStringLiteral("2005-03-15 09:05:07"));
    EXPECT_EQ(r->text(0, 1), QStringLiteral("会计甲"));
    EXPECT_EQ(r->text(0, 2), QStringLiteral("桌面程序"));
    EXPECT_EQ(r->text(0, 3), QStringLiteral("添加部门"));
    EXPECT_EQ(r->text(0, 4), QStringLiteral("0001 财务部"));

    // A refused login names the name that was tried, not the actor.
    ASSERT_TRUE(LogOperationAs(app.db(), QStringLiteral("guest"), LogKind::LoginFailed,
                               QStringLiteral("用户名不存在！")));
    EXPECT_EQ(
        app.scalar(QStringLiteral("select UserName from OperationLog where Kind = '登录失败'"))
            .toString(),
        QStringLiteral("guest"));
}

TEST_F(OperationLog, AChangeThatRollsBackTakesItsLineWithIt)
{
    {
        Transaction tx(app.db());
        ASSERT_TRUE(
            app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('x')")));
        ASSERT_TRUE(LogOperation(app.db(), LogKind::DeptAdded, QStringLiteral("x")));
        // no commit
    }
    EXPECT_EQ(lines(), 0);
    {
        Transaction tx(app.db());
        ASSERT_TRUE(LogOperation(app.db(), LogKind::DeptAdded, QStringLiteral("y")));
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(lines(), 1);
}

TEST_F(OperationLog, AFileMadeBeforeTheLogGetsItFromTheUpgradeOrTheFirstLine)
{
    SKIP_ON_SERVER(); // upgrades and replacements are the file's
    app.exec(QStringLiteral("drop table OperationLog"));
    ASSERT_TRUE(app.db().setUserVersion(3));
    // A program that writes before anyone logged in with this version (the command line).
    ASSERT_TRUE(LogOperation(app.db(), LogKind::Backup, QStringLiteral("a.mdb")));
    EXPECT_EQ(lines(), 1);
    ASSERT_TRUE(Schema::upgrade(app.db())) << app.db().lastError().toStdString();
    EXPECT_EQ(app.db().userVersion(), Schema::kCurrentVersion);
    EXPECT_EQ(lines(), 1); // the upgrade keeps what is there

    app.exec(QStringLiteral("drop table OperationLog"));
    ASSERT_TRUE(app.db().setUserVersion(3));
    ASSERT_TRUE(Schema::upgrade(app.db()));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from sqlite_master where name = "
                                        "'OperationLog_Time'"))
                  .toInt(),
              1);
    ASSERT_TRUE(Schema::upgrade(app.db())); // again: nothing changes
    EXPECT_EQ(lines(), 0);
}

} // namespace
