/*
 * Runs the command-line tool through CliRunner and checks its exit codes, standard output and
 * error text. The codes seen here are 0 for success, 1 when a database cannot be opened or
 * checked, and 2 for usage errors: an unknown command or option, a missing option value, an empty
 * name, or a database file that already exists. Each test works in a TestApp folder. Tests that
 * run check-database on the app's own database close the app's connection first.
 */
#include "CliRunner.h"
#include "TestApp.h"
#include "TestServer.h"

#include "base/Password.h"
#include "db/Schema.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

CliRun cli(const QStringList &args)
{
    return CliRunner().run(args);
}

TEST(Cli, CreateAndCheckDatabase)
{
    SKIP_ON_SERVER();
    TestApp app;
    const QString path = app.dir() + QStringLiteral("new.mdb");
    CliRun r = cli({QStringLiteral("create-database"), path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The created file must not begin with the plain SQLite header.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));

    r = cli({QStringLiteral("check-database"), path});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // check-database reports the schema version, each table and the integrity result as separate
    // lines.
    EXPECT_TRUE(r.out.contains(QStringLiteral("版本: %1").arg(Schema::kCurrentVersion)));
    EXPECT_TRUE(r.out.contains(QStringLiteral("表: OperationLog")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("表: TaxIncome")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("检查: ok")));

    // An existing file is never overwritten.
    EXPECT_EQ(cli({QStringLiteral("create-database"), path}).code, 2);
}

TEST(Cli, CreateWithoutAFileMakesTheHomeFoldersDatabase)
{
    // An installed program's data folder does not exist before its first use.
    TestApp app;
    const QString home = app.dir() + QStringLiteral("share/Corvane");
    CliRun r = CliRunner().home(home).run({QStringLiteral("create-database")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // With no file named, the database is made inside the home folder under a fixed name, and the
    // missing folder is created on the way.
    EXPECT_EQ(r.out, QStringLiteral("已创建 ") + home + QStringLiteral("/Halvek.mdb\n"));
    EXPECT_EQ(CliRunner().home(home).run({QStringLiteral("check-database")}).code, 0);
    // Never over an existing one.
    EXPECT_EQ(CliRunner().home(home).run({QStringLiteral("create-database")}).code, 2);
}

TEST(Cli, PrintsItsVersion)
{
    const CliRun r = cli({QStringLiteral("--version")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("corvane-cli ")));
    // The second word must look like a version: "corvane-cli 1.4\n", once trimmed, gives "1.4",
    // which holds a dot.
    EXPECT_TRUE(r.out.trimmed().section(u' ', 1).contains(u'.')) << r.out.toStdString();
}

TEST(Cli, CheckRefusesForeignAndMissingFiles)
{
    SKIP_ON_SERVER();
    TestApp app;
    QFile foreign(app.dir() + QStringLiteral("foreign.mdb"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // 8192 bytes of one letter make no database, so opening fails with exit code 1.
    foreign.write(QByteArray(8192, 'z'));
    foreign.close();
    CliRun r = cli({QStringLiteral("check-database"), foreign.fileName()});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("打开数据库失败"))) << r.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("check-database"), app.dir() + QStringLiteral("none.mdb")}).code, 1);
    // Checking a missing file must not create an empty database as a side effect.
    EXPECT_FALSE(QFile::exists(app.dir() + QStringLiteral("none.mdb")));
    EXPECT_EQ(cli({QStringLiteral("no-such-command")}).code, 2);
}

TEST(Cli, CheckNamesTheMonthsWithRowsStoredTwice)
{
    TestApp app;
    // Written before the file could refuse it, by two generations of one month at once.
    app.exec(QStringLiteral("drop index Wage_SheetRow"));
    // With the index gone, the same employee gets two identical rows for March 2005.
    for (int i = 0; i < 2; ++i) {
        app.exec(QStringLiteral("insert into Wage (WageYear, WageMonth, WageTimes, EmpId) values "
                                "(2005, 3, 1, 'E1')"));
    }
    app.db().close();
    const CliRun r = cli({QStringLiteral("check-database"), app.dbPath()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The count is of employees, not rows: two rows for E1 give one name.
    EXPECT_TRUE(r.out.contains(QStringLiteral("重复: 2005年3月工资表中有1名员工各有不止一行\n")))
        << r.out.toStdString();
}

TEST(Cli, CreateRefusesAnEmptyName)
{
    TestApp app;
    const CliRun r = cli({QStringLiteral("create-database"), QString()});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("用法: corvane-cli create-database")))
        << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("已创建")));
    // A name made only of blanks is refused the same way.
    EXPECT_EQ(cli({QStringLiteral("create-database"), QStringLiteral("  ")}).code, 2);
}

TEST(Cli, TheHomeFolderComesBeforeTheCommandInEitherSpelling)
{
    TestApp app;
    app.db().close();
    EXPECT_EQ(cli({QStringLiteral("--home=") + app.dir(), QStringLiteral("check-database")}).code,
              0);
    EXPECT_EQ(cli({QStringLiteral("--home"), app.dir(), QStringLiteral("check-database")}).code, 0);
    // --home as the last argument has no value, which is a usage error.
    const CliRun missing = cli({QStringLiteral("--home")});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("选项缺少值: --home")))
        << missing.err.toStdString();
    // Option names must match in full; a longer spelling is an unknown option.
    EXPECT_EQ(cli({QStringLiteral("--homes=x"), QStringLiteral("check-database")}).code, 2);
    // After the command it is the command's option, and check-database has none such.
    EXPECT_EQ(cli({QStringLiteral("check-database"), QStringLiteral("--home"), app.dir()}).code, 2);
}

TEST(Cli, CheckOpensForInspectionOnly)
{
    SKIP_ON_SERVER();
    // A journal left by a crash is the evidence; checking must not play it back.
    TestApp app;
    const QString crashed = app.dir() + QStringLiteral("crashed.mdb");
    ASSERT_TRUE(MakeCrashedCopy(app.db(), crashed));
    const QByteArray journal = ReadWholeFile(crashed + QStringLiteral("-journal"));
    const QByteArray file = ReadWholeFile(crashed);
    // An empty journal would make the byte comparisons below prove nothing.
    ASSERT_FALSE(journal.isEmpty());

    const CliRun r = cli({QStringLiteral("check-database"), crashed});
    // The check fails on the crashed copy, yet the file and its journal must both stay byte for
    // byte as they were.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(ReadWholeFile(crashed + QStringLiteral("-journal")), journal);
    EXPECT_EQ(ReadWholeFile(crashed), file);
}

} // namespace
