#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Where the program lives and what time it is. Both are fixed once at start-up by main()
// (and by every test fixture), so that INI files, exports, backups and the weekly
// compaction can be pointed at a temporary folder and a fixed day.

// The application folder, always ending with "/": `--home DIR` or the environment variable
// CORVANE_HOME when given; else the executable's folder, as in a build tree or a folder the
// program was unpacked into; else, for an installed program, which may not write beside its
// executable, the user's data folder $XDG_DATA_HOME/Corvane (~/.local/share/Corvane).
QString GetAppDir();
void SetAppDir(const QString &dir);

struct AppDirChoice
{
    QString dir; // ends with "/"
    // The user's data folder of an installed program: the one case in which the program
    // makes the folder and its delivered database itself on the first start.
    bool userDataFolder = false;
};
// Works out the application folder from the command line and environment.
AppDirChoice ChooseAppDir(const QStringList &arguments, const QString &executableDir);
QString ResolveAppDir(const QStringList &arguments, const QString &executableDir);
// The rule once --home and CORVANE_HOME are ruled out. An installed program is one whose
// executable has the installed share folder beside it (root may write into /usr/bin, yet
// the data of an installed program still belongs in the user's folder), or one that cannot
// write beside its executable.
AppDirChoice DefaultAppDir(const QString &executableDir, bool executableDirWritable,
                           const QString &dataHome);
// The application folder chosen at start-up; SetAppDir resets it to a plain folder.
void SetAppDir(const AppDirChoice &choice);
bool AppDirIsUserDataFolder();

// The installed program's read-only files (help pages): <prefix>/share/corvane beside
// <prefix>/bin. Empty when the executable is not installed that way.
QString InstalledShareDir();
QString InstalledShareDirFor(const QString &executableDir);

// The name of the person running the program, as the system knows them.
QString SystemUserName();

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime &at) { m_at = at; }

private:
    QDateTime m_at;
};

// The current local date and time, from the installed clock.
QDateTime CurrentDateTime();
QDate Today();
void SetClock(std::shared_ptr<Clock> clock);

// "Open with the default program" for exported workbooks and similar files.
class FileOpener
{
public:
    virtual ~FileOpener() = default;
    // False when the file is missing or no program could open it.
    virtual bool open(const QString &path) = 0;
};

// Records what it was asked to open; opening succeeds when the file exists.
class RecordingFileOpener final : public FileOpener
{
public:
    bool open(const QString &path) override;
    QStringList opened;
};
