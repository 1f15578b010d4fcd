/*
 * Checks the database the program delivers and the schema steps that upgrade older files. Each
 * test builds a fresh TestApp and reads its Database back through userVersion, columns, scalar and
 * query, then compares counts and values with what the delivered file must hold. Each upgrade test
 * first puts the file into an older shape, by dropping a column or creating plain indexes and
 * lowering the user version. It then runs the Schema step and checks that the version rises, the
 * rows stay, and a second run changes nothing. planOf flattens the engine's query plan into one
 * string, so a test can tell an index search from a scan of the whole table.
 */
#include "TestApp.h"

#include "base/Password.h"
#include "db/DeliveredData.h"
#include "db/Schema.h"

#include <gtest/gtest.h>

namespace {

TEST(Schema, DeliveredDatabaseHoldsItsRows)
{
    TestApp app;
    Database &db = app.db();
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
    const QStringList wage = db.columns(QStringLiteral("Wage"));
    // This guard stops the test before mid(0, 2) is compared against a list shorter than two.
    ASSERT_GE(wage.size(), 2);
    // Only the first two columns are checked for position; the wage items below only need to be
    // present somewhere.
    EXPECT_EQ(wage.mid(0, 2), (QStringList{QStringLiteral("WageID"), QStringLiteral("WageYear")}));
    for (const char *item : {"基本工资", "养老保险金", "医疗保险金", "住房公积金"}) {
        EXPECT_TRUE(wage.contains(QString::fromUtf8(item))) << item;
    }
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Dict_Item where ReadOnly = 1 and IsInUse = 1")).toInt(), 4);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Dict_ItemType where IsResult = 0")).toInt(), 5);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Dict_TaxType")).toInt(), 5);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from CorpInfo")).toInt(), 0);
    // The expected level ID '00009999' is FatherID '0000' followed by DeptID '9999'.
    EXPECT_EQ(app.scalar(QStringLiteral("select DeptLevelID from Department where DeptID = '9999' and FatherID = '0000'")).toString(),
              QStringLiteral("00009999"));
    // The stored password is encoded, so it is compared only after DecodePassword.
    EXPECT_EQ(DecodePassword(app.scalar(QStringLiteral("select UserPwd from SysUser where UserName = 'admin'")).toString()),
              QString::fromLatin1(Delivered::kAdminPassword));
    EXPECT_EQ(app.scalar(QStringLiteral("select BaseMoney from TaxBase where EmpType = '外方'")).value<Money>(), Money::fromYuan(4000));
}

TEST(Schema, RateRowsAsDelivered)
{
    TestApp app;
    // Both type and employee type are bound as parameters, so the Chinese names are never spliced
    // into the SQL text.
    const auto count = [&](const char *type, const char *emp) {
        return app.scalar(QStringLiteral("select count(*) from TaxRate where TaxType = ? and EmpType = ?"),
                          {QString::fromUtf8(type), QString::fromUtf8(emp)}).toInt();
    };
    EXPECT_EQ(count("工资所得税", "中方"), 9);
    EXPECT_EQ(count("工资所得税", "外方"), 9);
    EXPECT_EQ(count("承包经营收入", "承包经营收入"), 5);
    EXPECT_EQ(count("劳务报酬收入", "劳务报酬收入"), 3);
    EXPECT_EQ(count("税后劳务报酬收入", "税后劳务报酬收入"), 4);
    EXPECT_EQ(count("稿酬", "稿酬"), 2);
    for (const char *flat : {"稿酬减免", "特许权财产租赁", "利息股息偶然所得"}) {
        EXPECT_EQ(count(flat, flat), 1) << flat;
    }
    // In the royalty rows QuickDeduct is the fixed deduction, then the fraction.
    EXPECT_EQ(app.scalar(QStringLiteral("select QuickDeduct from TaxRate where TaxType = '稿酬' order by levelLow desc")).value<Money>(),
              *Money::parse(u"0.2"));
    // The same highest royalty band also carries NoLevelLow 3552 yuan.
    EXPECT_EQ(app.scalar(QStringLiteral("select NoLevelLow from TaxRate where TaxType = '稿酬' order by levelLow desc")).value<Money>(),
              Money::fromYuan(3552));
    // The six sets of the delivered rules; today's law adds its own tables beside them.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxRate where TaxType not in "
                                        "('综合所得年度', '综合所得月度', '劳务报酬预扣', '经营所得')")).toInt(), 35);
    // The 35 above is the sum of the counts checked first: 9 + 9 + 5 + 3 + 4 + 2 + 1 + 1 + 1.
    auto r = app.db().query(QStringLiteral(
        "select levelLow, LevelHigh, NoLevelLow, NoLevelHigh, LevelRate, QuickDeduct, BaseMoney from TaxRate "
        "where TaxType = '工资所得税' and EmpType = '外方' order by levelLow"));
    // A null result stops the test here, before rowCount or any indexed read.
    ASSERT_TRUE(r && r->rowCount() == 9);
    // Row 3 is the fourth band by levelLow. Columns 0, 3, 4, 5 and 6 are levelLow, NoLevelHigh,
    // LevelRate, QuickDeduct and BaseMoney.
    EXPECT_EQ(r->money(3, 0), Money::fromYuan(5000));
    EXPECT_EQ(r->money(3, 3), Money::fromYuan(16375));
    EXPECT_EQ(r->money(3, 4), *Money::parse(u"0.2"));
    EXPECT_EQ(r->money(3, 5), Money::fromYuan(375));
    EXPECT_EQ(r->money(3, 6), Money::fromYuan(4000));
}

