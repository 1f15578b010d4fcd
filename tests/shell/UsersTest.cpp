/*
 * Checks the login, password-change and add-user rules against in-memory user lists, then
 * `UserStore` and the schema upgrade run at login against a `TestApp` database. That database
 * starts with the user admin and the password 2468. Passwords are compared in their
 * `EncodePassword` form throughout.
 */
#include "TestApp.h"

#include "base/Password.h"
#include "db/Schema.h"
#include "shell/UserRules.h"
#include "shell/UserStore.h"

#include <gtest/gtest.h>

namespace {

using R = LoginAttempts::Result;

// Two users with encoded passwords: admin/2468 and 张三/abc.
QList<UserRow> users()
{
    return {{QStringLiteral("admin"), EncodePassword(QStringLiteral("2468")), {}},
            {QStringLiteral("张三"), EncodePassword(QStringLiteral("abc")), {}}};
}

TEST(Login, LookupTrimsAndIgnoresCaseButThePasswordIsExact)
{
    // The name is trimmed and matched without regard to case, but the password must match exactly,
    // so ABC fails for abc. The second check uses a fresh `LoginAttempts` because each instance
    // counts its own presses.
    LoginAttempts login(users());
    EXPECT_EQ(login.press(QStringLiteral("nobody"), QStringLiteral("2468")), R::UnknownUser);
    EXPECT_EQ(login.press(QStringLiteral("  ADMIN "), QStringLiteral("2469")), R::WrongPassword);
    EXPECT_EQ(login.press(QStringLiteral("  ADMIN "), QStringLiteral("2468")), R::LoggedIn);
    LoginAttempts other(users());
    EXPECT_EQ(other.press(QStringLiteral("张三"), QStringLiteral("ABC")), R::WrongPassword);
    EXPECT_EQ(LoginMessage(R::UnknownUser), QStringLiteral("用户名不存在！"));
    EXPECT_EQ(LoginMessage(R::WrongPassword), QStringLiteral("密码错误，请重新输入！"));
}

TEST(Login, ThreeAttemptsAreExaminedAndTheFourthPressGivesUp)
{
    LoginAttempts login(users());
    EXPECT_EQ(login.press(QStringLiteral("admin"), QStringLiteral("1")), R::WrongPassword);
    EXPECT_EQ(login.press(QStringLiteral("admin"), QStringLiteral("2")), R::WrongPassword);
    EXPECT_EQ(login.press(QStringLiteral("x"), QStringLiteral("3")), R::UnknownUser);
    // Even the right password is not looked at any more.
    EXPECT_EQ(login.press(QStringLiteral("admin"), QStringLiteral("2468")), R::GiveUp);
    // Only three presses are counted; the fourth is answered with GiveUp without being counted.
    EXPECT_EQ(login.attempts(), 3);
}

TEST(ChangePassword, SystemUserSkipsTheOldPasswordOnlyForOthers)
{
    const QString stored = EncodePassword(QStringLiteral("old"));
    using C = ChangePwdCheck;
    EXPECT_EQ(CheckChangePassword(QStringLiteral("admin"), QStringLiteral("张三"), stored, {}, QStringLiteral("n"), QStringLiteral("n")), C::Ok);
    EXPECT_EQ(CheckChangePassword(QStringLiteral("admin"), QStringLiteral("admin"), stored, {}, QStringLiteral("n"), QStringLiteral("n")), C::OldPasswordWrong);
    // The system user is matched by exact case here, unlike at login: ADMIN changing 张三 still
    // needs the old password.
    EXPECT_EQ(CheckChangePassword(QStringLiteral("ADMIN"), QStringLiteral("张三"), stored, {}, QStringLiteral("n"), QStringLiteral("n")), C::OldPasswordWrong);
    EXPECT_EQ(CheckChangePassword(QStringLiteral("张三"), QStringLiteral("张三"), stored, QStringLiteral("old"), QStringLiteral("n"), QStringLiteral("m")), C::NewPasswordsDiffer);
    // An empty new password is accepted.
    EXPECT_EQ(CheckChangePassword(QStringLiteral("张三"), QStringLiteral("张三"), stored, QStringLiteral("old"), {}, {}), C::Ok);
    EXPECT_EQ(ChangePwdMessage(C::OldPasswordWrong), QStringLiteral("旧密码错误，请重新输入！"));
    EXPECT_EQ(ChangePwdMessage(C::NewPasswordsDiffer), QStringLiteral("您输入的两次密码不一致！"));
}

TEST(AddUser, ChecksRunInOrder)
{
    using A = AddUserCheck;
    EXPECT_EQ(CheckAddUser(users(), QStringLiteral("   "), QStringLiteral("a"), QStringLiteral("b")), A::NameEmpty);
    // Checks run in order: an empty name after trimming, then the two passwords, then a taken name
    // compared trimmed and case-insensitively.
    EXPECT_EQ(CheckAddUser(users(), QStringLiteral("Admin"), QStringLiteral("a"), QStringLiteral("b")), A::PasswordsDiffer);
    EXPECT_EQ(CheckAddUser(users(), QStringLiteral(" Admin"), QStringLiteral("a"), QStringLiteral("a")), A::NameTaken);
    EXPECT_EQ(CheckAddUser(users(), QStringLiteral("李四"), QStringLiteral("a"), QStringLiteral("a")), A::Ok);
    EXPECT_EQ(AddUserMessage(A::NameEmpty), QStringLiteral("请输入用户名！"));
    EXPECT_EQ(AddUserMessage(A::NameTaken), QStringLiteral("该用户名已存在！"));
}

TEST(UserStore, PasswordsAreStoredEncodedAndLongOnesDoNotFit)
{
    TestApp app;
    UserStore store(app.db());
    EXPECT_TRUE(store.add(QStringLiteral("李四"), QStringLiteral("12345"), QStringLiteral("出纳")));
    EXPECT_EQ(store.storedPassword(QStringLiteral("李四")).value_or(QString()), EncodePassword(QStringLiteral("12345")));
    // Six characters encode to twelve, more than the column holds.
    EXPECT_FALSE(store.add(QStringLiteral("王五"), QStringLiteral("123456"), {}));
    EXPECT_FALSE(store.setPassword(QStringLiteral("李四"), QStringLiteral("123456")));
    EXPECT_TRUE(store.setPassword(QStringLiteral("李四"), QString()));
    // An empty password is stored as an empty string, not as a missing value.
    EXPECT_EQ(store.storedPassword(QStringLiteral("李四")).value_or(QStringLiteral("?")), QString());
    // The name is unique whatever its case.
    EXPECT_FALSE(store.add(QStringLiteral("ADMIN"), {}, {}));
    // Changing the password of a user who is gone is a failure.
    EXPECT_TRUE(store.remove(QStringLiteral("李四")));
    EXPECT_FALSE(store.setPassword(QStringLiteral("李四"), QStringLiteral("1")));
    const auto all = store.loadAll();
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), 1);
    EXPECT_EQ(all->first().userName, QStringLiteral("admin"));
}

