#include "shell/Shutdown.h"

#include "base/AppEnv.h"
#include "base/Password.h"
#include "base/Settings.h"
#include "db/CompactDatabase.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "shell/Session.h"

namespace {
const QString kKey = QStringLiteral("LastCompactDate");
const QString kFormat = QStringLiteral("yyyy-MM-dd");
// The clerk is closing the program: another program that has the file open is waited for
// only briefly, and the compaction is tried again at the next shutdown.
constexpr int kShutdownWaitMs = 3000;
} // namespace

QDate LastCompactDate(const QDate &today)
{
    const QDate stored = QDate::fromString(ReadRegString(kKey), kFormat);
    return stored.isValid() ? stored : today;
}

bool CompactionDue(const QDate &last, const QDate &today)
{
    return last.daysTo(today) >= 7;
}

void LogOut(Session &session)
{
    if (session.db().isOpen()) {
        LogOperation(session.db(), LogKind::Logout, QString());
    }
}

bool CompactAtShutdown(Session &session)
{
    const QDate today = Today();
    const QDate last = LastCompactDate(today);
    if (last == today) {
        WriteRegValue(kKey, today.toString(kFormat), 0);
    }
    if (!CompactionDue(last, today)) {
        return false;
    }
    session.closeDatabase();
    QString error;
    if (CompactDatabase(session.databasePath, DatabasePassword(), &error, kShutdownWaitMs) ||
        error != DatabaseBusyMessage()) {
        WriteRegValue(kKey, today.toString(kFormat), 0);
    }
    return true;
}
