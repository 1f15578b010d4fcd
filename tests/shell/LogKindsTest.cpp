// The kinds of the operations log that the command line has no command for: users, the
// company record, the deduction settings, changing and deleting an employee, the logout. Each
// is written by the service the window calls, in the change's own transaction.

#include "OrgFixture.h"
#include "TestApp.h"

#include "base/MessageService.h"
#include "db/OperationLog.h"
#include "maintenance/CorpInfoStore.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"
#include "shell/Session.h"
#include "shell/Shutdown.h"
#include "shell/UserStore.h"
#include "tax/DeductionSettings.h"

#include <gtest/gtest.h>

namespace {

// Each change writes one (Kind, Detail) row to OperationLog, and `lines` reads them back in
// insertion order.
class LogKinds : public ::testing::Test
{
protected:
    // All lines are attributed to admin from the desktop. TearDown clears the actor so later tests
    // do not log under it.
    void SetUp() override { SetLogActor({QStringLiteral("admin"), LogOrigin::Desktop}); }
    void TearDown() override { SetLogActor({}); }

    // (kind, detail) of every line, oldest first.
    QList<QPair<QString, QString>> lines()
    {
        QList<QPair<QString, QString>> found;
        const auto r =
            app.db().query(QStringLiteral("select Kind, Detail from OperationLog order by LogID"));
        // A failed query gives an empty list.
        for (int i = 0; r && i < r->rowCount(); ++i) {
            found.append({r->text(i, 0), r->text(i, 1)});
        }
        return found;
    }

    TestApp app;
    ScriptedMessageService messages;
};

TEST_F(LogKinds, UsersAddedChangedAndRemoved)
{
    UserStore users(app.db());
    ASSERT_TRUE(users.add(QStringLiteral("张三"), QStringLiteral("123"), QString()));
    // The name is logged trimmed, so " 张三 " appears as 张三.
    ASSERT_TRUE(users.setPassword(QStringLiteral(" 张三 "), QStringLiteral("456")));
    ASSERT_TRUE(users.remove(QStringLiteral("张三")));
    // Gone already: the failure leaves no line.
    EXPECT_FALSE(users.remove(QStringLiteral("张三")));
    // A password too long for the column fails the change and its line.
    EXPECT_FALSE(users.add(QStringLiteral("李四"), QStringLiteral("123456"), QString()));
    // Only the three successful calls left lines; both failures added none.
    EXPECT_EQ(lines(), (QList<QPair<QString, QString>>{
                           {"添加用户", "张三"}, {"修改密码", "张三"}, {"删除用户", "张三"}}));
}

TEST_F(LogKinds, CompanyRecordAndDeductionSettings)
{
    ASSERT_TRUE(CorpInfoStore(app.db()).save({QStringLiteral(" 北方机械厂 "),
                                              QStringLiteral("110101"),
                                              {},
                                              {},
                                              {},
                                              {},
                                              QStringLiteral("T-9")}));
    DeductionBases bases;
    bases.chinese = Money::fromYuan(1600);
    bases.foreign = Money::fromYuan(4800);
    ASSERT_EQ(SaveDeductionBases(app.db(), bases), DeductionSave::Saved);
    // The company line carries the trimmed name. The deduction line gives both bases with two
    // decimals.
    EXPECT_EQ(lines(),
              (QList<QPair<QString, QString>>{{"企业信息", "北方机械厂"},
                                              {"扣除费用设置", "中方 1600.00，外方 4800.00"}}));
}

TEST_F(LogKinds, AnEmployeeChangedAndDeleted)
{
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    OrgFixture::addEmp(app.db(), QStringLiteral("E1"), QStringLiteral("张三"),
                       QStringLiteral("0001"));
    EmployeeStore store(app.db());
    EmpInput in;
    in.fields.empId = QStringLiteral("E1");
    in.fields.empName = QStringLiteral("张叁");
    in.fields.idCardNo = QStringLiteral("110");
    in.fields.sex = QStringLiteral("男");
    in.fields.empType = QStringLiteral("中方");
    in.fields.nationality = QStringLiteral("中国");
    in.entryDate = QDate(2005, 3, 1);
    in.departureDate = QDate(2005, 3, 15);
    EmpEditState state;
    state.adding = false;
    state.deptId = QStringLiteral("0001");
    state.loadedName = QStringLiteral("张三");
    ASSERT_TRUE(SaveEmp(store, messages, in, state).ok()) << messages.lastText().toStdString();
    ASSERT_EQ(DeleteEmp(store, messages, QStringLiteral("E1")), EmpDeleteResult::Deleted);
    // The detail is the id and the saved name, 张叁, not the loaded 张三; the delete repeats it.
    EXPECT_EQ(lines(),
              (QList<QPair<QString, QString>>{{"修改员工", "E1 张叁"}, {"删除员工", "E1 张叁"}}));
}

TEST_F(LogKinds, TheLogoutOfTheSession)
{
    Session session(messages);
    session.databasePath = app.dbPath();
    ASSERT_TRUE(session.openDatabase());
    LogOut(session);
    // The logout line has an empty detail.
    EXPECT_EQ(lines(), (QList<QPair<QString, QString>>{{"退出", ""}}));
}

} // namespace
