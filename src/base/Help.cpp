#include "base/Help.h"

#include "base/AppEnv.h"

#include <QFileInfo>

QString HelpFolder()
{
    const QString beside = GetAppDir() + QStringLiteral("help/");
    // An installed program keeps its pages in the share folder, not in the user's data.
    const QString installed = InstalledShareDir();
    if (!QFileInfo(beside).isDir() && !installed.isEmpty()) {
        return installed + QStringLiteral("help/");
    }
    return beside;
}

QString HelpPagePath(const QString &topic)
{
    if (topic.isEmpty()) {
        return HelpFolder() + QStringLiteral("index.htm");
    }
    QString page = topic;
    const QString lower = page.toLower();
    if (!lower.contains(QLatin1String(".htm")) && !lower.contains(QLatin1String(".html"))) {
        page += QStringLiteral(".htm");
    }
    return HelpFolder() + page;
}

QString MissingHelpMessage()
{
    return QStringLiteral("帮助文件\"help\"不存在!");
}
