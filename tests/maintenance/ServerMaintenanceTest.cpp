// Backup, restore and compaction of a database on the server: pg_dump files instead of copies
// of the file, through the same functions and commands.

#include "CliRunner.h"
#include "TestApp.h"
#include "TestServer.h"

#include "base/MessageService.h"
#include "base/Password.h"
#include "base/Settings.h"
#include "db/CompactDatabase.h"
#include "db/ServerTools.h"
#include "maintenance/BackupRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// A database of the test server that the test drops again.
struct ExtraDatabase
{
    ExtraDatabase() : url(TestServer::createDatabase()) {}
    ~ExtraDatabase() { TestServer::dropDatabase(url); }
    QString url;
};

void setCorpName(const QString &location, const QString &name)
{
    Database db;
    ASSERT_TRUE(db.open(location, DatabasePassword())) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("delete from CorpInfo")));
    ASSERT_TRUE(db.exec(QStringLiteral("insert into CorpInfo (CorpName) values (?)"), {name}));
}

// A department added after the backup, as a clerk would add one.
void addLaterDepartment(Database &db)
{
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Department (DeptID, DeptName, DeptLevel, "
                                       "FatherID, DeptLevelID, Deleted) values ('0001', "
                                       "'后来的部门', 1, '0000', '00000001', 0)")));
}

qint64 countIn(const QString &location, const QString &sql)
{
    Database db;
    EXPECT_TRUE(db.open(location, DatabasePassword())) << db.lastError().toStdString();
    return db.scalar(sql).value_or(QVariant(-1)).toLongLong();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The company name a dump holds: read into a database of its own.
QString corpNameInDump(const QString &dump)
{
    ExtraDatabase scratch;
    QString error;
    if (!ServerTools::Restore(scratch.url, dump, &error)) {
        return QStringLiteral("<not restored: %1>").arg(error);
    }
    return CorpNameIn(scratch.url);
}

TEST(ServerBackup, TheNameOfADumpEndsInDump)
{
    EXPECT_EQ(BackupTargetName(QStringLiteral(" /x/月末 "), true), QStringLiteral("/x/月末.dump"));
    EXPECT_EQ(BackupTargetName(QStringLiteral("/x/a.DUMP"), true), QStringLiteral("/x/a.DUMP"));
    EXPECT_EQ(BackupTargetName(QStringLiteral("/x/a.mdb"), true), QStringLiteral("/x/a.mdb.dump"));
    EXPECT_EQ(AutoBackupPath(3, true), GetAppDir() + QStringLiteral("Backup03.dump"));
}

TEST(ServerBackup, BackupThenAChangeThenRestoreGivesTheBackedUpRowsBack)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    app.db().close();
    setCorpName(app.dbPath(), QStringLiteral("三月"));
    const CliRunner cli = CliRunner().home(app.dir()).db(app.dbPath());
    const QString night = app.dir() + QStringLiteral("nightly");

    CliRun r = cli.run({QStringLiteral("backup"), night});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("已备份到 %1.dump\n").arg(night));
    const QString dump = night + QStringLiteral(".dump");
    EXPECT_TRUE(ServerTools::IsOurDump(dump));
    EXPECT_EQ(QFileInfo(dump).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // The backup's line is in the log.
    EXPECT_EQ(countIn(app.dbPath(), QStringLiteral("select count(*) from OperationLog where "
                                                   "Kind = '备份'")),
              1);

    // An existing dump is replaced only when the command says so.
    const QByteArray before = ReadWholeFile(dump);
    r = cli.run({QStringLiteral("backup"), night});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--overwrite"))) << r.err.toStdString();
    EXPECT_EQ(ReadWholeFile(dump), before);
    // The window asks, as for the file; "no" keeps the dump.
    ScriptedMessageService messages;
    messages.setNextAnswer(false);
    EXPECT_FALSE(BackupDatabase(app.dbPath(), night, messages));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("文件已存在，是否要覆盖该文件？"),
                                             QStringLiteral("备份数据库失败！")}));
    EXPECT_EQ(ReadWholeFile(dump), before);

    // Rows change after the backup: an employee is added, the company renamed.
    setCorpName(app.dbPath(), QStringLiteral("四月"));
    {
        Database db;
        ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        addLaterDepartment(db);
    }
    r = cli.run({QStringLiteral("restore"), dump});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("恢复数据库成功！\n"));
    EXPECT_EQ(r.out, QStringLiteral("自动备份: %1\n").arg(app.dir() + QStringLiteral("Backup01.dump")));
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("三月"));
    EXPECT_EQ(countIn(app.dbPath(),
                      QStringLiteral("select count(*) from Department where DeptID = '0001'")),
              0);
    // The restore's line went into the restored log (the backup's came after its dump).
    EXPECT_EQ(countIn(app.dbPath(), QStringLiteral("select count(*) from OperationLog where "
                                                   "Kind = '恢复'")),
              1);
    // The automatic copy holds the database as it was before the restore.
    EXPECT_EQ(corpNameInDump(app.dir() + QStringLiteral("Backup01.dump")), QStringLiteral("四月"));
    // The database works on: a new log line takes a number after the restored ones.
    {
        Database db;
        ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        EXPECT_TRUE(db.exec(QStringLiteral("insert into Department (DeptID, DeptName, DeptLevel, "
                                           "FatherID, DeptLevelID, Deleted) values ('0002', "
                                           "'新部门', 1, '0000', '00000002', 0)")))
            << db.lastError().toStdString();
    }
}

