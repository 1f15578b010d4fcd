#include "maintenance/BackupRestore.h"

#include "base/AppEnv.h"
#include "base/FileReplacement.h"
#include "base/FileUseLock.h"
#include "base/MessageService.h"
#include "base/Password.h"
#include "base/Settings.h"
#include "db/CompactDatabase.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "db/ServerTools.h"
#include "db/Sql.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const QString kBackupIni = QStringLiteral("AutoBack/Backup.ini");

// A dump of the server's database `url` into `name` (BackupTargetName's), through a temporary
// file beside it that is renamed over it only once pg_dump has finished well.
bool dumpServerDatabase(const QString &url, const QString &name, bool overwrite,
                        MessageService &messages)
{
    if (QFileInfo::exists(name) && !overwrite &&
        !messages.askYesNo(QStringLiteral("文件已存在，是否要覆盖该文件？"))) {
        return false;
    }
    FileReplacement::RemoveLeftovers(QFileInfo(FileReplacement::ResolveLinks(name)).absolutePath());
    const QString temp = FileReplacement::CreateTemporaryBeside(FileReplacement::ResolveLinks(name));
    if (temp.isEmpty()) {
        messages.showError(QStringLiteral("无法在备份文件所在的文件夹中创建临时文件"));
        return false;
    }
    QString error;
    if (!ServerTools::Dump(url, temp, &error)) {
        FileReplacement::Discard(temp);
        messages.showError(error);
        return false;
    }
    if (!FileReplacement::Replace(temp, FileReplacement::ResolveLinks(name), &error,
                                  FileReplacement::Permissions::OwnerOnly)) {
        messages.showError(error);
        return false;
    }
    return true;
}

// A connection to the server's database with the password the settings keep.
bool openServer(Database &db, const QString &url, Database::Access access)
{
    db.setServerPassword(ServerTools::StoredPassword());
    return db.open(url, QString(), access);
}

RestoreResult restoreServerDatabase(const QString &url, const QString &chosen,
                                    MessageService &messages, int waitMs)
{
    const QString source = chosen.trimmed();
    if (!QFileInfo(source).isFile() || !ServerTools::IsOurDump(source)) {
        return RestoreResult::NotADatabase;
    }
    Database keeper;
    if (!openServer(keeper, url, Database::Access::Unlisted)) {
        messages.showError(QStringLiteral("恢复数据库失败！\n") + keeper.lastError());
        return RestoreResult::RestoreFailed;
    }
    // Nobody may be working in the database while its tables are replaced: the other
    // connections (of any machine) are waited for.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        const auto others = ServerTools::OtherConnections(keeper);
        if (!others) {
            messages.showError(QStringLiteral("恢复数据库失败！\n") + keeper.lastError());
            return RestoreResult::RestoreFailed;
        }
        if (*others == 0) {
            break;
        }
        if (deadline.hasExpired()) {
            messages.showError(DatabaseBusyMessage());
            return RestoreResult::RestoreFailed;
        }
        QThread::msleep(200);
    }
    // From the automatic copy until the dump is read in, no writer of ours may commit: a
    // write in between would be in neither. The keeper holds the writers' lock meanwhile,
    // without touching a table (pg_restore must be able to drop them).
    Transaction hold(keeper);
    if (!hold.isActive()) {
        if (keeper.lastErrorWasBusy()) {
            messages.showError(DatabaseBusyMessage());
        }
        messages.showError(QStringLiteral("自动备份数据库失败！"));
        return RestoreResult::AutoBackupFailed;
    }
    const int k = (LastAutoBackupNumber() + 1) % 5;
    if (!CopyDatabase(url, AutoBackupPath(k, true), true, messages)) {
        messages.showError(QStringLiteral("自动备份数据库失败！"));
        return RestoreResult::AutoBackupFailed;
    }
    WriteIniString(kBackupIni, QStringLiteral("BackupInfo"), QStringLiteral("CurrentFile"),
                   QString::number(k));
    QString error;
    if (!ServerTools::Restore(url, source, &error)) {
        messages.showError(error);
        messages.showError(QStringLiteral("恢复数据库失败！"));
        return RestoreResult::RestoreFailed;
    }
    hold.rollback();
    keeper.close();
    // The restored tables are new ones: the line goes in through a connection that knows
    // only them.
    Database logged;
    if (!openServer(logged, url, Database::Access::Unlisted) ||
        !LogOperation(logged, LogKind::Restore,
                      QStringLiteral("%1，恢复前的数据库已自动备份为%2")
                          .arg(QFileInfo(source).absoluteFilePath(),
                               QFileInfo(AutoBackupPath(k, true)).fileName()))) {
        messages.showWarning(QStringLiteral("恢复已完成，但未能写入操作日志：") +
                             logged.lastError());
    }
    messages.showInfo(QStringLiteral("恢复数据库成功！"));
    return RestoreResult::Restored;
}

} // namespace

