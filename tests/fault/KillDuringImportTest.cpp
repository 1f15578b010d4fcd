// corvane-cli wage import is killed (SIGKILL) at random moments of importing a month of 3,000
// employees. Afterwards the month is as it was (no rows) or wholly imported and computed: never
// a month of amounts whose gross, tax and net are still 0, which posting would carry into the
// ledger without its tax. Posting what is there then gives the ledger the sheet's own tax.
//
// On the file and on the database server alike (each round starts from a copy of the company).
//
// CORVANE_FAULT_ROUNDS sets the number of kills (a longer soak by hand); CORVANE_FAULT_SEED
// repeats a run (the seed is printed).

#include "CliRunner.h"
#include "RaceSupport.h"
#include "TestServer.h"

#include "base/Password.h"
#include "db/Database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kStaff = 3000;

qint64 number(Database &db, const char *sql)
{
    return db.scalar(QString::fromUtf8(sql)).value_or(QVariant(-1)).toLongLong();
}

TEST(KillDuringImport, TheMonthIsUntouchedOrImportedAndComputed)
{
    QTemporaryDir dir;
    const bool server = TestServer::active();
    const QString company =
        server ? TestServer::createDatabase() : dir.path() + QStringLiteral("/company.mdb");
    ASSERT_FALSE(company.isEmpty());
    ASSERT_TRUE(
        Race::MakeCompany(company, dir.path() + QStringLiteral("/staff.csv"), kStaff));
    const QString wages = Race::WriteWagesFile(dir.path() + QStringLiteral("/wages.csv"), kStaff);
    QString db = server ? QString() : dir.path() + QStringLiteral("/round.mdb");
    const auto fresh = [&] {
        if (server) {
            if (!db.isEmpty()) {
                TestServer::dropDatabase(db);
            }
            db = TestServer::copyDatabase(company);
            return !db.isEmpty();
        }
        QFile::remove(db);
        QFile::remove(db + QStringLiteral("-journal"));
        return QFile::copy(company, db);
    };

    // How long the import takes uncut, on this machine.
    ASSERT_TRUE(fresh());
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(CliRunner().db(db).run(Race::ImportMarch(wages)).code, 0);
    const qint64 duration = qMax<qint64>(timer.elapsed(), 20);

    const quint32 seed = Race::EnvNumber("CORVANE_FAULT_SEED",
                                         int(QRandomGenerator::global()->generate() & 0x7fffffff));
    const int rounds = Race::EnvNumber("CORVANE_FAULT_ROUNDS", 12);
    std::printf("seed %u, %d rounds, an import takes %lld ms\n", seed, rounds, duration);
    QRandomGenerator random(seed);
    int killed = 0;
    int imported = 0;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(fresh());
        const qint64 delay = random.bounded(duration * 11 / 10);
        SCOPED_TRACE(
            QStringLiteral("round %1: killed after %2 ms").arg(round).arg(delay).toStdString());
        killed += CliRunner().db(db).runKilledAfter(Race::ImportMarch(wages), delay) ? 1 : 0;
        // The server ends the killed client's work when it notices; a commit already sent may
        // still be landing until then.
        if (server) {
            ASSERT_TRUE(TestServer::waitUntilUnused(db));
        }

        Database file; // opened as the next start would: a journal left by the kill rolls back
        ASSERT_TRUE(file.open(db, DatabasePassword())) << file.lastError().toStdString();
        if (!server) {
            ASSERT_EQ(file.scalar(QStringLiteral("pragma integrity_check"))->toString(),
                      QStringLiteral("ok"));
        }
        const qint64 rows = number(file, "select count(*) from Wage where WageMonth = 3");
        const qint64 computed = number(file, "select count(*) from Wage where WageMonth = 3 and "
                                             "应发工资 = 基本工资 and 减除费用 = 8000000 and "
                                             "纳税额 > 0");
        ASSERT_TRUE(rows == 0 || rows == kStaff) << rows << " rows";
        ASSERT_EQ(computed, rows) << "rows imported but not computed";
        file.close();
        if (rows == 0) {
            continue;
        }
        ++imported;
        // Posting carries the sheet's tax into the ledger.
        ASSERT_EQ(
            CliRunner()
                .db(db)
                .run({QStringLiteral("wage"), QStringLiteral("post"), QStringLiteral("2005"),
                      QStringLiteral("3"), QStringLiteral("--date"), QStringLiteral("2005-03-31")})
                .code,
            0);
        ASSERT_TRUE(file.open(db, DatabasePassword()));
        EXPECT_EQ(number(file, "select sum(TaxMoney) from TaxIncome"),
                  number(file, "select sum(纳税额) from Wage where WageMonth = 3"));
    }
    if (server) {
        TestServer::dropDatabase(db);
        TestServer::dropDatabase(company);
    }
    EXPECT_GT(killed, rounds / 3) << "the kills should land inside the import";
    std::printf("%d of %d imports killed midway, %d months imported whole\n", killed, rounds,
                imported);
}

} // namespace
