// The operations log as a script sees it: every kind of change made from the command line
// leaves its line under the system user and "命令行", refusals leave none, and `log list`
// narrows by date, user and kind.

#include "CliRunner.h"
#include "TestServer.h"
#include "TestApp.h"

#include "base/AppEnv.h"
#include "base/AppFolder.h"
#include "base/Password.h"
#include "db/Database.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each test gets its own TestApp, and every change goes through a separate command-line process
// run against the app's database path; SetUp closes the fixture's own connection before any run.
class OperationLogCli : public ::testing::Test
{
protected:
    void SetUp() override { app.db().close(); }

    CliRun cli(const QStringList &args) { return CliRunner().db(app.dbPath()).trimErr().run(args); }
    // A failed step is an EXPECT, not an ASSERT, so the test goes on and the kinds compared at its
    // end show what else went missing.
    void ok(const QStringList &args)
    {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
    // The QFile closes when it goes out of scope on return, so the text is on disk by the time a
    // command is given the returned full path.
    QString writeFile(const QString &name, const QString &text)
    {
        QFile f(app.dir() + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return f.fileName();
    }
    // The log's lines as (kind, detail), newest first.
    QList<QPair<QString, QString>> lines(const QStringList &filter = {})
    {
        // Any row that does not name the system user and the 命令行 source fails here, so a line
        // written by another source cannot pass unnoticed; only the kind and the detail are kept.
        const CliRun r = cli(QStringList{"log", "list"} + filter);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        QList<QPair<QString, QString>> found;
        const QStringList rows = r.lines();
        EXPECT_EQ(rows.value(0), QStringLiteral("时间\t用户\t来源\t类别\t内容"));
        for (const QString &row : rows.mid(1)) {
            const QStringList cells = row.split(u'\t');
            EXPECT_EQ(cells.value(1), SystemUserName()) << row.toStdString();
            EXPECT_EQ(cells.value(2), QStringLiteral("命令行")) << row.toStdString();
            found.append({cells.value(3), cells.value(4)});
        }
        return found;
    }
    QStringList kinds(const QStringList &filter = {})
    {
        QStringList k;
        for (const auto &line : lines(filter)) {
            // Prepending turns the newest-first listing into oldest-first: a log listed as [添加员工,
            // 添加部门] becomes [添加部门, 添加员工].
            k.prepend(line.first); // oldest first
        }
        return k;
    }

    TestApp app;
};

TEST_F(OperationLogCli, EveryChangeFromTheCommandLineLeavesItsLine)
{
    SKIP_ON_SERVER(); // back pay, backup, restore and compaction are the file's
    ok({"dept", "add", "0001", "财务部"});
    ok({"dept", "add", "0002", "人事部"});
    ok({"dept", "rename", "0002", "人事处"});
    ok({"emp", "add", "E1", "张三", "--dept", "0001", "--idcard", "110101198001010011"});
    ok({"emp", "import",
        writeFile(QStringLiteral("staff.csv"),
                  QStringLiteral(
                      "EmpID,EmpName,DeptID,IDCardNo\nE2,李四,0001,110\nE3,王五,0001,111\n"))});
    ok({"emp", "move", "E3", "0002"});
    ok({"item", "add", "津贴", "--type", "工资薪金所得纳税项"});
    ok({"item", "edit", "津贴", "--rename", "补贴"});
    ok({"item", "delete", "补贴"});
    ok({"wage", "generate", "2005", "3"});
    ok({"wage", "clear-drafts"});
    ok({"wage", "import",
        writeFile(QStringLiteral("三月.csv"),
                  QStringLiteral("编号,工资\r\nE1,3500\r\nE2,2000\r\n")),
        "--year", "2005", "--month", "3", "--map", "编号=人员编号,工资=基本工资"});
    ok({"wage", "post", "2005", "3", "--date", "2005-04-05"});
    // The new payment's ID is printed on standard output and the edit and delete below need it, so
    // a failure here stops the test.
    const CliRun paid =
        cli({"otherpay", "add", "2005", "3", "E1", "--type", "劳务报酬收入", "--income", "5000"});
    ASSERT_EQ(paid.code, 0) << paid.err.toStdString();
    const QString payment = paid.out.trimmed();
    ok({"otherpay", "edit", payment, "--income", "6000"});
    ok({"otherpay", "delete", payment});
    ok({"wage", "generate", "2005", "4"});
    ok({"wage", "post", "2005", "4", "--date", "2005-05-05"});
    ok({"wage", "generate", "2005", "5"});
    ok({"wage", "post", "2005", "5", "--date", "2005-06-05"});
    // None of start, add or set appears in the expected kinds: the discarded round leaves only
    // 放弃补发工资, and the posted round leaves only 补发工资过账.
    ok({"backpay", "start", "2005", "5", "--months", "2005年3月"});
    ok({"backpay", "add", "--emp", "E1"});
    ok({"backpay", "set", "E1", "2005年3月", "1000"});
    ok({"backpay", "discard"});
    ok({"backpay", "start", "2005", "5", "--months", "2005年4月"});
    ok({"backpay", "add", "--emp", "E1"});
    ok({"backpay", "set", "E1", "2005年4月", "500"});
    ok({"backpay", "post", "--date", "2005-05-20"});
    // The refusal leaves no line, so the expected kinds go straight from 补发工资过账 to the next 添加部门.
    EXPECT_EQ(cli({"dept", "delete", "0002"}).code, 2); // refused: 王五 works there
    ok({"dept", "add", "0003", "后勤部"});
    ok({"dept", "delete", "0003"});
    ok({"emp", "add", "E9", "钱九", "--dept", "0001", "--idcard", "119"});
    ok({"emp", "delete", "e9"});
    ok({"company", "set", "--name", "北方机械厂", "--obligor", "110101", "--address", "北京",
        "--tel", "1", "--fax", "2", "--postcode", "100000", "--taxno", "T-9"});
    ok({"settings", "deductions", "--domestic", "1600", "--foreign", "4800"});
    // These two reads are absent from the expected kinds, since showing a setting or the company
    // writes nothing to the log.
    EXPECT_EQ(cli({"settings", "deductions"}).out, QStringLiteral("中方\t外方\n1600.00\t4800.00\n"));
    EXPECT_TRUE(cli({"company", "show"}).out.contains(QStringLiteral("\n北方机械厂\t110101\t")));
    ok({"user", "add", "会计甲", "--password", "123", "--remark", "工资"});
    ok({"user", "password", "会计甲", "--password", "456"});
    ok({"user", "remove", "会计甲"});
    ok({"backup", app.dir() + QStringLiteral("copy.mdb")});
    ok({"compact"});

    // There is one entry per successful change, oldest first.
    EXPECT_EQ(
        kinds(),
        (QStringList{"添加部门",     "添加部门",     "修改部门",     "添加员工",     "导入员工",
                     "员工调动",     "添加工资项目", "修改工资项目", "删除工资项目", "工资生成",
                     "清除草稿",     "导入工资",     "工资过账",     "添加其他支付", "修改其他支付",
                     "删除其他支付", "工资生成",     "工资过账",     "工资生成",     "工资过账",
                     "放弃补发工资", "补发工资过账", "添加部门",     "删除部门",     "添加员工",
                     "删除员工",     "企业信息",     "扣除费用设置", "添加用户",     "修改密码",
                     "删除用户",     "备份",         "压缩"}));
    const auto all = lines();
    // Because the lines are newest first, the first match is the latest of its kind, and an empty
    // string comes back when the kind is missing.
    const auto detail = [&](const char *kind) {
        for (const auto &line : all) {
            if (line.first == QString::fromUtf8(kind)) {
                return line.second; // the newest of its kind
            }
        }
        return QString();
    };
    EXPECT_EQ(detail("修改部门"), QStringLiteral("0002 人事处"));
    EXPECT_EQ(detail("导入员工"), QStringLiteral("staff.csv，2人"));
    EXPECT_EQ(detail("员工调动"), QStringLiteral("E3 王五 调入 0002"));
    EXPECT_EQ(detail("修改工资项目"), QStringLiteral("津贴 改名为 补贴"));
    EXPECT_EQ(detail("导入工资"), QStringLiteral("2005年3月，三月.csv，2行"));
    EXPECT_EQ(detail("删除其他支付"),
              QStringLiteral("ID %1，2005年3月，E1 张三，劳务报酬收入 6000.00").arg(payment));
    EXPECT_EQ(detail("补发工资过账"),
              QStringLiteral("2005年5月，1人，补发1个月，过账日期2005-05-20"));
    // Posting three employees is one line, not three.
    EXPECT_EQ(kinds({"--kind", "工资过账"}).size(), 3);
    // Of the three postings, the detail comes from May's, the last one posted.
    EXPECT_EQ(detail("工资过账"), QStringLiteral("2005年5月，3人，过账日期2005-06-05"));
    EXPECT_EQ(detail("删除部门"), QStringLiteral("0003 后勤部"));
    EXPECT_EQ(detail("删除员工"), QStringLiteral("E9 钱九"));
    EXPECT_EQ(detail("企业信息"), QStringLiteral("北方机械厂"));
    EXPECT_EQ(detail("扣除费用设置"), QStringLiteral("中方 1600.00，外方 4800.00"));
}

// This test is not skipped on a server, so its refusals hold for both kinds of store.
TEST_F(OperationLogCli, RefusalsAndFailuresLeaveNoLine)
{
    ok({"dept", "add", "0001", "财务部"});
    EXPECT_EQ(cli({"dept", "add", "0001", "人事部"}).code, 2); // the code is taken
    EXPECT_EQ(cli({"wage", "post", "2005", "3", "--date", "2005-04-05"}).code, 2); // no sheet
    ok({"emp", "add", "E1", "张三", "--dept", "0001", "--idcard", "110"});
    ok({"wage", "generate", "2005", "3"});
    // The deductions may not change under a draft.
    EXPECT_EQ(cli({"settings", "deductions", "--domestic", "1000", "--foreign", "4000"}).code, 2);
    ok({"wage", "post", "2005", "3", "--date", "2005-04-05"});
    EXPECT_EQ(cli({"wage", "post", "2005", "3", "--date", "2005-04-05"}).code, 2); // posted
    // A backup onto the open file itself only has to fail; no particular exit code is required.
    EXPECT_NE(cli({"backup", app.dbPath()}).code, 0);                              // itself
    EXPECT_EQ(cli({"user", "remove", "admin"}).err,
              QStringLiteral("admin用户为系统用户，不能被删除！"));
    EXPECT_EQ(cli({"user", "add", "ADMIN", "--password", "1"}).err,
              QStringLiteral("该用户名已存在！"));
    EXPECT_EQ(cli({"user", "password", "nobody", "--password", "1"}).code, 2);
    EXPECT_EQ(cli({"company", "set", "--name", "北方机械厂"}).code, 2); // the other boxes are empty
    EXPECT_EQ(cli({"settings", "deductions", "--domestic", "x", "--foreign", "4000"}).code, 2);
    EXPECT_EQ(cli({"emp", "delete", "E1"}).code, 2); // posted wages name him
    // Only the four commands that succeeded are left in the log, in the order they ran.
    EXPECT_EQ(kinds(), (QStringList{"添加部门", "添加员工", "工资生成", "工资过账"}));
}

TEST_F(OperationLogCli, RestoreKeepsTheRestoredLogAndAddsItsLine)
{
    SKIP_ON_SERVER(); // back pay, backup, restore and compaction are the file's
    ok({"dept", "add", "0001", "财务部"});
    ok({"backup", app.dir() + QStringLiteral("before.mdb")});
    ok({"dept", "add", "0002", "人事部"});
    // The restore replaces the file with the copy taken before 0002 was added.
    ok({"restore", app.dir() + QStringLiteral("before.mdb")});
    // The backup's own line followed its copy; the later department went with the old file.
    EXPECT_EQ(kinds(), (QStringList{"添加部门", "恢复"}));
    // The newest line is the restore's own, and its detail begins with the restored file's path
    // followed by a full-width comma.
    EXPECT_TRUE(lines().value(0).second.startsWith(app.dir() + QStringLiteral("before.mdb，")));
}

TEST_F(OperationLogCli, ListNarrowsByDateUserAndKind)
{
    ok({"dept", "add", "0001", "财务部"});
    ok({"emp", "add", "E1", "张三", "--dept", "0001", "--idcard", "110"});
    // Both changes were made today by this process's clock, so a range of today keeps both, while
    // starting tomorrow keeps none.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(kinds({"--from", today, "--to", today}), (QStringList{"添加部门", "添加员工"}));
    EXPECT_TRUE(kinds({"--from", tomorrow}).isEmpty());
    // Filters combine: kind and user together narrow the result to the single employee line.
    EXPECT_EQ(kinds({"--kind", "添加员工", "--user", SystemUserName()}), QStringList{"添加员工"});
    EXPECT_TRUE(kinds({"--user", "nobody-at-all"}).isEmpty());

    const CliRun csv = cli({"log", "list", "--csv"});
    EXPECT_TRUE(csv.out.startsWith(QStringLiteral("时间,用户,来源,类别,内容\r\n")));
    EXPECT_TRUE(csv.out.contains(QStringLiteral(",命令行,添加员工,E1 张三\r\n")));

    // Month 13 is not a date, so the listing is refused with code 2 rather than run unfiltered.
    EXPECT_EQ(cli({"log", "list", "--from", "2005-13-01"}).code, 2);
    const CliRun reversed = cli({"log", "list", "--from", tomorrow, "--to", today});
    EXPECT_EQ(reversed.code, 2);
    EXPECT_EQ(reversed.err, QStringLiteral("开始日期不能晚于结束日期！"));
    // An unknown kind is refused outright instead of listing nothing.
    EXPECT_EQ(cli({"log", "list", "--kind", "打印"}).code, 2);
    EXPECT_EQ(cli({"log", "show"}).code, 2);
}

TEST_F(OperationLogCli, AFileMadeBeforeTheLogListsNothingAndIsNotWritten)
{
    {
        // The scope closes this connection before any command runs, leaving a file with no
        // OperationLog table and a user version of 3.
        Database db;
        ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        ASSERT_TRUE(db.exec(QStringLiteral("drop table OperationLog")));
        ASSERT_TRUE(db.setUserVersion(3));
    }
    // Listing such a file still exits 0 with just the header.
    EXPECT_TRUE(lines().isEmpty());
    Database db;
    ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
    // Reading the log did not create the table.
    EXPECT_FALSE(db.tableExists(QStringLiteral("OperationLog")));
    db.close();
    // Its first change brings the log with it.
    ok({"dept", "add", "0001", "财务部"});
    EXPECT_EQ(kinds(), QStringList{"添加部门"});
}

} // namespace
