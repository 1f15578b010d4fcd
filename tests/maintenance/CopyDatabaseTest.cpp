// corvane-cli copy-database: a company moved from its file to the server and back, row for row.

#include "CliRunner.h"
#include "RaceSupport.h"
#include "TestServer.h"

#include "base/Password.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "db/Schema.h"
#include "base/Money.h"
#include "db/Sql.h"
#include "payroll/YearToDateStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kStaff = 20;

class CopyDatabaseTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const QString &url : std::as_const(m_databases)) {
            TestServer::dropDatabase(url);
        }
    }

    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    CliRun cli(const QStringList &args, const QString &db = {}) const
    {
        CliRunner runner = CliRunner().home(m_dir.path()).trimErr();
        if (!db.isEmpty()) {
            runner.db(db);
        }
        return runner.run(args);
    }

    QString serverDatabase()
    {
        m_databases << TestServer::createDatabase();
        return m_databases.last();
    }

    // The company file: 20 staff E0000..E0019 with 基本工资 3000 + 10 × n, a wage item of its
    // own (交通补贴, 200 for E0003 only), March 2005 computed and posted.
    void makePostedCompany(const QString &file)
    {
        ASSERT_TRUE(Race::MakeCompanyFile(file, kStaff));
        const QString wages = Race::WriteWagesFile(path(QStringLiteral("wages.csv")), kStaff);
        const QList<QStringList> steps{
            {QStringLiteral("item"), QStringLiteral("add"), QStringLiteral("交通补贴"),
             QStringLiteral("--type"), QStringLiteral("工资薪金所得纳税项")},
            Race::ImportMarch(wages),
            {QStringLiteral("wage"), QStringLiteral("set"), QStringLiteral("2005"),
             QStringLiteral("3"), QStringLiteral("E0003"), QStringLiteral("交通补贴"),
             QStringLiteral("200")},
            {QStringLiteral("wage"), QStringLiteral("compute"), QStringLiteral("2005"),
             QStringLiteral("3")},
            {QStringLiteral("wage"), QStringLiteral("post"), QStringLiteral("2005"),
             QStringLiteral("3"), QStringLiteral("--date"), QStringLiteral("2005-03-31")}};
        for (const QStringList &step : steps) {
            const CliRun r = cli(step, file);
            ASSERT_EQ(r.code, 0) << step.join(u' ').toStdString() << ": " << r.err.toStdString();
        }
    }

    QTemporaryDir m_dir;
    QStringList m_databases;
};

// A value as text that tells the types apart (money by its ten-thousandths).
QString valueText(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Money>()) {
        return QStringLiteral("money:") + QString::number(v.value<Money>().raw());
    }
    return QString::fromLatin1(v.typeName()) + u':' + v.toString();
}

// Whether the table has a key of its own: on the server its rows then have no order of
// writing, only the key's.
bool keyed(const QString &table)
{
    for (const Schema::Table &t : Schema::tables()) {
        if (t.name == table) {
            for (const Schema::Column &c : t.columns) {
                if (c.declaration.contains(QStringLiteral("PRIMARY KEY"))) {
                    return true;
                }
            }
            return !t.constraints.filter(QStringLiteral("PRIMARY KEY")).isEmpty();
        }
    }
    return false;
}

// Every row of every table of a file, as texts, in the order the rows were written; the rows
// of a keyed table sorted.
QHash<QString, QStringList> contentsOf(const QString &file, QStringList *tables)
{
    QHash<QString, QStringList> contents;
    Database db;
    EXPECT_TRUE(db.open(file, DatabasePassword())) << db.lastError().toStdString();
    *tables = db.tables();
    // The import's working table is made afresh by every import: not the company's data.
    tables->removeAll(QStringLiteral("importE"));
    for (const QString &table : std::as_const(*tables)) {
        const QStringList columns = db.columns(table);
        const auto rows = db.query(QStringLiteral("select %1 from %2 order by rowid")
                                       .arg(QuoteIdents(columns), QuoteIdent(table)));
        EXPECT_TRUE(rows.has_value()) << table.toStdString();
        QStringList list;
        for (int r = 0; rows && r < rows->rowCount(); ++r) {
            QStringList row{columns.join(u',')};
            for (int c = 0; c < columns.size(); ++c) {
                row << valueText(rows->value(r, c));
            }
            list << row.join(u'|');
        }
        if (keyed(table)) {
            list.sort();
        }
        contents.insert(table, list);
    }
    return contents;
}

