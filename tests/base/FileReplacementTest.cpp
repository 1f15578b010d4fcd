/*
 * Exercises FileReplacement end to end: a temporary is created beside its target, listed in
 * TemporaryRecord, then either moved onto the target by Replace or removed by Discard or by a
 * failed Replace. Replace works on the link-resolved path, so links survive, and it keeps the
 * target's mode unless OwnerOnly is asked for. RemoveLeftovers deletes only temporaries that are
 * both on the list and named after a process that has ended, and it spares the file passed as the
 * open database. Each test builds a TestApp first because the list is kept in its application
 * folder.
 */
#include "TestApp.h"

#include "base/FileReplacement.h"
#include "base/TemporaryRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Hidden and system files are included because temporary names begin with a dot; the list comes
// back sorted by name.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// True only when the file opens and every byte is written.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(FileReplacement, TemporariesAreUniqueOwnerOnlyAndBesideTheTarget)
{
    TestApp app; // the list of temporaries lives in its application folder
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.mdb"));
    const QString one = FileReplacement::CreateTemporaryBeside(target);
    const QString two = FileReplacement::CreateTemporaryBeside(target);
    ASSERT_FALSE(one.isEmpty());
    EXPECT_NE(one, two);
    EXPECT_EQ(QFileInfo(one).absolutePath(), QFileInfo(target).absolutePath());
    // The mask keeps the owner, group and other bits and drops Qt's user bits, which depend on who
    // runs the test.
    EXPECT_EQ(QFile::permissions(one) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(FileReplacement::IsTemporaryName(QFileInfo(one).fileName()));
    EXPECT_FALSE(FileReplacement::IsTemporaryName(QStringLiteral("newdb.mdb")));
    EXPECT_FALSE(FileReplacement::IsTemporaryName(QStringLiteral("a.mdb")));
}

TEST(FileReplacement, ReplacingKeepsTheModeAndFollowsLinks)
{
    TestApp app; // the list of temporaries lives in its application folder
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.mdb"));
    const QString link = dir.filePath(QStringLiteral("link.mdb"));
    ASSERT_TRUE(write(real, "old"));
    ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(real, link));
    // The link resolves to the real file, and Replace is handed that path so the link itself is
    // never overwritten.
    const QString target = FileReplacement::ResolveLinks(link);
    EXPECT_EQ(target, real);
    EXPECT_TRUE(FileReplacement::SameFile(link, real));
    const QString temp = FileReplacement::CreateTemporaryBeside(target);
    ASSERT_TRUE(write(temp, "new"));
    ASSERT_TRUE(FileReplacement::Replace(temp, target));
    QFile f(link);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The target's own mode, including its group read bit, is still on the file after replacement.
    EXPECT_EQ(QFile::permissions(real) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // Only the two original names remain, so the temporary was consumed by the move.
    EXPECT_EQ(filesIn(dir.path()),
              (QStringList{QStringLiteral("link.mdb"), QStringLiteral("real.mdb")}));
}

TEST(FileReplacement, AFailedReplacementLeavesTheTargetAndRemovesOnlyItsTemporary)
{
    TestApp app; // the list of temporaries lives in its application folder
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("folder.mdb"));
    // A directory at the target path makes Replace fail.
    ASSERT_TRUE(QDir().mkpath(target));
    const QString temp = FileReplacement::CreateTemporaryBeside(target);
    QString error;
    EXPECT_FALSE(FileReplacement::Replace(temp, target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_FALSE(QFileInfo::exists(temp));
}

// The pid of a process that has ended: it names nobody now.
qint64 endedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"));
    EXPECT_TRUE(ended.waitForStarted());
    // The pid is read before waiting for the end, since Qt reports 0 for a process that is no
    // longer running.
    const qint64 pid = ended.processId();
    EXPECT_TRUE(ended.waitForFinished());
    return pid;
}

TEST(FileReplacement, LeftoversOfDeadProcessesAreRemovedAndNothingElse)
{
    TestApp app; // the list of temporaries lives in its application folder
    QTemporaryDir dir;
    const qint64 gonePid = endedProcess();
    // Leftover names are a dot, the target's name, the tag, a pid and a suffix; dead carries the
    // ended pid, live this process's pid.
    const QString dead = QStringLiteral(".Halvek.mdb.corvane-%1-AbC123").arg(gonePid);
    const QString live = QStringLiteral(".Halvek.mdb.corvane-%1-XyZ789").arg(::getpid());
    // Named like a leftover of that process, but no run of ours made it: the clerk's own.
    const QString lookalike = QStringLiteral(".Halvek.mdb.corvane-%1-Mine00").arg(gonePid);
    // The journal beside dead is not in the kept list below, so it is removed along with dead, yet
    // the count stays 1.
    for (const QString &name :
         {dead, dead + QStringLiteral("-journal"), live, lookalike, QStringLiteral("newdb.mdb"),
          QStringLiteral("Halvek.mdb"), QStringLiteral("x.corvane-1-AbC123")}) {
        ASSERT_TRUE(write(dir.filePath(name), "x"));
    }
    // The runs that made them listed them first.
    ASSERT_TRUE(TemporaryRecord::add(dir.filePath(dead)));
    ASSERT_TRUE(TemporaryRecord::add(dir.filePath(live)));
    // Only dead is both listed and tied to an ended process; live's process still runs, lookalike
    // was never listed, and the rest don't match the pattern.
    EXPECT_EQ(FileReplacement::RemoveLeftovers(dir.path()), 1);
    QStringList kept{lookalike, live, QStringLiteral("Halvek.mdb"), QStringLiteral("newdb.mdb"),
                     QStringLiteral("x.corvane-1-AbC123")};
    kept.sort();
    QStringList present = filesIn(dir.path());
    present.sort();
    EXPECT_EQ(present, kept);
    // What was removed is off the list; what still runs stays on it.
    EXPECT_EQ(TemporaryRecord::entries(), QStringList{dir.filePath(live)});
}

TEST(FileReplacement, AListedTemporaryOpenAsTheDatabaseIsKept)
{
    TestApp app;
    QTemporaryDir dir;
    // A run that died left its temporary; the clerk then took that very file for a database.
    const QString named =
        dir.filePath(QStringLiteral(".Halvek.mdb.corvane-%1-AbC123").arg(endedProcess()));
    ASSERT_TRUE(write(named, "the clerk's data"));
    ASSERT_TRUE(TemporaryRecord::add(named));
    // Naming the file as the open database keeps it, even though it is listed and its process has
    // ended.
    EXPECT_EQ(FileReplacement::RemoveLeftovers(dir.path(), named), 0);
    EXPECT_TRUE(QFileInfo::exists(named));
}

TEST(FileReplacement, ATemporaryIsListedFromBeforeItExistsUntilItIsInPlaceOrGone)
{
    TestApp app;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.mdb"));
    const QString placed = FileReplacement::CreateTemporaryBeside(target);
    const QString dropped = FileReplacement::CreateTemporaryBeside(target);
    // Each temporary is listed as soon as it is created, in creation order.
    EXPECT_EQ(TemporaryRecord::entries(), (QStringList{placed, dropped}));
    ASSERT_TRUE(write(placed, "new"));
    ASSERT_TRUE(FileReplacement::Replace(placed, target));
    // Discard removes both the file and its list entry.
    FileReplacement::Discard(dropped);
    EXPECT_TRUE(TemporaryRecord::entries().isEmpty());
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("a.mdb")});
    // A replacement that fails takes its temporary off the list too.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder.mdb"))));
    const QString failed =
        FileReplacement::CreateTemporaryBeside(dir.filePath(QStringLiteral("folder.mdb")));
    // Even though Replace fails here, its temporary must still come off the list.
    EXPECT_FALSE(FileReplacement::Replace(failed, dir.filePath(QStringLiteral("folder.mdb"))));
    EXPECT_TRUE(TemporaryRecord::entries().isEmpty());
}

TEST(FileReplacement, AReplacementForTheOwnerOnlyDoesNotTakeTheTargetsMode)
{
    TestApp app;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("copy.mdb"));
    ASSERT_TRUE(write(target, "old"));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadOther));
    const QString temp = FileReplacement::CreateTemporaryBeside(target);
    // With OwnerOnly the result is owner read and write only, and the target's ReadOther is
    // dropped.
    ASSERT_TRUE(
        FileReplacement::Replace(temp, target, nullptr, FileReplacement::Permissions::OwnerOnly));
    EXPECT_EQ(QFile::permissions(target) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace
