/*
 * Tests the Database wrapper: refusing files it cannot read, query results, bound parameters,
 * nested transactions, rebuilding a table to add or drop a column, the encrypted file, and
 * fileMark. Each test starts from a fresh TestApp whose db() is already open. Tests without
 * SKIP_ON_SERVER also run against a server, and the fileMark test branches on isServer() for that
 * case. The helpers app.exec and app.scalar run their statements on the same connection as
 * app.db().
 */
#include "TestApp.h"
#include "TestServer.h"

#include "base/Password.h"
#include "db/Sql.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(Database, OpenRefusesMissingFilesWrongPasswordsAndForeignFiles)
{
    SKIP_ON_SERVER();
    TestApp app;
    Database db;
    EXPECT_FALSE(db.open(app.dir() + QStringLiteral("none.mdb"), DatabasePassword()));
    // A failed open of a missing path must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(app.dir() + QStringLiteral("none.mdb")));
    EXPECT_FALSE(db.open(app.dbPath(), QStringLiteral("wrong")));
    EXPECT_FALSE(db.lastError().isEmpty());

    QFile text(app.dir() + QStringLiteral("notes.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_FALSE(db.open(text.fileName(), DatabasePassword()));
    QFile empty(app.dir() + QStringLiteral("empty.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(db.open(empty.fileName(), DatabasePassword()));
    EXPECT_FALSE(db.isOpen());

    // After several failed opens, the same Database object can still connect through an explicit
    // connection string.
    EXPECT_TRUE(db.openConnection(BuildConnectionString(app.dbPath(), DatabasePassword())));
}

TEST(Database, ResultsKeepAliasesTypesAndCursor)
{
    TestApp app;
    auto r = app.db().query(QStringLiteral("select TaxType as 所得项目, BaseMoney as 费用, count(*) as n "
                                           "from TaxBase where EmpType = ? group by TaxType, BaseMoney"),
                            {QStringLiteral("外方")});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->columns(), (QStringList{QStringLiteral("所得项目"), QStringLiteral("费用"), QStringLiteral("n")}));
    ASSERT_EQ(r->rowCount(), 1);
    EXPECT_EQ(r->text(0, QStringLiteral("所得项目")), QStringLiteral("工资所得税"));
    EXPECT_EQ(r->money(0, QStringLiteral("费用")), Money::fromYuan(4000));
    // The alias is "n" but the lookup uses "N": column names are matched without regard to case.
    EXPECT_EQ(r->integer(0, QStringLiteral("N")), 1);
    EXPECT_TRUE(r->first());
    // The result holds one row, so first() lands on it and next() has nowhere to go.
    EXPECT_FALSE(r->next());

    EXPECT_FALSE(app.db().query(QStringLiteral("select * from NoSuchTable")).has_value());
    EXPECT_TRUE(app.db().lastError().contains(QStringLiteral("NoSuchTable")));
}

TEST(Database, BoundTextIsStoredLiterally)
{
    TestApp app;
    // The value mixes quotes, brackets, LIKE wildcards, a statement separator and a comment. Bound
    // as a parameter, it comes back unchanged, and the Employee table still exists.
    const QString name = QStringLiteral("O'Neil \"x\" [a] 50% _; drop table Employee; --");
    app.exec(QStringLiteral("insert into Employee (EmpID, EmpName) values (?, ?)"), {QStringLiteral("0001"), name});
    EXPECT_EQ(app.scalar(QStringLiteral("select EmpName from Employee where EmpID = ?"), {QStringLiteral("0001")}).toString(),
              name);
    EXPECT_TRUE(app.db().tableExists(QStringLiteral("Employee")));
}

TEST(Database, TransactionRollsBackUnlessCommittedAndNests)
{
    TestApp app;
    {
        Transaction tx(app.db());
        app.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('a')"));
    }
    // The uncommitted 'a' was undone when tx left scope, so the count is what the dictionary held
    // before.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Dict_TaxType")).toInt(), 5);
    {
        Transaction outer(app.db());
        app.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('b')"));
        {
            Transaction inner(app.db());
            // This inner transaction ends uncommitted, which undoes only 'c'. The outer
            // transaction goes on, and its later commit keeps 'b' and 'd'.
            app.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('c')"));
        }
        {
            Transaction inner(app.db());
            app.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('d')"));
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(outer.commit());
    }
    // length() = 1 picks out the one-letter values inserted here.
    auto r = app.db().query(QStringLiteral("select TaxType from Dict_TaxType where length(TaxType) = 1 order by 1"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->rowCount(), 2);
    EXPECT_EQ(r->text(0, 0), QStringLiteral("b"));
    EXPECT_EQ(r->text(1, 0), QStringLiteral("d"));
}

TEST(Database, AddAndDropColumnKeepOrderKeysDefaultsAndSequence)
{
    TestApp app;
    Database &db = app.db();
    ASSERT_TRUE(db.addColumn(QStringLiteral("Wage"), QStringLiteral("奖金\"A"), QStringLiteral("MONEY")));
    app.exec(QStringLiteral("insert into Wage (WageYear, WageMonth, EmpId, 基本工资) values (2005, 1, 'a', 10000)"));
    app.exec(QStringLiteral("insert into Wage (WageYear, WageMonth, EmpId) values (2005, 1, 'b')"));
    app.exec(QStringLiteral("delete from Wage where EmpId = 'b'"));

    QStringList before = db.columns(QStringLiteral("Wage"));
    const QStringList indexes = app.indexes(QStringLiteral("Wage"));
    // The count is checked before the drop, so the comparison after the rebuild is meaningful.
    ASSERT_EQ(indexes.size(), 4); // period, folded code, department, sheet row
    ASSERT_TRUE(db.dropColumn(QStringLiteral("Wage"), QStringLiteral("基本工资"))) << db.lastError().toStdString();
    before.removeAll(QStringLiteral("基本工资"));
    EXPECT_EQ(db.columns(QStringLiteral("Wage")), before);
    EXPECT_EQ(before.first(), QStringLiteral("WageID"));
    EXPECT_EQ(before.at(1), QStringLiteral("WageYear"));

    // Defaults and indexes stay; the autonumber goes on after the deleted row's number.
    app.exec(QStringLiteral("insert into Wage (WageYear, WageMonth, EmpId) values (2005, 2, 'c')"));
    // Rows 'a' = 1 and 'b' = 2 were inserted, and 'b' was deleted before the drop. The next id is
    // 3, not 2, so the rebuilt table kept its autonumber sequence.
    EXPECT_EQ(app.scalar(QStringLiteral("select WageID from Wage where EmpId = 'c'")).toInt(), 3);
    // 应发工资 was never given a value, so the 0 comes from a default that survived the rebuild.
    EXPECT_EQ(app.scalar(QStringLiteral("select 应发工资 from Wage where EmpId = 'c'")).toInt(), 0);
    EXPECT_EQ(app.indexes(QStringLiteral("Wage")), indexes);

    EXPECT_FALSE(db.dropColumn(QStringLiteral("Wage"), QStringLiteral("NoSuchColumn")));
    // A drop that fails leaves the column list exactly as it was.
    EXPECT_EQ(db.columns(QStringLiteral("Wage")), before);
    ASSERT_TRUE(db.dropColumn(QStringLiteral("Wage"), QStringLiteral("奖金\"A")));
    // The table is named here in lower case and is still found, so table names are matched without
    // regard to case.
    EXPECT_FALSE(db.hasColumn(QStringLiteral("wage"), QStringLiteral("奖金\"A")));
}

TEST(Database, ColumnWithQuotesAndBracketsKeepsTheOthersIntact)
{
    TestApp app;
    Database &db = app.db();
    const QString odd = QStringLiteral("a\"b'[c] %d");
    const QStringList before = db.columns(QStringLiteral("Wage"));
    ASSERT_TRUE(db.addColumn(QStringLiteral("Wage"), odd, QStringLiteral("MONEY")));
    // The odd name has to go through QuoteIdent to appear in SQL text. The Money values themselves
    // are bound as parameters.
    app.exec(QStringLiteral("insert into Wage (EmpId, 基本工资, %1) values (?, ?, ?)").arg(QuoteIdent(odd)),
             {QStringLiteral("e1"), QVariant::fromValue(Money::fromYuan(3000)), QVariant::fromValue(Money::fromYuan(7))});
    EXPECT_EQ(app.scalar(QStringLiteral("select %1 from Wage").arg(QuoteIdent(odd))).value<Money>(), Money::fromYuan(7));
    ASSERT_TRUE(db.dropColumn(QStringLiteral("Wage"), odd)) << db.lastError().toStdString();
    EXPECT_EQ(db.columns(QStringLiteral("Wage")), before);
    EXPECT_EQ(app.scalar(QStringLiteral("select 基本工资 from Wage where EmpId = 'e1'")).value<Money>(), Money::fromYuan(3000));
}

TEST(Database, FailedStatementInATransactionLeavesNothingBehind)
{
    TestApp app;
    {
        Transaction tx(app.db());
        app.exec(QStringLiteral("insert into Department (DeptID, DeptName) values ('0001', 'a')"));
        // This insert fails, but a failed statement does not roll anything back by itself. The
        // insert before it is removed only because tx is never committed.
        EXPECT_FALSE(app.db().exec(QStringLiteral("insert into Department (DeptID, DeptName) values ('00002', 'b')")));
        // the service gives up without committing
    }
    // The count equals what Department held before the transaction, so neither insert remains.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Department")).toInt(), 1);
}

TEST(Database, FileIsEncrypted)
{
    SKIP_ON_SERVER();
    TestApp app;
    QFile f(app.dbPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with the header "SQLite format 3"; an encrypted one must not.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
}

TEST(Database, TheFileMarkMovesWithEveryWriteFromAnyConnectionAndNeverWithReading)
{
    TestApp app;
    Database &db = app.db();
    if (db.isServer()) {
        EXPECT_FALSE(db.fileMark().has_value()); // a server leaves no such trace
        return;
    }
    const auto start = db.fileMark();
    ASSERT_TRUE(start.has_value());
    app.scalar(QStringLiteral("select count(*) from Wage"));
    // A read leaves the mark unchanged.
    EXPECT_EQ(db.fileMark(), start);

    // This connection's own rows, inside a transaction and after it.
    {
        Transaction tx(db);
        app.exec(QStringLiteral("insert into Wage (WageYear, WageMonth, EmpId) values (2005, 1, 'a')"));
        const auto inside = db.fileMark();
        EXPECT_NE(inside, start);
        ASSERT_TRUE(tx.commit());
        // The mark already moved at the write inside the transaction, so the commit itself leaves
        // it unchanged.
        EXPECT_EQ(db.fileMark(), inside); // committing writes nothing new
    }
    auto before = db.fileMark();
    // The shape of a table (a new item's column) without a row written.
    ASSERT_TRUE(db.addColumn(QStringLiteral("Wage"), QStringLiteral("高温补贴"), QStringLiteral("MONEY")));
    EXPECT_NE(db.fileMark(), before);

    // Another program's commit.
    before = db.fileMark();
    {
        Database other;
        ASSERT_TRUE(other.open(app.dbPath(), DatabasePassword()));
        EXPECT_EQ(db.fileMark(), before); // opening it writes nothing
        ASSERT_TRUE(other.exec(QStringLiteral("update Wage set EmpId = 'b'")));
    }
    // Other's update is committed when it closes at the end of its block. Only then is db's mark
    // compared.
    EXPECT_NE(db.fileMark(), before);
}

TEST(Database, QuoteIdentDoublesInnerQuotes)
{
    EXPECT_EQ(QuoteIdent(QStringLiteral("基本工资")), QStringLiteral("\"基本工资\""));
    // An inner double quote is doubled: a"b becomes "a""b".
    EXPECT_EQ(QuoteIdent(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

} // namespace
