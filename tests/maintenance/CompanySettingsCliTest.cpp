// corvane-cli company and settings: the company record and "其他设置" from a script, with the
// dialogs' checks.

#include "CliRunner.h"
#include "TestApp.h"

#include "base/Password.h"
#include "base/Settings.h"

#include <gtest/gtest.h>

namespace {

class CompanySettingsCliTest : public ::testing::Test
{
protected:
    // The test's own connection is closed before any command runs, so each corvane-cli process
    // works on the file with no other program holding it open.
    void SetUp() override { app.db().close(); }
    CliRun cli(const QStringList &args)
    {
        // A new runner is built for every call, pointed at the test's folder and database file.
        return CliRunner().home(app.dir()).db(app.dbPath()).trimErr().run(args);
    }
    TestApp app;
};

TEST_F(CompanySettingsCliTest, TheCompanyRecordIsFilledAndChangedBoxByBox)
{
    // Before any record exists, show does not print an empty table; it answers with this message.
    EXPECT_EQ(cli({"company", "show"}).err, QStringLiteral("尚未填写企业基本信息！"));
    // A new record needs every box.
    EXPECT_EQ(cli({"company", "set", "--name", "北方机械厂"}).err,
              QStringLiteral("请输入扣缴义务人编码！"));
    // The first set must give every box. Later sets change only the boxes they name, which the
    // show at the end proves by keeping the obligor code, address and the rest from here.
    const CliRun full = cli({"company", "set", "--name", "北方机械厂", "--obligor", "110101",
                             "--address", "北京市东城区", "--tel", "010-1", "--fax", "010-2",
                             "--postcode", "100010", "--taxno", "T-9"});
    ASSERT_EQ(full.code, 0) << full.err.toStdString();
    // A value of spaces alone counts as empty, so a blank telephone is refused with the same words
    // as a missing one.
    EXPECT_EQ(cli({"company", "set", "--tel", " "}).err, QStringLiteral("请输入电话！"));
    // Eleven digits is one over the 10-character limit for the postcode.
    EXPECT_EQ(cli({"company", "set", "--postcode", "12345678901"}).err,
              QStringLiteral("邮政编码不能超过10个字符！"));
    // A set that names no box is a usage error, exit code 2.
    EXPECT_EQ(cli({"company", "set"}).code, 2); // nothing to set
    // Leading and trailing spaces are dropped: show prints "南方机械厂" without them.
    ASSERT_EQ(cli({"company", "set", "--name", " 南方机械厂 "}).code, 0);
    EXPECT_EQ(cli({"company", "show"}).lines(),
              (QStringList{"扣缴义务人名称\t扣缴义务人编码\t地址\t电话\t传真\t邮政编码\t税号",
                           "南方机械厂\t110101\t北京市东城区\t010-1\t010-2\t100010\tT-9"}));
    // With --csv, lines end in CRLF rather than the bare newline of the tab-separated form.
    EXPECT_TRUE(cli({"company", "show", "--csv"}).out.endsWith(QStringLiteral("\r\n")));
}

TEST_F(CompanySettingsCliTest, DeductionsAndThePrintTitle)
{
    // The untouched defaults are 800 domestic and 4000 foreign, printed with two decimals.
    EXPECT_EQ(cli({"settings", "deductions"}).lines(),
              (QStringList{"中方\t外方", "800.00\t4000.00"}));
    const CliRun saved = cli({"settings", "deductions", "--domestic", "1600"});
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    // Giving only --domestic keeps the foreign figure as it was.
    EXPECT_EQ(saved.out, QStringLiteral("中方 1600.00，外方 4000.00\n"));
    EXPECT_EQ(cli({"settings", "deductions", "--foreign", "1234567890"}).err,
              QStringLiteral("输入金额太大！"));
    EXPECT_EQ(cli({"settings", "deductions", "--foreign", "四千"}).err,
              QStringLiteral("“四千”不是有效的金额！"));
    // A draft sheet keeps the deductions it was computed with.
    {
        Database db;
        ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        // The draft row goes in through the test's own connection, which the closing brace
        // releases before the next command.
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Wage (WageYear, WageMonth, WageTimes, "
                                           "EmpId, DeptName, WageState) values (2005, 3, 1, 'E1', "
                                           "'一部', '草稿中')")));
    }
    EXPECT_EQ(cli({"settings", "deductions", "--domestic", "2000"}).err,
              QStringLiteral("已有草稿中的工资数据，不能修改扣除费用！请先过账或清除草稿数据。"));
    // The refused change left 1600 in place.
    EXPECT_EQ(cli({"settings", "deductions"}).lines().value(1), QStringLiteral("1600.00\t4000.00"));

    // By default the region is empty and printing is off.
    EXPECT_EQ(cli({"settings", "title"}).lines(), (QStringList{"地区\t打印", "\tno"}));
    ASSERT_EQ(cli({"settings", "title", "--region", "上海市", "--print", "yes"}).code, 0);
    EXPECT_EQ(cli({"settings", "title"}).lines().value(1), QStringLiteral("上海市\tyes"));
    // The region is stored in title.ini, section title, key top.
    EXPECT_EQ(
        ReadIniValue(QStringLiteral("title.ini"), QStringLiteral("title"), QStringLiteral("top")),
        QStringLiteral("上海市"));
    // --print takes only yes or no; anything else is a usage error.
    EXPECT_EQ(cli({"settings", "title", "--print", "maybe"}).code, 2);
    EXPECT_EQ(cli({"settings", "title", "--region", QString(31, u'区')}).err,
              QStringLiteral("地区名称不能超过30个字符！"));
    // --domestic belongs to deductions, not title, and colours is no subcommand: both are usage
    // errors, exit code 2.
    EXPECT_EQ(cli({"settings", "title", "--domestic", "1"}).code, 2);
    EXPECT_EQ(cli({"settings", "colours"}).code, 2);
}

} // namespace
