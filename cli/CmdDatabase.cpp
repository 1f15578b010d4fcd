#include "Command.h"

#include "base/Password.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QFileInfo>

namespace {

int createDatabase(CliContext &ctx)
{
    CliOptions options({});
    if (!ctx.parse(options)) {
        return 2;
    }
    const QStringList paths = options.positional();
    if (paths.size() != 1 || paths.first().trimmed().isEmpty()) {
        return ctx.usageError();
    }
    const QString path = paths.first();
    if (!IsServerLocation(path) && QFileInfo::exists(path)) {
        ctx.err << "文件已存在: " << path << '\n';
        return 2;
    }
    Database db;
    if (!db.create(path, DatabasePassword())) {
        ctx.err << "创建数据库失败: " << db.lastError() << '\n';
        return 1;
    }
    if (!Schema::createDatabase(db)) {
        ctx.err << "创建数据库失败: " << db.lastError() << '\n';
        db.close();
        if (!IsServerLocation(path)) {
            QFile::remove(path); // made by create() above
        }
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
    const std::optional<QString> verdict = integrityVerdict(db, tables);
    ctx.out << "检查: " << verdict.value_or(db.lastError()) << '\n';
    return verdict == QLatin1String("ok") ? 0 : 1;
}

const CliCommand create("create-database", "create-database 文件      创建一个交付状态的新数据库",
                        createDatabase);
const CliCommand check("check-database", "check-database [文件]      打开数据库，列出其表和版本并检查完整性",
                       checkDatabase);

} // namespace
