/*
 * Tests the maintenance functions that back up and restore a company database file.
 * BackupTargetName decides the backup's file name. BackupDatabase copies the file and asks before
 * replacing one. RestoreDatabase first copies the current file into a rotation of automatic
 * copies, Backup00 to Backup04, whose counter lives in AutoBack/Backup.ini, and only then replaces
 * it with the chosen file. Each test closes the TestApp's database so its file can be replaced,
 * and captures message boxes and answers questions through a ScriptedMessageService.
 */
#include "TestApp.h"
#include "TestServer.h"

#include "base/MessageService.h"
#include "base/Password.h"
#include "base/Settings.h"
#include "maintenance/BackupRestore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// SHA-1 of the whole file, compared before and after a call to prove the database was left byte
// for byte unchanged.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// A second database, told apart by its company name.
QString makeDatabase(const QString &path, const QString &corp)
{
    // A failure is only recorded, not fatal, so the path is still returned and the test goes on to
    // report what follows from it.
    EXPECT_TRUE(CreateDeliveredDatabase(path));
    Database db;
    EXPECT_TRUE(db.open(path, DatabasePassword()));
    db.exec(QStringLiteral("insert into CorpInfo (CorpName) values (?)"), {corp});
    return path;
}

TEST(Backup, ExtensionIsAppendedOnlyWhenMissing)
{
    // Surrounding spaces are trimmed before .mdb is added.
    EXPECT_EQ(BackupTargetName(QStringLiteral(" /x/月末 ")), QStringLiteral("/x/月末.mdb"));
    // The extension check ignores case, so .MDB counts as present.
    EXPECT_EQ(BackupTargetName(QStringLiteral("/x/a.MDB")), QStringLiteral("/x/a.MDB"));
    // Only the last extension counts: .mdb.bak still gets .mdb.
    EXPECT_EQ(BackupTargetName(QStringLiteral("/x/a.mdb.bak")), QStringLiteral("/x/a.mdb.bak.mdb"));
}

TEST(Backup, CopiesOpensAndAsksBeforeReplacing)
{
    // These tests replace and inspect files on disk, so they do not run against the database
    // server.
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    ScriptedMessageService messages;
    // A name of only spaces is refused with its own message before any copying.
    EXPECT_FALSE(BackupDatabase(app.dbPath(), QStringLiteral("  "), messages));
    EXPECT_EQ(messages.lastText(), QStringLiteral("备份数据库名不能为空！"));

    messages.clear();
    const QString target = app.dir() + QStringLiteral("copy");
    EXPECT_TRUE(BackupDatabase(app.dbPath(), target, messages));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("备份数据库成功！")});
    // The copy opens and reports the same empty company name as its source, which has no CorpInfo
    // row.
    EXPECT_EQ(CorpNameIn(target + QStringLiteral(".mdb")), QString());
    // The copy is made under a .part name first, and none may be left once the backup succeeds.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".mdb.part")));

    messages.clear();
    // Declining the overwrite question ends the backup with the failure message, so two texts are
    // expected.
    messages.setNextAnswer(false);
    EXPECT_FALSE(BackupDatabase(app.dbPath(), target, messages));
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("文件已存在，是否要覆盖该文件？"),
                                             QStringLiteral("备份数据库失败！")}));
}

TEST(Restore, SixRestoresRotateOverTheFiveAutomaticCopies)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    const QString chosen = makeDatabase(app.dir() + QStringLiteral("old.mdb"), QStringLiteral("旧公司"));
    ScriptedMessageService messages;
    QStringList written;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(RestoreDatabase(app.dbPath(), chosen, messages), RestoreResult::Restored);
        // After each restore the counter names the slot just written. Six restores give 1, 2, 3,
        // 4, 0, 1: after 4 the counter wraps to 0, so only five copies are ever kept.
        const int n = LastAutoBackupNumber();
        written << QFileInfo(AutoBackupPath(n)).fileName();
        EXPECT_TRUE(QFileInfo::exists(AutoBackupPath(n)));
    }
    EXPECT_EQ(written, (QStringList{QStringLiteral("Backup01.mdb"), QStringLiteral("Backup02.mdb"),
                                    QStringLiteral("Backup03.mdb"), QStringLiteral("Backup04.mdb"),
                                    QStringLiteral("Backup00.mdb"), QStringLiteral("Backup01.mdb")}));
    // The counter on disk matches the sixth slot written.
    EXPECT_EQ(ReadIniValue(QStringLiteral("AutoBack/Backup.ini"), QStringLiteral("BackupInfo"), QStringLiteral("CurrentFile")),
              QStringLiteral("1"));
    EXPECT_EQ(messages.texts(), QStringList(6, QStringLiteral("恢复数据库成功！")));
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("旧公司"));
    // From the second restore on, the automatic copies hold the restored file.
    EXPECT_EQ(CorpNameIn(app.dir() + QStringLiteral("Backup02.mdb")), QStringLiteral("旧公司"));
}