QString BackupTargetName(const QString &target, bool server)
{
    const QString extension = server ? QStringLiteral(".dump") : QStringLiteral(".mdb");
    QString name = target.trimmed();
    if (!name.toLower().endsWith(extension)) {
        name += extension;
    }
    return name;
}

bool CopyDatabase(const QString &source, const QString &target, bool overwrite,
                  MessageService &messages)
{
    if (IsServerLocation(source)) {
        return dumpServerDatabase(source, BackupTargetName(target, true), overwrite, messages);
    }
    const QString name = BackupTargetName(target);
    if (FileReplacement::SameFile(source, FileReplacement::ResolveLinks(name))) {
        messages.showError(QStringLiteral("不能把数据库备份到它自己！"));
        return false;
    }
    if (QFileInfo::exists(name) && !overwrite &&
        !messages.askYesNo(QStringLiteral("文件已存在，是否要覆盖该文件？"))) {
        return false;
    }
    // A backup cut short in this folder left its hidden temporary here; nobody else cleans it.
    FileReplacement::RemoveLeftovers(QFileInfo(FileReplacement::ResolveLinks(name)).absolutePath(),
                                     source);
    QString error;
    if (!WriteDatabaseCopy(source, name, DatabasePassword(), true, &error)) {
        if (error == DatabaseBusyMessage()) {
            messages.showError(error);
        }
        return false;
    }
    return true;
}

int LastAutoBackupNumber()
{
    bool ok = false;
    const int n =
        ReadIniValue(kBackupIni, QStringLiteral("BackupInfo"), QStringLiteral("CurrentFile"))
            .toInt(&ok);
    // A hand-edited value outside 0..4 would name a file outside the rotation.
    return ok && n >= 0 && n <= 4 ? n : 0;
}

QString AutoBackupPath(int number, bool server)
{
    return GetAppDir() + QStringLiteral("Backup0%1%2")
                             .arg(number)
                             .arg(server ? QStringLiteral(".dump") : QStringLiteral(".mdb"));
}

bool BackupDatabase(const QString &databasePath, const QString &name, MessageService &messages)
{
    if (name.trimmed().isEmpty()) {
        messages.showInfo(QStringLiteral("备份数据库名不能为空！"));
        return false;
    }
    const bool server = IsServerLocation(databasePath);
    if (CopyDatabase(databasePath, name, false, messages)) {
        // The backup changed nothing in the database: its line follows the copy, which
        // therefore does not hold it.
        Database db;
        const bool opened = server ? openServer(db, databasePath, Database::Access::ReadWrite)
                                   : db.open(databasePath, DatabasePassword());
        if (!opened ||
            !LogOperation(db, LogKind::Backup,
                          QFileInfo(BackupTargetName(name, server)).absoluteFilePath())) {
            messages.showWarning(QStringLiteral("备份已完成，但未能写入操作日志：") +
                                 db.lastError());
        }
        messages.showInfo(QStringLiteral("备份数据库成功！"));
        return true;
    }
    messages.showError(QStringLiteral("备份数据库失败！"));
    return false;
}

