/*
 * Tests exporting query results to numbered workbooks, compacting the database file, ini settings,
 * and finding help pages. The export tests pass a RecordingFileOpener or FoldersOnlyOpener and a
 * ScriptedMessageService, so every attempt to open a file and every message box can be checked
 * without a desktop. Workbook contents are read back by running the external xlsx2csv tool. Paths
 * are built from app.dir(), which serves as both the data folder and the application folder.
 */
#include "TestApp.h"
#include "TestServer.h"

#include "base/Help.h"
#include "base/MessageService.h"
#include "base/Password.h"
#include "base/Settings.h"
#include "db/CompactDatabase.h"
#include "db/ExportToExcel.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(Export, WritesNumberedWorkbooksAndOpensThem)
{
    TestApp app;
    RecordingFileOpener opener;
    ScriptedMessageService messages;
    const QString sql = QStringLiteral("select TaxType as 所得项目, EmpType as 类别, BaseMoney as 费用 from TaxBase order by EmpType");
    const QString first = ExportToExcel(app.db(), sql, QStringLiteral("费用"), opener, messages);
    // The first export of the name 费用 gets number 0 in the model folder.
    EXPECT_EQ(first, app.dir() + QStringLiteral("model/费用0.xlsx"));
    // A workbook that can be deleted (no program holds it) is replaced under the same number.
    const QString second = ExportToExcel(app.db(), sql, QStringLiteral("费用"), opener, messages);
    // The workbook from the first run could be deleted, so the same number 0 is reused.
    EXPECT_EQ(second, first);
    EXPECT_EQ(opener.opened, (QStringList{first, first}));
    EXPECT_TRUE(messages.boxes().isEmpty());

    // The sheet's contents, read back with xlsx2csv (installed with the other dependencies).
    QProcess p;
    p.start(QStringLiteral("xlsx2csv"), {first});
    // Waits at most ten seconds. A failure here means xlsx2csv is missing or hung, not that the
    // export itself failed.
    ASSERT_TRUE(p.waitForFinished(10000)) << "xlsx2csv is needed to read the workbook back";
    ASSERT_EQ(p.exitCode(), 0);
    const QString csv = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(csv.startsWith(QStringLiteral("所得项目,类别,费用"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("工资所得税,中方,800"))) << csv.toStdString();
    // 800 and 4000 are the stored BaseMoney values for the two categories, written out as plain
    // yuan.
    EXPECT_TRUE(csv.contains(QStringLiteral("工资所得税,外方,4000"))) << csv.toStdString();
}

TEST(Export, AggregatesNamedAsMoneyAreWrittenInYuan)
{
    TestApp app;
    RecordingFileOpener opener;
    ScriptedMessageService messages;
    // The last argument lists columns that hold money. A sum has no column type of its own, so
    // only this name tells the export to convert 48000000 ten-thousandths to 4800.00.
    const QString path = ExportToExcel(app.db(),
                                       QStringLiteral("select sum(BaseMoney) as 合计, count(*) as 人数 from TaxBase "
                                                      "where TaxType = '工资所得税'"),
                                       QStringLiteral("合计"), opener, messages, {QStringLiteral("合计")});
    ASSERT_FALSE(path.isEmpty());
    QProcess p;
    p.start(QStringLiteral("xlsx2csv"), {path});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString csv = QString::fromUtf8(p.readAllStandardOutput());
    // 800 + 4000 in yuan, not 48000000 ten-thousandths; the count stays a plain number.
    EXPECT_TRUE(csv.contains(QStringLiteral("4800.00,2"))) << csv.toUtf8().toStdString();
}

TEST(Export, NextNumberWhenTheFileCannotBeDeleted)
{
    TestApp app;
    // A folder with something inside cannot be deleted like a file, so number 0 is taken and the
    // next free number is 1.
    QDir().mkpath(app.dir() + QStringLiteral("model/q0.xlsx/locked"));  // a folder cannot be removed as a file
    EXPECT_EQ(NextExportPath(QStringLiteral("q")), app.dir() + QStringLiteral("model/q1.xlsx"));
}

// A machine with no program for workbooks: only folders open.
class FoldersOnlyOpener final : public FileOpener
{
public:
    // Only folders open; a workbook path returns false.
    bool open(const QString &path) override
    {
        opened << path;
        return QFileInfo(path).isDir();
    }
    QStringList opened;
};

TEST(Export, WithoutAProgramForWorkbooksTheClerkHearsWhereTheFileIs)
{
    TestApp app;
    // Runs once answering yes and once answering no. Only a yes adds the folder to the paths the
    // opener was asked to open.
    for (bool openFolder : {true, false}) {
        FoldersOnlyOpener opener;
        ScriptedMessageService messages;
        messages.setNextAnswer(openFolder);
        const QString path = ExportToExcel(app.db(), QStringLiteral("select * from TaxBase"),
                                           QStringLiteral("扣除"), opener, messages);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QFile::exists(path));
        // A question, not the error of a file that was not written.
        ASSERT_EQ(messages.boxes().size(), 1);
        EXPECT_EQ(messages.boxes().first().kind, ScriptedMessageService::Kind::Question);
        EXPECT_EQ(messages.texts().first(),
                  QStringLiteral("已保存到 %1\n本机没有能打开该文件的程序，是否打开文件所在的文件夹？")
                      .arg(QDir::toNativeSeparators(path)));
        QStringList expected{path};
        if (openFolder) {
            // The folder path has no trailing slash.
            expected << app.dir() + QStringLiteral("model");
        }
        EXPECT_EQ(opener.opened, expected);
    }
}