TEST(ServerRestore, AFileThatIsNotADumpOfOursChangesNothingAndSaysNothing)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    app.db().close();
    setCorpName(app.dbPath(), QStringLiteral("现在"));
    // Not a dump at all, a file of ours (the encrypted file), and a dump of somebody else's
    // database.
    const QString text = app.dir() + QStringLiteral("notes.dump");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PGDMP but not really\n");
    }
    const QString file = app.dir() + QStringLiteral("company.mdb");
    ASSERT_TRUE(CreateDeliveredDatabase(file));
    const QString foreign = app.dir() + QStringLiteral("foreign.dump");
    {
        ExtraDatabase other;
        Database db;
        ASSERT_TRUE(db.create(other.url, QString()));
        ASSERT_TRUE(db.exec(QStringLiteral("create table Invoice (No integer, Amount integer)")));
        db.close();
        QFile::remove(foreign);
        ASSERT_TRUE(QFile(foreign).open(QIODevice::WriteOnly));
        QString error;
        ASSERT_TRUE(ServerTools::Dump(other.url, foreign, &error)) << error.toStdString();
    }
    for (const QString &chosen : {text, file, foreign, app.dir() + QStringLiteral("missing.dump")}) {
        ScriptedMessageService messages;
        EXPECT_EQ(RestoreDatabase(app.dbPath(), chosen, messages), RestoreResult::NotADatabase)
            << chosen.toStdString();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("现在"));
    // Not even the automatic copy was made.
    EXPECT_FALSE(QFileInfo::exists(AutoBackupPath(1, true)));
    const CliRun r = CliRunner().home(app.dir()).db(app.dbPath()).run({QStringLiteral("restore"), text});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("不是本系统数据库的备份"))) << r.err.toStdString();
}

TEST(ServerRestore, AnotherProgramStillConnectedAfterTheWaitKeepsTheDatabaseAsItIs)
{
    SKIP_UNLESS_SERVER();
    TestApp app; // app.db() is another clerk's program, connected all along
    ASSERT_TRUE(app.db().exec(QStringLiteral("insert into CorpInfo (CorpName) values ('备份时')")));
    const QString dump = app.dir() + QStringLiteral("b.dump");
    ScriptedMessageService messages;
    ASSERT_TRUE(BackupDatabase(app.dbPath(), dump, messages)) << messages.texts().join(u'|').toStdString();
    ASSERT_TRUE(app.db().exec(QStringLiteral("update CorpInfo set CorpName = '现在'")));

    messages.clear();
    EXPECT_EQ(RestoreDatabase(app.dbPath(), dump, messages, 300), RestoreResult::RestoreFailed);
    EXPECT_EQ(messages.texts(), QStringList{DatabaseBusyMessage()});
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("现在"));
    EXPECT_FALSE(QFileInfo::exists(AutoBackupPath(1, true)));

    // Once it has gone, the restore goes through.
    app.db().close();
    messages.clear();
    EXPECT_EQ(RestoreDatabase(app.dbPath(), dump, messages, 300), RestoreResult::Restored)
        << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("备份时"));
}

