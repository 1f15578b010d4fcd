// Where an installed program keeps its data, and what its first start does there.

#include "TestApp.h"

#include "base/AppEnv.h"
#include "base/AppFolder.h"
#include "base/MessageService.h"
#include "db/Database.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A bin folder with a help folder inside it, writable, counts as a build tree: its data goes
// beside it with a trailing slash, and it has no installed share folder.
TEST(AppFolder, ABuildTreeOrUnpackedProgramKeepsItsDataBesideItself)
{
    QTemporaryDir root;
    const QString bin = root.path() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/help")));
    // The arguments are the program's folder, whether it may write there, and the user's data root
    // to fall back on.
    const AppDirChoice choice = DefaultAppDir(bin, true, root.path() + QStringLiteral("/data"));
    EXPECT_EQ(choice.dir, bin + u'/');
    EXPECT_FALSE(choice.userDataFolder);
    EXPECT_TRUE(InstalledShareDirFor(bin).isEmpty());
}

TEST(AppFolder, AnInstalledProgramKeepsItsDataInTheUsersFolderEvenWhereItMayWrite)
{
    // <prefix>/bin beside <prefix>/share/corvane/help: installed, as root sees /usr/bin.
    QTemporaryDir root;
    const QString bin = root.path() + QStringLiteral("/usr/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/usr/share/corvane/help")));
    const QString data = root.path() + QStringLiteral("/home/.local/share");
    // A share/corvane/help folder beside bin marks an installation, and it wins whether or not the
    // bin folder is writable.
    for (bool writable : {true, false}) {
        const AppDirChoice choice = DefaultAppDir(bin, writable, data);
        EXPECT_EQ(choice.dir, data + QStringLiteral("/Corvane/"));
        EXPECT_TRUE(choice.userDataFolder);
    }
    // The share folder is reported with a trailing slash.
    EXPECT_EQ(InstalledShareDirFor(bin), root.path() + QStringLiteral("/usr/share/corvane/"));
}

TEST(AppFolder, AProgramThatCannotWriteBesideItselfUsesTheUsersFolder)
{
    QTemporaryDir root;
    // With no help folder and no right to write, the program falls back to Corvane under the
    // user's data root.
    const AppDirChoice choice =
        DefaultAppDir(root.path(), false, QStringLiteral("/home/u/.local/share"));
    EXPECT_EQ(choice.dir, QStringLiteral("/home/u/.local/share/Corvane/"));
    EXPECT_TRUE(choice.userDataFolder);
}

TEST(AppFolder, HomeOptionAndEnvironmentStillWin)
{
    qputenv("CORVANE_HOME", "/tmp/from-env");
    // A folder from CORVANE_HOME is not a user data folder, so the flag stays false.
    EXPECT_EQ(ChooseAppDir({}, QStringLiteral("/usr/bin")).dir, QStringLiteral("/tmp/from-env/"));
    EXPECT_FALSE(ChooseAppDir({}, QStringLiteral("/usr/bin")).userDataFolder);
    // The --home option is preferred even while CORVANE_HOME is still set.
    EXPECT_EQ(ChooseAppDir({QStringLiteral("--home"), QStringLiteral("/tmp/h")},
                           QStringLiteral("/usr/bin"))
                  .dir,
              QStringLiteral("/tmp/h/"));
    // Unsetting the variable keeps it from steering later tests; EXPECT failures do not stop the
    // test before this line.
    qunsetenv("CORVANE_HOME");
}

class FirstStart : public ::testing::Test
{
protected:
    // Points the process-wide app folder back at the temp folder, so later tests do not use this
    // fixture's temporary home after it is deleted.
    void TearDown() override { SetAppDir(QDir::tempPath()); }
    QTemporaryDir home;
};

TEST_F(FirstStart, MakesTheDeliveredDatabaseInTheEmptyDataFolderAndSaysSo)
{
    const QString folder = home.path() + QStringLiteral("/.local/share/Corvane/");
    // The second field marks the folder as the user data folder, and only such a folder is filled
    // with a new database here.
    SetAppDir(AppDirChoice{folder, true});
    ScriptedMessageService messages;
    Session session(messages);
    int dialogs = 0;
    // The callback counts any dialog and declines it; a count of zero means the database was made
    // without asking.
    ASSERT_TRUE(ConnectDatabase(session, [&] { return ++dialogs, false; }));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(session.databasePath, folder + QStringLiteral("Halvek.mdb"));
    EXPECT_EQ(messages.boxes(), (QList<ScriptedMessageService::Box>{
                                    {ScriptedMessageService::Kind::Info,
                                     QStringLiteral("首次启动，已创建新的数据库：\n") + folder +
                                         QStringLiteral("Halvek.mdb")}}));
    // The delivered database: its admin user is there.
    EXPECT_EQ(session.db()
                  .scalar(QStringLiteral("select count(*) from SysUser where UserName = 'admin'"))
                  ->toInt(),
              1);
    // The new file must have neither group nor other read permission.
    EXPECT_EQ(QFile::permissions(session.databasePath) & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());

    // The second start finds it and says nothing.
    session.closeDatabase();
    ScriptedMessageService again;
    Session second(again);
    ASSERT_TRUE(ConnectDatabase(second, [] { return false; }));
    EXPECT_TRUE(again.boxes().isEmpty());
}

TEST_F(FirstStart, AFolderNamedByHomeIsNeverFilledUnasked)
{
    SetAppDir(home.path()); // --home: the user chose this folder and what is in it
    ScriptedMessageService messages;
    Session session(messages);
    // Without a database in a folder chosen by --home, connecting fails and nothing is created
    // there.
    EXPECT_FALSE(ConnectDatabase(session, [] { return false; }));
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/Halvek.mdb")));
    EXPECT_EQ(messages.texts().value(0), QStringLiteral("数据库不存在！"));
}

} // namespace