TEST(Export, FailedStatementWritesNothingAndSaysSo)
{
    TestApp app;
    RecordingFileOpener opener;
    ScriptedMessageService messages;
    EXPECT_TRUE(ExportToExcel(app.db(), QStringLiteral("select nope from TaxBase"), QStringLiteral("x"), opener, messages).isEmpty());
    // A statement that fails shows this one message, opens nothing and creates no workbook.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("文件没有找到！")});
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(app.dir() + QStringLiteral("model/x0.xlsx")));
}

TEST(Compact, ReplacesTheFileWithAnEncryptedCopyKeepingEverything)
{
    SKIP_ON_SERVER();
    TestApp app;
    // The inserted row reaches autonumber 1 and is then deleted. A table of 200 rows of 1000
    // random bytes is created and dropped, leaving free pages for the compaction to reclaim.
    app.exec(QStringLiteral("insert into Wage (WageYear, EmpId) values (2005, 'a')"));
    app.exec(QStringLiteral("delete from Wage"));
    app.exec(QStringLiteral("create table Big (x)"));
    for (int i = 0; i < 200; ++i) {
        app.exec(QStringLiteral("insert into Big values (randomblob(1000))"));
    }
    app.exec(QStringLiteral("drop table Big"));
    app.db().close();
    const qint64 before = QFileInfo(app.dbPath()).size();

    ASSERT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword()));
    EXPECT_LT(QFileInfo(app.dbPath()).size(), before);
    // The compaction's temporary file is not left beside the database.
    EXPECT_FALSE(QFile::exists(app.dir() + QStringLiteral("newdb.mdb")));
    Database db;
    ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
    // The compacted copy is still encrypted with the same password and refuses a wrong one.
    EXPECT_FALSE(Database().open(app.dbPath(), QStringLiteral("wrong")));
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from TaxRate where TaxType not in "
                                       "('综合所得年度', '综合所得月度', '劳务报酬预扣', '经营所得')"))
                  ->toInt(),
              35);
    ASSERT_TRUE(db.exec(QStringLiteral("insert into Wage (WageYear, EmpId) values (2005, 'b')")));
    // The deleted row had id 1, so an id of 2 shows the sequence was copied.
    EXPECT_EQ(db.lastInsertId(), 2);  // the autonumber survived
}

TEST(Compact, FailureLeavesTheOriginal)
{
    SKIP_ON_SERVER();
    TestApp app;
    app.db().close();
    QFile f(app.dbPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    EXPECT_FALSE(CompactDatabase(app.dbPath(), QStringLiteral("wrong")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A wrong password fails before anything is replaced, so the file is byte for byte the same.
    EXPECT_EQ(f.readAll(), original);
    EXPECT_FALSE(QFile::exists(app.dir() + QStringLiteral("newdb.mdb")));
    // A missing file fails and creates nothing.
    EXPECT_FALSE(CompactDatabase(app.dir() + QStringLiteral("missing.mdb"), DatabasePassword()));
}

TEST(Settings, IniValuesLiveInTheApplicationFolder)
{
    TestApp app;
    EXPECT_TRUE(WriteIniString(QStringLiteral("Corvane.ini"), QStringLiteral("LastUser"), QStringLiteral("UserName"), QStringLiteral("张三")));
    QString value;
    EXPECT_TRUE(ReadIniString(QStringLiteral("Corvane.ini"), QStringLiteral("LastUser"), QStringLiteral("UserName"), value));
    EXPECT_EQ(value, QStringLiteral("张三"));
    EXPECT_TRUE(ReadIniString(QStringLiteral("Corvane.ini"), QStringLiteral("LastUser"), QStringLiteral("Nothing"), value));
    // A missing key still returns true and gives an empty value.
    EXPECT_EQ(value, QString());
    EXPECT_TRUE(QFile::exists(app.dir() + QStringLiteral("Corvane.ini")));
}

TEST(Help, TopicsBecomePagesInTheHelpFolder)
{
    TestApp app;
    ASSERT_TRUE(QDir().mkpath(app.dir() + QStringLiteral("help")));
    EXPECT_EQ(HelpPagePath(QStringLiteral("工资过帐")), app.dir() + QStringLiteral("help/工资过帐.htm"));
    // A topic that already ends in .HTML, in any case, is kept as it is, and an empty topic gives
    // index.htm.
    EXPECT_EQ(HelpPagePath(QStringLiteral("a.HTML")), app.dir() + QStringLiteral("help/a.HTML"));
    EXPECT_EQ(HelpPagePath(QString()), app.dir() + QStringLiteral("help/index.htm"));
}

} // namespace

namespace {

TEST(Help, TheFirstFolderThatExistsHasThePages)
{
    TestApp app;
    // The data folder (--home) holds no pages: the executable's folder is next.
    const QStringList candidates = HelpFolderCandidates();
    ASSERT_GE(candidates.size(), 2);
    EXPECT_EQ(candidates.at(0), app.dir() + QStringLiteral("help/"));
    EXPECT_EQ(candidates.at(1), QCoreApplication::applicationDirPath() + QStringLiteral("/help/"));
    const QString other = app.dir() + QStringLiteral("program/help/");
    // Neither folder exists yet, and the first candidate is returned.
    EXPECT_EQ(FirstHelpFolder({app.dir() + QStringLiteral("help/"), other}), app.dir() + QStringLiteral("help/"));
    ASSERT_TRUE(QDir().mkpath(other));
    // Once the second folder exists, and the first still does not, the second is chosen.
    EXPECT_EQ(FirstHelpFolder({app.dir() + QStringLiteral("help/"), other}), other);
    // The topic gets .htm added inside the given folder.
    EXPECT_EQ(HelpPageIn(other, QStringLiteral("补发工资")), other + QStringLiteral("补发工资.htm"));
}

} // namespace