TEST(ServerRestore, ARestoreThatFailsHalfWayLeavesTheDatabaseWhole)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    ASSERT_TRUE(app.db().exec(QStringLiteral("insert into CorpInfo (CorpName) values ('备份时')")));
    app.db().close();
    const QString dump = app.dir() + QStringLiteral("b.dump");
    ScriptedMessageService messages;
    ASSERT_TRUE(BackupDatabase(app.dbPath(), dump, messages));
    setCorpName(app.dbPath(), QStringLiteral("现在"));
    // Somebody's view on the company table: pg_restore cannot drop the table, after it has
    // dropped others already (a department added since the backup is in one of them).
    {
        Database db;
        ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        addLaterDepartment(db);
        ASSERT_TRUE(db.exec(QStringLiteral("create view corp_names as select CorpName from CorpInfo")));
    }
    const qint64 items = countIn(app.dbPath(), QStringLiteral("select count(*) from Dict_Item"));
    messages.clear();
    EXPECT_EQ(RestoreDatabase(app.dbPath(), dump, messages, 300), RestoreResult::RestoreFailed);
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("pg_restore 出错")))
        << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("corp_names")))
        << messages.texts()[0].toStdString();
    EXPECT_EQ(messages.texts()[1], QStringLiteral("恢复数据库失败！"));
    // Nothing of it landed: every table there, with the rows it had.
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("现在"));
    EXPECT_EQ(countIn(app.dbPath(), QStringLiteral("select count(*) from CorpInfo")), 1);
    EXPECT_EQ(countIn(app.dbPath(),
                      QStringLiteral("select count(*) from Department where DeptID = '0001'")),
              1);
    EXPECT_EQ(countIn(app.dbPath(), QStringLiteral("select count(*) from Dict_Item")), items);
    EXPECT_GT(items, 0);
    // The automatic copy had been made.
    EXPECT_EQ(corpNameInDump(AutoBackupPath(1, true)), QStringLiteral("现在"));
}

TEST(ServerBackup, AFailedDumpLeavesNoFileAndKeepsTheOldOne)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    app.db().close();
    const QString folder = app.dir() + QStringLiteral("usb/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A database that is not there: pg_dump fails, and says why.
    ExtraDatabase gone;
    const QString missing = gone.url;
    TestServer::dropDatabase(gone.url);

    ScriptedMessageService messages;
    EXPECT_FALSE(BackupDatabase(missing, folder + QStringLiteral("night"), messages));
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("pg_dump 出错")))
        << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("does not exist")))
        << messages.texts()[0].toStdString();
    EXPECT_EQ(messages.texts()[1], QStringLiteral("备份数据库失败！"));
    EXPECT_EQ(filesIn(folder), QStringList());

    // Over an existing backup: that one stays as it was, and nothing else is left.
    const QString old = folder + QStringLiteral("old.dump");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("last week's backup");
    }
    messages.clear();
    EXPECT_FALSE(CopyDatabase(missing, old, true, messages));
    EXPECT_EQ(ReadWholeFile(old), QByteArray("last week's backup"));
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("old.dump")});

    // Without pg_dump at all the clerk is told what to install.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray("/nonexistent"));
    messages.clear();
    const bool made = BackupDatabase(app.dbPath(), folder + QStringLiteral("night"), messages);
    qputenv("PATH", path);
    EXPECT_FALSE(made);
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("pg_dump")) &&
                messages.texts().value(0).contains(QStringLiteral("postgresql-client")))
        << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(messages.lastText(), QStringLiteral("备份数据库失败！"));
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("old.dump")});
}

