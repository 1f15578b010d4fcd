// Back pay paid in a month withheld the cumulative way: income of the pay period, taxed as the
// year's tax with it minus without it, and counted in the months after.

#include "CumulativeFixture.h"

#include "backpay/BackPayPosting.h"
#include "backpay/BackPaySheet.h"
#include "backpay/BackPayTexts.h"
#include "base/Progress.h"
#include "payroll/YearToDateStore.h"
#include "tax/CumulativeLedger.h"

#include <gtest/gtest.h>

namespace {

const QString E1 = QStringLiteral("E1");
const QString E2 = QStringLiteral("E2");
const BackPayMonth kJanuary{2026, 1};
const BackPayMonth kMarch{2026, 3};

class CumulativeBackPayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // E1 as the example: 30,000 a month, 4,500 of funds, 3,000 declared; E2 a
        // non-resident at 20,000. Three months posted.
        f.addEmployee(E1, QStringLiteral("张三"));
        f.addEmployee(E2, QStringLiteral("John"), QStringLiteral("外方"));
        f.declare(E1, DeductionKind::ChildEducation, "1000", {2026, 1});
        f.declare(E1, DeductionKind::ElderlyCare, "2000", {2026, 1});
        for (int m = 1; m <= 3; ++m) {
            f.generate(m);
            ASSERT_TRUE(f.set(m, E1, QStringLiteral("基本工资"), "30000"));
            ASSERT_TRUE(f.set(m, E1, QStringLiteral("养老保险金"), "4500"));
            ASSERT_TRUE(f.set(m, E2, QStringLiteral("基本工资"), "20000"));
            ASSERT_TRUE(f.post(m));
        }
    }

    // A back pay paid in March for January; its sheet's tax of each employee.
    Money sheetTax(BackPaySheet &sheet, const QString &empId)
    {
        const auto grid = sheet.view();
        EXPECT_TRUE(grid.has_value());
        for (int r = 0; grid && r < grid->rowCount(); ++r) {
            if (grid->text(r, BackPayText::empIdColumn()) == empId) {
                return grid->money(r, BackPayText::taxColumn());
            }
        }
        ADD_FAILURE() << "no row for " << empId.toStdString();
        return Money();
    }

    void payBack(const char *e1, const char *e2)
    {
        BackPaySheet sheet(f.db(), f.rates(), f.messages());
        ASSERT_TRUE(sheet.start(kMarch, {kJanuary}));
        ASSERT_TRUE(sheet.add(BackPayStaff::company()));
        ASSERT_TRUE(sheet.setBackPay(E1, kJanuary, Y(e1)));
        ASSERT_TRUE(sheet.setBackPay(E2, kJanuary, Y(e2)));
        lastSheetTaxE1 = sheetTax(sheet, E1);
        lastSheetTaxE2 = sheetTax(sheet, E2);
        CountingProgress progress;
        ASSERT_EQ(PostBackPay(f.db(), f.rates(), QDate(2026, 3, 30), progress).outcome,
                  BackPayPostResult::Outcome::Posted);
    }

    CumulativeFixture f;
    Money lastSheetTaxE1;
    Money lastSheetTaxE2;
};

TEST_F(CumulativeBackPayTest, BackPayIsIncomeOfThePayPeriod)
{
    payBack("2000", "5000");
    // March's year was 52500 (tax 2730); with 2,000 more it is 54500: 5450 - 2520 = 2930, so
    // the back pay costs 200, whatever month it was earned in.
    EXPECT_EQ(lastSheetTaxE1, Y("200"));
    EXPECT_EQ(f.ledgerTax(3, E1, QStringLiteral("补发工资")), Y("200"));
    // The non-resident's March: 15000 taxable (1590); with 5,000 more 20000: 4000 - 1410 =
    // 2590, so 1000.
    EXPECT_EQ(lastSheetTaxE2, Y("1000"));
    EXPECT_EQ(f.ledgerTax(3, E2, QStringLiteral("补发工资")), Y("1000"));

    const auto rows = CumulativeLedger::readMonth(f.db(), 2026, 3, QStringLiteral("补发工资"));
    ASSERT_TRUE(rows && rows->size() == 2);
    const CumulativeLedgerRow &r = rows->at(0).empId == E1 ? rows->at(0) : rows->at(1);
    EXPECT_EQ(r.figures.period.income, Y("2000"));
    EXPECT_EQ(r.figures.cumulative.income, Y("92000"));
    EXPECT_EQ(r.figures.cumulative.taxable, Y("54500"));
    EXPECT_EQ(r.figures.cumulative.tax, Y("2930"));
    EXPECT_EQ(r.figures.cumulative.withheld, Y("2730"));
    EXPECT_EQ(r.figures.cumulative.current, Y("200"));
}

TEST_F(CumulativeBackPayTest, ASecondBackPayIsTaxedAboveTheFirstAndAprilCountsBoth)
{
    payBack("2000", "5000");
    payBack("1000", "0");
    // 54500 -> 55500: 3030 - 2930 = 100.
    EXPECT_EQ(lastSheetTaxE1, Y("100"));
    EXPECT_EQ(f.ledgerTax(3, E1, QStringLiteral("补发工资")), Y("300"));
    // The year before April: three months of 30,000 and the 3,000 paid back in March;
    // withheld 2,730 on wages and 300 on the back pay.
    const auto year = YearToDateStore(f.db()).read(2026, 4);
    ASSERT_TRUE(year.has_value());
    EXPECT_EQ(year->value(E1.toCaseFolded()).beforeMonth.income, Y("93000"));
    EXPECT_EQ(year->value(E1.toCaseFolded()).beforeMonth.withheld, Y("3030"));
    // April: the year's income 120000 + 3000 of back pay; less 20000, 18000 of funds and
    // 12000 declared: 73000 x 10% - 2520 = 4780; withheld 2730 + 300 = 3030; April 1750.
    f.generate(4);
    ASSERT_TRUE(f.set(4, E1, QStringLiteral("基本工资"), "30000"));
    ASSERT_TRUE(f.set(4, E1, QStringLiteral("养老保险金"), "4500"));
    EXPECT_EQ(f.wage(4, E1, QStringLiteral("纳税额")), Y("1750"));
}

} // namespace
