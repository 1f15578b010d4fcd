// corvane-cli backup, restore and compact: the dialog's functions, for scheduled runs.

#include "CliRunner.h"
#include "TestApp.h"
#include "TestServer.h"

#include "base/Password.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// No --db is passed, so commands act on the home folder's default database, which the restore
// check below shows to be app.dbPath().
CliRun cli(const TestApp &app, const QStringList &args)
{
    return CliRunner().home(app.dir()).run(args);
}

TEST(MaintenanceCli, BackupThenRestoreWithTheAutomaticCopy)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.exec(QStringLiteral("insert into CorpInfo (CorpName) values ('三月')"));
    // Closing hands the file to the command-line runs alone.
    app.db().close();
    const QString night = app.dir() + QStringLiteral("nightly");

    CliRun r = cli(app, {QStringLiteral("backup"), night});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A target without an extension gets ".mdb": "nightly" becomes "nightly.mdb".
    EXPECT_EQ(r.out, QStringLiteral("已备份到 %1.mdb\n").arg(night));
    EXPECT_EQ(CorpNameIn(night + QStringLiteral(".mdb")), QStringLiteral("三月"));
    // Nobody is there to answer "覆盖?": an existing backup is replaced only when told so.
    r = cli(app, {QStringLiteral("backup"), night});
    // A second backup to the same name is refused with exit code 2, and the message points to
    // --overwrite.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--overwrite"))) << r.err.toStdString();
    EXPECT_EQ(cli(app, {QStringLiteral("backup"), night, QStringLiteral("--overwrite")}).code, 0);

    {
        Database db;
        ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        // The change to 四月 makes the restore's effect visible: afterwards the database holds 三月
        // again.
        ASSERT_TRUE(db.exec(QStringLiteral("update CorpInfo set CorpName = '四月'")));
    }
    r = cli(app, {QStringLiteral("restore"), night + QStringLiteral(".mdb")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Success is reported on stderr, while stdout names the automatic copy.
    EXPECT_EQ(r.err, QStringLiteral("恢复数据库成功！\n"));
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("三月"));
    // Before the file is replaced, the current database is kept as Backup01.mdb, so it holds 四月,
    // the state just before the restore.
    EXPECT_EQ(CorpNameIn(app.dir() + QStringLiteral("Backup01.mdb")), QStringLiteral("四月"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Backup01.mdb")));
}

TEST(MaintenanceCli, RefusalsAndFailuresSaySo)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    // The database itself as the target.
    CliRun r = cli(app, {QStringLiteral("backup"), app.dir() + QStringLiteral("Halvek"),
                      QStringLiteral("--overwrite")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("备份数据库失败！"))) << r.err.toStdString();
    // A file that is not one of ours is not restored, and nothing changes.
    QFile junk(app.dir() + QStringLiteral("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'j' are not a database. The restore exits with 2 and names the file, and the
    // database keeps every byte, with no automatic copy made.
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    const QByteArray before = ReadWholeFile(app.dbPath());
    r = cli(app, {QStringLiteral("restore"), junk.fileName()});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(junk.fileName())) << r.err.toStdString();
    EXPECT_EQ(ReadWholeFile(app.dbPath()), before);
    EXPECT_FALSE(QFile::exists(app.dir() + QStringLiteral("Backup01.mdb")));

    // A database file that is not there fails with 1; a misspelt option and a restore without a
    // file are usage errors with 2.
    EXPECT_EQ(cli(app, {QStringLiteral("compact"), QStringLiteral("--db"),
                        app.dir() + QStringLiteral("none.mdb")})
                  .code,
              1);
    EXPECT_EQ(cli(app, {QStringLiteral("compact"), QStringLiteral("--dbb"), app.dbPath()}).code, 2);
    EXPECT_EQ(cli(app, {QStringLiteral("restore")}).code, 2);
    r = cli(app, {QStringLiteral("compact"), QStringLiteral("--db"), app.dbPath()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Hidden files are listed too. After the compaction, besides the lock file and the temporaries
    // list, only the database and the junk file remain, so no temporary file of the run is left
    // behind.
    EXPECT_EQ(QDir(app.dir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(".Halvek.mdb.corvane.lock"),
                           QStringLiteral(".corvane.temporaries"), QStringLiteral("Halvek.mdb"),
                           QStringLiteral("junk.mdb")}));
}

// A database (or any file of the clerk's) named like a leftover of a run that died is no
// leftover: only temporaries a run of ours listed are ever cleaned away.
TEST(MaintenanceCli, AFileNamedLikeALeftoverIsLeftAlone)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    QProcess ended;
    // The pid of a process that has already ended makes these names look like the leftovers of a
    // run that died.
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    const QString named =
        app.dir() + QStringLiteral(".Halvek.mdb.corvane-%1-Abc123").arg(ended.processId());
    const QString other =
        app.dir() + QStringLiteral(".notes.corvane-%1-Xyz789").arg(ended.processId());
    ASSERT_TRUE(QFile::copy(app.dbPath(), named));
    QFile notes(other);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("the clerk's notes") > 0);
    notes.close();

    // Compacting the look-alike file itself works and keeps it under its name.
    const CliRun r = cli(app, {QStringLiteral("compact"), QStringLiteral("--db"), named});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(named));
    EXPECT_EQ(ReadWholeFile(other), QByteArray("the clerk's notes"));
    // A compaction of the default database cleans up its own run, yet both look-alike files
    // remain.
    EXPECT_EQ(cli(app, {QStringLiteral("compact")}).code, 0);
    EXPECT_TRUE(QFile::exists(named));
    EXPECT_TRUE(QFile::exists(other));
}

} // namespace