TEST(Schema, FactIncomeStepAddsTheColumnOnceAndKeepsRows)
{
    TestApp app;
    Database &db = app.db();
    app.exec(QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, EmpId, FactIncome, Income) values (2005, 1, 'a', 5, 7)"));
    // Dropping the column and setting version 1 reproduces a file from before the FactIncome step.
    ASSERT_TRUE(db.dropColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome")));
    ASSERT_TRUE(db.setUserVersion(1));
    ASSERT_TRUE(Schema::ensureFactIncome(db));
    EXPECT_TRUE(db.hasColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome")));
    EXPECT_EQ(db.userVersion(), 2);
    // The re-added column starts empty and reads as a default Money, not the 5 written before the
    // drop.
    EXPECT_EQ(app.scalar(QStringLiteral("select FactIncome from TaxIncome")).value<Money>(), Money());
    // Income was written as 7 and comes back as Money::fromRaw(7), a raw amount rather than yuan.
    EXPECT_EQ(app.scalar(QStringLiteral("select Income from TaxIncome")).value<Money>(), Money::fromRaw(7));
    ASSERT_TRUE(Schema::ensureFactIncome(db)); // again: nothing changes
    // Exactly one FactIncome column shows that the second call did not add it again.
    EXPECT_EQ(db.columns(QStringLiteral("TaxIncome")).count(QStringLiteral("FactIncome")), 1);
}

// What the ledger and the sheets are searched by, as a year-full file answers it.
QString planOf(Database &db, const QString &sql)
{
    // Each plan row is one step, and its last column holds the step's text. A failed query gives
    // an empty string, which fails the INDEX check.
    const auto plan = db.query(QStringLiteral("explain query plan ") + sql);
    QStringList steps;
    for (int r = 0; plan && r < plan->rowCount(); ++r) {
        steps << plan->text(r, plan->columnCount() - 1);
    }
    return steps.join(u'|');
}

TEST(Schema, PlainCodeIndexesAreDroppedAndCodesAreStillFoundThroughAnIndex)
{
    TestApp app;
    Database &db = app.db();
    // A file of version 7, with the plain indexes of codes it was made with.
    app.exec(QStringLiteral("create index TaxIncome_Emp on TaxIncome (EmpId)"));
    app.exec(QStringLiteral("create index Wage_Emp on Wage (EmpId)"));
    app.exec(QStringLiteral("create index CumulativeWithholding_Emp on CumulativeWithholding (EmpId)"));
    // TaxMoney is stored as 50000 ten-thousandths, which reads back below as 5 yuan.
    app.exec(QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, TaxMoney) "
                            "values (2026, 1, '工资所得税', 'E1', 50000)"));
    ASSERT_TRUE(db.setUserVersion(7));
    ASSERT_TRUE(Schema::upgrade(db)) << db.lastError().toStdString();
    EXPECT_EQ(db.userVersion(), 8);
    for (const char *gone : {"TaxIncome_Emp", "Wage_Emp", "CumulativeWithholding_Emp"}) {
        EXPECT_FALSE(db.indexExists(QString::fromLatin1(gone))) << gone;
    }
    for (const char *kept : {"TaxIncome_Code", "Wage_Code", "TaxIncome_Posting", "Wage_SheetRow"}) {
        EXPECT_TRUE(db.indexExists(QString::fromLatin1(kept))) << kept;
    }
    // The lower-case 'e1' finds the row stored as 'E1' because of the FOLD collation.
    EXPECT_EQ(app.scalar(QStringLiteral("select TaxMoney from TaxIncome where EmpId = 'e1' collate FOLD"))
                  .value<Money>(),
              Money::fromYuan(5));
    ASSERT_TRUE(Schema::dropPlainCodeIndexes(db)); // again: nothing changes
    EXPECT_EQ(db.userVersion(), 8);
    // The plan checks below read the embedded engine's plan text, so on the server the test ends
    // here.
    if (db.isServer()) {
        return; // the server plans its own way
    }
    // An employee's rows of the ledger and of the sheets, as the in-use check, the annual
    // summary and the wage report look them up: through an index, never the whole table.
    for (const char *sql :
         {"select 1 from TaxIncome where EmpId = 'E1' collate FOLD",
          "select 1 from TaxIncome where TaxYear = 2026 and EmpId = 'E1' collate FOLD",
          "select 1 from TaxIncome where TaxYear = 2026 and TaxMonth = 1 and EmpId = 'E1' collate FOLD",
          "select 1 from Wage where EmpId = 'E1' collate FOLD",
          "select 1 from Wage where WageYear = 2026 and EmpId = 'E1' collate FOLD",
          "select 1 from Wage where WageYear = 2026 and WageMonth = 1 and WageTimes = 1 and EmpId = 'E1'"}) {
        const QString plan = planOf(db, QString::fromUtf8(sql));
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX"))) << sql << " : " << plan.toStdString();
    }
}

TEST(Schema, OverLongTextsAreRefusedNotTruncated)
{
    TestApp app;
    // '12345' is longer than DeptID allows, so the insert must fail. The count stays at the single
    // department the delivered file holds.
    EXPECT_FALSE(app.db().exec(QStringLiteral("insert into Department (DeptID, DeptName) values ('12345', 'x')")));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Department")).toInt(), 1);
}

} // namespace
