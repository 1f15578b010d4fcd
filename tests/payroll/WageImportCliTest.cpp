// corvane-cli wage import, as a script runs it: a file paired and written, the month computed;
// the month rule's question answered by --yes; a saved configuration; the refusals.

#include "CliRunner.h"
#include "OrgFixture.h"
#include "PayrollFixture.h"
#include "TestApp.h"

#include "base/Password.h"
#include "payroll/ImportConfig.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs corvane-cli wage import as a separate process against a TestApp's database and folder, then
// opens the database again to read what was written. SetUp adds one department and two employees
// and closes the app's own connection before any command runs. cli puts wage import in front of
// each argument list, and writeFile puts a text into the test folder. amount and wageRows read
// results through fresh connections. In these tests exit code 0 means imported and computed, and 2
// means refused, with the message on err.
class WageImportCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
        OrgFixture::addEmp(app.db(), QStringLiteral("E001"), QStringLiteral("张三"),
                           QStringLiteral("0001"));
        OrgFixture::addEmp(app.db(), QStringLiteral("E002"), QStringLiteral("李四"),
                           QStringLiteral("0001"));
        // Closed before any command runs; amount and wageRows open their own connections
        // afterwards.
        app.db().close();
    }

    // Runs the command with the test's folder as the program's folder (where the
    // configurations are) and its database.
    CliRun cli(const QStringList &args)
    {
        // Every run gets the same home, database and trimErr settings; the tests compare err with
        // whole messages.
        return CliRunner()
            .home(app.dir())
            .db(app.dbPath())
            .trimErr()
            .run(QStringList{QStringLiteral("wage"), QStringLiteral("import")} + args);
    }

    QString writeFile(const QString &name, const QString &text)
    {
        const QString path = app.dir() + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        // Returns the same path when a name is written again, so a later writeFile changes what an
        // earlier path points to.
        return path;
    }

    // The year is fixed at 2005; each call opens its own connection.
    Money amount(int month, const char *empId, const char *column)
    {
        Database db;
        EXPECT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        return PayrollFixture::wageAmount(db, 2005, month, QString::fromUtf8(empId),
                                          QString::fromUtf8(column));
    }

    qint64 wageRows()
    {
        Database db;
        EXPECT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        // Counts every Wage row; an empty result gives an invalid QVariant, which converts to 0.
        return db.scalar(QStringLiteral("SELECT count(*) FROM Wage")).value_or(QVariant()).toLongLong();
    }

    TestApp app;
};

