// corvane-cli emp edit|leave|delete: the employee dialog's change and the browser's delete,
// with their checks and words.

#include "CliRunner.h"
#include "OrgFixture.h"
#include "TestApp.h"

#include "base/Password.h"

#include <gtest/gtest.h>

namespace {

// SetUp seeds department 0001 and employees E1 and E2 with a fixed start date, and gives E2 a
// ledger row so it is in use. It then closes the fixture's connection before any command-line run
// opens the same file.
class EmpChangeCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
        OrgFixture::addEmp(app.db(), QStringLiteral("E1"), QStringLiteral("张三"),
                           QStringLiteral("0001"));
        OrgFixture::addEmp(app.db(), QStringLiteral("E2"), QStringLiteral("李四"),
                           QStringLiteral("0001"));
        app.exec(QStringLiteral("update Employee set StartDate = '2004-06-01'"));
        OrgFixture::addLedgerRow(app.db(), QStringLiteral("E2"), QStringLiteral("0001"));
        app.db().close();
    }

    CliRun cli(const QStringList &args) { return CliRunner().db(app.dbPath()).trimErr().run(args); }
    // The employee's line of `emp list --all`, by field.
    QStringList listed(const QString &code)
    {
        // Matching the code followed by a tab keeps "E1" from matching a line for "E10"; an empty
        // list means the employee is not listed.
        for (const QString &line : cli({"emp", "list", "--all"}).lines()) {
            if (line.startsWith(code + u'\t')) {
                return line.split(u'\t');
            }
        }
        return {};
    }

    TestApp app;
};

TEST_F(EmpChangeCliTest, EditChangesWhatIsGivenWithTheDialogsChecks)
{
    // The code is given in lower case and the name padded with spaces; the output names E1 and the
    // listing shows the trimmed name.
    const CliRun edited = cli({"emp", "edit", "e1", "--name", " 张三丰 ", "--idcard",
                               "11010519491231002X", "--type", "外方", "--tel", "010-1234"});
    ASSERT_EQ(edited.code, 0) << edited.err.toStdString();
    EXPECT_EQ(edited.out, QStringLiteral("已修改员工 E1\n"));
    const QStringList e1 = listed(QStringLiteral("E1"));
    // Fields read here: 1 name, 4 ID card number, 6 type, 7 nationality, 8 state, 9 start date,
    // and 10 end date in the leave test.
    ASSERT_EQ(e1.size(), 11);
    EXPECT_EQ(e1[1], QStringLiteral("张三丰"));
    EXPECT_EQ(e1[4], QStringLiteral("11010519491231002X"));
    EXPECT_EQ(e1[6], QStringLiteral("外方"));
    EXPECT_EQ(e1[7], QString()); // another type brings its own nationality, none for foreigners
    EXPECT_EQ(e1[8], QStringLiteral("在职"));
    EXPECT_EQ(e1[9], QStringLiteral("2004-06-01")); // untouched

    const CliRun empty = cli({"emp", "edit", "E1", "--idcard", "  "});
    // Refused input exits with code 2 and prints the same text as the dialog.
    EXPECT_EQ(empty.code, 2);
    EXPECT_EQ(empty.err, QStringLiteral("身份证号不能为空！"));
    EXPECT_EQ(cli({"emp", "edit", "E1", "--name", QString(31, u'名')}).err,
              QStringLiteral("姓名不能超过30个字符！"));
    EXPECT_EQ(cli({"emp", "edit", "E9", "--name", "王五"}).err, QStringLiteral("未找到该员工！"));
    // An unknown sex value and the --dept option are both refused with code 2 rather than ignored.
    EXPECT_EQ(cli({"emp", "edit", "E1", "--sex", "x"}).code, 2);
    EXPECT_EQ(cli({"emp", "edit", "E1", "--dept", "0001"}).code, 2); // moving is emp move
    // None of the refused runs changed the name set by the first edit.
    EXPECT_EQ(listed(QStringLiteral("E1")).value(1), QStringLiteral("张三丰"));
}

TEST_F(EmpChangeCliTest, LeavingSetsTheStateAndTheDate)
{
    const CliRun early = cli({"emp", "leave", "E1", "--date", "2004-05-31"});
    // 2004-05-31 falls before the start date 2004-06-01 set in SetUp.
    EXPECT_EQ(early.code, 2);
    EXPECT_EQ(early.err, QStringLiteral("离职日期不能小于入职日期！"));
    // A date not in year-month-day form is refused, as is a leave without --date.
    EXPECT_EQ(cli({"emp", "leave", "E1", "--date", "31.5.2005"}).code, 2);
    EXPECT_EQ(cli({"emp", "leave", "E1"}).code, 2);

    const CliRun left = cli({"emp", "leave", "E1", "--date", "2005-03-10"});
    ASSERT_EQ(left.code, 0) << left.err.toStdString();
    const QStringList e1 = listed(QStringLiteral("E1"));
    EXPECT_EQ(e1.value(8), QStringLiteral("离职"));
    EXPECT_EQ(e1.value(10), QStringLiteral("2005-03-10"));
    // Departed staff are no longer listed among those in service.
    EXPECT_FALSE(cli({"emp", "list"}).out.contains(QStringLiteral("E1\t")));
}

TEST_F(EmpChangeCliTest, DeleteRefusesAnEmployeeInUse)
{
    // E2 is refused because of the ledger row added in SetUp.
    const CliRun used = cli({"emp", "delete", "E2"});
    EXPECT_EQ(used.code, 2);
    EXPECT_EQ(used.err, QStringLiteral("该员工信息已应用，不能被删除！"));
    // E1 can be deleted using its lower-case code; a second delete then reports it as not found.
    const CliRun deleted = cli({"emp", "delete", "e1"});
    ASSERT_EQ(deleted.code, 0) << deleted.err.toStdString();
    EXPECT_EQ(deleted.out, QStringLiteral("已删除员工 E1\n"));
    EXPECT_TRUE(listed(QStringLiteral("E1")).isEmpty());
    EXPECT_EQ(cli({"emp", "delete", "E1"}).err, QStringLiteral("未找到该员工！"));
}

} // namespace
