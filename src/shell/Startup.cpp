#include "shell/Startup.h"

#include "base/AppEnv.h"
#include "base/AppFolder.h"
#include "base/FileReplacement.h"
#include "base/MessageService.h"
#include "base/Settings.h"
#include "db/Schema.h"
#include "maintenance/CorpInfoStore.h"
#include "shell/Session.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kIni = QStringLiteral("Corvane.ini");
const QString kSection = QStringLiteral("LOCAL_DB");

// An installed program starts in the user's data folder, empty at the first start: the
// delivered database is made there, as the build makes it beside a program built from source.
void CreateFirstDatabase(Session &session)
{
    if (!AppDirIsUserDataFolder() || QFileInfo::exists(session.databasePath)) {
        return;
    }
    QString error;
    if (!QDir().mkpath(GetAppDir())) {
        error = QStringLiteral("无法创建目录 ") + GetAppDir();
    } else if (Schema::createDatabaseFile(session.databasePath, &error)) {
        session.messages().showInfo(FirstStartMessage(session.databasePath));
        return;
    }
    // The connection's own messages and the settings dialog follow.
    session.messages().showError(QStringLiteral("创建数据库失败！") + u'\n' + error);
}

} // namespace

QString FirstStartMessage(const QString &databasePath)
{
    return QStringLiteral("首次启动，已创建新的数据库：") + u'\n' +
           QDir::toNativeSeparators(databasePath);
}

QString CreateNewDatabase(const QString &path)
{
    const QString file = path.trimmed();
    if (file.isEmpty()) {
        return QStringLiteral("请输入新数据库的文件名！");
    }
    if (QFileInfo::exists(file)) {
        return QStringLiteral("文件已存在，不能在其上新建数据库：") + u'\n' +
               QDir::toNativeSeparators(file);
    }
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        return QStringLiteral("无法创建目录 ") +
               QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    }
    QString error;
    if (!Schema::createDatabaseFile(file, &error)) {
        return QStringLiteral("创建数据库失败！") + u'\n' + error;
    }
    return {};
}

QString LoadDatabaseSetting()
{
    return ReadIniValue(kIni, kSection, QStringLiteral("DATABASE"));
}

bool SaveDatabaseSetting(const QString &database, const QString &user, const QString &password)
{
    return WriteIniString(kIni, kSection, QStringLiteral("DATABASE"), database) &&
           WriteIniString(kIni, kSection, QStringLiteral("USER"), user) &&
           WriteIniString(kIni, kSection, QStringLiteral("PASSWORD"), password);
}

bool ConnectDatabase(Session &session, const std::function<bool()> &showSetup)
{
    session.databasePath = LoadDatabaseSetting();
    // The default applies once: a path emptied in the settings dialog stays empty and
    // fails again, so the user sees the dialog until they name a file.
    if (session.databasePath.isEmpty()) {
        session.databasePath = GetAppDir() + QStringLiteral("Halvek.mdb");
        CreateFirstDatabase(session);
    }
    // A compaction, backup or restore cut short (a crash, a power loss) leaves its temporary
    // copy beside the file it was to replace; the file itself is whole.
    FileReplacement::RemoveLeftovers(
        QFileInfo(FileReplacement::ResolveLinks(session.databasePath)).absolutePath(),
        session.databasePath);
    FileReplacement::RemoveLeftovers(GetAppDir(), session.databasePath);
    for (;;) {
        // A file that opens but holds none of our tables (an empty file, say) is as wrong as
        // a missing one: nothing could run on it.
        if (session.openDatabase() && session.db().tableExists(QStringLiteral("CorpInfo"))) {
            return true;
        }
        // A server out of reach says so and why ("无法连接数据库服务器：…"), not that the
        // database is missing.
        const bool unreachable = session.db().lastErrorWasConnectionLost();
        const QString reason = session.db().lastError();
        session.closeDatabase();
        session.messages().showError(unreachable ? reason : QStringLiteral("数据库不存在！"));
        session.messages().showError(
            QStringLiteral("连接数据库失败，请重新选择数据库或者重新输入数据库用户名及口令!"));
        if (!showSetup()) {
            return false;
        }
        session.databasePath = LoadDatabaseSetting();
    }
}

bool LoadCorpInfo(Session &session, const std::function<bool()> &showCorpInfo)
{
    for (;;) {
        const auto record = CorpInfoStore(session.db()).load();
        if (!record) {
            session.messages().showError(QStringLiteral("查询数据库失败！"));
            return false;
        }
        if (*record) {
            session.applyCorpInfo(**record);
            return true;
        }
        if (!showCorpInfo()) {
            return false;
        }
    }
}

StartupResult RunStartup(Session &session, const StartupHooks &hooks, QStringList *trace)
{
    auto note = [trace](const char *step) {
        if (trace) {
            trace->append(QString::fromLatin1(step));
        }
    };
    note("connect");
    if (!ConnectDatabase(session, hooks.showDatabaseSetup)) {
        return StartupResult::NoDatabase;
    }
    note("rates");
    hooks.loadRateSets();
    note("company");
    if (!LoadCorpInfo(session, hooks.showCorpInfo)) {
        return StartupResult::NoCompany;
    }
    note("login");
    if (!hooks.showLogon()) {
        return StartupResult::NoLogin;
    }
    note("ready");
    return StartupResult::Ready;
}
