/*
 * Holds the rules of the login, change-password and add-user dialogs as plain functions. Each
 * returns an enum result and is paired with a function that maps the result to the message shown.
 * LoginAttempts counts button presses against the user list it was given, and LogLoginAttempt
 * writes each press into the operations log. Passwords are compared only in the encoded form from
 * EncodePassword. The remaining functions run the schema upgrade at login, reload rate tables the
 * start-up left unloaded, and build the upgrade-failure and duplicate-month texts.
 */
#include "shell/UserRules.h"

#include "base/Password.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "db/Schema.h"
#include "db/SheetKeys.h"
#include "shell/Session.h"
#include "tax/TaxRates.h"

LoginAttempts::Result LoginAttempts::press(const QString &typedName, const QString &password)
{
    // After three counted presses, every further press returns GiveUp without looking at the name
    // or password typed.
    if (m_attempts >= 3) {
        return Result::GiveUp;
    }
    // The count goes up before any check, so an unknown name and a wrong password each use up one
    // of the three attempts.
    ++m_attempts;
    // FindUser trims the typed name and compares it with SameCode, returning the first matching
    // row.
    const int i = FindUser(m_users, typedName);
    if (i < 0) {
        return Result::UnknownUser;
    }
    if (EncodePassword(password) != m_users[i].userPwd) {
        return Result::WrongPassword;
    }
    return Result::LoggedIn;
}

void LogLoginAttempt(Database &db, LoginAttempts::Result result, const QString &typedName)
{
    const QString name = typedName.trimmed();
    switch (result) {
    case LoginAttempts::Result::LoggedIn:
        // The actor is set before the login line is written, so that line and the run's later
        // lines carry the typed name, trimmed.
        SetLogActor({name, LogOrigin::Desktop});
        LogOperation(db, LogKind::Login, QString());
        break;
    case LoginAttempts::Result::UnknownUser:
    case LoginAttempts::Result::WrongPassword:
        // A failed attempt is logged under the name tried, with the same message the dialog shows.
        LogOperationAs(db, name, LogKind::LoginFailed, LoginMessage(result));
        break;
    case LoginAttempts::Result::GiveUp:
        break;
    }
}

QString LoginMessage(LoginAttempts::Result result)
{
    switch (result) {
    case LoginAttempts::Result::UnknownUser:
        return QStringLiteral("用户名不存在！");
    case LoginAttempts::Result::WrongPassword:
        return QStringLiteral("密码错误，请重新输入！");
    default:
        return {};
    }
}

bool ChangesWithoutOldPassword(const QString &currentUser, const QString &userName)
{
    // Only a current user named exactly "admin" is exempt, and only when changing someone else's
    // password. The match is exact, so "Admin" is not exempt, and admin changing its own password
    // still needs the old one.
    return currentUser == QLatin1String("admin") && userName != QLatin1String("admin");
}

ChangePwdCheck CheckChangePassword(const QString &currentUser, const QString &userName,
                                   const QString &storedPwd, const QString &oldPassword,
                                   const QString &newPassword, const QString &confirmation)
{
    // The old password is checked first, so it is reported even when the two new entries also
    // differ.
    if (!ChangesWithoutOldPassword(currentUser, userName) && EncodePassword(oldPassword) != storedPwd) {
        return ChangePwdCheck::OldPasswordWrong;
    }
    if (newPassword != confirmation) {
        return ChangePwdCheck::NewPasswordsDiffer;
    }
    return ChangePwdCheck::Ok;
}

QString ChangePwdMessage(ChangePwdCheck check)
{
    switch (check) {
    case ChangePwdCheck::OldPasswordWrong:
        return QStringLiteral("旧密码错误，请重新输入！");
    case ChangePwdCheck::NewPasswordsDiffer:
        return QStringLiteral("您输入的两次密码不一致！");
    case ChangePwdCheck::Ok:
        break;
    }
    return {};
}

AddUserCheck CheckAddUser(const QList<UserRow> &users, const QString &userName,
                          const QString &password, const QString &confirmation)
{
    // The checks run in a fixed order: a blank name, then mismatched passwords, then a taken name.
    // Because FindUser trims, " bob " counts as taken when "bob" exists.
    if (userName.trimmed().isEmpty()) {
        return AddUserCheck::NameEmpty;
    }
    if (password != confirmation) {
        return AddUserCheck::PasswordsDiffer;
    }
    if (FindUser(users, userName) >= 0) {
        return AddUserCheck::NameTaken;
    }
    return AddUserCheck::Ok;
}

QString AddUserMessage(AddUserCheck check)
{
    switch (check) {
    case AddUserCheck::NameEmpty:
        return QStringLiteral("请输入用户名！");
    case AddUserCheck::PasswordsDiffer:
        return QStringLiteral("您输入的两次密码不一致！");
    case AddUserCheck::NameTaken:
        return QStringLiteral("该用户名已存在！");
    case AddUserCheck::Ok:
        break;
    }
    return {};
}

bool UpgradeAtLogin(Database &db)
{
    return Schema::upgrade(db);
}

void LoadTablesTheUpgradeBrought(Session &session)
{
    const TaxRates &rates = session.taxRates();
    // When all four band tables are already loaded, nothing is done. If any one is missing, all of
    // them are reloaded through LoadTodaysLawRates.
    if (rates.annual().isLoaded() && rates.monthly().isLoaded() &&
        rates.servicePrepay().isLoaded() && rates.business().isLoaded()) {
        return;
    }
    LoadTodaysLawRates(session.db(), session.taxRates(), session.messages());
}

QString UpgradeFailedMessage(const Database &db)
{
    return QStringLiteral("数据库升级失败！\n") + db.lastError();
}

QString KeyConflictWarning(Database &db)
{
    // An empty list of months means no duplicates were found, and the warning is then empty.
    const QStringList months = Schema::keyConflicts(db);
    if (months.isEmpty()) {
        return {};
    }
    return QStringLiteral("数据库中有重复的工资数据，请核对以下月份：\n") + months.join(u'\n');
}
