// What only the database server does: connecting, the writers' lock, losing the connection,
// and keeping what the file keeps (names as written, money, comparisons).

#include "TestApp.h"
#include "TestServer.h"

#include "base/Password.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Server, CreateWantsAnEmptyDatabaseAndOpenWantsOurs)
{
    // The test runs only against the database server.
    SKIP_UNLESS_SERVER();
    TestApp app;
    // One Database serves several attempts; after each failure, lastError holds that attempt's
    // message.
    Database db;
    // Ours already: create refuses to write into it.
    EXPECT_FALSE(db.create(app.dbPath(), DatabasePassword()));
    EXPECT_TRUE(db.lastError().startsWith(QStringLiteral("数据库不是空的")))
        << db.lastError().toStdString();

    // A new, empty server database is refused by open because it holds none of the program's data.
    // Once CreateDeliveredDatabase has filled it, open succeeds at the current version.
    const QString empty = TestServer::createDatabase();
    EXPECT_FALSE(db.open(empty, DatabasePassword()));
    EXPECT_TRUE(db.lastError().startsWith(QStringLiteral("数据库中没有本程序的数据")))
        << db.lastError().toStdString();
    ASSERT_TRUE(CreateDeliveredDatabase(empty));
    EXPECT_TRUE(db.open(empty, DatabasePassword())) << db.lastError().toStdString();
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
    // The connection is closed before the database is dropped.
    db.close();
    TestServer::dropDatabase(empty);

    // This is the same URL with only the path changed to a database that does not exist. It is
    // reported as a lost connection with the unreachable message, not as the no-data message.
    QUrl missing(app.dbPath());
    missing.setPath(QStringLiteral("/no_such_database"));
    EXPECT_FALSE(db.open(missing.toString(), DatabasePassword()));
    EXPECT_TRUE(db.lastErrorWasConnectionLost());
    EXPECT_TRUE(db.lastError().startsWith(ServerUnreachableMessage()))
        << db.lastError().toStdString();
}

TEST(Server, AWriterWaitsForAnotherAndGivesUpAsBusyAfterTheTimeout)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    // A second connection begins a transaction and writes in it, so it holds the writers' lock
    // until it commits.
    Database holder;
    ASSERT_TRUE(holder.open(app.dbPath(), DatabasePassword()));
    auto held = std::make_unique<Transaction>(holder);
    ASSERT_TRUE(held->isActive());
    ASSERT_TRUE(
        holder.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('持有者')")));
    // The thread commits after 300 ms. Until then the Transaction below waits in its constructor
    // for the lock.
    std::thread release([&] {
        QThread::msleep(300);
        EXPECT_TRUE(held->commit());
    });
    QElapsedTimer waited;
    waited.start();
    {
        Transaction tx(app.db());
        ASSERT_TRUE(tx.isActive()) << app.db().lastError().toStdString();
        // The holder's row is there once the lock is ours: a check made now still holds.
        EXPECT_EQ(
            app.scalar(QStringLiteral("select count(*) from Dict_TaxType where TaxType = '持有者'"))
                .toInt(),
            1);
        EXPECT_TRUE(tx.commit());
    }
    // 250 is below the 300 ms sleep, so the check asks only that the wait covered most of it.
    EXPECT_GE(waited.elapsed(), 250);
    release.join();

    // Past the wait: busy, not a fault of the statement; and the connection stays usable.
    Transaction again(holder);
    ASSERT_TRUE(again.isActive());
    // With a 50 ms timeout, the next transaction gives up quickly and reports busy instead of
    // waiting.
    app.db().setBusyTimeout(50);
    {
        Transaction tx(app.db());
        EXPECT_FALSE(tx.isActive());
        EXPECT_TRUE(app.db().lastErrorWasBusy()) << app.db().lastError().toStdString();
    }
    EXPECT_TRUE(app.db().exec(QStringLiteral("select 1")));
    // Readers never wait for a writer.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Dict_TaxType")).toInt(), 6);
}