// The report's figure for a table's item, source and target.
QPair<QString, QString> figure(const CliRun &run, const QString &table, const QString &item)
{
    for (int line = 1; line < run.lines().size(); ++line) {
        const auto f = run.fields(line);
        if (f.value(QStringLiteral("表名")) == table && f.value(QStringLiteral("项目")) == item) {
            return {f.value(QStringLiteral("源数据库")), f.value(QStringLiteral("目标数据库"))};
        }
    }
    return {QStringLiteral("<none>"), QStringLiteral("<none>")};
}

QVariant valueIn(const QString &location, const QString &sql)
{
    Database db;
    EXPECT_TRUE(db.open(location, DatabasePassword())) << db.lastError().toStdString();
    return db.scalar(sql).value_or(QVariant());
}

TEST_F(CopyDatabaseTest, APostedMonthGoesToTheServerAndBackRowForRow)
{
    SKIP_UNLESS_SERVER();
    const QString file = path(QStringLiteral("Halvek.mdb"));
    makePostedCompany(file);
    const QString server = serverDatabase();

    CliRun r = cli({QStringLiteral("copy-database"), file, server});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines().value(0), QStringLiteral("表名\t项目\t源数据库\t目标数据库"));
    // Worked by hand: 基本工资 3000 + 10 × n for n = 0..19 is 20 × 3000 + 10 × 190 = 61,900;
    // the allowance is E0003's 200. Income tax of March 2005 (800 deducted, 15 % less 125 on
    // 2,000 to 5,000): (2,200 + 10n) × 15 % − 125 = 205 + 1.5n, summed 4,100 + 285 = 4,385,
    // and E0003's allowance adds 200 × 15 % = 30: 4,415.
    using Pair = QPair<QString, QString>;
    EXPECT_EQ(figure(r, QStringLiteral("Wage"), QStringLiteral("行数")),
              Pair(QStringLiteral("20"), QStringLiteral("20")));
    EXPECT_EQ(figure(r, QStringLiteral("Wage"), QStringLiteral("基本工资")),
              Pair(QStringLiteral("61900"), QStringLiteral("61900")));
    EXPECT_EQ(figure(r, QStringLiteral("Wage"), QStringLiteral("交通补贴")),
              Pair(QStringLiteral("200"), QStringLiteral("200")));
    EXPECT_EQ(figure(r, QStringLiteral("TaxIncome"), QStringLiteral("行数")),
              Pair(QStringLiteral("20"), QStringLiteral("20")));
    EXPECT_EQ(figure(r, QStringLiteral("TaxIncome"), QStringLiteral("Income")),
              Pair(QStringLiteral("62100"), QStringLiteral("62100")));
    EXPECT_EQ(figure(r, QStringLiteral("TaxIncome"), QStringLiteral("TaxMoney")),
              Pair(QStringLiteral("4415"), QStringLiteral("4415")));
    // Every row of the report agrees.
    for (int line = 1; line < r.lines().size(); ++line) {
        const auto f = r.fields(line);
        EXPECT_EQ(f.value(QStringLiteral("源数据库")), f.value(QStringLiteral("目标数据库")))
            << r.lines()[line].toStdString();
    }

    // The delivered rows were not written a second time: five income types, as delivered.
    EXPECT_EQ(valueIn(server, QStringLiteral("select count(*) from Dict_ItemType")).toInt(), 5);
    // The items keep their order (the sheet's columns follow it).
    EXPECT_EQ(valueIn(server, QStringLiteral("select ItemName from Dict_Item order by rowid desc "
                                             "limit 1"))
                  .toString(),
              QStringLiteral("交通补贴"));
    // The next row written on the server does not collide with the copied numbers.
    {
        Database db;
        ASSERT_TRUE(db.open(server, DatabasePassword()));
        const qint64 highest = db.scalar(QStringLiteral("select max(LogID) from OperationLog"))
                                   .value_or(QVariant(-1))
                                   .toLongLong();
        ASSERT_GT(highest, 0);
        EXPECT_TRUE(LogOperation(db, LogKind::Backup, QStringLiteral("复制之后"))) << db.lastError().toStdString();
        EXPECT_EQ(db.scalar(QStringLiteral("select LogID from OperationLog where Detail = '复制之后'"))
                      .value_or(QVariant())
                      .toLongLong(),
                  highest + 1);
        ASSERT_TRUE(db.exec(QStringLiteral("delete from OperationLog where Detail = '复制之后'")));
    }

    // Back into a new file: every table and every row as the original file has them.
    const QString back = path(QStringLiteral("back.mdb"));
    r = cli({QStringLiteral("copy-database"), server, back});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(figure(r, QStringLiteral("TaxIncome"), QStringLiteral("TaxMoney")),
              Pair(QStringLiteral("4415"), QStringLiteral("4415")));
    QStringList originalTables;
    QStringList backTables;
    const auto original = contentsOf(file, &originalTables);
    const auto copied = contentsOf(back, &backTables);
    EXPECT_EQ(backTables, originalTables);
    for (const QString &table : std::as_const(originalTables)) {
        EXPECT_EQ(copied.value(table), original.value(table)) << table.toStdString();
    }
    EXPECT_EQ(original.value(QStringLiteral("Wage")).size(), kStaff);
    // The copy is a database of ours the program opens and writes.
    EXPECT_EQ(cli({QStringLiteral("dept"), QStringLiteral("add"), QStringLiteral("0002"),
                   QStringLiteral("人事部")},
                  back)
                  .code,
              0);
}