TEST_F(WageImportCli, AWorkbookIsPairedWrittenAndComputed)
{
    const QString book = QStringLiteral(CORVANE_FIXTURES "/import/wages.xlsx");
    // --sheet picks the workbook's sheet by name, and --map pairs file columns with Wage columns
    // as file=target.
    const CliRun r = cli({book, "--year", "2005", "--month", "3", "--sheet", "三月工资", "--map",
                          "员工编号=人员编号,基本工资=基本工资,一次性奖金=一次性奖金"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // 1003 and E004 name no employee.
    EXPECT_EQ(r.out, QStringLiteral("已导入2005年3月的工资数据: 2行（2行的人员编号没有对应的员工，未导入）\n"
                                    "已计算2005年3月工资，2人\n"));
    // Computed: gross = items + bonus; E001's 5200 less 800 = 4400 at 15% less 125 = 535.
    EXPECT_EQ(amount(3, "E001", "应发工资"), Money::fromYuan(5200));
    EXPECT_EQ(amount(3, "E001", "纳税额"), Money::fromYuan(535));
    // E002's gross has a fraction, so it is parsed rather than built from whole yuan.
    EXPECT_EQ(amount(3, "E002", "应发工资"), *Money::parse(QStringLiteral("5800.25")));
}

TEST_F(WageImportCli, TheDraftMonthIsOverwrittenOnlyWithYes)
{
    const QString text = writeFile(QStringLiteral("三月.csv"),
                                   QStringLiteral("编号,工资\r\nE001,3000\r\n\"E002\",\"1,000\"\r\n"));
    // A CSV amount with a thousands separator is no number: refused naming line and column.
    CliRun r = cli({text, "--year", "2005", "--month", "3", "--map", "编号=人员编号,工资=基本工资"});
    EXPECT_EQ(r.code, 2);
    // The third line of the file, counting the header as the first, holds the bad amount.
    EXPECT_TRUE(r.err.contains(QStringLiteral("第3行")) && r.err.contains(QStringLiteral("工资")))
        << r.err.toStdString();

    // Rewrites the file that text still names.
    writeFile(QStringLiteral("三月.csv"), QStringLiteral("编号,工资\r\nE001,3000\r\n"));
    r = cli({text, "--year", "2005", "--month", "3", "--map", "编号=人员编号,工资=基本工资"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(amount(3, "E001", "纳税额"), Money::fromYuan(205)); // 2200 at 15% less 125

    // The month is now a draft: another month is refused, the same one asks.
    r = cli({text, "--year", "2005", "--month", "4", "--map", "编号=人员编号,工资=基本工资"});
    // April is refused because March is now an unposted draft.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("只能导入2005年3月的数据"));
    writeFile(QStringLiteral("三月.csv"), QStringLiteral("编号,工资\r\nE001,2000\r\n"));
    r = cli({text, "--year", "2005", "--month", "3", "--map", "编号=人员编号,工资=基本工资"});
    EXPECT_EQ(r.code, 2);
    // Without --yes the overwrite question becomes a refusal with exit 2, and the 3000 stays.
    EXPECT_EQ(r.err, QStringLiteral("该月工资数据已存在，是否覆盖？"));
    EXPECT_EQ(amount(3, "E001", "基本工资"), Money::fromYuan(3000));
    // With --yes the same command overwrites the draft with 2000 and recomputes it.
    r = cli({text, "--year", "2005", "--month", "3", "--map", "编号=人员编号,工资=基本工资",
             "--yes"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(amount(3, "E001", "基本工资"), Money::fromYuan(2000));
    EXPECT_EQ(amount(3, "E001", "纳税额"), Money::fromYuan(95)); // 1200 at 10% less 25
}

TEST_F(WageImportCli, AFileThatNamesNoEmployeeLeavesTheDraftAsItWas)
{
    const QString text =
        writeFile(QStringLiteral("三月.csv"), QStringLiteral("编号,工资\r\nE001,3000\r\n"));
    ASSERT_EQ(
        cli({text, "--year", "2005", "--month", "3", "--map", "编号=人员编号,工资=基本工资"}).code,
        0);
    // Neither X1 nor X2 is an employee code.
    writeFile(QStringLiteral("三月.csv"), QStringLiteral("编号,工资\r\nX1,1\r\nX2,2\r\n"));
    const CliRun r = cli(
        {text, "--year", "2005", "--month", "3", "--map", "编号=人员编号,工资=基本工资", "--yes"});
    // Even with --yes the import is refused: nothing matched, so the draft is not cleared.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("导入文件中没有与员工编号相符的数据，没有导入任何数据！"));
    EXPECT_TRUE(r.out.isEmpty());
    // Still E001's single row, with the 3000 and the tax from the first import.
    EXPECT_EQ(wageRows(), 1);
    EXPECT_EQ(amount(3, "E001", "基本工资"), Money::fromYuan(3000));
    EXPECT_EQ(amount(3, "E001", "纳税额"), Money::fromYuan(205));
}

TEST_F(WageImportCli, ASavedConfigurationGivesFileSeparatorStartLineAndPairs)
{
    const QString text = writeFile(QStringLiteral("四月.txt"),
                                   QStringLiteral("编号|工资\r\n说明行|\r\n'E002'|'4000'\r\n"));
    ImportConfig config;
    config.fileName = text;
    config.fileType = ImportFileType::Text;
    config.startLine = QStringLiteral("2");
    config.separate = ImportSeparator::Other;
    config.separateTxt = QStringLiteral("|");
    // A single quote as qualifier, so 'E002' and '4000' lose their quotes.
    config.txtIdentify = QStringLiteral("'");
    config.pairs = {{QStringLiteral("编号"), QStringLiteral("人员编号")},
                    {QStringLiteral("工资"), QStringLiteral("基本工资")}};
    // Points the configuration store at the folder that cli passes as home.
    SetAppDir(app.dir());
    // Saved as configuration number 2, which the command then names with --config 2.
    ASSERT_TRUE(ImportConfigs::write(2, config));

    // No file argument: the file, separator, start line and pairs all come from the configuration.
    const CliRun r = cli({"--config", "2", "--year", "2005", "--month", "4"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(amount(4, "E002", "基本工资"), Money::fromYuan(4000));
    EXPECT_EQ(amount(4, "E002", "纳税额"), Money::fromYuan(355)); // 3200 at 15% less 125
    // Number 3 was never saved.
    EXPECT_EQ(cli({"--config", "3", "--year", "2005", "--month", "4"}).err,
              QStringLiteral("配置文件不存在"));
}

TEST_F(WageImportCli, OptionsAreCheckedBeforeAnythingIsRead)
{
    const QString text = writeFile(QStringLiteral("a.csv"), QStringLiteral("编号,工资\r\nE001,1\r\n"));
    // --mapp is not an option.
    EXPECT_EQ(cli({text, "--year", "2005", "--month", "3", "--mapp", "x"}).code, 2);
    // --year is given twice.
    EXPECT_EQ(cli({text, "--year", "2005", "--year", "2006", "--month", "3"}).code, 2);
    // --month has no value.
    EXPECT_EQ(cli({text, "--year", "2005", "--month"}).code, 2);
    // Month 13 is out of range.
    EXPECT_EQ(cli({text, "--year", "2005", "--month", "13", "--map", "编号=人员编号"}).code, 2);
    // A pair without an equals sign.
    EXPECT_EQ(cli({text, "--year", "2005", "--month", "3", "--map", "编号"}).code, 2);
    // No pair targets the employee number.
    const CliRun noKey = cli({text, "--year", "2005", "--month", "3", "--map", "工资=基本工资"});
    EXPECT_EQ(noKey.code, 2);
    EXPECT_EQ(noKey.err, QStringLiteral("必须指定和人员编号相对应的字段！"));
    // None of the refused commands wrote a row.
    EXPECT_EQ(wageRows(), 0);
}

} // namespace
