/*
 * Keeps who the log lines are written for and adds those lines to table OperationLog. The actor
 * lives in one function-local static: `SetLogActor` overwrites it, and both logging functions read
 * the user and the origin from it. `LogOperationAs` opens its transaction before anything else,
 * then makes sure the table exists, inserts the line and commits. Each step is chained with &&, so
 * the first failure stops the rest and the commit is never reached.
 */
#include "db/OperationLog.h"

#include "base/AppEnv.h"
#include "db/Database.h"
#include "db/Schema.h"

namespace {

LogActor &actorValue()
{
    // Default-constructed, so lines written before `SetLogActor` carry an empty user and origin.
    static LogActor actor;
    return actor;
}

} // namespace

void SetLogActor(const LogActor &actor)
{
    actorValue() = actor;
}

LogActor CurrentLogActor()
{
    return actorValue();
}

QStringList LogKinds()
{
    using namespace LogKind;
    return {Login,           LoginFailed,    Logout,         UserAdded,     UserRemoved,
            PasswordChanged, CompanySaved,   DeductionSaved, DeptAdded,     DeptChanged,
            DeptDeleted,     EmpAdded,       EmpChanged,     EmpMoved,      EmpDeleted,
            EmpImported,     ItemAdded,      ItemChanged,    ItemDeleted,   SheetGenerated,
            DraftsCleared,   WagesImported,  MonthPosted,    BackPayPosted, BackPayDiscarded,
            PaymentAdded,    PaymentChanged, PaymentDeleted, Backup,        Restore,
            Compaction};
}

QString LogTimeText()
{
    return CurrentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool EnsureOperationLogTable(Database &db)
{
    if (db.tableExists(QStringLiteral("OperationLog"))) {
        return true;
    }
    // The table is created from its schema entry, found by name. When the schema lists no such
    // table, the loop ends and the function returns false.
    for (const Schema::Table &table : Schema::tables()) {
        if (table.name != QLatin1String("OperationLog")) {
            continue;
        }
        // The table and its indexes are made in one transaction, so a failing index returns before
        // the commit and the table is not committed without it.
        Transaction tx(db);
        if (!tx.isActive() || !db.exec(Schema::createStatement(table))) {
            return false;
        }
        for (const QString &index : table.indexes) {
            if (!db.exec(index)) {
                return false;
            }
        }
        return tx.commit();
    }
    return false;
}

bool LogOperation(Database &db, const QString &kind, const QString &detail)
{
    return LogOperationAs(db, actorValue().user, kind, detail);
}

bool LogOperationAs(Database &db, const QString &user, const QString &kind, const QString &detail)
{
    Transaction tx(db);
    // The transaction comes first, so a table created here on an older file is committed or
    // dropped together with the line that needed it.
    return tx.isActive() && EnsureOperationLogTable(db) &&
           db.exec(QStringLiteral("insert into OperationLog (LogTime, UserName, Origin, Kind, "
                                  "Detail) values (?, ?, ?, ?, ?)"),
                   {LogTimeText(), user, actorValue().origin, kind, detail}) &&
           tx.commit();
}