TEST(UserStore, LoginUpgradeAddsFactIncomeOnceAndIsHarmlessAfter)
{
    TestApp app;
    // Simulating an older file: dropping FactIncome and setting version 1 makes the upgrade add
    // the column, giving the existing row 0.
    ASSERT_TRUE(app.db().dropColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome")));
    app.db().setUserVersion(1);
    app.exec(QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, EmpName) values (2005, 1, 'a')"));
    EXPECT_TRUE(UpgradeAtLogin(app.db()));
    EXPECT_TRUE(app.db().hasColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome")));
    EXPECT_EQ(app.scalar(QStringLiteral("select FactIncome from TaxIncome")).toLongLong(), 0);
    // A second upgrade is harmless and leaves the file at `Schema::kCurrentVersion`.
    EXPECT_TRUE(UpgradeAtLogin(app.db()));
    EXPECT_EQ(app.db().userVersion(), Schema::kCurrentVersion);
}

TEST(UserStore, AFileWithWageRowsTwiceIsUpgradedAndTheMonthsNamed)
{
    TestApp app;
    // Written by an older version, before the file refused a second row: the upgrade keeps
    // every row, and the clerk is told which month to look at.
    app.exec(QStringLiteral("drop index Wage_SheetRow"));
    ASSERT_TRUE(app.db().setUserVersion(3));
    for (int i = 0; i < 2; ++i) {
        app.exec(QStringLiteral("insert into Wage (WageYear, WageMonth, WageTimes, EmpId) values "
                                "(2005, 4, 1, 'E1')"));
    }
    EXPECT_TRUE(UpgradeAtLogin(app.db()));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Wage")).toInt(), 2);
    EXPECT_EQ(KeyConflictWarning(app.db()),
              QStringLiteral("数据库中有重复的工资数据，请核对以下月份：\n"
                             "2005年4月工资表中有1名员工各有不止一行"));
    // Once one duplicate is deleted, the next upgrade succeeds and the warning is empty.
    app.exec(QStringLiteral("delete from Wage where WageID = (select max(WageID) from Wage)"));
    EXPECT_TRUE(UpgradeAtLogin(app.db()));
    EXPECT_EQ(KeyConflictWarning(app.db()), QString());
}

TEST(UserStore, LoginUpgradeSaysWhenItFailed)
{
    TestApp app;
    ASSERT_TRUE(app.db().dropColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome")));
    app.db().setUserVersion(1);
    app.db().close();
    Database readOnly;
    ASSERT_TRUE(readOnly.open(app.dbPath(), DatabasePassword(), Database::Access::ReadOnly));
    // On a read-only file the upgrade fails, the message appends the database error, and the
    // version stays at 1.
    EXPECT_FALSE(UpgradeAtLogin(readOnly));
    EXPECT_EQ(UpgradeFailedMessage(readOnly),
              QStringLiteral("数据库升级失败！\nattempt to write a readonly database"));
    EXPECT_EQ(readOnly.userVersion(), 1);
}

} // namespace

namespace {

TEST(UserStore, ANameTypedWithOtherCaseAndSpacesFindsItsUser)
{
    TestApp app;
    UserStore store(app.db());
    // Lookup in the store trims and ignores case for both reading and setting the password, and an
    // unknown name gives no value.
    EXPECT_EQ(store.storedPassword(QStringLiteral(" ADMIN ")).value_or(QString()), EncodePassword(QStringLiteral("2468")));
    EXPECT_TRUE(store.setPassword(QStringLiteral(" ADMIN "), QStringLiteral("1357")));
    EXPECT_EQ(store.storedPassword(QStringLiteral("admin")).value_or(QString()), EncodePassword(QStringLiteral("1357")));
    EXPECT_FALSE(store.storedPassword(QStringLiteral("nobody")).has_value());
}

} // namespace