TEST_F(CopyDatabaseTest, ATargetThatHoldsSomethingIsRefusedAndKeptAsItIs)
{
    const QString file = path(QStringLiteral("Halvek.mdb"));
    ASSERT_TRUE(Race::MakeCompanyFile(file, 3));
    // An existing file, even an empty one.
    const QString existing = path(QStringLiteral("empty.mdb"));
    ASSERT_TRUE(QFile(existing).open(QIODevice::WriteOnly));
    CliRun r = cli({QStringLiteral("copy-database"), file, existing});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("文件已存在: ") + existing);
    EXPECT_EQ(QFile(existing).size(), 0);
    // Into a new file it goes, once.
    const QString copy = path(QStringLiteral("copy.mdb"));
    r = cli({QStringLiteral("copy-database"), file, copy});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(figure(r, QStringLiteral("Employee"), QStringLiteral("行数")),
              (QPair<QString, QString>(QStringLiteral("3"), QStringLiteral("3"))));
    EXPECT_EQ(cli({QStringLiteral("copy-database"), file, copy}).code, 2);
    // The year's sums kept for cumulative withholding stay behind: the copy makes them again.
    {
        Database db;
        ASSERT_TRUE(db.open(file, DatabasePassword()));
        Transaction tx(db);
        ASSERT_TRUE(YearToDateStore(db).remember(2005, 3) && tx.commit()) << db.lastError().toStdString();
        ASSERT_TRUE(db.tableExists(Schema::kYearToDateState));
    }
    const QString second = path(QStringLiteral("second.mdb"));
    r = cli({QStringLiteral("copy-database"), file, second});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(valueIn(second, QStringLiteral("select count(*) from sqlite_master where name like "
                                             "'YearToDate%'"))
                  .toInt(),
              0);
    // A source that is not a database of ours leaves no file behind.
    const QString nowhere = path(QStringLiteral("nowhere.mdb"));
    r = cli({QStringLiteral("copy-database"), path(QStringLiteral("missing.mdb")), nowhere});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(QFile::exists(nowhere));

    if (!TestServer::active()) {
        return;
    }
    // A server database that is not empty: the refusal of create-database, nothing touched.
    const QString server = serverDatabase();
    ASSERT_EQ(cli({QStringLiteral("copy-database"), file, server}).code, 0);
    ASSERT_TRUE(Race::MakeCompanyFile(path(QStringLiteral("other.mdb")), 5));
    r = cli({QStringLiteral("copy-database"), path(QStringLiteral("other.mdb")), server});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("创建数据库失败: 数据库不是空的"))) << r.err.toStdString();
    EXPECT_EQ(valueIn(server, QStringLiteral("select count(*) from Employee")).toInt(), 3);
}

} // namespace