RestoreResult RestoreDatabase(const QString &databasePath, const QString &chosen,
                              MessageService &messages, int waitMs)
{
    if (IsServerLocation(databasePath)) {
        return restoreServerDatabase(databasePath, chosen, messages, waitMs);
    }
    const QString file = FileReplacement::ResolveLinks(databasePath);
    const QString source = chosen.trimmed();
    // The chosen file is copied beside the database, through the engine, before anything
    // else happens: a journal a crash left beside it is rolled back into the copy, and it may
    // be the very automatic copy that is about to be overwritten (Backup02.mdb chosen when
    // Backup02.mdb is next in turn).
    const QString staged = FileReplacement::CreateTemporaryBeside(file);
    {
        Database test;
        if (!test.open(source, DatabasePassword(), Database::Access::Unlisted) ||
            !test.tableExists(QStringLiteral("CorpInfo"))) {
            FileReplacement::Discard(staged);
            return RestoreResult::NotADatabase;
        }
        if (staged.isEmpty() || !test.copyPagesTo(staged, DatabasePassword())) {
            FileReplacement::Discard(staged);
            messages.showError(QStringLiteral("恢复数据库失败！"));
            return RestoreResult::RestoreFailed;
        }
    }
    // Nobody may have the file open when it is replaced (their next write would go into the
    // old one): wait for the other programs to close it, and keep new ones out meanwhile.
    QString lockError;
    const auto sole = FileUseLock::exclusive(file, waitMs, &lockError);
    if (!sole) {
        FileReplacement::Discard(staged);
        messages.showError(lockError.isEmpty() ? DatabaseBusyMessage() : lockError);
        return RestoreResult::RestoreFailed;
    }
    // From the automatic copy until the chosen file is in place nobody may write: a write
    // committed in between would be in neither.
    Database keeper;
    if (!TakeWriteLock(keeper, file, DatabasePassword())) {
        FileReplacement::Discard(staged);
        if (keeper.lastErrorWasBusy()) {
            messages.showError(DatabaseBusyMessage());
        }
        messages.showError(QStringLiteral("自动备份数据库失败！"));
        return RestoreResult::AutoBackupFailed;
    }
    const int k = (LastAutoBackupNumber() + 1) % 5;
    if (!CopyDatabase(file, AutoBackupPath(k), true, messages)) {
        FileReplacement::Discard(staged);
        messages.showError(QStringLiteral("自动备份数据库失败！"));
        return RestoreResult::AutoBackupFailed;
    }
    WriteIniString(kBackupIni, QStringLiteral("BackupInfo"), QStringLiteral("CurrentFile"),
                   QString::number(k));
    // The restored file carries its own log; the restore's line goes into it before it is
    // put in place, so that the line and the restore happen together or not at all.
    {
        Database restored;
        if (!restored.open(staged, DatabasePassword(), Database::Access::Unlisted) ||
            !LogOperation(restored, LogKind::Restore,
                          QStringLiteral("%1，恢复前的数据库已自动备份为%2")
                              .arg(QFileInfo(source).absoluteFilePath(),
                                   QFileInfo(AutoBackupPath(k)).fileName()))) {
            restored.close();
            FileReplacement::Discard(staged);
            messages.showError(QStringLiteral("恢复数据库失败！"));
            return RestoreResult::RestoreFailed;
        }
    }
    // Opening the keeper rolled back a journal left by a crash; one that is still there is
    // not hot and nobody can be writing: it must not meet the restored file.
    QFile::remove(file + QStringLiteral("-journal"));
    if (!FileReplacement::Replace(staged, file)) {
        messages.showError(QStringLiteral("恢复数据库失败！"));
        return RestoreResult::RestoreFailed;
    }
    keeper.close();
    messages.showInfo(QStringLiteral("恢复数据库成功！"));
    return RestoreResult::Restored;
}
