// corvane-cli is killed (SIGKILL) at random moments of posting a month of several thousand
// employees. After every kill the month is either posted whole with its one line in the
// operations log, or not posted at all and without the line; a month left unposted is then
// posted whole by the next run. On the file and on the database server alike (each round works
// on a copy of the company: a copied file, or a database made from it as a template).
//
// CORVANE_FAULT_ROUNDS sets the number of kills (12 by default); CORVANE_FAULT_SEED repeats a
// run (the seed is printed).

#include "CliRunner.h"
#include "OrgFixture.h"
#include "TestApp.h"
#include "TestServer.h"

#include "base/Password.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int kStaff = 4000;

int envOr(const char *name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok ? n : fallback;
}

struct State
{
    int posted = 0; // wage rows marked posted
    int ledger = 0; // ledger rows
    int lines = 0;  // "工资过账" lines
};

State stateOf(const QString &path)
{
    Database db; // opened as the next start would: a journal left by the kill is rolled back
    EXPECT_TRUE(db.open(path, DatabasePassword())) << db.lastError().toStdString();
    const auto count = [&](const char *sql) {
        return db.scalar(QString::fromUtf8(sql)).value_or(QVariant(-1)).toInt();
    };
    return {count("select count(*) from Wage where WageState = '已完成'"),
            count("select count(*) from TaxIncome"),
            count("select count(*) from OperationLog where Kind = '工资过账'")};
}

// A copy of the company at `source` to post on: a file beside it, or a database on the server.
QString copyOf(const QString &source, const QString &file)
{
    if (TestServer::active()) {
        return TestServer::copyDatabase(source);
    }
    return QFile::copy(source, file) ? file : QString();
}

void removeCopy(const QString &copy)
{
    if (TestServer::active()) {
        TestServer::dropDatabase(copy);
    } else {
        QFile::remove(copy);
    }
}

TEST(KillDuringPosting, LeavesEitherTheWholePostingWithItsLineOrNeither)
{
    TestApp app;
    {
        Transaction tx(app.db());
        OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("车间"));
        for (int i = 0; i < kStaff; ++i) {
            OrgFixture::addEmp(app.db(), QStringLiteral("E%1").arg(i, 5, 10, QChar(u'0')),
                               QStringLiteral("员工%1").arg(i), QStringLiteral("0001"));
        }
        ASSERT_TRUE(tx.commit());
    }
    app.db().close();
    const CliRun generated = CliRunner().db(app.dbPath()).run({"wage", "generate", "2005", "3"});
    ASSERT_EQ(generated.code, 0) << generated.err.toStdString();

    const QStringList post{"wage", "post", "2005", "3", "--date", "2005-04-05", "--db"};
    const QString trial = copyOf(app.dbPath(), app.dir() + QStringLiteral("trial.mdb"));
    ASSERT_FALSE(trial.isEmpty());
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(CliRunner().run(post + QStringList{trial}).code, 0);
    const int fullMs = int(timer.elapsed());
    const State whole = stateOf(trial);
    ASSERT_EQ(whole.posted, kStaff);
    ASSERT_EQ(whole.lines, 1);
    removeCopy(trial);

    const auto seed = quint32(
        envOr("CORVANE_FAULT_SEED", int(QRandomGenerator::global()->generate() & 0x7fffffff)));
    const int rounds = envOr("CORVANE_FAULT_ROUNDS", 12);
    std::printf("seed %u, %d rounds, a whole posting takes %d ms\n", seed, rounds, fullMs);
    QRandomGenerator random(seed);
    int before = 0;
    int after = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString file =
            copyOf(app.dbPath(), app.dir() + QStringLiteral("round%1.mdb").arg(round));
        ASSERT_FALSE(file.isEmpty());
        // Past the whole run's time too, so that some kills land after the commit.
        const int delay = int(random.bounded(fullMs * 3 / 2 + 1));
        SCOPED_TRACE(
            QStringLiteral("round %1 killed after %2 ms").arg(round).arg(delay).toStdString());
        QProcess child;
        CliRunner().start(child, post + QStringList{file});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(ulong(delay));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        // On the server the killed client's work ends when the server notices: until then a
        // commit it had already sent may still be landing.
        if (TestServer::active()) {
            ASSERT_TRUE(TestServer::waitUntilUnused(file));
        }
        const State s = stateOf(file);
        if (s.lines == 0) {
            EXPECT_EQ(s.posted, 0);
            EXPECT_EQ(s.ledger, 0);
            ++before;
            // Nothing half posted stands in the way: the next run posts the month whole.
            const CliRun again = CliRunner().run(post + QStringList{file});
            EXPECT_EQ(again.code, 0) << again.err.toStdString();
            const State posted = stateOf(file);
            EXPECT_EQ(posted.posted, whole.posted);
            EXPECT_EQ(posted.ledger, whole.ledger);
            EXPECT_EQ(posted.lines, 1);
        } else {
            EXPECT_EQ(s.lines, 1);
            EXPECT_EQ(s.posted, whole.posted);
            EXPECT_EQ(s.ledger, whole.ledger);
            ++after;
        }
        removeCopy(file);
    }
    std::printf("%d kills left nothing, %d the whole posting\n", before, after);
}

} // namespace
