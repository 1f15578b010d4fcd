#include "base/FileUseLock.h"

#include "base/FileReplacement.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr off_t kGate = 0;
constexpr off_t kUsers = 1;
// How often a waiting taker tries again, and how long the exclusive taker keeps the gate
// closed before it lets waiting connections through for a moment.
constexpr int kPollMs = 5;
constexpr int kGateSliceMs = 1000;
constexpr int kGateOpenMs = 25;

bool setLock(int fd, off_t byte, short type)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Tries to take the lock until it is taken or the deadline has passed.
bool waitForLock(int fd, off_t byte, short type, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (setLock(fd, byte, type)) {
            return true;
        }
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            return false;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kPollMs);
    }
}

// The lock file, opened for writing when that is allowed (a taker of the shared lock needs
// only to read it: another account's program may have made it). A new one gets the
// database's own permissions, so that whoever may write the database may take the lock.
int openLockFile(const QString &databasePath, bool forWriting)
{
    const QString name = FileUseLock::lockFileOf(databasePath);
    const QByteArray path = QFile::encodeName(name);
    struct stat db
    {
    };
    const mode_t mode =
        ::stat(QFile::encodeName(FileReplacement::ResolveLinks(databasePath)).constData(), &db) == 0
            ? (db.st_mode & 0666)
            : 0600;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::fchmod(fd, mode); // the umask would narrow it
        return fd;
    }
    fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && !forWriting) {
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    return fd;
}

} // namespace

FileUseLock::~FileUseLock()
{
    if (m_fd >= 0) {
        ::close(m_fd); // drops both locks of this description
    }
}

QString FileUseLock::lockFileOf(const QString &databasePath)
{
    const QFileInfo file(FileReplacement::ResolveLinks(databasePath));
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() +
           QStringLiteral(".corvane.lock");
}

std::unique_ptr<FileUseLock> FileUseLock::share(const QString &databasePath, int waitMs)
{
    const int fd = openLockFile(databasePath, false);
    if (fd < 0) {
        return std::unique_ptr<FileUseLock>(new FileUseLock(-1));
    }
    std::unique_ptr<FileUseLock> use(new FileUseLock(fd));
    const QDeadlineTimer deadline(waitMs);
    if (!waitForLock(fd, kGate, F_RDLCK, deadline)) {
        return nullptr;
    }
    // While the gate is held shared nobody holds the users exclusively: it is taken at once.
    const bool counted = waitForLock(fd, kUsers, F_RDLCK, deadline);
    setLock(fd, kGate, F_UNLCK);
    return counted ? std::move(use) : nullptr;
}

std::unique_ptr<FileUseLock> FileUseLock::exclusive(const QString &databasePath, int waitMs,
                                                    QString *error)
{
    const int fd = openLockFile(databasePath, true);
    if (fd < 0) {
        if (error) {
            *error = QStringLiteral("无法创建锁文件: ") + lockFileOf(databasePath);
        }
        return nullptr;
    }
    std::unique_ptr<FileUseLock> sole(new FileUseLock(fd));
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (waitForLock(fd, kGate, F_WRLCK, deadline)) {
            // No new connection comes in now; the open ones are given a while to close.
            const qint64 left = deadline.remainingTime(); // -1: no deadline
            const QDeadlineTimer slice(left < 0 ? kGateSliceMs : qMin<qint64>(kGateSliceMs, left));
            if (waitForLock(fd, kUsers, F_WRLCK, slice)) {
                return sole;
            }
            setLock(fd, kGate, F_UNLCK);
        }
        if (deadline.hasExpired()) {
            return nullptr;
        }
        // Connections waiting at the gate get in before it closes again.
        QThread::msleep(kGateOpenMs);
    }
}
