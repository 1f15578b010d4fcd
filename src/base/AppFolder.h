#pragma once

#include <QString>
#include <QStringList>

// Which folder is the application folder (GetAppDir, base/AppEnv.h): `--home DIR` or the
// environment variable CORVANE_HOME when given; else the executable's folder, as in a build
// tree or a folder the program was unpacked into; else, for an installed program, the user's
// data folder $XDG_DATA_HOME/Corvane (~/.local/share/Corvane). Implemented beside GetAppDir,
// in AppEnv.cpp.

struct AppDirChoice
{
    QString dir; // ends with "/"
    // The user's data folder of an installed program: the one case in which the program
    // makes the folder and its delivered database itself on the first start.
    bool userDataFolder = false;
};

// Works out the application folder from the command line and environment.
AppDirChoice ChooseAppDir(const QStringList &arguments, const QString &executableDir);
// The rule once --home and CORVANE_HOME are ruled out. An installed program is one whose
// executable has the installed share folder beside it (root may write into /usr/bin, yet
// the data of an installed program still belongs in the user's folder), or one that cannot
// write beside its executable.
AppDirChoice DefaultAppDir(const QString &executableDir, bool executableDirWritable,
                           const QString &dataHome);
// The application folder chosen at start-up; SetAppDir(QString) makes it a plain folder.
void SetAppDir(const AppDirChoice &choice);
bool AppDirIsUserDataFolder();

// The installed program's read-only files (help pages): <prefix>/share/corvane beside
// <prefix>/bin. Empty when the executable is not installed that way.
QString InstalledShareDir();
QString InstalledShareDirFor(const QString &executableDir);

// The name of the person running the program, as the system knows them.
QString SystemUserName();
