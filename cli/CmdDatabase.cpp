#include "CliSupport.h"
#include "Command.h"

#include "base/AppEnv.h"
#include "base/Money.h"
#include "base/Password.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/SheetKeys.h"
#include "maintenance/DatabaseTransfer.h"

#include <QDir>
#include <QFileInfo>

namespace {

int createDatabase(CliContext &ctx)
{
    CliOptions options({});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList paths = options.positional();
    if (paths.size() > 1 || (!paths.isEmpty() && paths.first().trimmed().isEmpty())) {
        return ctx.usageError();
    }
    // Without a file: the application folder's own database, the folder made when needed
    // (an installed program's data folder does not exist before its first start).
    const QString path =
        paths.isEmpty() ? GetAppDir() + QStringLiteral("Halvek.mdb") : paths.first();
    if (!IsServerLocation(path) && QFileInfo::exists(path)) {
        ctx.err << "文件已存在: " << path << '\n';
        return 2;
    }
    if (paths.isEmpty() && !QDir().mkpath(GetAppDir())) {
        ctx.err << "创建数据库失败: 无法创建目录 " << GetAppDir() << '\n';
        return 1;
    }
    QString error;
    if (!Schema::createDatabaseFile(path, &error)) {
        ctx.err << "创建数据库失败: " << error << '\n';
        return 1;
    }
    ctx.out << "已创建 " << path << '\n';
    return 0;
}

// The file checks its pages; a server keeps its own, so there every table must read.
std::optional<QString> integrityVerdict(Database &db, const QStringList &tables)
{
    if (!db.isServer()) {
        const auto check = db.scalar(QStringLiteral("pragma integrity_check"));
        return check ? std::optional<QString>(check->toString()) : std::nullopt;
    }
    for (const QString &table : tables) {
        if (!db.scalar(QStringLiteral("select count(*) from ") + QuoteIdent(table))) {
            return std::nullopt;
        }
    }
    return QStringLiteral("ok");
}

int checkDatabase(CliContext &ctx)
{
    CliOptions options({QStringLiteral("--db")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList paths = options.positional();
    if (paths.size() > 1 || (!paths.isEmpty() && options.has(QStringLiteral("--db")))) {
        return ctx.usageError();
    }
    const QString path = paths.isEmpty() ? CliArgs::databasePath(options) : paths.first();
    Database db;
    // An inspection changes nothing, not even a journal left by a crash.
    if (!db.open(path, DatabasePassword(), Database::Access::ReadOnly)) {
        ctx.err << "打开数据库失败: " << db.lastError() << '\n';
        return 1;
    }
    QStringList tables = db.tables();
    tables.sort();
    ctx.out << "版本: " << db.userVersion() << '\n';
    for (const QString &table : std::as_const(tables)) {
        ctx.out << "表: " << table << '\n';
    }
    // Twins stored before the file could refuse them: the clerk should know which months.
    for (const QString &line : Schema::keyConflicts(db)) {
        ctx.out << "重复: " << line << '\n';
    }
    const std::optional<QString> verdict = integrityVerdict(db, tables);
    ctx.out << "检查: " << verdict.value_or(db.lastError()) << '\n';
    return verdict == QLatin1String("ok") ? 0 : 1;
}

// Moves a company between the file and a server: every table and row of SOURCE into TARGET,
// a new file or an empty server database, then the figures of both sides.
int copyDatabase(CliContext &ctx)
{
    CliOptions options({}, {QStringLiteral("--csv")});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList paths = options.positional();
    if (paths.size() != 2 || paths[0].trimmed().isEmpty() || paths[1].trimmed().isEmpty()) {
        return ctx.usageError();
    }
    const QString source = paths[0].trimmed();
    const QString target = paths[1].trimmed();
    // The refusal of create-database, for the same reason.
    if (!IsServerLocation(target) && QFileInfo::exists(target)) {
        ctx.err << "文件已存在: " << target << '\n';
        return 2;
    }
    QList<TransferFigure> figures;
    QString error;
    const TransferResult result = TransferDatabase(source, target, &figures, &error);
    switch (result) {
    case TransferResult::SourceFailed:
        ctx.err << "打开数据库失败: " << error << '\n';
        return 1;
    case TransferResult::TargetRefused:
        ctx.err << "创建数据库失败: " << error << '\n';
        return error.startsWith(ServerUnreachableMessage()) ? 1 : 2;
    case TransferResult::Failed:
        ctx.err << "复制数据库失败: " << error << '\n';
        return 1;
    case TransferResult::Mismatch:
    case TransferResult::Copied:
        break;
    }
    QList<QStringList> rows;
    for (const TransferFigure &f : std::as_const(figures)) {
        const auto shown = [&](qint64 v) {
            return f.money ? Money::fromRaw(v).toPlainString() : QString::number(v);
        };
        rows << QStringList{f.table, f.item, shown(f.source), shown(f.target)};
    }
    CliSupport::printListing(ctx.out,
                             {QStringLiteral("表名"), QStringLiteral("项目"),
                              QStringLiteral("源数据库"), QStringLiteral("目标数据库")},
                             rows, options.has(QStringLiteral("--csv")));
    if (result == TransferResult::Mismatch) {
        ctx.err << "复制数据库失败: " << error << '\n';
        return 1;
    }
    return 0;
}

const CliCommand
    copy("copy-database",
         "copy-database 源数据库 目标数据库 [--csv]   把数据库的全部表和行复制到新文件或空的服务器"
         "数据库（之后核对行数和金额合计）",
         copyDatabase);
const CliCommand
    create("create-database",
           "create-database [文件]    创建一个交付状态的新数据库（默认为程序目录的 Halvek.mdb）",
           createDatabase);
const CliCommand check("check-database", "check-database [文件]      打开数据库，列出其表和版本并检查完整性",
                       checkDatabase);

} // namespace
