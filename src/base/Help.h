#pragma once

#include <QString>
#include <QStringList>

// The help pages: one HTML page per topic plus index.htm, in a folder help/ that ships with the
// program: in the application folder when it has one, else beside the executable (a program
// run with --home DIR), else in the installed share folder.

// Where the pages may be, in that order.
QStringList HelpFolderCandidates();
// The first of the folders that exists; the first one when none does.
QString FirstHelpFolder(const QStringList &candidates);
QString HelpFolder();
// The page of a topic in a help folder: ".htm" is appended unless the topic already names an
// .htm(l) page; an empty topic gives the index page.
QString HelpPageIn(const QString &folder, const QString &topic);
// The same in HelpFolder().
QString HelpPagePath(const QString &topic);
// The message shown when the help folder is missing.
QString MissingHelpMessage();