TEST(ServerBackup, PgDumpGetsTheKeptPasswordOrElseLibpqsOwn)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    // The test cluster asks this role (and only it) for its password.
    app.exec(QStringLiteral("do $$ begin if not exists (select from pg_roles where rolname = "
                            "'corvane_password') then create role corvane_password login "
                            "password 'Pw-2468'; end if; end $$"));
    app.exec(QStringLiteral("grant select on all tables in schema public to corvane_password"));
    app.exec(QStringLiteral("grant select on all sequences in schema public to corvane_password"));
    app.db().close();
    const QString url = TestServer::withUser(app.dbPath(), QStringLiteral("corvane_password"));
    const QString target = app.dir() + QStringLiteral("pw");
    const QString dump = target + QStringLiteral(".dump");
    const QByteArray passfile = qgetenv("PGPASSFILE");
    const QByteArray password = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent/pgpass");

    // Nothing gives a password: pg_dump does not ask, it fails and says so.
    ScriptedMessageService messages;
    EXPECT_FALSE(BackupDatabase(url, target, messages));
    EXPECT_TRUE(messages.texts().value(0).contains(QStringLiteral("password")))
        << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dump));

    // The password the settings keep goes to pg_dump.
    WriteIniString(QStringLiteral("Corvane.ini"), QStringLiteral("LOCAL_DB"),
                   QStringLiteral("PASSWORD"), QStringLiteral("Pw-2468"));
    messages.clear();
    EXPECT_TRUE(BackupDatabase(url, target, messages)) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(ServerTools::IsOurDump(dump));
    ASSERT_TRUE(QFile::remove(dump));

    // None kept: ~/.pgpass (here PGPASSFILE) serves, as for the program's own connections.
    WriteIniString(QStringLiteral("Corvane.ini"), QStringLiteral("LOCAL_DB"),
                   QStringLiteral("PASSWORD"), QString());
    QTemporaryFile pgpass;
    ASSERT_TRUE(TestServer::usePasswordFile(pgpass, "*:*:*:corvane_password:Pw-2468\n"));
    messages.clear();
    EXPECT_TRUE(BackupDatabase(url, target, messages)) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(ServerTools::IsOurDump(dump));

    passfile.isNull() ? qunsetenv("PGPASSFILE") : qputenv("PGPASSFILE", passfile);
    if (!password.isNull()) {
        qputenv("PGPASSWORD", password);
    }
}

TEST(ServerCompact, CompactionVacuumsAndAnalysesTheDatabase)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    app.db().close();
    const QString vacuumed = QStringLiteral(
        "select count(*) from pg_stat_user_tables where relname = 'wage' and last_vacuum is not "
        "null and last_analyze is not null");
    EXPECT_EQ(countIn(app.dbPath(), vacuumed), 0);
    const CliRun r = CliRunner().home(app.dir()).db(app.dbPath()).run({QStringLiteral("compact")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("已压缩 %1（已在服务器上执行 VACUUM (ANALYZE)）\n").arg(app.dbPath()));
    EXPECT_EQ(countIn(app.dbPath(), vacuumed), 1);

    // The shutdown's call: also while another program is connected, nothing to wait for.
    Database other;
    ASSERT_TRUE(other.open(app.dbPath(), DatabasePassword()));
    QString error;
    EXPECT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword(), &error, 0)) << error.toStdString();
    // A database that cannot be reached fails with the reason.
    ExtraDatabase gone;
    const QString missing = gone.url;
    TestServer::dropDatabase(gone.url);
    EXPECT_FALSE(CompactDatabase(missing, DatabasePassword(), &error, 0));
    EXPECT_TRUE(error.contains(QStringLiteral("does not exist"))) << error.toStdString();
}

} // namespace
