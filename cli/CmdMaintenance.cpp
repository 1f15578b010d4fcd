// backup, restore, compact: the backup dialog's and the shutdown's own code, for scheduled runs.

#include "CliSupport.h"
#include "Command.h"

#include "base/AppEnv.h"
#include "base/FileReplacement.h"
#include "base/Password.h"
#include "db/CompactDatabase.h"
#include "db/Sql.h"
#include "maintenance/BackupRestore.h"

#include <QFileInfo>

namespace {

// --wait 秒: how long restore and compact wait for the other programs to close the file.
std::optional<int> waitOf(CliContext &ctx, const CliOptions &options)
{
    if (!options.has(QStringLiteral("--wait"))) {
        return kReplaceWaitMs;
    }
    bool ok = false;
    const int seconds = options.value(QStringLiteral("--wait")).toInt(&ok);
    if (!ok || seconds < 0 || seconds > 86400) {
        CliSupport::refuse(ctx, QStringLiteral("--wait 应为 0 到 86400 的秒数"));
        return std::nullopt;
    }
    return seconds * 1000;
}

// The database's folder and the application folder may hold the temporaries of a run that
// was cut short (a server's database has no folder here).
void removeLeftovers(const QString &database)
{
    if (IsServerLocation(database)) {
        FileReplacement::RemoveLeftovers(GetAppDir());
        return;
    }
    FileReplacement::RemoveLeftovers(
        QFileInfo(FileReplacement::ResolveLinks(database)).absolutePath(), database);
    FileReplacement::RemoveLeftovers(GetAppDir(), database);
}

int backupCommand(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db")}, {QStringLiteral("--overwrite")});
    if (!ctx.parse(options)) {
        return 2;
    }
    if (options.positional().size() != 1) {
        return ctx.usageError();
    }
    const QString database = CliArgs::databasePath(options);
    removeLeftovers(database);
    // No one is there to answer the dialog's question: an existing file is replaced only
    // when the command says so.
    const QString target =
        BackupTargetName(options.positional().first(), IsServerLocation(database));
    if (QFileInfo::exists(target) && !options.has(QStringLiteral("--overwrite"))) {
        return CliSupport::refuse(
            ctx, QStringLiteral("文件已存在: %1（覆盖请加 --overwrite）").arg(target));
    }
    CliMessages messages(ctx.err);
    if (!BackupDatabase(database, options.positional().first(), messages)) {
        return messages.exitCode();
    }
    ctx.out << "已备份到 " << target << '\n';
    return 0;
}

int restoreCommand(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db"), QStringLiteral("--wait")});
    if (!ctx.parse(options)) {
        return 2;
    }
    if (options.positional().size() != 1 || options.positional().first().trimmed().isEmpty()) {
        return ctx.usageError();
    }
    const auto wait = waitOf(ctx, options);
    if (!wait) {
        return 2;
    }
    const QString database = CliArgs::databasePath(options);
    removeLeftovers(database);
    CliMessages messages(ctx.err);
    switch (RestoreDatabase(database, options.positional().first(), messages, *wait)) {
    case RestoreResult::Restored:
        ctx.out << "自动备份: "
                << AutoBackupPath(LastAutoBackupNumber(), IsServerLocation(database)) << '\n';
        return 0;
    case RestoreResult::NotADatabase:
        // The dialog says nothing here; a script needs to know.
        ctx.err << (IsServerLocation(database) ? "不是本系统数据库的备份（pg_dump 的自定义格式）: "
                                               : "不是本系统的数据库，或口令不符: ")
                << options.positional().first() << '\n';
        return 2;
    case RestoreResult::AutoBackupFailed:
    case RestoreResult::RestoreFailed:
        break;
    }
    return 1;
}

int compactCommand(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db"), QStringLiteral("--wait")});
    if (!ctx.parse(options)) {
        return 2;
    }
    if (!options.positional().isEmpty()) {
        return ctx.usageError();
    }
    const auto wait = waitOf(ctx, options);
    if (!wait) {
        return 2;
    }
    const QString database = CliArgs::databasePath(options);
    removeLeftovers(database);
    QString error;
    if (!CompactDatabase(database, DatabasePassword(), &error, *wait)) {
        ctx.err << "压缩数据库失败: " << error << '\n';
        return 1;
    }
    if (IsServerLocation(database)) {
        // The server's own compaction: the space of removed rows is free again and the
        // statistics are new.
        ctx.out << "已压缩 " << database << "（已在服务器上执行 VACUUM (ANALYZE)）\n";
    } else {
        ctx.out << "已压缩 " << database << '\n';
    }
    return 0;
}

const CliCommand backup("backup",
                        "backup 目标文件 [--db 文件] [--overwrite]   备份数据库（副本随即压缩；"
                        "服务器上的数据库写成 pg_dump 的 .dump 文件）",
                        backupCommand);
const CliCommand
    restore("restore",
            "restore 备份文件 [--db 文件] [--wait 秒]   恢复数据库（先自动备份当前文件；"
            "等其他程序关闭数据库，默认30秒；服务器上的数据库从 .dump 文件恢复）",
            restoreCommand);
const CliCommand
    compact("compact",
            "compact [--db 文件] [--wait 秒]   压缩数据库（等其他程序关闭数据库，默认30秒；"
            "服务器上的数据库执行 VACUUM (ANALYZE)，不必等待）",
            compactCommand);

} // namespace
