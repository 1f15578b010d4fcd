/*
 * Reads and writes the SysUser table through the session's Database. Each change runs inside a
 * Transaction together with its line in the operations log. The && chain stops at the first
 * failing step, so commit is reached only after both the write and the log line succeed. Passwords
 * are stored only in EncodePassword's form.
 */
#include "shell/UserStore.h"

#include "base/CodeFold.h"
#include "base/Password.h"
#include "db/Database.h"
#include "db/OperationLog.h"

std::optional<QList<UserRow>> UserStore::loadAll()
{
    // Rows come back in rowid order. Lists of users, and the first match FindUser returns, follow
    // that order.
    const auto rows = m_db.query(QStringLiteral("select UserName, UserPwd, Remark from SysUser order by rowid"));
    if (!rows) {
        return std::nullopt;
    }
    QList<UserRow> users;
    for (int r = 0; r < rows->rowCount(); ++r) {
        users.append({rows->text(r, 0), rows->text(r, 1), rows->text(r, 2)});
    }
    return users;
}

std::optional<QString> UserStore::storedPassword(const QString &userName)
{
    // The name is trimmed and compared with the FOLD collation, so spellings that FOLD treats as
    // equal find the same row.
    const auto rows =
        m_db.query(QStringLiteral("select UserPwd from SysUser where UserName = ? collate FOLD"),
                   {userName.trimmed()});
    // A failed query and an unknown name both give nullopt.
    if (!rows || rows->isEmpty()) {
        return std::nullopt;
    }
    return rows->text(0, 0);
}

bool UserStore::add(const QString &userName, const QString &password, const QString &remark)
{
    Transaction tx(m_db);
    return tx.isActive() &&
           m_db.exec(
               QStringLiteral("insert into SysUser (UserName, UserPwd, Remark) values (?, ?, ?)"),
               {userName, EncodePassword(password), remark}) &&
           LogOperation(m_db, LogKind::UserAdded, userName) && tx.commit();
}

bool UserStore::setPassword(const QString &userName, const QString &password)
{
    // Exactly one row must change: a user deleted meanwhile is a failure, not a success.
    Transaction tx(m_db);
    // The changes() == 1 test makes an update that matched no row fail before the log line is
    // written or the transaction committed.
    return tx.isActive() &&
           m_db.exec(
               QStringLiteral("update SysUser set UserPwd = ? where UserName = ? collate FOLD"),
               {EncodePassword(password), userName.trimmed()}) &&
           m_db.changes() == 1 &&
           LogOperation(m_db, LogKind::PasswordChanged, userName.trimmed()) && tx.commit();
}

bool UserStore::remove(const QString &userName)
{
    // A user already gone (deleted from another place) is a failure, not a silent success.
    Transaction tx(m_db);
    return tx.isActive() &&
           m_db.exec(QStringLiteral("delete from SysUser where UserName = ?"), {userName}) &&
           m_db.changes() == 1 && LogOperation(m_db, LogKind::UserRemoved, userName) && tx.commit();
}

int FindUser(const QList<UserRow> &users, const QString &typedName)
{
    const QString name = typedName.trimmed();
    // Returns the index of the first matching row, or -1 when none matches or the list is empty.
    for (int i = 0; i < users.size(); ++i) {
        if (SameCode(users[i].userName, name)) {
            return i;
        }
    }
    return -1;
}
