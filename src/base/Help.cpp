#include "base/Help.h"

#include "base/AppEnv.h"
#include "base/AppFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

QStringList HelpFolderCandidates()
{
    // The pages ship with the program, never in the user's data: a folder the program was
    // unpacked into has them in it (the application folder and the executable's are one);
    // with --home, or installed, the data folder is elsewhere and holds none.
    QStringList folders{GetAppDir() + QStringLiteral("help/"),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/help/")};
    if (const QString installed = InstalledShareDir(); !installed.isEmpty()) {
        folders << installed + QStringLiteral("help/");
    }
    return folders;
}

QString FirstHelpFolder(const QStringList &candidates)
{
    for (const QString &folder : candidates) {
        if (QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return candidates.value(0);
}

QString HelpFolder()
{
    return FirstHelpFolder(HelpFolderCandidates());
}

QString HelpPageIn(const QString &folder, const QString &topic)
{
    if (topic.isEmpty()) {
        return folder + QStringLiteral("index.htm");
    }
    QString page = topic;
    const QString lower = page.toLower();
    if (!lower.contains(QLatin1String(".htm")) && !lower.contains(QLatin1String(".html"))) {
        page += QStringLiteral(".htm");
    }
    return folder + page;
}

QString HelpPagePath(const QString &topic)
{
    return HelpPageIn(HelpFolder(), topic);
}

QString MissingHelpMessage()
{
    return QStringLiteral("帮助文件\"help\"不存在!");
}
