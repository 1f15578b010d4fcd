/*
 * Keeps the process-wide application folder and clock in function-local statics, and works out at
 * start-up which folder to use. ChooseAppDir tries --home, then CORVANE_HOME, then DefaultAppDir;
 * SetAppDir stores the result, and GetAppDir falls back to the working folder when nothing was
 * stored. CurrentDateTime and Today read whichever Clock SetClock last installed, a SystemClock by
 * default.
 */
#include "base/AppEnv.h"
#include "base/AppFolder.h"

#include "base/BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString &appDirValue()
{
    static QString dir;
    return dir;
}

bool &userDataFolderValue()
{
    static bool userData = false;
    return userData;
}

std::shared_ptr<Clock> &clockValue()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

QString withSlash(const QString &dir)
{
    // cleanPath drops a trailing slash, so exactly one is added back: "/data/app/" and "/data/app"
    // both become "/data/app/".
    QString d = QDir::cleanPath(QDir(dir).absolutePath());
    if (!d.endsWith(u'/')) {
        d += u'/';
    }
    return d;
}

} // namespace

QString GetAppDir()
{
    // A call before any SetAppDir fixes the folder to the working directory of that moment.
    if (appDirValue().isEmpty()) {
        appDirValue() = withSlash(QDir::currentPath());
    }
    return appDirValue();
}

void SetAppDir(const QString &dir)
{
    SetAppDir(AppDirChoice{withSlash(dir), false});
}

void SetAppDir(const AppDirChoice &choice)
{
    appDirValue() = withSlash(choice.dir);
    userDataFolderValue() = choice.userDataFolder;
}

bool AppDirIsUserDataFolder()
{
    return userDataFolderValue();
}

AppDirChoice ChooseAppDir(const QStringList &arguments, const QString &executableDir)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // The first matching option wins; a bare --home as the last argument has no value and is
        // skipped.
        if (a == u"--home" && i + 1 < arguments.size()) {
            return {withSlash(arguments[i + 1])};
        }
        if (a.startsWith(u"--home=")) {
            return {withSlash(a.mid(7))};
        }
    }
    const QString env = qEnvironmentVariable("CORVANE_HOME");
    if (!env.isEmpty()) {
        return {withSlash(env)};
    }
    return DefaultAppDir(executableDir, QFileInfo(executableDir).isWritable(),
                         QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString ResolveAppDir(const QStringList &arguments, const QString &executableDir)
{
    return ChooseAppDir(arguments, executableDir).dir;
}

AppDirChoice DefaultAppDir(const QString &executableDir, bool executableDirWritable,
                           const QString &dataHome)
{
    // A writable folder with no installed share folder beside it is used as is; otherwise a
    // dataHome of "/home/u/.local/share" gives "/home/u/.local/share/Corvane/", marked as user
    // data.
    if (executableDirWritable && InstalledShareDirFor(executableDir).isEmpty()) {
        return {withSlash(executableDir)};
    }
    return {withSlash(dataHome + QStringLiteral("/Corvane")), true};
}

QString InstalledShareDir()
{
    return InstalledShareDirFor(QCoreApplication::applicationDirPath());
}

QString InstalledShareDirFor(const QString &executableDir)
{
    const QString share = withSlash(executableDir + u'/' + InstalledShareFromBin());
    // The share folder counts as installed only when it holds a "help" folder.
    return QFileInfo(share + QStringLiteral("help")).isDir() ? share : QString();
}

QString SystemUserName()
{
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString user = qEnvironmentVariable(name);
        if (!user.isEmpty()) {
            return user;
        }
    }
    return QDir::home().dirName();
}

QDateTime CurrentDateTime()
{
    return clockValue()->now();
}

QDate Today()
{
    return CurrentDateTime().date();
}

void SetClock(std::shared_ptr<Clock> clock)
{
    // A null clock restores the system clock, so CurrentDateTime never dereferences null.
    clockValue() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

bool RecordingFileOpener::open(const QString &path)
{
    opened.append(path);
    return QFileInfo::exists(path);
}
