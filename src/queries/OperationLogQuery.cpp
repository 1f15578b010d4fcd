#include "queries/OperationLogQuery.h"

#include "db/Database.h"

QString LogRangeReversedMessage()
{
    return QStringLiteral("开始日期不能晚于结束日期！");
}

QueryStatement OperationLogStatement(const LogFilter &filter)
{
    // LogTime is "yyyy-MM-dd HH:mm:ss": a day's lines lie between its date and the next one's.
    QStringList where;
    QVariantList params;
    if (filter.from.isValid()) {
        where << QStringLiteral("LogTime >= ?");
        params << filter.from.toString(Qt::ISODate);
    }
    if (filter.to.isValid()) {
        where << QStringLiteral("LogTime < ?");
        params << filter.to.addDays(1).toString(Qt::ISODate);
    }
    if (!filter.user.isEmpty()) {
        where << QStringLiteral("UserName = ?");
        params << filter.user;
    }
    if (!filter.kind.isEmpty()) {
        where << QStringLiteral("Kind = ?");
        params << filter.kind;
    }
    QString sql = QStringLiteral("select LogTime as 时间, UserName as 用户, Origin as 来源, "
                                 "Kind as 类别, Detail as 内容 from OperationLog");
    if (!where.isEmpty()) {
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    }
    // Lines of one second keep the order they were written in.
    sql += QStringLiteral(" order by LogTime desc, LogID desc");
    return {sql, params, {}};
}

QueryRun RunOperationLog(Database &db, const LogFilter &filter)
{
    if (filter.from.isValid() && filter.to.isValid() && filter.from > filter.to) {
        return QueryRun::refused(LogRangeReversedMessage());
    }
    QueryRun run;
    // A file that no program of this version has written to yet has no log: an empty one,
    // and reading it writes nothing.
    if (!db.tableExists(QStringLiteral("OperationLog"))) {
        run.grid = ResultGrid({{QStringLiteral("时间")},
                               {QStringLiteral("用户")},
                               {QStringLiteral("来源")},
                               {QStringLiteral("类别")},
                               {QStringLiteral("内容")}});
        return run;
    }
    run.exportStatement = OperationLogStatement(filter);
    run.grid = RunGrid(db, run.exportStatement);
    if (!run.grid) {
        return QueryRun::refused(QStringLiteral("查询数据库失败！\n") + db.lastError());
    }
    return run;
}

std::optional<QStringList> LogUsers(Database &db)
{
    if (!db.tableExists(QStringLiteral("OperationLog"))) {
        return QStringList();
    }
    const auto rows =
        db.query(QStringLiteral("select distinct UserName from OperationLog order by UserName"));
    if (!rows) {
        return std::nullopt;
    }
    QStringList users;
    for (int r = 0; r < rows->rowCount(); ++r) {
        users << rows->text(r, 0);
    }
    return users;
}
