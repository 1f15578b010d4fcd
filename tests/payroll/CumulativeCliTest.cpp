// The withholding of today's law from the command line: the settings, an employee's status and
// declarations, a cumulative month shown with its columns, the bonus merged; refusals with the
// windows' words and exit code 2.

#include "CliRunner.h"
#include "OrgFixture.h"
#include "TestApp.h"

#include "base/Password.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <gtest/gtest.h>

namespace {

// Drives the command-line program against a test database and checks its output, exit codes and
// error text for tax settings, employee status and declarations, cumulative wage months and merged
// bonuses. SetUp adds one department and two employees: E1 with the defaults, and E2 with the
// extra arguments 1 and 外方. The cli, ok and expectRefused helpers each start a separate run on the
// same database file. Each test runs commands in order, and each command sees the state left by
// the earlier ones, such as a draft created by wage generate or cleared by wage post.
class CumulativeCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("技术部"));
        OrgFixture::addEmp(app.db(), QStringLiteral("E1"), QStringLiteral("张三"),
                           QStringLiteral("0001"));
        OrgFixture::addEmp(app.db(), QStringLiteral("E2"), QStringLiteral("John"),
                           QStringLiteral("0001"), 1, QStringLiteral("外方"));
        // The fixture's own connection is closed before any command opens the same file. From here
        // on, every check goes through a CLI run or a fresh Database.
        app.db().close();
    }

    // Each call builds a new runner on the fixture's database path. expectRefused compares the
    // error text with the whole message, so the runner is asked to trim it.
    CliRun cli(const QStringList &args) { return CliRunner().db(app.dbPath()).trimErr().run(args); }
    void expectRefused(const QStringList &args, const QString &message)
    {
        const CliRun r = cli(args);
        // The joined arguments are streamed into each failure, so a failed expectation names the
        // command that caused it.
        EXPECT_EQ(r.code, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(r.err, message) << args.join(u' ').toStdString();
    }
    void ok(const QStringList &args)
    {
        const CliRun r = cli(args);
        // On a failed run the error text is printed as well, because a non-zero code alone does
        // not say why.
        EXPECT_EQ(r.code, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }

    TestApp app;
};

TEST_F(CumulativeCli, TheMethodIsShownSetAndGuardedByDrafts)
{
    CliRun r = cli({"settings", "tax-method"});
    EXPECT_EQ(r.out, QStringLiteral("计税办法: 按月计税\n"));
    r = cli({"settings", "tax-method", "累计预扣法"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("计税办法: 累计预扣法（2019年起）\n"));
    expectRefused({"settings", "tax-method", "按年"},
                  QStringLiteral("计税办法只能是“按月计税”或“累计预扣法”！"));
    // Generating January 2026 leaves a draft, and the refusals of the method and deduction changes
    // below depend on it.
    ok({"wage", "generate", "2026", "1"});
    expectRefused({"settings", "tax-method", "按月计税"},
                  QStringLiteral("已有草稿中数据，请先清除草稿数据！"));
    EXPECT_EQ(cli({"settings", "tax-method"}).out,
              QStringLiteral("计税办法: 累计预扣法（2019年起）\n"));
    EXPECT_EQ(cli({"settings", "bonus-until"}).out,
              QStringLiteral("一次性奖金单独计税截止日期: 2027-12-31\n"));
    // Today's deduction cannot change under a draft either.
    expectRefused({"settings", "comprehensive-deduction", "6000"},
                  QStringLiteral("已有草稿中的工资数据，不能修改扣除费用！请先过账或清除草稿数据。"));
    // The refused change leaves the stored deduction at 5000.00.
    EXPECT_EQ(cli({"settings", "comprehensive-deduction"}).out, QStringLiteral("综合所得每月减除费用: 5000.00\n"));
    // Posting the January draft removes the obstacle, so the same 6000 request is accepted on the
    // next line.
    ok({"wage", "post", "2026", "1", "--date", "2026-01-31"});
    EXPECT_EQ(cli({"settings", "comprehensive-deduction", "6000"}).out,
              QStringLiteral("综合所得每月减除费用: 6000.00\n"));
    // Month 13 has the right shape but is not a real date, and it is refused with the format
    // message.
    expectRefused({"settings", "bonus-until", "2027-13-01"},
                  QStringLiteral("日期格式应为yyyy-mm-dd！"));
}

TEST_F(CumulativeCli, AnEmployeesStatusAndDeclarations)
{
    // The lookup is given "e2" and answers with E2. E2 was added as 外方 and starts as 非居民个人.
    EXPECT_EQ(cli({"emp", "status", "e2"}).out, QStringLiteral("E2\tJohn\t非居民个人\n"));
    EXPECT_EQ(cli({"emp", "status", "E2", "居民个人"}).out, QStringLiteral("E2\tJohn\t居民个人\n"));
    EXPECT_EQ(cli({"emp", "status", "E2"}).out, QStringLiteral("E2\tJohn\t居民个人\n"));
    expectRefused({"emp", "status", "E9"}, QStringLiteral("未找到该员工！"));

    ok({"emp", "deduction", "add", "E1", "子女教育", "2000", "--from", "2026-01"});
    ok({"emp", "deduction", "add", "E1", "住房租金", "1500", "--from", "2025-06", "--to",
        "2026-02"});
    // The rent declared from 2025-06 to 2026-02 already covers 2026-01, so loan interest from that
    // month is refused, and the message names the month.
    expectRefused({"emp", "deduction", "add", "E1", "住房贷款利息", "1000", "--from", "2026-01"},
                  QStringLiteral("住房贷款利息和住房租金不能在同一月份扣除（2026-01）！"));
    // 500 is over the monthly cap of 400.00 for 继续教育, so it is refused.
    expectRefused({"emp", "deduction", "add", "E1", "继续教育", "500", "--from", "2026-01"},
                  QStringLiteral("继续教育每月扣除不能超过400.00元！"));
    expectRefused({"emp", "deduction", "add", "E1", "房租", "500", "--from", "2026-01"},
                  QStringLiteral("专项附加扣除的类别只能是：子女教育、继续教育、住房贷款利息、"
                                 "住房租金、赡养老人、3岁以下婴幼儿照护、个人养老金"));
    expectRefused({"emp", "deduction", "add", "E1", "继续教育", "400", "--from", "2026/01"},
                  QStringLiteral("月份应写作“年-月”，例如2026-03！"));
    const CliRun list = cli({"emp", "deduction", "list", "E1"});
    // The three refused adds stored nothing, so the list holds the header plus the two accepted
    // declarations.
    ASSERT_EQ(list.lines().size(), 3) << list.out.toStdString();
    EXPECT_EQ(list.lines()[0], QStringLiteral("编号\t类别\t每月金额\t起始月份\t截止月份"));
    EXPECT_EQ(list.fields(2).value(QStringLiteral("类别")), QStringLiteral("子女教育"));
    EXPECT_EQ(list.fields(1).value(QStringLiteral("截止月份")), QStringLiteral("2026-02"));
    // The id is read from the listing, so the test does not depend on how ids are assigned.
    const QString rentId = list.fields(1).value(QStringLiteral("编号"));
    ok({"emp", "deduction", "delete", "E1", rentId});
    // Deleting the same id a second time finds nothing.
    expectRefused({"emp", "deduction", "delete", "E1", rentId},
                  QStringLiteral("未找到该专项附加扣除！"));
    // After the deletion the CSV holds the header and one row, and each ends in CRLF, so there are
    // 2.
    EXPECT_EQ(cli({"emp", "deduction", "list", "E1", "--csv"}).out.count(QStringLiteral("\r\n")), 2);

    EXPECT_EQ(cli({"emp", "full-year", "E1", "2026", "yes"}).out,
              QStringLiteral("E1\t2026年全年6万元减除\t是\n"));
    // The flag is kept per year: 2026 was set to yes, and 2027, only read here, shows 否.
    EXPECT_EQ(cli({"emp", "full-year", "E1", "2027"}).out,
              QStringLiteral("E1\t2027年全年6万元减除\t否\n"));
}

TEST_F(CumulativeCli, ACumulativeMonthWithItsColumnsAndAMergedBonus)
{
    ok({"settings", "tax-method", "累计预扣法"});
    ok({"emp", "deduction", "add", "E1", "子女教育", "1000", "--from", "2026-01"});
    ok({"wage", "generate", "2026", "1"});
    ok({"wage", "set", "2026", "1", "E1", "基本工资", "30000"});
    ok({"wage", "set", "2026", "1", "E1", "养老保险金", "4500"});
    ok({"wage", "set", "2026", "1", "E1", "一次性奖金", "12000"});
    const CliRun merged = cli({"wage", "bonus-merge", "2026", "1", "E1", "yes"});
    // 30000 + 12000 - 5000 - 4500 - 1000 = 31500 x 3% = 945.
    EXPECT_EQ(merged.out, QStringLiteral("E1\t一次性奖金\t并入工资\t纳税额 945.00\n"))
        << merged.err.toStdString();
    const CliRun shown = cli({"wage", "show", "2026", "1"});
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QStringList header = shown.lines().value(0).split(u'\t');
    const QStringList cumulative{"累计收入",         "累计免税收入",   "累计减除费用",
                                 "累计专项扣除",     "累计专项附加扣除", "累计应纳税所得额",
                                 "预扣率",           "速算扣除数",     "累计应纳税额",
                                 "累计已预扣税额",   "本期应预扣税额"};
    // Only the last eleven columns are pinned, so the columns before them may change freely.
    EXPECT_EQ(header.mid(header.size() - cumulative.size()), cumulative);
    const QStringList e1 = shown.lines().value(1).split(u'\t');
    // The merged bonus is counted in income (30000 + 12000 = 42000). Withheld-so-far is 0.00
    // because January is the year's first month.
    EXPECT_EQ(e1.mid(e1.size() - cumulative.size()),
              (QStringList{"42000.00", "0.00", "5000.00", "4500.00", "1000.00", "31500.00",
                           "0.03", "0.00", "945.00", "0.00", "945.00"}));
    ok({"wage", "post", "2026", "1", "--date", "2026-01-31"});
    // Once the month is posted, the merge flag cannot be changed.
    expectRefused({"wage", "bonus-merge", "2026", "1", "E1", "no"},
                  QStringLiteral("不能更改已过账工资数据！"));
}

TEST_F(CumulativeCli, ASecondSeparateBonusIsRefusedWithTheSheetsWords)
{
    ok({"settings", "tax-method", "累计预扣法"});
    ok({"wage", "generate", "2026", "1"});
    ok({"wage", "set", "2026", "1", "E1", "一次性奖金", "6000"});
    ok({"wage", "post", "2026", "1", "--date", "2026-01-31"});
    ok({"wage", "generate", "2026", "2"});
    // January's posted 6000 bonus used the year's one separate taxation, so a second separate
    // bonus is refused, and the message names the employee.
    expectRefused({"wage", "set", "2026", "2", "E1", "一次性奖金", "6000"},
                  QStringLiteral("张三本年已有一次性奖金单独计税，一年只能单独计税一次；本次奖金请先"
                                 "选择“奖金并入工资”再录入！"));
    expectRefused({"wage", "bonus-merge", "2026", "2", "E9", "yes"}, QStringLiteral("未找到该员工！"));
}

// The inner scope closes this connection before the CLI opens the file. The table is dropped, the
// column removed and the user version set to 3.
TEST_F(CumulativeCli, AnOlderFileIsBroughtUpToDateFirst)
{
    {
        Database db;
        ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        ASSERT_TRUE(db.exec(QStringLiteral("drop table CompanySetting")));
        ASSERT_TRUE(db.dropColumn(QStringLiteral("Employee"), QStringLiteral("TaxStatus")));
        ASSERT_TRUE(db.setUserVersion(3));
    }
    // The status command works on this file, so the TaxStatus column must be back before the
    // command runs.
    EXPECT_EQ(cli({"emp", "status", "E1", "非居民个人"}).out,
              QStringLiteral("E1\t张三\t非居民个人\n"));
    EXPECT_EQ(cli({"settings", "tax-method"}).out, QStringLiteral("计税办法: 按月计税\n"));
    Database db;
    ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
    // The run left the file at the current schema version.
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
}

} // namespace
