// Clerks on several machines meeting on one server database, each a real corvane-cli process:
// what the file achieved by letting one program write at a time must hold between them.

#include "RaceSupport.h"
#include "TestServer.h"

#include "base/Password.h"
#include "db/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test starts a fresh server database with kStaff employees and an imported March 2005 wage
// sheet, built through the command-line program. Several CLI processes then run against it at
// once, and the database is read afterwards. SetUp creates the database, writes the wages file and
// the company, and runs the import. TearDown drops the database only when one was created. number
// opens its own connection for each query, so it reads what the processes committed. kStaff is the
// head count, and every row count below is checked against it.
constexpr int kStaff = 200;

QString code(int employee)
{
    // Pads the number to four decimal digits behind an E, so 7 becomes E0007 and 199 becomes
    // E0199.
    return QStringLiteral("E%1").arg(employee, 4, 10, QLatin1Char('0'));
}

class ServerRace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before anything is created; if it ends the test, m_db is still empty and TearDown's
        // check drops nothing.
        SKIP_UNLESS_SERVER();
        m_db = TestServer::createDatabase();
        ASSERT_FALSE(m_db.isEmpty());
        // The wages file is written under the temporary folder; its path is what the March import
        // below reads.
        const QString wages =
            Race::WriteWagesFile(m_dir.path() + QStringLiteral("/wages.csv"), kStaff);
        ASSERT_TRUE(Race::MakeCompany(m_db, m_dir.path() + QStringLiteral("/staff.csv"), kStaff));
        // Any non-zero exit from the import stops the fixture, so no test runs on a half-made
        // month.
        ASSERT_EQ(CliRunner().db(m_db).run(Race::ImportMarch(wages)).code, 0);
    }
    void TearDown() override
    {
        if (!m_db.isEmpty()) {
            TestServer::dropDatabase(m_db);
        }
    }

    // Opens a new Database on each call rather than keeping one, so each count sees what the
    // processes committed. An empty result becomes -1, which no expected count equals.
    qint64 number(const QString &sql, const QVariantList &params = {})
    {
        Database db;
        EXPECT_TRUE(db.open(m_db, DatabasePassword())) << db.lastError().toStdString();
        return db.scalar(sql, params).value_or(QVariant(-1)).toLongLong();
    }

    QTemporaryDir m_dir;
    QString m_db;
};

TEST_F(ServerRace, OfTwoClerksPostingTheSameMonthExactlyOnePosts)
{
    const QStringList post{QStringLiteral("wage"), QStringLiteral("post"), QStringLiteral("2005"),
                           QStringLiteral("3"),    QStringLiteral("--date"),
                           QStringLiteral("2005-03-31")};
    // Both clerks run the identical post command at the same moment.
    const auto runs = Race::RunTogether(m_db, {post, post});
    // Adds up the zero exit codes: 1 passes, while 0 or 2 fails and prints both error outputs.
    const int posted = (runs[0].code == 0) + (runs[1].code == 0);
    ASSERT_EQ(posted, 1) << runs[0].err.toStdString() << " / " << runs[1].err.toStdString();
    // Whichever run did not exit with 0 is the refused one; its error must carry the
    // already-posted message.
    const CliRun &refused = runs[0].code == 0 ? runs[1] : runs[0];
    EXPECT_TRUE(refused.err.contains(QStringLiteral("工资数据已过账！"))) << refused.err.toStdString();
    // One ledger row per employee, not two.
    EXPECT_EQ(number(QStringLiteral("select count(*) from TaxIncome where TaxYear = 2005 and "
                                    "TaxMonth = 3 and TaxType = '工资所得税'")),
              kStaff);
    // Together with the March count of kStaff, this rules out any employee with a second ledger
    // row.
    EXPECT_EQ(number(QStringLiteral("select count(distinct EmpId) from TaxIncome")), kStaff);
    // All kStaff wage rows end in the posted state, so the one post covered the whole sheet.
    EXPECT_EQ(number(QStringLiteral("select count(*) from Wage where WageState = '已完成'")),
              kStaff);
}

TEST_F(ServerRace, FourClerksTypingIntoDifferentRowsKeepEveryAmount)
{
    // Four clerks times fifty rows cover employees 0 to 199, exactly kStaff, with no row shared
    // between clerks.
    constexpr int kClerks = 4;
    constexpr int kEach = 50;
    std::vector<int> failures(kClerks, 0);
    // Each clerk writes only its own element of failures, so no two clerks touch the same counter.
    Race::InParallel(kClerks, [&](int clerk) {
        for (int k = 0; k < kEach; ++k) {
            // Clerk 2 at k = 7 edits employee 107 (code E0107) and sets 10107.
            const int employee = clerk * kEach + k;
            const CliRun run = CliRunner().db(m_db).run(
                {QStringLiteral("wage"), QStringLiteral("set"), QStringLiteral("2005"),
                 QStringLiteral("3"), code(employee), QStringLiteral("基本工资"),
                 QString::number(10000 + employee)});
            // Counts non-zero exits per clerk; a refused write shows as a failure for that clerk.
            failures[std::size_t(clerk)] += run.code != 0;
        }
    });
    for (int clerk = 0; clerk < kClerks; ++clerk) {
        EXPECT_EQ(failures[std::size_t(clerk)], 0) << "clerk " << clerk;
    }
    // Every one of the 200 amounts is there: 10000 + n for E<n>, in ten-thousandths.
    EXPECT_EQ(number(QStringLiteral("select count(*) from Wage where WageYear = 2005 and "
                                    "WageMonth = 3 and 基本工资 = (10000 + "
                                    "cast(substr(EmpId, 2) as integer)) * 10000")),
              kClerks * kEach);
}

TEST_F(ServerRace, CreateDatabaseRefusesADatabaseThatIsNotEmpty)
{
    // No .db() option here: the database is named only as the command's argument. It already holds
    // the imported company, so creating over it must be refused.
    const CliRun again = CliRunner().run({QStringLiteral("create-database"), m_db});
    EXPECT_NE(again.code, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("数据库不是空的"))) << again.err.toStdString();
    // Nothing of the company was touched.
    EXPECT_EQ(number(QStringLiteral("select count(*) from Employee")), kStaff);
}

} // namespace