TEST(Server, ALostConnectionSaysSoAndTheNextStatementConnectsAgain)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    Database admin;
    ASSERT_TRUE(admin.open(app.dbPath(), DatabasePassword()));
    // Looks up the server process behind app's connection and ends it from the admin connection.
    // The 100 ms sleep gives the termination time to take effect.
    const auto cut = [&] {
        const auto pid = app.scalar(QStringLiteral("select pg_backend_pid()"));
        EXPECT_TRUE(admin.exec(QStringLiteral("select pg_terminate_backend(?)"), {pid}));
        QThread::msleep(100);
    };
    cut();
    // The first statement after the cut fails as a lost connection. The next one, below, connects
    // again and succeeds.
    EXPECT_FALSE(app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('a')")));
    EXPECT_TRUE(app.db().lastErrorWasConnectionLost());
    EXPECT_TRUE(app.db().lastError().startsWith(ServerUnreachableMessage()))
        << app.db().lastError().toStdString();
    EXPECT_TRUE(app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('b')")))
        << app.db().lastError().toStdString();

    // Lost inside a transaction: the rest of it fails, nothing of it lands, and after it the
    // connection is made again.
    Statement prepared = app.db().prepare(QStringLiteral("select count(*) from Dict_TaxType"));
    {
        // Row 'c' is written inside the transaction before the cut, so it is lost with the
        // transaction; 'd' and 'e' fail and the commit fails.
        Transaction tx(app.db());
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(
            app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('c')")));
        cut();
        EXPECT_FALSE(
            app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('d')")));
        EXPECT_FALSE(
            app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('e')")));
        EXPECT_TRUE(app.db().lastErrorWasConnectionLost());
        EXPECT_FALSE(tx.commit());
    }
    // A statement prepared before is prepared again on the new connection.
    ASSERT_TRUE(prepared.next()) << app.db().lastError().toStdString();
    // 6 is the five delivered types plus 'b'. The count of exactly one row among 'a' to 'e'
    // confirms that only 'b' landed.
    EXPECT_EQ(prepared.int64(0), 6);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Dict_TaxType where TaxType in "
                                        "('a', 'b', 'c', 'd', 'e')"))
                  .toInt(),
              1);
}

TEST(Server, NamesComeBackAsWrittenAndMoneyAsMoney)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    Database &db = app.db();
    // A name with a space and a 25-character name test that names come back exactly as written.
    ASSERT_TRUE(
        db.addColumn(QStringLiteral("Wage"), QStringLiteral("Bonus A"), QStringLiteral("MONEY")));
    const QString longName = QString(25, QChar(u'奖'));
    ASSERT_TRUE(db.addColumn(QStringLiteral("Wage"), longName, QStringLiteral("MONEY")));
    // Asking with lower-case "wage" still returns the column names as written.
    EXPECT_EQ(db.columns(QStringLiteral("wage")).mid(0, 3),
              (QStringList{QStringLiteral("WageID"), QStringLiteral("WageYear"),
                           QStringLiteral("WageMonth")}));
    EXPECT_TRUE(db.columns(QStringLiteral("Wage")).endsWith(longName));
    EXPECT_TRUE(db.columns(QStringLiteral("Wage")).contains(QStringLiteral("Bonus A")));
    // The long name goes through QuoteIdent, while "Bonus A" is quoted by hand in the SQL text.
    app.exec(QStringLiteral(
                 "insert into Wage (WageYear, EmpId, \"Bonus A\", %1) values (2005, 'E1', ?, ?)")
                 .arg(QuoteIdent(longName)),
             {QVariant::fromValue(Money::fromYuan(12)), QVariant::fromValue(Money::fromYuan(3))});
    const auto r = db.query(QStringLiteral("select * from Wage"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->columns().contains(QStringLiteral("EmpId")));
    EXPECT_TRUE(r->columns().contains(QStringLiteral("Bonus A")));
    EXPECT_TRUE(r->columns().contains(longName));
    EXPECT_EQ(r->value(0, QStringLiteral("Bonus A")).value<Money>(), Money::fromYuan(12));
    EXPECT_EQ(r->value(0, longName).value<Money>(), Money::fromYuan(3));
    // A count is a number; a sum over money is ten-thousandths, as on the file.
    const auto sums = db.query(QStringLiteral("select count(*) as n, sum(\"Bonus A\") as total, "
                                              "empid as Code from Wage"
                                              " group by EmpId"));
    ASSERT_TRUE(sums);
    // The aliases keep their case: "Code" comes back as written, although the column is EmpId.
    EXPECT_EQ(sums->columns(),
              (QStringList{QStringLiteral("n"), QStringLiteral("total"), QStringLiteral("Code")}));
    EXPECT_EQ(sums->value(0, 0).metaType().id(), QMetaType::LongLong);
    // The raw sum 120000 is in ten-thousandths of a yuan. money() turns it into 12 yuan.
    EXPECT_EQ(sums->value(0, 1).toLongLong(), 120000);
    EXPECT_EQ(sums->money(0, 1), Money::fromYuan(12));
}

TEST(Server, PasswordsComeFromPgpassOrTheEnvironment)
{
    SKIP_UNLESS_SERVER();
    TestApp app;
    const QString role = QStringLiteral("corvane_password");
    // The test cluster asks this role (and only it) for its password.
    app.exec(QStringLiteral("do $$ begin if not exists (select from pg_roles where rolname = "
                            "'corvane_password') then create role corvane_password login "
                            "password 'Pw-2468'; end if; end $$"));
    app.exec(QStringLiteral("grant select on all tables in schema public to corvane_password"));
    const QString url = TestServer::withUser(app.dbPath(), role);

    // With no PGPASSWORD and a pgpass path that does not exist, no password is found, and open
    // fails with the unreachable message.
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
    Database db;
    EXPECT_FALSE(db.open(url, DatabasePassword()));
    EXPECT_TRUE(db.lastError().startsWith(ServerUnreachableMessage()));

    qputenv("PGPASSWORD", "Pw-2468");
    EXPECT_TRUE(db.open(url, DatabasePassword())) << db.lastError().toStdString();
    qunsetenv("PGPASSWORD");

    // The pgpass line matches any host, port and database for this role only.
    QTemporaryFile pgpass;
    ASSERT_TRUE(TestServer::usePasswordFile(pgpass, "*:*:*:corvane_password:Pw-2468\n"));
    EXPECT_TRUE(db.open(url, DatabasePassword())) << db.lastError().toStdString();
    qunsetenv("PGPASSFILE");

    // The settings dialog's password, when nothing else gives one.
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
    Database withPassword;
    withPassword.setServerPassword(QStringLiteral("Pw-2468"));
    EXPECT_TRUE(withPassword.open(url, DatabasePassword()))
        << withPassword.lastError().toStdString();
    qunsetenv("PGPASSFILE");
}

} // namespace
