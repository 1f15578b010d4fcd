#include "base/TemporaryRecord.h"

#include "base/AppEnv.h"

#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace TemporaryRecord {

namespace {

// The list is only ever appended to ("+path" when a temporary is about to be made, "-path"
// when it is gone or in place), so that a process killed while it edits the list can cost at
// most its own line, never the lines of others; it is emptied when nothing is left on it.
// Each line starts on a line of its own, whatever a killed writer left unfinished.
class List
{
public:
    // Only a program about to make a temporary creates the list: a program that merely
    // looks for leftovers leaves the folder as it found it.
    explicit List(bool create)
        : m_fd(::open(QFile::encodeName(listPath()).constData(),
                      O_RDWR | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0), 0600))
    {
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
    }
    ~List()
    {
        if (m_fd >= 0) {
            ::close(m_fd); // and the lock with it
        }
    }
    bool isOpen() const { return m_locked; }

    // The temporaries on the list, in the order they were added.
    QStringList live() const
    {
        QByteArray content;
        char buffer[4096];
        ssize_t n = 0;
        off_t at = 0;
        while ((n = ::pread(m_fd, buffer, sizeof buffer, at)) > 0) {
            content.append(buffer, n);
            at += n;
        }
        QStringList added;
        QSet<QString> struck;
        for (const QString &line : QString::fromUtf8(content).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u'+')) {
                added << line.mid(1);
            } else if (line.startsWith(u'-')) {
                struck.insert(line.mid(1));
            }
        }
        QStringList result;
        for (const QString &path : added) {
            if (!struck.contains(path) && !result.contains(path)) {
                result << path;
            }
        }
        return result;
    }
    bool append(QChar mark, const QString &path)
    {
        const QByteArray line = QByteArray("\n") + QString(mark + path).toUtf8() + '\n';
        return ::write(m_fd, line.constData(), size_t(line.size())) == ssize_t(line.size());
    }
    void emptyWhenDone()
    {
        if (live().isEmpty()) {
            [[maybe_unused]] const int ignored = ::ftruncate(m_fd, 0);
        }
    }

private:
    int m_fd;
    bool m_locked = false;
};

} // namespace

QString listPath()
{
    return GetAppDir() + QStringLiteral(".corvane.temporaries");
}

bool add(const QString &path)
{
    List list(true);
    return list.isOpen() && list.append(u'+', path);
}

void strike(const QString &path)
{
    List list(false);
    if (list.isOpen() && list.append(u'-', path)) {
        list.emptyWhenDone();
    }
}

QStringList entries()
{
    List list(false);
    return list.isOpen() ? list.live() : QStringList();
}

} // namespace TemporaryRecord
