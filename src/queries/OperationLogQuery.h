#pragma once

#include "queries/QueryStatement.h"

#include <QDate>
#include <QStringList>

class Database;

// The operations log as the window "操作日志" and `corvane-cli log list` show it: newest
// first, narrowed by a date range, a user and a kind.
struct LogFilter
{
    QDate from; // none: from the first line
    QDate to;   // none: to the last; the whole day is included
    QString user;
    QString kind;
};

// 时间, 用户, 来源, 类别, 内容: the grid's and the workbook's columns.
QueryStatement OperationLogStatement(const LogFilter &filter);

// The lines, or "开始日期不能晚于结束日期！" for a range that ends before it starts. A filter
// that matches nothing gives an empty grid.
QueryRun RunOperationLog(Database &db, const LogFilter &filter);

// The users the log names, in order, for the window's choice; nothing on failure.
std::optional<QStringList> LogUsers(Database &db);

// The refusal of a reversed range.
QString LogRangeReversedMessage();
