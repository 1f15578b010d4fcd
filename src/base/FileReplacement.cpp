/*
 * Replaces files on POSIX calls without a moment in which the target is partial.
 * CreateTemporaryBeside makes a uniquely named empty file beside the target and lists it in
 * TemporaryRecord before it exists; the caller fills it, and Replace syncs it, renames it over the
 * target and syncs the folder, or discards it on failure. The name embeds the creating process id,
 * which temporaryPattern recovers so RemoveLeftovers can delete listed temporaries whose process
 * has died. Discard and RemoveLeftovers also remove a "-journal" file beside a temporary.
 */
#include "base/FileReplacement.h"

#include "base/TemporaryRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplacement {

namespace {

const QRegularExpression &temporaryPattern()
{
    // ".<target>.corvane-<pid>-XXXXXX", optionally with the engine's "-journal".
    static const QRegularExpression re(
        QStringLiteral(R"(^\..+\.corvane-(\d+)-[A-Za-z0-9]{6}(-journal)?$)"));
    return re;
}

bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Used for files and folders alike; fsync on a folder descriptor is what makes a rename in it
    // durable.
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool processRuns(qint64 pid)
{
    // Non-positive ids are refused because kill treats 0 and negatives as process groups, and
    // larger ones would not fit pid_t.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) {
        return false;
    }
    // Signal 0 only checks existence; EPERM means the process exists under another user, so it
    // still counts as running.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString ResolveLinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // A bounded walk: a loop of links ends here instead of spinning.
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            return current;
        }
        const QString target = info.symLinkTarget();
        if (target.isEmpty()) {
            return current;
        }
        current = QFileInfo(target).absoluteFilePath();
    }
    // After 40 links the path reached so far is returned, itself still a link.
    return current;
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    // stat follows links on both sides, and a path that cannot be stated makes the answer false.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

QString CreateTemporaryBeside(const QString &target)
{
    const QFileInfo info(target);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i) {
            suffix += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
        }
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QStringLiteral(".corvane-%1-").arg(::getpid()) + suffix;
        // On the list before it exists: a crash right after leaves nothing unlisted.
        TemporaryRecord::add(name);
        // O_EXCL fails whenever the name already exists, even as a link, so only a file this call
        // created is returned.
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        TemporaryRecord::strike(name);
        // Only a name collision is retried, up to 100 times; any other error ends at once with an
        // empty result.
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

void Discard(const QString &temp)
{
    if (temp.isEmpty()) {
        return;
    }
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    TemporaryRecord::strike(temp);
}

bool IsTemporaryName(const QString &fileName)
{
    return temporaryPattern().match(fileName).hasMatch();
}

bool Replace(const QString &temp, const QString &target, QString *error, Permissions permissions)
{
    const auto fail = [&](const QString &why) {
        if (error) {
            *error = why + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        }
        Discard(temp);
        return false;
    };
    const QByteArray tempName = QFile::encodeName(temp);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old
    {
    };
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        // Sets errno so the message built from strerror names a meaningful cause.
        errno = EISDIR;
        return fail(QStringLiteral("目标不是普通文件"));
    }
    if (exists && permissions == Permissions::OfTarget) {
        if (::chmod(tempName.constData(), old.st_mode & 07777) != 0) {
            return fail(QStringLiteral("无法设置文件权限"));
        }
        // Only root may give a file away; another owner's file we may replace keeps at
        // least its mode.
        if (old.st_uid != ::getuid() || old.st_gid != ::getgid()) {
            // A failed chown is ignored: the replacement goes ahead with the copied mode and this
            // process's ownership.
            [[maybe_unused]] const int ignored =
                ::chown(tempName.constData(), old.st_uid, old.st_gid);
        }
    }
    // The data must reach the disk before the rename, or a power loss could leave the target name
    // on a partial file.
    if (!syncPath(temp, O_RDONLY)) {
        return fail(QStringLiteral("无法写入磁盘"));
    }
    if (std::rename(tempName.constData(), targetName.constData()) != 0) {
        return fail(QStringLiteral("无法替换文件"));
    }
    // Struck only after the rename, when the temporary name no longer exists.
    TemporaryRecord::strike(temp);
    // The rename is only durable once the folder is.
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

int RemoveLeftovers(const QString &folder, const QString &database)
{
    int removed = 0;
    const QString here = QDir(folder).absolutePath();
    for (const QString &path : TemporaryRecord::entries()) {
        const QFileInfo info(path);
        const auto match = temporaryPattern().match(info.fileName());
        // Skips entries in other folders, names outside the pattern and those whose process still
        // runs, which includes this process's own temporaries.
        if (info.absolutePath() != here || !match.hasMatch() ||
            processRuns(match.captured(1).toLongLong())) {
            continue;
        }
        if (!database.isEmpty() && SameFile(path, database)) {
            continue; // the clerk took it for his database: it is no temporary any more
        }
        if (QFile::remove(path)) {
            ++removed;
        }
        QFile::remove(path + QStringLiteral("-journal"));
        // An entry whose removal failed stays listed for a later start; one already gone is struck
        // without being counted.
        if (!QFileInfo::exists(path)) {
            TemporaryRecord::strike(path);
        }
    }
    return removed;
}

} // namespace FileReplacement
