// Other payments when the company withholds the cumulative way: each income as today's law
// taxes it, for residents and non-residents, the figures worked on paper beside each case.

#include "../tax/TodaysLawRates.h"
#include "CliRunner.h"
#include "OrgFixture.h"
#include "TestApp.h"

#include "base/MessageService.h"
#include "otherpay/OtherPayStore.h"
#include "otherpay/OtherTax.h"
#include "otherpay/PaymentRules.h"
#include "tax/TaxSettings.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected figures from decimal strings in the order deduction, taxable income, rate,
// quick deduction, tax.
OtherTaxFigures F(const char *deduction, const char *taxable, const char *rate, const char *quick,
                  const char *tax)
{
    return {M(deduction), M(taxable), M(rate), M(quick), M(tax)};
}

// One parameter case; shownDeduction is the deduction typed by the user, and null means none was
// typed.
struct Case
{
    const char *type;
    TaxStatus status;
    const char *income;
    const char *shownDeduction;
    OtherTaxFigures expected;
};

// Lets gtest name a failing case by its type, income and residence instead of printing raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.type << ' ' << c.income
        << (c.status == TaxStatus::Resident ? " resident" : " non-resident");
}

class CumulativeOtherTax : public ::testing::TestWithParam<Case>
{
};

TEST_P(CumulativeOtherTax, GivesTheFiguresOfTodaysLaw)
{
    const Case &c = GetParam();
    // Without a typed deduction, nullopt is passed, so ComputeOtherTax works out the deduction
    // itself.
    const std::optional<Money> shown =
        c.shownDeduction ? std::optional<Money>(M(c.shownDeduction)) : std::nullopt;
    const auto f = ComputeOtherTax(todaysLawRates(), QString::fromUtf8(c.type), M(c.income), shown,
                                   {TaxMethod::Cumulative, c.status});
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->deduction, c.expected.deduction);
    EXPECT_EQ(f->taxable, c.expected.taxable);
    EXPECT_EQ(f->rate, c.expected.rate);
    EXPECT_EQ(f->quickDeduct, c.expected.quickDeduct);
    EXPECT_EQ(f->tax, c.expected.tax);
}

constexpr auto R = TaxStatus::Resident;
constexpr auto N = TaxStatus::NonResident;

// In every case, taxable income is income less deduction, and tax is taxable income times the rate
// less the quick deduction, e.g. 100000 − 60000 = 40000, then 40000 × 0.1 − 1500 = 2500.
INSTANTIATE_TEST_SUITE_P(
    ByType, CumulativeOtherTax,
    ::testing::Values(
        // Labour 3000: less 800, 2200 x 20% = 440.
        Case{"劳务报酬收入", R, "3000", nullptr, F("800", "2200", "0.2", "0", "440")},
        // Labour 30000: less 20%, 24000 on the pre-withholding table: 30% - 2000 = 5200.
        Case{"劳务报酬收入", R, "30000", nullptr, F("6000", "24000", "0.3", "2000", "5200")},
        // Royalties 5000: 4000 x 70% = 2800 x 20% = 560; 2200 is not taxed.
        Case{"稿酬所得", R, "5000", nullptr, F("2200", "2800", "0.2", "0", "560")},
        // Franchise 5000: 4000 x 20% = 800.
        Case{"特许权使用费所得", R, "5000", nullptr, F("1000", "4000", "0.2", "0", "800")},
        // Lease 3000: 2200 x 20% = 440, for non-residents alike.
        Case{"财产租赁所得", R, "3000", nullptr, F("800", "2200", "0.2", "0", "440")},
        Case{"财产租赁所得", N, "3000", nullptr, F("800", "2200", "0.2", "0", "440")},
        // Interest, dividends, incidental income and other income: 20% of the income.
        Case{"利息股息偶然所得", R, "1000", nullptr, F("0", "1000", "0.2", "0", "200")},
        Case{"其他所得", N, "500", nullptr, F("0", "500", "0.2", "0", "100")},
        // Contract income 100000 less the typed 60000: 40000 on the 经营所得 table, 10% - 1500.
        Case{"承包经营收入", R, "100000", "60000", F("60000", "40000", "0.1", "1500", "2500")},
        // Non-residents: labour and franchise x 80% on the monthly table: 8000 x 10% - 210.
        Case{"劳务报酬收入", N, "10000", nullptr, F("2000", "8000", "0.1", "210", "590")},
        Case{"特许权使用费所得", N, "10000", nullptr, F("2000", "8000", "0.1", "210", "590")},
        // Royalties x 80% x 70% = 5600: 10% - 210 = 350.
        Case{"稿酬所得", N, "10000", nullptr, F("4400", "5600", "0.1", "210", "350")},
        // A type the law does not name here is stored without tax, as before.
        Case{"捐赠", R, "1000", "100", F("100", "900", "0", "0", "0")}));

