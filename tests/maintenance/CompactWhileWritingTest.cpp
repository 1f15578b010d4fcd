// Scheduled compactions and restores beside programs that write: corvane-cli processes add
// departments one after another while others compact the same file again and again. No
// write may fail because the file was replaced under it, and every write reported done
// stays. A program that keeps the file open (the desktop program) makes them wait, then
// give up saying that the file is in use, without touching it.
//
// CORVANE_RACE_ROUNDS sets the number of rounds (a longer soak by hand).

#include "RaceSupport.h"
#include "TestApp.h"
#include "TestServer.h"

#include "base/Password.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>

namespace {

QString deptCode(int writer, int i)
{
    return QStringLiteral("%1%2").arg(QChar(u'A' + writer)).arg(i, 3, 10, QLatin1Char('0'));
}

TEST(CompactWhileWriting, NoWriteFailsOrIsLostWhileTheFileIsCompacted)
{
    SKIP_ON_SERVER();
    constexpr int kWriters = 2;
    constexpr int kWrites = 25;
    constexpr int kCompactions = 6;
    const int rounds = Race::Rounds(1);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        TestApp app;
        app.db().close();
        // A second name keeps the original file's inode taken, so that a replacement can never
        // be given the same number again and look like the file it replaced.
        const QString original = app.dir() + QStringLiteral("original.link");
        ASSERT_EQ(::link(QFile::encodeName(app.dbPath()).constData(),
                         QFile::encodeName(original).constData()),
                  0);
        const QString inode = FileIdentity(app.dbPath());
        std::vector<std::vector<CliRun>> writes(kWriters);
        std::vector<CliRun> compactions;
        std::atomic<int> writersLeft{kWriters};
        Race::InParallel(kWriters + 1, [&](int thread) {
            const CliRunner cli = CliRunner().home(app.dir()).db(app.dbPath());
            if (thread == kWriters) {
                for (int i = 0; i < kCompactions && writersLeft > 0; ++i) {
                    compactions.push_back(cli.run({QStringLiteral("compact")}));
                }
                return;
            }
            for (int i = 0; i < kWrites; ++i) {
                writes[std::size_t(thread)].push_back(
                    cli.run({QStringLiteral("dept"), QStringLiteral("add"), deptCode(thread, i),
                             QStringLiteral("部门%1").arg(deptCode(thread, i))}));
            }
            --writersLeft;
        });

        Database db;
        ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
        int failed = 0;
        int lost = 0;
        for (int w = 0; w < kWriters; ++w) {
            for (int i = 0; i < kWrites; ++i) {
                const CliRun &r = writes[std::size_t(w)][std::size_t(i)];
                if (r.code != 0) {
                    ++failed;
                    ADD_FAILURE() << deptCode(w, i).toStdString() << ": " << r.err.toStdString();
                    continue;
                }
                lost +=
                    db.scalar(QStringLiteral("select count(*) from Department where DeptID = ?"),
                              {deptCode(w, i)})
                                ->toInt() == 1
                        ? 0
                        : 1;
            }
        }
        EXPECT_EQ(failed, 0) << "of " << kWriters * kWrites << " writes";
        EXPECT_EQ(lost, 0);
        int compacted = 0;
        for (const CliRun &c : compactions) {
            EXPECT_TRUE(c.code == 0 || c.err.contains(QStringLiteral("数据库正被其他程序使用")))
                << c.err.toStdString();
            compacted += c.code == 0 ? 1 : 0;
        }
        EXPECT_GT(compacted, 0) << "the compactions should get in between the writers";
        EXPECT_NE(FileIdentity(app.dbPath()), inode);
    }
}

TEST(CompactWhileWriting, AFileKeptOpenIsNeitherCompactedNorRestored)
{
    SKIP_ON_SERVER();
    TestApp app; // app.db() is the desktop program, open all along
    const QString backup = app.dir() + QStringLiteral("备份.mdb");
    const CliRunner cli = CliRunner().home(app.dir()).db(app.dbPath()).trimErr();
    ASSERT_EQ(cli.run({QStringLiteral("backup"), backup}).code, 0);
    const QString inode = FileIdentity(app.dbPath());

    CliRun r = cli.run({QStringLiteral("compact"), QStringLiteral("--wait"), QStringLiteral("1")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("压缩数据库失败: 数据库正被其他程序使用，请稍后再试！"));
    r = cli.run({QStringLiteral("restore"), backup, QStringLiteral("--wait"), QStringLiteral("1")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("数据库正被其他程序使用，请稍后再试！"));
    EXPECT_EQ(FileIdentity(app.dbPath()), inode);
    EXPECT_TRUE(app.db().exec(QStringLiteral("insert into Dict_TaxType (TaxType) values ('照写')")))
        << app.db().lastError().toStdString();

    // Closed, both go through at once.
    app.db().close();
    EXPECT_EQ(
        cli.run({QStringLiteral("compact"), QStringLiteral("--wait"), QStringLiteral("0")}).code,
        0);
    EXPECT_EQ(
        cli.run({QStringLiteral("restore"), backup, QStringLiteral("--wait"), QStringLiteral("0")})
            .code,
        0);
    EXPECT_EQ(
        cli.run({QStringLiteral("compact"), QStringLiteral("--wait"), QStringLiteral("x")}).code,
        2);
}

} // namespace
