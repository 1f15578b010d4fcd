// Compaction replaces the clerk's file: it may remove nothing it did not make, lose no write
// another process committed, and keep what the file was (its mode, its link).

#include "DelayedWriter.h"
#include "TestApp.h"
#include "TestServer.h"

#include "base/Password.h"
#include "db/CompactDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

int countOf(const QString &path, const QString &value)
{
    Database db;
    if (!db.open(path, DatabasePassword())) {
        return -1;
    }
    return db.scalar(QStringLiteral("select count(*) from Dict_TaxType where TaxType = ?"), {value})
        .value_or(-1)
        .toInt();
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(CompactSafety, AFileNamedNewdbBesideTheDatabaseIsNotItsBusiness)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    QFile other(app.dir() + QStringLiteral("newdb.mdb"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("the clerk's own file");
    other.close();

    ASSERT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword()));
    EXPECT_EQ(ReadWholeFile(other.fileName()), QByteArray("the clerk's own file"));
    // Beside the file only its lock file (FileUseLock), which stays for good, and in this
    // folder, which is also the application folder, the (empty) list of temporaries.
    EXPECT_EQ(filesIn(app.dir()),
              (QStringList{QStringLiteral(".Halvek.mdb.corvane.lock"),
                           QStringLiteral(".corvane.temporaries"), QStringLiteral("Halvek.mdb"),
                           QStringLiteral("newdb.mdb")}));
    EXPECT_EQ(ReadWholeFile(app.dir() + QStringLiteral(".corvane.temporaries")), QByteArray());
}

TEST(CompactSafety, ADatabaseNamedNewdbSurvivesItsCompaction)
{
    SKIP_ON_SERVER();
    TestApp app;
    const QString path = app.dir() + QStringLiteral("newdb.mdb");
    ASSERT_TRUE(CreateDeliveredDatabase(path));
    {
        Database db;
        ASSERT_TRUE(db.open(path, DatabasePassword()));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('留下')")));
    }
    ASSERT_TRUE(CompactDatabase(path, DatabasePassword()));
    EXPECT_EQ(countOf(path, QStringLiteral("留下")), 1);
}

TEST(CompactSafety, TheFileKeepsItsModeAndALinkStaysALink)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    ASSERT_TRUE(QFile::setPermissions(
        app.dbPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword()));
    EXPECT_EQ(QFile::permissions(app.dbPath()) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    // The configured name is a link to the file in another folder.
    QDir().mkpath(app.dir() + QStringLiteral("data"));
    const QString real = app.dir() + QStringLiteral("data/real.mdb");
    ASSERT_TRUE(QFile::rename(app.dbPath(), real));
    ASSERT_TRUE(QFile::link(real, app.dbPath()));
    ASSERT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword()));
    EXPECT_TRUE(QFileInfo(app.dbPath()).isSymLink());
    EXPECT_EQ(QFileInfo(app.dbPath()).symLinkTarget(), real);
    Database db;
    EXPECT_TRUE(db.open(real, DatabasePassword())) << db.lastError().toStdString();
    EXPECT_EQ(filesIn(app.dir() + QStringLiteral("data")),
              (QStringList{QStringLiteral(".real.mdb.corvane.lock"), QStringLiteral("real.mdb")}));
}

TEST(CompactSafety, AWriteCommittedDuringTheCompactionIsKept)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    // A program too old to count itself among the file's users has written a row and
    // commits it while the compaction runs: the engine's write lock keeps it.
    DelayedWriter writer(app.dbPath(), QStringLiteral("并发写入"), 300, Database::Access::Unlisted);
    ASSERT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword()));
    ASSERT_TRUE(writer.committed());
    EXPECT_EQ(countOf(app.dbPath(), QStringLiteral("并发写入")), 1);
}

TEST(CompactSafety, TheCompactionWaitsForAProgramThatHasTheFileOpen)
{
    SKIP_ON_SERVER(); // upgrades and replacements are the file's
    TestApp app;
    app.db().close();
    // Another program is writing; the compaction starts once it has closed the file.
    DelayedWriter writer(app.dbPath(), QStringLiteral("并发写入"), 300);
    const QString inode = FileIdentity(app.dbPath());
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword()));
    EXPECT_GE(waited.elapsed(), 250);
    ASSERT_TRUE(writer.committed());
    EXPECT_NE(FileIdentity(app.dbPath()), inode); // replaced, after the writer closed
    EXPECT_EQ(countOf(app.dbPath(), QStringLiteral("并发写入")), 1);
}

TEST(CompactSafety, AFileInUseIsNotReplacedAndTheProgramUsingItWritesOn)
{
    SKIP_ON_SERVER(); // upgrades and replacements are the file's
    TestApp app;
    // app.db() stays open, as the desktop program does all day beside a scheduled compaction.
    const QString inode = FileIdentity(app.dbPath());
    QString error;
    EXPECT_FALSE(CompactDatabase(app.dbPath(), DatabasePassword(), &error, 300));
    EXPECT_EQ(error, DatabaseBusyMessage());
    EXPECT_EQ(FileIdentity(app.dbPath()), inode);
    EXPECT_TRUE(app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('照写')")))
        << app.db().lastError().toStdString();
    app.db().close();
    EXPECT_EQ(countOf(app.dbPath(), QStringLiteral("照写")), 1);
    // Closed, the file is compacted at once.
    EXPECT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword(), &error, 0));
}

TEST(CompactSafety, AConnectionOpenedBeforeTheCompactionCannotWriteIntoTheOldFile)
{
    SKIP_ON_SERVER();
    TestApp app;
    // A connection that does not count itself (an older program) stays open across the
    // compaction: its write must fail rather than land in the file the rename took away.
    app.db().close();
    ASSERT_TRUE(app.db().open(app.dbPath(), DatabasePassword(), Database::Access::Unlisted));
    ASSERT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword()));
    const bool written =
        app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('旧连接')"));
    EXPECT_EQ(countOf(app.dbPath(), QStringLiteral("旧连接")), written ? 1 : 0);
    EXPECT_FALSE(written);
    // The user is told what happened and what to do, not only that the file is read-only;
    // the engine's own words are there once more for a listing that has said it already.
    EXPECT_TRUE(app.db().lastError().startsWith(DatabaseReplacedMessage()))
        << app.db().lastError().toStdString();
    EXPECT_EQ(app.db().engineError(), QStringLiteral("attempt to write a readonly database"));
    EXPECT_EQ(app.db().failureText(QStringLiteral("保存失败！")),
              QStringLiteral("保存失败！\n") + DatabaseReplacedMessage());
}

TEST(CompactSafety, ABusyFileIsLeftAloneWithAClearReason)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    // A program that does not count itself holds the engine's lock: the compaction waits for
    // it as long as any connection waits for a lock, then gives up.
    Database other;
    ASSERT_TRUE(other.open(app.dbPath(), DatabasePassword(), Database::Access::Unlisted));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(other.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('未提交')")));
    const QByteArray before = ReadWholeFile(app.dbPath());
    QString error; // after the busy timeout
    EXPECT_FALSE(CompactDatabase(app.dbPath(), DatabasePassword(), &error));
    EXPECT_EQ(error, DatabaseBusyMessage());
    EXPECT_EQ(ReadWholeFile(app.dbPath()), before);
    EXPECT_EQ(filesIn(app.dir()),
              (QStringList{QStringLiteral(".Halvek.mdb.corvane.lock"), QStringLiteral("Halvek.mdb"),
                           QStringLiteral("Halvek.mdb-journal")}));
}

} // namespace