TEST(Restore, TheFirstAutomaticCopyHoldsTheFileBeforeTheRestore)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.exec(QStringLiteral("insert into CorpInfo (CorpName) values ('现在')"));
    app.db().close();
    const QString chosen = makeDatabase(app.dir() + QStringLiteral("old.mdb"), QStringLiteral("旧公司"));
    ScriptedMessageService messages;
    EXPECT_EQ(RestoreDatabase(app.dbPath(), chosen, messages), RestoreResult::Restored);
    // The first automatic copy holds the database as it was before the restore, with its company
    // name 现在.
    EXPECT_EQ(CorpNameIn(app.dir() + QStringLiteral("Backup01.mdb")), QStringLiteral("现在"));
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("旧公司"));
}

TEST(Restore, AFileThatDoesNotOpenWithThePasswordChangesNothingAndSaysNothing)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    Database other;
    const QString foreign = app.dir() + QStringLiteral("foreign.mdb");
    ASSERT_TRUE(other.create(foreign, QStringLiteral("another password")));
    other.exec(QStringLiteral("create table CorpInfo (CorpName text)"));
    other.close();
    const QByteArray before = digest(app.dbPath());
    ScriptedMessageService messages;
    EXPECT_EQ(RestoreDatabase(app.dbPath(), foreign, messages), RestoreResult::NotADatabase);
    // A missing file is reported the same way as one that fails the password.
    EXPECT_EQ(RestoreDatabase(app.dbPath(), app.dir() + QStringLiteral("missing.mdb"), messages),
              RestoreResult::NotADatabase);
    EXPECT_TRUE(messages.boxes().isEmpty());
    EXPECT_EQ(digest(app.dbPath()), before);
    // Neither refusal starts the rotation: no automatic copy and no counter file are made.
    EXPECT_TRUE(QDir(app.dir()).entryList({QStringLiteral("Backup0*.mdb")}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(app.dir() + QStringLiteral("AutoBack/Backup.ini")));
}

TEST(Restore, AFailedAutomaticCopyStopsBeforeTheDatabaseIsTouched)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    const QString chosen = makeDatabase(app.dir() + QStringLiteral("old.mdb"), QStringLiteral("旧公司"));
    // Backup01.mdb cannot be written: a folder stands in its place.
    QDir().mkpath(app.dir() + QStringLiteral("Backup01.mdb/x"));
    const QByteArray before = digest(app.dbPath());
    ScriptedMessageService messages;
    EXPECT_EQ(RestoreDatabase(app.dbPath(), chosen, messages), RestoreResult::AutoBackupFailed);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("自动备份数据库失败！")});
    EXPECT_EQ(digest(app.dbPath()), before);
    // A failed automatic copy does not advance the counter.
    EXPECT_EQ(LastAutoBackupNumber(), 0);
}

TEST(Restore, AnOutOfRangeCounterStartsTheRotationAgain)
{
    SKIP_ON_SERVER();
    TestApp app;
    WriteIniString(QStringLiteral("AutoBack/Backup.ini"), QStringLiteral("BackupInfo"), QStringLiteral("CurrentFile"), QStringLiteral("9"));
    // A counter outside the five slots, or not a number, reads as 0. A valid 3 is kept.
    EXPECT_EQ(LastAutoBackupNumber(), 0);
    WriteIniString(QStringLiteral("AutoBack/Backup.ini"), QStringLiteral("BackupInfo"), QStringLiteral("CurrentFile"), QStringLiteral("x"));
    EXPECT_EQ(LastAutoBackupNumber(), 0);
    WriteIniString(QStringLiteral("AutoBack/Backup.ini"), QStringLiteral("BackupInfo"), QStringLiteral("CurrentFile"), QStringLiteral("3"));
    EXPECT_EQ(LastAutoBackupNumber(), 3);
}

} // namespace

namespace {

TEST(Restore, ChoosingTheAutomaticCopyThatIsNextInTurnRestoresIt)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.exec(QStringLiteral("insert into CorpInfo (CorpName) values ('现在')"));
    app.db().close();
    // Backup01.mdb holds an earlier state and is the next automatic copy to be written.
    makeDatabase(app.dir() + QStringLiteral("Backup01.mdb"), QStringLiteral("上月"));
    ScriptedMessageService messages;
    EXPECT_EQ(RestoreDatabase(app.dbPath(), app.dir() + QStringLiteral("Backup01.mdb"), messages),
              RestoreResult::Restored);
    EXPECT_EQ(CorpNameIn(app.dbPath()), QStringLiteral("上月"));
    // The two files must end swapped, with the chosen file's content in the database and the old
    // database in Backup01, even though the chosen file is the slot being overwritten.
    EXPECT_EQ(CorpNameIn(app.dir() + QStringLiteral("Backup01.mdb")), QStringLiteral("现在"));
    // No .restore file is left beside the database.
    EXPECT_FALSE(QFileInfo::exists(app.dbPath() + QStringLiteral(".restore")));
}

} // namespace
