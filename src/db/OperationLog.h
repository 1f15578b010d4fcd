#pragma once

#include <QString>

class Database;

// The operations log (操作日志): one line per action that changed the company's data or got
// somebody in, in table OperationLog of the database itself, so that every program sharing
// the file writes into the same log. A line is written by the service that makes the change,
// inside the change's own transaction: a change that rolls back leaves no line, and a line
// never stands for a change that did not happen. Lines are only ever added.
//
// Its SQL is plain: an insert of bound values and selects, nothing of one engine's own.

// Who the lines of this process are written for: the logged-in user of the desktop program,
// the system user on the command line. Set once when that is known (the login, the start of
// corvane-cli), like the clock.
struct LogActor
{
    QString user;
    QString origin; // LogOrigin::
};
void SetLogActor(const LogActor &actor);
LogActor CurrentLogActor();

namespace LogOrigin {
inline const QString Desktop = QStringLiteral("桌面程序");
inline const QString CommandLine = QStringLiteral("命令行");
} // namespace LogOrigin

// The kinds of line, as the log window and `corvane-cli log list --kind` name them.
namespace LogKind {
inline const QString Login = QStringLiteral("登录");
inline const QString LoginFailed = QStringLiteral("登录失败");
inline const QString Logout = QStringLiteral("退出");
inline const QString UserAdded = QStringLiteral("添加用户");
inline const QString UserRemoved = QStringLiteral("删除用户");
inline const QString PasswordChanged = QStringLiteral("修改密码");
inline const QString CompanySaved = QStringLiteral("企业信息");
inline const QString DeductionSaved = QStringLiteral("扣除费用设置");
inline const QString DeptAdded = QStringLiteral("添加部门");
inline const QString DeptChanged = QStringLiteral("修改部门");
inline const QString DeptDeleted = QStringLiteral("删除部门");
inline const QString EmpAdded = QStringLiteral("添加员工");
inline const QString EmpChanged = QStringLiteral("修改员工");
inline const QString EmpMoved = QStringLiteral("员工调动");
inline const QString EmpDeleted = QStringLiteral("删除员工");
inline const QString EmpImported = QStringLiteral("导入员工");
inline const QString ItemAdded = QStringLiteral("添加工资项目");
inline const QString ItemChanged = QStringLiteral("修改工资项目");
inline const QString ItemDeleted = QStringLiteral("删除工资项目");
inline const QString SheetGenerated = QStringLiteral("工资生成");
inline const QString DraftsCleared = QStringLiteral("清除草稿");
inline const QString WagesImported = QStringLiteral("导入工资");
inline const QString MonthPosted = QStringLiteral("工资过账");
inline const QString BackPayPosted = QStringLiteral("补发工资过账");
inline const QString BackPayDiscarded = QStringLiteral("放弃补发工资");
inline const QString PaymentAdded = QStringLiteral("添加其他支付");
inline const QString PaymentChanged = QStringLiteral("修改其他支付");
inline const QString PaymentDeleted = QStringLiteral("删除其他支付");
inline const QString Backup = QStringLiteral("备份");
inline const QString Restore = QStringLiteral("恢复");
inline const QString Compaction = QStringLiteral("压缩");
} // namespace LogKind

// Every kind, in the order the log window offers them.
QStringList LogKinds();

// Adds a line for the current actor at the clock's time. Call it inside the transaction of
// the change it records (it opens a nested one of its own, so a lone call is one transaction
// too). A file made before the log existed gets its table first. False on failure, with the
// engine's words in db.lastError(): the change should then fail too.
bool LogOperation(Database &db, const QString &kind, const QString &detail);
// The same for a line about `user` rather than the actor (a refused login names the name
// that was tried).
bool LogOperationAs(Database &db, const QString &user, const QString &kind, const QString &detail);

// Makes table OperationLog and its index when the file lacks them (the schema's step 6 and
// the writer of a file not yet upgraded share it).
bool EnsureOperationLogTable(Database &db);

// The time a line carries, "yyyy-MM-dd HH:mm:ss": text sorts as time does.
QString LogTimeText();
