// The file itself refuses a second wage row of an employee in one run of a month and a month's
// wages posted twice; an older file that already holds such twins is upgraded all the same,
// keeps every row and says which months they are in.

#include "TestApp.h"
#include "TestServer.h"

#include "db/Schema.h"
#include "db/SheetKeys.h"

#include <gtest/gtest.h>

namespace {

const QString kWageRow = QStringLiteral(
    "insert into Wage (WageYear, WageMonth, WageTimes, WageState, EmpId) values (2005, ?, ?, "
    "'草稿中', ?)");
const QString kLedgerRow = QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, "
                                          "EmpId, TaxMoney) values (2005, ?, ?, ?, 1)");

bool isUnique(TestApp &app, const char *index)
{
    return app
        .scalar(
            QStringLiteral("select sql like 'CREATE UNIQUE%' from sqlite_master where name = ?"),
            {QString::fromLatin1(index)})
        .toBool();
}

TEST(SheetKeys, ANewFileRefusesASecondRowAndASecondPosting)
{
    TestApp app;
    Database &db = app.db();
    ASSERT_TRUE(db.exec(kWageRow, {3, 1, QStringLiteral("E1")}));
    EXPECT_FALSE(db.exec(kWageRow, {3, 1, QStringLiteral("E1")}));
    // Another month, another run or another employee is another row.
    EXPECT_TRUE(db.exec(kWageRow, {4, 1, QStringLiteral("E1")}));
    EXPECT_TRUE(db.exec(kWageRow, {3, 2, QStringLiteral("E1")}));
    EXPECT_TRUE(db.exec(kWageRow, {3, 1, QStringLiteral("E2")}));

    ASSERT_TRUE(db.exec(kLedgerRow, {3, QStringLiteral("工资所得税"), QStringLiteral("E1")}));
    ASSERT_TRUE(db.exec(kLedgerRow, {3, QStringLiteral("一次性奖金"), QStringLiteral("E1")}));
    EXPECT_FALSE(db.exec(kLedgerRow, {3, QStringLiteral("工资所得税"), QStringLiteral("E1")}));
    EXPECT_FALSE(db.exec(kLedgerRow, {3, QStringLiteral("一次性奖金"), QStringLiteral("E1")}));
    // Other payments and back pay may come several times a month.
    EXPECT_TRUE(db.exec(kLedgerRow, {3, QStringLiteral("劳务报酬收入"), QStringLiteral("E1")}));
    EXPECT_TRUE(db.exec(kLedgerRow, {3, QStringLiteral("劳务报酬收入"), QStringLiteral("E1")}));
    EXPECT_TRUE(db.exec(kLedgerRow, {3, QStringLiteral("补发工资"), QStringLiteral("E1")}));
    EXPECT_TRUE(db.exec(kLedgerRow, {3, QStringLiteral("补发工资"), QStringLiteral("E1")}));
    EXPECT_TRUE(Schema::keyConflicts(db).isEmpty());
}

TEST(SheetKeys, AnOlderFileWithTwinsIsUpgradedKeepsThemAndSaysWhere)
{
    SKIP_ON_SERVER(); // upgrades and replacements are the file's
    TestApp app;
    Database &db = app.db();
    // A version 3 file, written before the keys, by two generations of March at once and a
    // posting that went through twice.
    app.exec(QStringLiteral("drop index Wage_SheetRow"));
    app.exec(QStringLiteral("drop index TaxIncome_Posting"));
    ASSERT_TRUE(db.setUserVersion(3));
    for (const char *emp : {"E1", "E1", "E2", "E2", "E3"}) {
        app.exec(kWageRow, {3, 1, QString::fromLatin1(emp)});
    }
    for (const char *emp : {"E1", "E1"}) {
        app.exec(kLedgerRow, {2, QStringLiteral("工资所得税"), QString::fromLatin1(emp)});
    }

    ASSERT_TRUE(Schema::upgrade(db)) << db.lastError().toStdString();
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Wage")).toInt(), 5);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxIncome")).toInt(), 2);
    // The lookups still have their index, a plain one.
    EXPECT_FALSE(isUnique(app, "Wage_SheetRow"));
    EXPECT_FALSE(isUnique(app, "TaxIncome_Posting"));
    EXPECT_EQ(Schema::keyConflicts(db),
              (QStringList{QStringLiteral("2005年3月工资表中有2名员工各有不止一行"),
                           QStringLiteral("2005年2月纳税台账中有1名员工的工资重复过账")}));

    // Once the clerk has cleared the draft and the twin is gone, the next run makes the keys.
    app.exec(QStringLiteral("delete from Wage"));
    app.exec(QStringLiteral("delete from TaxIncome where ID = (select max(ID) from TaxIncome)"));
    ASSERT_TRUE(Schema::upgrade(db));
    EXPECT_TRUE(isUnique(app, "Wage_SheetRow"));
    EXPECT_TRUE(isUnique(app, "TaxIncome_Posting"));
    EXPECT_TRUE(Schema::keyConflicts(db).isEmpty());
    ASSERT_TRUE(Schema::upgrade(db)); // again: nothing changes
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from sqlite_master where name in "
                                        "('Wage_SheetRow', 'TaxIncome_Posting')"))
                  .toInt(),
              2);
}

TEST(SheetKeys, AClean3FileGetsBothKeysAtOnce)
{
    SKIP_ON_SERVER(); // upgrades and replacements are the file's
    TestApp app;
    Database &db = app.db();
    app.exec(QStringLiteral("drop index Wage_SheetRow"));
    app.exec(QStringLiteral("drop index TaxIncome_Posting"));
    ASSERT_TRUE(db.setUserVersion(3));
    app.exec(kWageRow, {3, 1, QStringLiteral("E1")});
    ASSERT_TRUE(Schema::upgrade(db));
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
    EXPECT_TRUE(isUnique(app, "Wage_SheetRow"));
    EXPECT_TRUE(isUnique(app, "TaxIncome_Posting"));
}

TEST(SheetKeys, AFailingStepLeavesTheFileAsItWas)
{
    SKIP_ON_SERVER(); // upgrades and replacements are the file's
    TestApp app;
    Database &db = app.db();
    app.exec(QStringLiteral("drop index Wage_SheetRow"));
    app.exec(QStringLiteral("drop index TaxIncome_Posting"));
    ASSERT_TRUE(db.setUserVersion(3));
    // A table of that name where the index should go: the step cannot make it.
    app.exec(QStringLiteral("create table TaxIncome_Posting (x)"));
    EXPECT_FALSE(Schema::ensureSheetKeys(db));
    EXPECT_EQ(db.userVersion(), 3);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from sqlite_master where name = "
                                        "'Wage_SheetRow'"))
                  .toInt(),
              0);
}

} // namespace
