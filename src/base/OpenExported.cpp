/*
 * Tries the desktop's opener on the saved file; when that fails and the clerk answers yes to the
 * saved-but-not-opened question, tries it on the folder holding the file.
 */
#include "base/OpenExported.h"

#include "base/AppEnv.h"
#include "base/MessageService.h"

#include <QDir>
#include <QFileInfo>

QString SavedButNotOpenedMessage(const QString &path)
{
    return QStringLiteral("已保存到 %1\n本机没有能打开该文件的程序，是否打开文件所在的文件夹？")
        .arg(QDir::toNativeSeparators(path));
}

bool OpenExportedFile(const QString &path, FileOpener &opener, MessageService &messages)
{
    if (opener.open(path)) {
        return true;
    }
    if (!messages.askYesNo(SavedButNotOpenedMessage(path))) {
        return false;
    }
    return opener.open(QFileInfo(path).absolutePath());
}
