// The year's sums a cumulative posting keeps, while another corvane-cli process posts back pay
// paid in the month before at the same moment. Whichever gets the file first, the sums the next
// month starts from are the year as its rows say it: the wage posting reads the year with the
// back pay in it when that came first, and back pay posted after it forgets the sums.
//
// CORVANE_RACE_ROUNDS sets the number of rounds (a longer soak by hand).

#include "RaceSupport.h"
#include "TestServer.h"

#include "base/Password.h"
#include "db/Database.h"
#include "payroll/YearToDateStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kStaff = 300;
constexpr int kYear = 2026;

QStringList importMonth(const QString &wages, int month)
{
    return {QStringLiteral("wage"),  QStringLiteral("import"), wages,
            QStringLiteral("--year"), QString::number(kYear), QStringLiteral("--month"),
            QString::number(month),   QStringLiteral("--map"),
            QStringLiteral("编号=人员编号,基本工资=基本工资"), QStringLiteral("--yes")};
}

QStringList postMonth(int month)
{
    return {QStringLiteral("wage"),   QStringLiteral("post"), QString::number(kYear),
            QString::number(month),   QStringLiteral("--date"),
            QStringLiteral("%1-%2-28").arg(kYear).arg(month, 2, 10, QLatin1Char('0'))};
}

bool step(const QString &db, const QStringList &args)
{
    const CliRun r = CliRunner().db(db).run(args);
    if (r.code != 0) {
        ADD_FAILURE() << args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
    return r.code == 0;
}

class YearToDateRace : public ::testing::Test
{
protected:
    // January to March posted the cumulative way, April imported and computed, back pay of 500
    // for January on every employee waiting to be posted in March.
    static void SetUpTestSuite()
    {
        if (TestServer::active()) {
            return;
        }
        s_dir = std::make_unique<QTemporaryDir>();
        s_ready = s_dir->path() + QStringLiteral("/ready.mdb");
        QString csv = QStringLiteral("编号,基本工资\n");
        for (int i = 0; i < kStaff; ++i) {
            csv += QStringLiteral("E%1,%2\n").arg(i, 4, 10, QLatin1Char('0')).arg(9000 + 37 * i);
        }
        const QString wages = s_dir->path() + QStringLiteral("/wages.csv");
        QFile file(wages);
        bool ok = file.open(QIODevice::WriteOnly) && file.write(csv.toUtf8()) > 0;
        file.close();
        ok = ok && Race::MakeCompanyFile(s_ready, kStaff) &&
             step(s_ready, {QStringLiteral("settings"), QStringLiteral("tax-method"),
                            QStringLiteral("累计预扣法")});
        for (int month = 1; ok && month <= 3; ++month) {
            ok = step(s_ready, importMonth(wages, month)) && step(s_ready, postMonth(month));
        }
        s_made = ok && step(s_ready, importMonth(wages, 4)) &&
                 step(s_ready, {QStringLiteral("backpay"), QStringLiteral("start"),
                                QString::number(kYear), QStringLiteral("3"),
                                QStringLiteral("--months"), QStringLiteral("2026年1月")}) &&
                 step(s_ready, {QStringLiteral("backpay"), QStringLiteral("add"),
                                QStringLiteral("--company")}) &&
                 step(s_ready, {QStringLiteral("backpay"), QStringLiteral("column"),
                                QStringLiteral("2026年1月"), QStringLiteral("--set"),
                                QStringLiteral("500")});
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override
    {
        if (TestServer::active()) {
            GTEST_SKIP() << "the processes meet on a file";
        }
        ASSERT_TRUE(s_made);
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline QString s_ready;
    static inline bool s_made = false;
    QTemporaryDir m_dir;
};

TEST_F(YearToDateRace, BackPayPostedWhileTheMonthIsPostedIsInTheYearTheNextMonthStartsFrom)
{
    const int rounds = Race::Rounds(3);
    for (int r = 0; r < rounds; ++r) {
        SCOPED_TRACE(r);
        const QString db = m_dir.path() + QStringLiteral("/round.mdb");
        QFile::remove(db);
        ASSERT_TRUE(QFile::copy(s_ready, db));
        // Started in turn one before the other, so that each gets the file first in some round.
        const QStringList wagePost = postMonth(4);
        const QStringList backPayPost{QStringLiteral("backpay"), QStringLiteral("post"),
                                      QStringLiteral("--date"), QStringLiteral("2026-03-20")};
        const auto runs = Race::RunTogether(db, r % 2 == 0 ? std::vector{wagePost, backPayPost}
                                                           : std::vector{backPayPost, wagePost});
        for (const CliRun &run : runs) {
            ASSERT_EQ(run.code, 0) << run.err.toStdString();
        }

        Database file;
        ASSERT_TRUE(file.open(db, DatabasePassword())) << file.lastError().toStdString();
        const auto count = [&](const char *type) {
            return file
                .scalar(QStringLiteral("select count(*) from TaxIncome where TaxYear = 2026 and "
                                       "TaxMonth = ? and TaxType = ?"),
                        {QString::fromUtf8(type) == QStringLiteral("补发工资") ? 3 : 4,
                         QString::fromUtf8(type)})
                .value_or(QVariant(-1))
                .toInt();
        };
        EXPECT_EQ(count("工资所得税"), kStaff);
        EXPECT_EQ(count("补发工资"), kStaff);

        // The year before May as the next month reads it (the sums, when kept), and as the
        // rows say it.
        YearToDateStore store(file);
        const auto kept = store.read(kYear, 5);
        std::optional<QHash<QString, YearToDateRow>> fromRows;
        {
            Transaction tx(file);
            ASSERT_TRUE(store.forget(kYear, 1));
            fromRows = store.read(kYear, 5);
        }
        ASSERT_TRUE(kept && fromRows) << file.lastError().toStdString();
        ASSERT_EQ(kept->size(), kStaff);
        ASSERT_EQ(fromRows->size(), kStaff);
        Money backPay;
        Money keptIncome;
        for (auto it = fromRows->constBegin(); it != fromRows->constEnd(); ++it) {
            const YearToDate &k = kept->value(it.key()).beforeMonth;
            const YearToDate &w = it.value().beforeMonth;
            EXPECT_EQ(k, w) << it.key().toStdString();
            keptIncome += k.income;
        }
        // Four months of 9000 + 37n for n = 0 … 299, and 500 of back pay each.
        const qint64 wages = 4 * (9000LL * kStaff + 37LL * kStaff * (kStaff - 1) / 2);
        EXPECT_EQ(keptIncome, Money::fromYuan(wages + 500LL * kStaff));
    }
}

} // namespace
