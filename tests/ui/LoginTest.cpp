/*
 * Drives the login, change-password and add-user dialogs against a ShellFixture session by calling
 * each dialog's pressOk. Each case then checks the boxes kept by the fixture's scripted message
 * service, the session's current user, the database and the ini file. Every case builds its own
 * fixture, so a renamed table, dropped column or dropped index stays inside that case. Several
 * cases keep one dialog open across many presses, because the login dialog counts attempts and
 * gives up on the fourth.
 */
#include "ShellFixture.h"

#include "base/Password.h"
#include "base/Settings.h"
#include "shell/ui/AddUserDialog.h"
#include "shell/ui/ChangePasswordDialog.h"
#include "shell/ui/LoginDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// QtTest runs each private slot as its own case. There is no init or cleanup here, so every case
// sets up its own fixture and dialogs.
class LoginTest : public QObject
{
    Q_OBJECT
private slots:
    void opensWithAdminAndTheHint()
    {
        ShellFixture f{QString()};
        // The company name is cleared first so that the last check proves the dialog's constructor
        // fills it back in.
        f.session.corpName.clear();
        LoginDialog dialog(f.session);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("系统登录"));
        QCOMPARE(dialog.userEdit()->text(), QStringLiteral("admin"));
        QCOMPARE(dialog.hintLabel()->text(), QStringLiteral("初次使用本系统用户名为admin，密码为2468"));
        // The name field takes at most 10 characters, and the password field echoes as dots rather
        // than the text.
        QCOMPARE(dialog.userEdit()->maxLength(), 10);
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(f.session.corpName, QStringLiteral("北方机械厂"));
    }

    void thePasswordHasTheFocusAndUnreadableUsersStillOfferAdmin()
    {
        ShellFixture f{QString()};
        {
            // The first dialog lives in its own block so it is destroyed before the user table is
            // renamed.
            LoginDialog dialog(f.session);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QCOMPARE(QApplication::focusWidget(), dialog.passwordEdit());
        }
        // With SysUser renamed, the user query fails. The constructor reports that failure once
        // and still offers admin. A press with the right password is then refused as an unknown
        // name, because no user rows can be read.
        f.session.db().exec(QStringLiteral("alter table SysUser rename to SysUserGone"));
        LoginDialog dialog(f.session);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("查询数据库失败！")});
        QCOMPARE(dialog.userEdit()->text(), QStringLiteral("admin"));
        dialog.passwordEdit()->setText(QStringLiteral("2468"));
        QVERIFY(!dialog.pressOk());
        QCOMPARE(f.messages.lastText(), QStringLiteral("用户名不存在！"));
    }

    void offersTheLastUser()
    {
        ShellFixture f{QString()};
        // A last user stored under LastUser/UserName in Corvane.ini replaces the admin default
        // when the dialog opens.
        WriteIniString(QStringLiteral("Corvane.ini"), QStringLiteral("LastUser"), QStringLiteral("UserName"),
                       QStringLiteral("张三"));
        LoginDialog dialog(f.session);
        QCOMPARE(dialog.userEdit()->text(), QStringLiteral("张三"));
    }

    void wrongNameAndPasswordAreWarnedAndTheFourthPressEnds()
    {
        ShellFixture f{QString()};
        LoginDialog dialog(f.session);
        dialog.show();
        dialog.userEdit()->setText(QStringLiteral("nobody"));
        QVERIFY(!dialog.pressOk());
        // An unknown name is a Warning box. The next two presses are wrong passwords, each with
        // its own box.
        QCOMPARE(f.messages.boxes().last(),
                 (ScriptedMessageService::Box{ScriptedMessageService::Kind::Warning, QStringLiteral("用户名不存在！")}));
        dialog.userEdit()->setText(QStringLiteral("admin"));
        dialog.passwordEdit()->setText(QStringLiteral("1111"));
        QVERIFY(!dialog.pressOk());
        QCOMPARE(f.messages.lastText(), QStringLiteral("密码错误，请重新输入！"));
        QVERIFY(!dialog.pressOk());
        dialog.passwordEdit()->setText(QStringLiteral("2468"));
        // The fourth press ends the dialog even though the password is now right. The result is
        // GiveUp and the dialog is rejected. It adds no box, so there are three boxes, one for
        // each earlier press, and no current user is set.
        QVERIFY(!dialog.pressOk());
        QCOMPARE(dialog.lastResult(), LoginAttempts::Result::GiveUp);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.messages.boxes().size(), 3);
        QVERIFY(f.session.currentUser.isEmpty());
    }

    void theNameIsKeptAsTypedEvenWithOtherCaseAndSpaces()
    {
        ShellFixture f{QString()};
        LoginDialog dialog(f.session);
        dialog.userEdit()->setText(QStringLiteral(" ADMIN"));
        dialog.passwordEdit()->setText(QStringLiteral("2468"));
        // The lookup accepts " ADMIN" against admin. The session keeps the name exactly as typed,
        // so isAdmin is false. The same untrimmed text is written back as the last user.
        QVERIFY(dialog.pressOk());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.session.currentUser, QStringLiteral(" ADMIN"));
        QVERIFY(!f.session.isAdmin());
        QCOMPARE(ReadIniValue(QStringLiteral("Corvane.ini"), QStringLiteral("LastUser"), QStringLiteral("UserName")),
                 QStringLiteral(" ADMIN"));
    }

    void everyPressUpgradesAnOldFileEvenWhenTheLoginFails()
    {
        ShellFixture f{QString()};
        // Dropping FactIncome and setting user version 1 makes the file look old. The check after
        // a refused press shows that pressing OK upgrades it even when the login fails.
        f.session.db().dropColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome"));
        f.session.db().setUserVersion(1);
        LoginDialog dialog(f.session);
        dialog.passwordEdit()->setText(QStringLiteral("wrong"));
        QVERIFY(!dialog.pressOk());
        QVERIFY(f.session.db().hasColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome")));
    }

    void aFileWithWageRowsTwiceIsNamedOnceTheClerkIsIn()
    {
        ShellFixture f{QString()};
        // The index is dropped first so the same year, month, times and employee can be inserted
        // twice.
        f.app.exec(QStringLiteral("drop index Wage_SheetRow"));
        for (int i = 0; i < 2; ++i) {
            f.app.exec(QStringLiteral("insert into Wage (WageYear, WageMonth, WageTimes, EmpId) "
                                      "values (2005, 4, 1, 'E1')"));
        }
        LoginDialog dialog(f.session);
        dialog.passwordEdit()->setText(QStringLiteral("wrong"));
        QVERIFY(!dialog.pressOk());
        QCOMPARE(f.messages.boxes().size(), 1); // only the wrong password so far
        dialog.passwordEdit()->setText(QStringLiteral("2468"));
        // The duplicate-wage warning comes only after a successful login. It names each affected
        // month, here April 2005 with one employee on more than one row.
        QVERIFY(dialog.pressOk());
        QCOMPARE(f.messages.boxes().last(),
                 (ScriptedMessageService::Box{
                     ScriptedMessageService::Kind::Warning,
                     QStringLiteral("数据库中有重复的工资数据，请核对以下月份：\n"
                                    "2005年4月工资表中有1名员工各有不止一行")}));
    }

    void systemUserChangesAnotherPasswordWithoutTheOldOne()
    {
        ShellFixture f;
        // The password is stored through EncodePassword, and the later check compares against the
        // same encoding of the new password.
        f.session.db().exec(QStringLiteral("insert into SysUser (UserName, UserPwd) values ('张三', ?)"),
                            {EncodePassword(QStringLiteral("abc"))});
        ChangePasswordDialog other(f.session, QStringLiteral("张三"));
        QVERIFY(other.isUsable());
        // For 张三 the dialog needs no old password; for admin it does, and the old-password field
        // is shown.
        QVERIFY(!other.asksOldPassword());
        other.newEdit()->setText(QStringLiteral("xyz"));
        other.confirmEdit()->setText(QStringLiteral("xyz"));
        QVERIFY(other.pressOk());
        QCOMPARE(f.app.scalar(QStringLiteral("select UserPwd from SysUser where UserName = '张三'")).toString(),
                 EncodePassword(QStringLiteral("xyz")));

        ChangePasswordDialog own(f.session, QStringLiteral("admin"));
        QVERIFY(own.asksOldPassword());
        own.show();
        QVERIFY(own.oldEdit()->isVisible());
        own.newEdit()->setText(QStringLiteral("1"));
        own.confirmEdit()->setText(QStringLiteral("1"));
        // The old password is still empty here, so the old-password check refuses the press before
        // the new passwords are compared.
        QVERIFY(!own.pressOk());
        QCOMPARE(f.messages.lastText(), QStringLiteral("旧密码错误，请重新输入！"));
        own.oldEdit()->setText(QStringLiteral("2468"));
        own.confirmEdit()->setText(QStringLiteral("2"));
        QVERIFY(!own.pressOk());
        QCOMPARE(f.messages.lastText(), QStringLiteral("您输入的两次密码不一致！"));
        own.newEdit()->setText(QStringLiteral("123456"));
        own.confirmEdit()->setText(QStringLiteral("123456"));
        // With the right old password and two matching new ones of 123456, the press still fails.
        // It shows an Error box, not a Warning, and the dialog stays open.
        QVERIFY(!own.pressOk());
        QCOMPARE(f.messages.boxes().last(),
                 (ScriptedMessageService::Box{ScriptedMessageService::Kind::Error, QStringLiteral("修改密码失败！")}));
        QVERIFY(own.isVisible());
    }

    void addUserChecksAndSaves()
    {
        ShellFixture f;
        AddUserDialog dialog(f.session);
        QVERIFY(dialog.isUsable());
        // The checks come in this order: the name must be given, the password must match its
        // confirmation, the name must not already exist, and then the save runs.
        QVERIFY(!dialog.pressOk());
        QCOMPARE(f.messages.lastText(), QStringLiteral("请输入用户名！"));
        dialog.nameEdit()->setText(QStringLiteral(" Admin "));
        dialog.passwordEdit()->setText(QStringLiteral("1"));
        QVERIFY(!dialog.pressOk());
        QCOMPARE(f.messages.lastText(), QStringLiteral("您输入的两次密码不一致！"));
        dialog.confirmEdit()->setText(QStringLiteral("1"));
        QVERIFY(!dialog.pressOk());
        // " Admin " is found to exist, so existing names are matched without the surrounding
        // spaces and without regard to case.
        QCOMPARE(f.messages.lastText(), QStringLiteral("该用户名已存在！"));
        dialog.nameEdit()->setText(QStringLiteral(" 李四 "));
        dialog.passwordEdit()->setText(QStringLiteral("123456"));
        dialog.confirmEdit()->setText(QStringLiteral("123456"));
        // 123456 passes every check and is still refused at the save. The next attempt, with
        // 12345, is stored.
        QVERIFY(!dialog.pressOk());
        QCOMPARE(f.messages.lastText(), QStringLiteral("保存失败！"));
        dialog.passwordEdit()->setText(QStringLiteral("12345"));
        dialog.confirmEdit()->setText(QStringLiteral("12345"));
        dialog.remarkEdit()->setText(QStringLiteral(" 出纳 "));
        QVERIFY(dialog.pressOk());
        // The row is found by its encoded password. Both the name and the remark are stored
        // trimmed, giving 李四|出纳.
        QCOMPARE(f.app.scalar(QStringLiteral("select UserName || '|' || Remark from SysUser where UserPwd = ?"),
                              {EncodePassword(QStringLiteral("12345"))})
                     .toString(),
                 QStringLiteral("李四|出纳"));
    }
};

// QTEST_MAIN supplies main with an application object and runs every slot. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(LoginTest)
#include "LoginTest.moc"
