// Three corvane-cli processes each set their own column of the same employees' rows while a
// fourth computes the month again and again. Every amount a run reports saved must be in the
// file at the end, and every row computed from what it holds: no save writes back an amount
// another program saved after this one read the row.
//
// CORVANE_RACE_ROUNDS sets the number of rounds (a longer soak by hand).

#include "RaceSupport.h"
#include "TestApp.h"

#include "base/Password.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr int kStaff = 200;
constexpr int kEdited = 16; // employees whose rows the three writers share

const char *const kColumns[] = {"基本工资", "养老保险金", "医疗保险金"};

QString code(int employee)
{
    return QStringLiteral("E%1").arg(employee, 4, 10, QLatin1Char('0'));
}

// The amount writer `column` gives employee `k` in round `round`.
int amountFor(int column, int k, int round)
{
    return column == 0 ? 5000 + 10 * k + round : 100 * (column + 1) + k + round;
}

TEST(AmountRace, EveryAmountSavedAtOnceOnOneRowStays)
{
    QTemporaryDir dir;
    const QString company = dir.path() + QStringLiteral("/company.mdb");
    ASSERT_TRUE(Race::MakeCompanyFile(company, kStaff));
    const QString wages = Race::WriteWagesFile(dir.path() + QStringLiteral("/wages.csv"), kStaff);
    ASSERT_EQ(CliRunner().db(company).run(Race::ImportMarch(wages)).code, 0);

    const int rounds = Race::Rounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QString db = dir.path() + QStringLiteral("/round.mdb");
        QFile::remove(db);
        ASSERT_TRUE(QFile::copy(company, db));
        // done[c][k]: writer c reported employee k's amount saved.
        std::vector<std::vector<int>> done(3, std::vector<int>(kEdited, -1));
        std::vector<int> computeCodes;
        Race::InParallel(4, [&](int thread) {
            if (thread == 3) {
                for (int i = 0; i < 6; ++i) {
                    computeCodes.push_back(
                        CliRunner()
                            .db(db)
                            .run({QStringLiteral("wage"), QStringLiteral("compute"),
                                  QStringLiteral("2005"), QStringLiteral("3")})
                            .code);
                }
                return;
            }
            for (int k = 0; k < kEdited; ++k) {
                done[std::size_t(thread)][std::size_t(k)] =
                    CliRunner()
                        .db(db)
                        .run({QStringLiteral("wage"), QStringLiteral("set"), QStringLiteral("2005"),
                              QStringLiteral("3"), code(k), QString::fromUtf8(kColumns[thread]),
                              QString::number(amountFor(thread, k, round))})
                        .code;
            }
        });
        for (int c : computeCodes) {
            EXPECT_EQ(c, 0);
        }

        Database file;
        ASSERT_TRUE(file.open(db, DatabasePassword()));
        int lost = 0;
        for (int k = 0; k < kEdited; ++k) {
            const auto row = file.query(QStringLiteral("select 基本工资, 养老保险金, 医疗保险金, "
                                                       "应发工资, 应税工资 from Wage where "
                                                       "WageYear = 2005 and WageMonth = 3 and "
                                                       "EmpId = ?"),
                                        {code(k)});
            ASSERT_TRUE(row && row->rowCount() == 1);
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(done[std::size_t(c)][std::size_t(k)], 0) << kColumns[c] << " of E" << k;
                if (row->money(0, c) != Money::fromYuan(amountFor(c, k, round))) {
                    ++lost;
                }
            }
            // Computed from what the row holds: gross is the pay, taxable pay the pay less
            // the two funds.
            EXPECT_EQ(row->money(0, 3), row->money(0, 0)) << "E" << k;
            EXPECT_EQ(row->money(0, 4), row->money(0, 0) - row->money(0, 1) - row->money(0, 2))
                << "E" << k;
        }
        EXPECT_EQ(lost, 0) << "amounts reported saved but gone, of " << 3 * kEdited;
    }
}

} // namespace
