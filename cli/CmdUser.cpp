// corvane-cli user: the users of the program, as the window "用户管理" keeps them, for the
// administrator of the machine (who can read the database anyway): list, add, remove, set a
// password. The refusals are the dialogs' own.

#include "CliSupport.h"

#include "base/Password.h"
#include "db/Database.h"
#include "shell/UserRules.h"
#include "shell/UserStore.h"

namespace {

// Shown through CliSupport::usage whenever the sub-command or the shape of its arguments does not
// fit.
const QString kUsage =
    QStringLiteral("user list [--csv] | add 用户名 --password 密码 [--remark 说明] | "
                   "remove 用户名 | password 用户名 --password 密码  [--db 文件]");

int userCommand(CliContext &ctx)
{
    CliOptions options({"--db", "--password", "--remark"}, {"--csv"});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList pos = options.positional();
    const QString sub = pos.value(0);
    // Shape rules: list takes no name and the other three take exactly one; --password must be
    // given exactly when the sub-command is add or password, so "remove bob --password x" gets the
    // usage text.
    const bool needsName = sub == u"add" || sub == u"remove" || sub == u"password";
    const bool needsPassword = sub == u"add" || sub == u"password";
    if ((sub != u"list" && !needsName) || pos.size() != (needsName ? 2 : 1) ||
        needsPassword != options.has(QStringLiteral("--password"))) {
        return CliSupport::usage(ctx, kUsage);
    }
    Database db;
    if (!db.open(CliArgs::databasePath(options), DatabasePassword())) {
        ctx.err << "打开数据库失败！\n" << db.lastError() << '\n';
        return 1;
    }
    UserStore store(db);
    // All users are read once and serve both the listing and the checks made before any write.
    const auto users = store.loadAll();
    if (!users) {
        ctx.err << "查询数据库失败！\n" << db.lastError() << '\n';
        return 1;
    }
    const QString name = pos.value(1);
    const QString password = options.value(QStringLiteral("--password"));
    if (sub == u"list") {
        QList<QStringList> rows;
        for (const UserRow &u : *users) {
            rows << QStringList{u.userName, u.remark};
        }
        CliSupport::printListing(ctx.out, {QStringLiteral("用户名"), QStringLiteral("说明")}, rows,
                                 options.has(QStringLiteral("--csv")));
        return 0;
    }
    if (sub == u"add") {
        // The single --password is passed as both the password and its confirmation.
        const AddUserCheck check = CheckAddUser(*users, name, password, password);
        if (check != AddUserCheck::Ok) {
            return CliSupport::refuse(ctx, AddUserMessage(check));
        }
        // Name and remark are stored trimmed; the password is stored as typed.
        if (!store.add(name.trimmed(), password,
                       options.value(QStringLiteral("--remark")).trimmed())) {
            ctx.err << "保存失败！\n" << db.lastError() << '\n';
            return 1;
        }
        return 0;
    }
    // Negative when no user matches the name.
    const int found = FindUser(*users, name);
    if (found < 0) {
        return CliSupport::refuse(ctx, QStringLiteral("用户名不存在！"));
    }
    // The admin test and the writes use the name as stored, not as typed, so the row FindUser
    // matched is the one that gets changed.
    const QString stored = users->at(found).userName;
    if (sub == u"remove") {
        if (stored == QLatin1String("admin")) {
            return CliSupport::refuse(ctx, QStringLiteral("admin用户为系统用户，不能被删除！"));
        }
        if (!store.remove(stored)) {
            ctx.err << "删除用户失败！\n" << db.lastError() << '\n';
            return 1;
        }
        return 0;
    }
    // Only the password sub-command is left at this point.
    if (!store.setPassword(stored, password)) {
        ctx.err << "修改密码失败！\n" << db.lastError() << '\n';
        return 1;
    }
    return 0;
}

const CliCommand user("user",
                      "user list | add 用户名 --password 密码 [--remark 说明] | remove 用户名 | "
                      "password 用户名 --password 密码  [--db 文件]  用户管理",
                      userCommand);

} // namespace
