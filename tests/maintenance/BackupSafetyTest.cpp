// Backups and restores replace files: never one we did not make, never half of one, never
// with a stale journal beside it, and never losing what another process committed.

#include "DelayedWriter.h"
#include "TestApp.h"
#include "TestServer.h"

#include "base/MessageService.h"
#include "base/Password.h"
#include "base/TemporaryRecord.h"
#include "maintenance/BackupRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QString makeDatabase(const QString &path, const QString &corp)
{
    EXPECT_TRUE(CreateDeliveredDatabase(path));
    Database db;
    EXPECT_TRUE(db.open(path, DatabasePassword()));
    db.exec(QStringLiteral("insert into CorpInfo (CorpName) values (?)"), {corp});
    return path;
}

// Opens as the next start would (rolling back a journal it finds) and checks the file.
QString verdictOf(const QString &path)
{
    Database db;
    if (!db.open(path, DatabasePassword())) {
        // The prefix keeps an open failure apart from an integrity report in the test's output.
        return QStringLiteral("<cannot open> ") + db.lastError();
    }
    return db.scalar(QStringLiteral("pragma integrity_check")).value_or(QVariant()).toString();
}

QVariant valueIn(const QString &path, const QString &sql)
{
    Database db;
    // A file that will not open gives a null QVariant, which reads as 0 or an empty string in the
    // checks.
    return db.open(path, DatabasePassword()) ? db.scalar(sql).value_or(QVariant()) : QVariant();
}

QFileDevice::Permissions modeOf(const QString &path)
{
    // Qt's user bits are masked out because they mirror whoever runs the test. Only the owner,
    // group and other bits are compared.
    return QFile::permissions(path) & 0x7077; // owner, group, others
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST(BackupSafety, ABackupNamedNewdbIsMadeAFileBesideItKeptAndAnEarlierOnesLeftoverRemoved)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    QDir().mkpath(app.dir() + QStringLiteral("usb"));
    QFile other(app.dir() + QStringLiteral("usb/newdb.mdb.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // The hidden temporary of a backup into this folder whose process was killed.
    QProcess ended;
    // The process runs and exits, leaving a pid that no running process holds, as a killed
    // backup's would.
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 gonePid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    // That backup listed it among the temporaries before it made it.
    QFile leftover(app.dir() + QStringLiteral("usb/.newdb.mdb.corvane-%1-AbC123").arg(gonePid));
    // It is recorded before it is created, matching the order the comment above describes.
    ASSERT_TRUE(TemporaryRecord::add(leftover.fileName()));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    ScriptedMessageService messages;
    ASSERT_TRUE(BackupDatabase(app.dbPath(), app.dir() + QStringLiteral("usb/newdb"), messages));
    // Hidden is included so a surviving dot-file temporary would show up. Only the new backup and
    // the unrelated .txt file may remain.
    EXPECT_EQ(QDir(app.dir() + QStringLiteral("usb")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("newdb.mdb"), QStringLiteral("newdb.mdb.txt")}));
    EXPECT_EQ(verdictOf(app.dir() + QStringLiteral("usb/newdb.mdb")), QStringLiteral("ok"));
}

TEST(BackupSafety, ABackupOntoTheDatabaseItselfIsRefused)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.exec(QStringLiteral("insert into CorpInfo (CorpName) values ('本公司')"));
    app.db().close();
    // A symbolic link that resolves to the database itself.
    ASSERT_TRUE(QFile::link(app.dbPath(), app.dir() + QStringLiteral("link.mdb")));
    const QByteArray before = ReadWholeFile(app.dbPath());
    ScriptedMessageService messages;
    EXPECT_FALSE(BackupDatabase(app.dbPath(), app.dir() + QStringLiteral("link.mdb"), messages));
    // Both targets are refused with the failure message, counted below as 2.
    EXPECT_FALSE(BackupDatabase(app.dbPath(), app.dir() + QStringLiteral("Halvek"), messages));
    EXPECT_EQ(messages.texts().count(QStringLiteral("备份数据库失败！")), 2);
    // The link is still a link and the database bytes are unchanged, so nothing was written
    // through it.
    EXPECT_TRUE(QFileInfo(app.dir() + QStringLiteral("link.mdb")).isSymLink());
    EXPECT_EQ(ReadWholeFile(app.dbPath()), before);
}

