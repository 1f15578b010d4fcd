#include "BackPayFixture.h"

#include "TestApp.h"
#include "backpay/BackPayTax.h"
#include "db/Database.h"

#include <gtest/gtest.h>

using namespace BackPayFixture;

namespace {

const QString kChinese = QStringLiteral("中方");
const QString kForeign = QStringLiteral("外方");

struct TaxCase
{
    const char *what;
    const char *backPay, *taxable, *deduction;
    const char *tax;
};

// Worked on paper with 0-500 at 5% and 500-2000 at 10% less 25.
const TaxCase kCases[] = {
    // (2000 + 300 - 1600) x 10% - 25 = 45, less (2000 - 1600) x 5% = 20.
    {"the example", "300", "2000", "1600", "25"},
    // Only the 200 that lifts 1400 above 1600 is taxed: 200 x 5% = 10.
    {"taxable below the deduction", "400", "1400", "1600", "10"},
    {"still below the deduction", "100", "1400", "1600", "0"},
    // 2000 + 1000 - 0 = 3000 lies above the highest upper bound (2000): the top band's rate,
    // 3000 x 10% - 25 = 275, less 2000 x 10% - 25 = 175.
    {"above the highest band", "1000", "2000", "0", "100"},
    // 500 is the top of the first band: 500 x 5% = 25; 500.01 belongs to the second:
    // 500.01 x 10% - 25 = 25.001, to cents 25.00.
    {"on a band's upper bound", "500", "0", "0", "25"},
    {"just above it", "500.01", "0", "0", "25"},
    // Each figure in cents: 700.05 x 10% - 25 = 45.005 -> 45.01; 400 x 5% = 20.
    {"cents", "300.05", "2000", "1600", "25.01"},
    {"no back pay", "0", "2000", "1600", "0"},
};

} // namespace

TEST(BackPayTax, HandWorkedMonths)
{
    const TaxRates rates = exampleRates();
    for (const TaxCase &c : kCases) {
        EXPECT_EQ(BackPayMonthTax(rates, kChinese, M(c.backPay), M(c.taxable), M(c.deduction)),
                  M(c.tax))
            << c.what;
    }
}

TEST(BackPayTax, EmptyTableTaxesNothingAndMissingTableNoFigure)
{
    const TaxRates empty = ratesWith(RateSet::loadedWith({}), RateSet::loadedWith({}));
    EXPECT_EQ(BackPayMonthTax(empty, kChinese, M("300"), M("2000"), M("1600")), M("0"));
    const TaxRates missing = ratesWith(RateSet(), RateSet());
    EXPECT_FALSE(BackPayMonthTax(missing, kChinese, M("300"), M("2000"), M("1600")).has_value());
}

TEST(BackPayTax, ForeignStaffOnTheirOwnRates)
{
    // A flat 20% for foreign staff tells the two sets apart.
    const TaxRates rates =
        ratesWith(exampleRates().wage(), bands({{"0", "99999999", "0.20", "0"}}));
    // (4000 + 1000 - 4000) x 20% = 200, less 0.
    EXPECT_EQ(BackPayMonthTax(rates, kForeign, M("1000"), M("4000"), M("4000")), M("200"));
    EXPECT_EQ(BackPayMonthTax(rates, kChinese, M("300"), M("2000"), M("1600")), M("25"));
}

TEST(BackPayTax, ARowOfTheSheetGetsTheMonthsFiguresAndTheirTotals)
{
    TestApp app;
    TaxRates rates = ratesWith(exampleRates().wage(), bands({{"0", "99999999", "0.20", "0"}}));
    // May has no sheet withheld the cumulative way: month by month.
    const auto taxes = BackPayTaxes::read(app.db(), rates, {2005, 5});
    ASSERT_TRUE(taxes.has_value()) << app.db().lastError().toStdString();
    EXPECT_FALSE(taxes->cumulative());
    // The run's sets reloaded afterwards (here: a flat 50%) change nothing already read.
    rates.setRates(TaxRates::Kind::Wage, bands({{"0", "99999999", "0.50", "0"}}));
    QString error;
    const auto row = [&](const BackPayRowAmounts &months, const QString &type) {
        const auto worked = taxes->of(QStringLiteral("A1"), type, months, error);
        EXPECT_TRUE(worked.has_value()) << error.toStdString();
        return worked.value_or(BackPayRowTaxes());
    };
    BackPayRowAmounts all;
    for (const TaxCase &c : kCases) {
        const BackPayMonthAmounts month{M(c.backPay), M(c.taxable), M(c.deduction)};
        all.append(month);
        const BackPayRowTaxes one = row({month}, kChinese);
        ASSERT_EQ(one.months.size(), 1) << c.what;
        EXPECT_EQ(one.months.at(0), M(c.tax)) << c.what;
        EXPECT_EQ(one.total, M(c.backPay)) << c.what;
        EXPECT_EQ(one.tax, M(c.tax)) << c.what;
    }
    // The eight cases as the eight months of one row: 3100.06 back-paid, 210.01 of tax
    // (25 + 10 + 0 + 100 + 25 + 25 + 25.01 + 0), 2890.05 paid out.
    const BackPayRowTaxes eight = row(all, kChinese);
    ASSERT_EQ(eight.months.size(), 8);
    EXPECT_EQ(eight.months.at(3), M("100"));
    EXPECT_EQ(eight.months.at(6), M("25.01"));
    EXPECT_EQ(eight.total, M("3100.06"));
    EXPECT_EQ(eight.tax, M("210.01"));
    EXPECT_EQ(eight.net(), M("2890.05"));
    // Foreign staff on their own set: 200, as above.
    EXPECT_EQ(row({{M("1000"), M("4000"), M("4000")}}, kForeign).tax, M("200"));
    // Nothing taxed in the month yet and no deduction: 300 x 5% = 15.
    EXPECT_EQ(row({{M("300"), M("0"), M("0")}}, kChinese).tax, M("15"));
}

TEST(BackPayTax, ARowFailsWithoutTheEmployeesRates)
{
    TestApp app;
    const auto taxes =
        BackPayTaxes::read(app.db(), ratesWith(exampleRates().wage(), RateSet()), {2005, 5});
    ASSERT_TRUE(taxes.has_value());
    const BackPayRowAmounts month{{M("1"), M("2"), M("0")}};
    QString error;
    EXPECT_TRUE(taxes->of(QStringLiteral("A1"), kChinese, month, error).has_value());
    EXPECT_FALSE(taxes->of(QStringLiteral("A1"), kForeign, month, error).has_value());
    EXPECT_EQ(error, TaxRates::failureMessage(TaxRates::Kind::Foreign));
}