TEST(CumulativeOtherTaxTypes, TheLawsKindsAreOfferedUnderTheCumulativeMethodOnly)
{
    const QStringList dictionary{"承包经营收入", "劳务报酬收入", "利息股息偶然所得", "其他所得",
                                 "稿酬所得"};
    // Under the monthly method the dictionary passes through unchanged; under the cumulative
    // method the two kinds missing from it are appended at the end, in this order, and the kinds
    // already present are not repeated.
    EXPECT_EQ(OtherIncomeTypes(dictionary, TaxMethod::Monthly), dictionary);
    EXPECT_EQ(OtherIncomeTypes(dictionary, TaxMethod::Cumulative),
              (dictionary + QStringList{"特许权使用费所得", "财产租赁所得"}));
    // Under the delivered method a royalty stays untaxed, as the delivered dictionary has it.
    EXPECT_EQ(ComputeOtherTax(todaysLawRates(), QStringLiteral("稿酬所得"), M("5000"),
                              std::nullopt, {})
                  ->tax,
              M("0"));
}

TEST(CumulativeOtherTaxTypes, AMissingTableRefusesTheSave)
{
    TestApp app;
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    OrgFixture::addEmp(app.db(), QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("0001"));
    OtherPayStore store(app.db());
    ScriptedMessageService messages;
    PaymentInput input{QStringLiteral("劳务报酬收入"), QStringLiteral("3000"), QString(),
                       QDate(2005, 3, 10), QString()};
    const PaymentSaveResult r =
        SavePayment(store, handRates(), messages, {2005, 3, 0, store.person("E1")->first()}, input,
                    {TaxMethod::Cumulative, TaxStatus::Resident});
    EXPECT_EQ(r.check.check, PaymentCheck::RatesMissing);
    EXPECT_EQ(messages.lastText(), QStringLiteral("获取劳务报酬预扣率表错误！"));
}

TEST(CumulativeOtherPayCli, ANonResidentsLabourFromTheCommandLine)
{
    TestApp app;
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    // The extra arguments make E2 a 外方 employee, and the listed figures match the non-resident
    // franchise case above: 8000 taxable at 10%, for 590 of tax.
    OrgFixture::addEmp(app.db(), QStringLiteral("E2"), QStringLiteral("John"), QStringLiteral("0001"),
                       1, QStringLiteral("外方"));
    ScriptedMessageService messages;
    // The method is switched through the test's connection before it closes, and the commands then
    // find it in the file.
    ASSERT_TRUE(ChangeTaxMethod(app.db(), messages, TaxMethod::Cumulative));
    app.db().close();
    const auto cli = [&](const QStringList &args) {
        return CliRunner().db(app.dbPath()).trimErr().run(args);
    };
    const CliRun added = cli({"otherpay", "add", "2005", "3", "E2", "--type", "特许权使用费所得",
                              "--income", "10000", "--date", "2005-03-10"});
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    const CliRun listed = cli({"otherpay", "list", "2005", "3"});
    // fields(1) reads the first data row by header name, and every amount is printed with two
    // decimals.
    EXPECT_EQ(listed.fields(1).value(QStringLiteral("TaxMoney")), QStringLiteral("590.00"));
    EXPECT_EQ(listed.fields(1).value(QStringLiteral("TaxIncome")), QStringLiteral("8000.00"));
    EXPECT_EQ(listed.fields(1).value(QStringLiteral("TaxRate")), QStringLiteral("0.10"));
}

} // namespace