TEST(BackupSafety, BackupsAreForTheOwnerOnlyAlsoWhereTheyReplaceAFile)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    // A database that others may read does not hand that on to its backups.
    ASSERT_TRUE(QFile::setPermissions(app.dbPath(), kOwnerOnly | QFileDevice::ReadGroup |
                                                        QFileDevice::ReadOther));
    ScriptedMessageService messages;
    const QString target = app.dir() + QStringLiteral("copy.mdb");
    ASSERT_TRUE(BackupDatabase(app.dbPath(), target, messages));
    // The backup gets owner read and write only, even though its source was also readable by group
    // and others.
    EXPECT_EQ(modeOf(target), kOwnerOnly);

    // A file the backup overwrites does not hand its looser mode on either.
    ASSERT_TRUE(QFile::setPermissions(target, kOwnerOnly | QFileDevice::ReadGroup));
    // This answers yes to the overwrite question so the replacement goes ahead.
    messages.setNextAnswer(true);
    ASSERT_TRUE(BackupDatabase(app.dbPath(), target, messages));
    EXPECT_EQ(modeOf(target), kOwnerOnly);
}

TEST(RestoreSafety, AJournalLeftBesideTheDatabaseDoesNotMeetTheRestoredFile)
{
    SKIP_ON_SERVER();
    TestApp app;
    const QString crashed = app.dir() + QStringLiteral("crashed.mdb");
    ASSERT_TRUE(MakeCrashedCopy(app.db(), crashed));
    // The row count is taken before closing, to compare later with what the automatic copy holds
    // after its rollback.
    const int rows = app.scalar(QStringLiteral("select count(*) from Dict_TaxType")).toInt();
    app.db().close();
    // The program crashed while writing: the file and its hot journal.
    ASSERT_TRUE(QFile::remove(app.dbPath()));
    ASSERT_TRUE(QFile::rename(crashed, app.dbPath()));
    // The journal must sit beside the database under the database's name with -journal appended to
    // count as that database's journal.
    ASSERT_TRUE(QFile::rename(crashed + QStringLiteral("-journal"),
                              app.dbPath() + QStringLiteral("-journal")));
    const QString chosen =
        makeDatabase(app.dir() + QStringLiteral("old.mdb"), QStringLiteral("旧公司"));

    ScriptedMessageService messages;
    ASSERT_EQ(RestoreDatabase(app.dbPath(), chosen, messages), RestoreResult::Restored);
    // The journal left beside the database must be gone, or it would meet the restored file on the
    // next open.
    EXPECT_FALSE(QFileInfo::exists(app.dbPath() + QStringLiteral("-journal")));
    EXPECT_EQ(verdictOf(app.dbPath()), QStringLiteral("ok"));
    EXPECT_EQ(valueIn(app.dbPath(), QStringLiteral("select CorpName from CorpInfo")).toString(),
              QStringLiteral("旧公司"));
    // The automatic copy holds the file as the crash left it, rolled back.
    const QString automatic = AutoBackupPath(LastAutoBackupNumber());
    EXPECT_EQ(verdictOf(automatic), QStringLiteral("ok"));
    // The rolled-back automatic copy has the same Dict_TaxType rows as the database before the
    // crash.
    EXPECT_EQ(valueIn(automatic, QStringLiteral("select count(*) from Dict_TaxType")).toInt(),
              rows);
}

TEST(RestoreSafety, AChosenFileWithItsJournalIsRestoredRolledBack)
{
    SKIP_ON_SERVER();
    TestApp app;
    const QString chosen = app.dir() + QStringLiteral("chosen.mdb");
    app.exec(QStringLiteral("insert into CorpInfo (CorpName) values ('备份时')"));
    // The copy comes with a journal beside it, which the restore must roll back rather than
    // ignore.
    ASSERT_TRUE(MakeCrashedCopy(app.db(), chosen));
    const int rows = app.scalar(QStringLiteral("select count(*) from Dict_TaxType")).toInt();
    app.db().close();
    ScriptedMessageService messages;
    ASSERT_EQ(RestoreDatabase(app.dbPath(), chosen, messages), RestoreResult::Restored);
    EXPECT_EQ(verdictOf(app.dbPath()), QStringLiteral("ok"));
    // The restored database has the row count of the committed state.
    EXPECT_EQ(valueIn(app.dbPath(), QStringLiteral("select count(*) from Dict_TaxType")).toInt(),
              rows);
}

TEST(RestoreSafety, AWriteCommittedDuringTheRestoreIsInTheAutomaticCopy)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    const QString chosen =
        makeDatabase(app.dir() + QStringLiteral("old.mdb"), QStringLiteral("旧公司"));
    // Another writer that commits a Dict_TaxType row into the database while the restore runs.
    DelayedWriter writer(app.dbPath(), QStringLiteral("恢复时写入"), 300);
    ScriptedMessageService messages;
    ASSERT_EQ(RestoreDatabase(app.dbPath(), chosen, messages), RestoreResult::Restored);
    // The write must actually have committed, or the check below would prove nothing.
    ASSERT_TRUE(writer.committed());
    // The committed row survives in the automatic copy instead of being lost when the database is
    // replaced.
    EXPECT_EQ(
        valueIn(AutoBackupPath(LastAutoBackupNumber()),
                QStringLiteral("select count(*) from Dict_TaxType where TaxType = '恢复时写入'"))
            .toInt(),
        1);
}

} // namespace
