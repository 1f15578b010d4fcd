// corvane-cli log list: the operations log, newest first, as the window "操作日志" shows it.

#include "CliSupport.h"

#include "base/Password.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "queries/OperationLogQuery.h"

#include <QDate>

namespace {

const QString kUsage = QStringLiteral("log list [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--user "
                                      "用户] [--kind 类别] [--csv]  [--db 文件]");

// A date as the options give it; nothing (and the refusal printed) when it is not one.
std::optional<QDate> dateOption(CliContext &ctx, const CliOptions &options, const char *name)
{
    // Empty text gives an invalid QDate, meaning no bound on that side. Nothing is returned only
    // for text that is not an ISO date.
    const QString text = options.value(QString::fromLatin1(name));
    if (text.isEmpty()) {
        return QDate();
    }
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        ctx.err << name << " 应为 YYYY-MM-DD 格式的日期: " << text << '\n';
        return std::nullopt;
    }
    return date;
}

int logCommand(CliContext &ctx)
{
    CliOptions options({"--db", "--from", "--to", "--user", "--kind"}, {"--csv"});
    if (!ctx.parse(options)) {
        return 2;
    }
    // Exactly one positional, "list", is accepted.
    if (options.positional() != QStringList{QStringLiteral("list")}) {
        return CliSupport::usage(ctx, kUsage);
    }
    const auto from = dateOption(ctx, options, "--from");
    const auto to = dateOption(ctx, options, "--to");
    // Both dates are parsed first, so two bad dates print two messages before exit code 2.
    if (!from || !to) {
        return 2;
    }
    const QString kind = options.value(QStringLiteral("--kind"));
    // An empty kind means every kind; any other value must be one of LogKinds, which are listed in
    // the refusal.
    if (!kind.isEmpty() && !LogKinds().contains(kind)) {
        ctx.err << "未知的类别: " << kind << "\n类别: " << LogKinds().join(u'、') << '\n';
        return 2;
    }
    Database db;
    if (!db.open(CliArgs::databasePath(options), DatabasePassword())) {
        ctx.err << "打开数据库失败！\n" << db.lastError() << '\n';
        return 1;
    }
    const QueryRun run =
        RunOperationLog(db, {*from, *to, options.value(QStringLiteral("--user")), kind});
    if (!run.ok()) {
        ctx.err << run.refusal << '\n';
        // A reversed date range is an input error (2); any other refusal is a database failure
        // (1).
        return run.refusal == LogRangeReversedMessage() ? 2 : 1;
    }
    QList<QStringList> rows;
    rows.reserve(run.grid->rowCount());
    // Each cell is copied as the grid's display text, so the listing shows what the window shows.
    for (int r = 0; r < run.grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < run.grid->columnCount(); ++c) {
            cells << run.grid->displayText(r, c);
        }
        rows << cells;
    }
    // The headings come from the grid's column names; --csv switches to comma-separated output.
    CliSupport::printListing(ctx.out, run.grid->columnNames(), rows,
                             options.has(QStringLiteral("--csv")));
    return 0;
}

const CliCommand
    logList("log",
            "log list [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--user 用户] [--kind 类别] "
            "[--csv]  [--db 文件]  操作日志",
            logCommand);

} // namespace
