/*
 * Tests BackPaySheet, the pending back-pay sheet held in ReissueTemp, together with the free
 * helpers for month choice and month keys. The fixture has departments 0001 and 0002 and temporary
 * staff under 9999. A3 has left, and B1 has employee type 外方. The posted wages differ on purpose:
 * A1 has March, April and May (the pay month), A3 only March, B1 only April, and A2 none. Tests
 * start a sheet, add staff, then check each month's taxable wage and deduction, column edits,
 * amount parsing, month re-selection, the ordered view with its taxes, the export, discard, and
 * the employee delete guard.
 */
#include "BackPayFixture.h"

#include "OrgFixture.h"
#include "PayrollFixture.h"
#include "TestApp.h"
#include "backpay/BackPaySheet.h"
#include "backpay/BackPayTexts.h"
#include "base/AppEnv.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"
#include "db/Database.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace BackPayFixture;

namespace {

const BackPayMonth kMarch{2005, 3};
const BackPayMonth kApril{2005, 4};
const BackPayMonth kPayPeriod{2005, 5};

// Two departments and the temporary staff; March and April posted, May (the pay month) too.
class BackPaySheetTest : public ::testing::Test
{
protected:
    // Some employees have no wage in a month on purpose, so tests can check that missing months
    // give 0 bases.
    void SetUp() override
    {
        OrgFixture::addDept(db(), QStringLiteral("0001"), QStringLiteral("一部"));
        OrgFixture::addDept(db(), QStringLiteral("0002"), QStringLiteral("二部"));
        OrgFixture::addEmp(db(), QStringLiteral("A1"), QStringLiteral("张三"),
                           QStringLiteral("0001"));
        OrgFixture::addEmp(db(), QStringLiteral("A2"), QStringLiteral("李四"),
                           QStringLiteral("0001"));
        // The trailing 0 marks A3 as departed.
        OrgFixture::addEmp(db(), QStringLiteral("A3"), QStringLiteral("王五"),
                           QStringLiteral("0001"),
                           0); // departed
        OrgFixture::addEmp(db(), QStringLiteral("B1"), QStringLiteral("赵六"),
                           QStringLiteral("0002"), 1, QStringLiteral("外方"));
        OrgFixture::addEmp(db(), QStringLiteral("T1"), QStringLiteral("钱七"),
                           QStringLiteral("9999"));
        addPostedWage(db(), 2005, 3, QStringLiteral("A1"), QStringLiteral("一部"), M("2000"),
                      M("1600"));
        addPostedWage(db(), 2005, 4, QStringLiteral("A1"), QStringLiteral("一部"), M("2100"),
                      M("1600"));
        addPostedWage(db(), 2005, 3, QStringLiteral("A3"), QStringLiteral("一部"), M("900"),
                      M("800"));
        addPostedWage(db(), 2005, 4, QStringLiteral("B1"), QStringLiteral("二部"), M("5000"),
                      M("4000"), QStringLiteral("外方"));
        addPostedWage(db(), 2005, 5, QStringLiteral("A1"), QStringLiteral("一部"), M("2200"),
                      M("1600"));
    }

    Database &db() { return m_app.db(); }
    // Reads one cell of the sheet table for an employee code and a column name.
    Money amount(const QString &empId, const QString &column)
    {
        return sheetAmount(db(), empId, column);
    }
    int sheetRows() { return count(db(), QStringLiteral("select count(*) from ReissueTemp")); }

    TestApp m_app;
    TaxRates m_rates = exampleRates();
    ScriptedMessageService m_messages;
    BackPaySheet m_sheet{m_app.db(), m_rates, m_messages};
};

} // namespace

// Zero months is refused; 1 to 12 gives an empty string, meaning accepted; 13 is refused as too
// many.
TEST(BackPayMonthChoice, TwelvePassThirteenAreRefused)
{
    EXPECT_EQ(CheckMonthChoice(0), BackPayText::noMonthChosen());
    EXPECT_EQ(CheckMonthChoice(1), QString());
    EXPECT_EQ(CheckMonthChoice(12), QString());
    EXPECT_EQ(CheckMonthChoice(13), BackPayText::tooManyMonths());
}

TEST(BackPayMonthKey, KeysAndColumns)
{
    // Keys are "year年month月" with no leading zero on the month; the back-pay column appends 补发工资
    // to the key.
    EXPECT_EQ(BackPayMonth({2005, 3}).key(), QStringLiteral("2005年3月"));
    EXPECT_EQ(BackPayMonth({2005, 12}).backPayColumn(), QStringLiteral("2005年12月补发工资"));
    // The key of a back-pay column is its name up to the first "补".
    EXPECT_EQ(BackPayMonth::fromColumn(QStringLiteral("2005年12月补发工资")),
              BackPayMonth({2005, 12}));
    // A column that is not a back-pay column gives no month.
    EXPECT_FALSE(BackPayMonth::fromColumn(QStringLiteral("2005年12月减除费用")).has_value());
    // A zero-padded month, month 13 and a two-digit year are all refused.
    EXPECT_FALSE(BackPayMonth::fromKey(QStringLiteral("2005年03月")).has_value());
    EXPECT_FALSE(BackPayMonth::fromKey(QStringLiteral("2005年13月")).has_value());
    EXPECT_FALSE(BackPayMonth::fromKey(QStringLiteral("05年3月")).has_value());
}

TEST_F(BackPaySheetTest, OffersPostedMonthsUpToThePayMonth)
{
    // December 2004 is before the pay month and posted, so it is offered. June 2005 is after the
    // pay month and also turned into a draft, so it is left out.
    addPostedWage(db(), 2004, 12, QStringLiteral("A1"), QStringLiteral("一部"), M("1"), M("0"));
    addPostedWage(db(), 2005, 6, QStringLiteral("A1"), QStringLiteral("一部"), M("1"), M("0"));
    EXPECT_TRUE(
        db().exec(QStringLiteral("update Wage set WageState = '草稿中' where WageMonth = 6")));
    // Offered months run in date order up to and including the pay month; nullopt means no year
    // filter, and 2004 keeps only that year.
    EXPECT_EQ(m_sheet.postedMonths(kPayPeriod, std::nullopt),
              BackPayMonths({{2004, 12}, kMarch, kApril, kPayPeriod}));
    EXPECT_EQ(m_sheet.postedMonths(kPayPeriod, 2004), BackPayMonths({{2004, 12}}));

    // The pay month itself may be chosen.
    EXPECT_TRUE(m_sheet.checkMonths(kPayPeriod, {kMarch, kPayPeriod}));
    EXPECT_FALSE(m_sheet.checkMonths(kPayPeriod, {kMarch, {2005, 6}}));
    // A month chosen twice is refused, like a month after the pay month.
    EXPECT_FALSE(m_sheet.checkMonths(kPayPeriod, {kMarch, kMarch}));
    // An empty choice is refused with the no-month message, the last one shown.
    EXPECT_FALSE(m_sheet.checkMonths(kPayPeriod, {}));
    EXPECT_EQ(m_messages.lastText(), BackPayText::noMonthChosen());
}

TEST_F(BackPaySheetTest, RefusesAPayMonthWhoseWagesAreNotPosted)
{
    // A1's posted May row is enough for May to count as posted.
    EXPECT_TRUE(m_sheet.checkWagesPosted(kPayPeriod));
    EXPECT_FALSE(m_sheet.checkWagesPosted({2005, 6}));
    // The refusal names the month by its key in quotes.
    EXPECT_EQ(m_messages.lastText(), QStringLiteral("\"2005年6月\"尚未做工资！"));
}

TEST_F(BackPaySheetTest, NewSheetHasItsColumnsInOrderAndKeepsItsPeriodWithoutRows)
{
    // Months are given April first.
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kApril, kMarch}));
    // Columns: six fixed ones, then three per month in the order given, not sorted by date.
    EXPECT_EQ(db().columns(QStringLiteral("ReissueTemp")),
              QStringList({"部门", "姓名", "员工类别", "年", "月", "员工编号", "2005年4月补发工资",
                           "2005年4月应税工资", "2005年4月减除费用", "2005年3月补发工资",
                           "2005年3月应税工资", "2005年3月减除费用"}));
    EXPECT_EQ(m_sheet.months(), BackPayMonths({kApril, kMarch}));
    EXPECT_EQ(m_sheet.sheetPeriod(), kPayPeriod);
    // The period is kept without any rows, but pending() reports a period only once rows exist.
    EXPECT_FALSE(m_sheet.pending().has_value()); // no rows: nothing pending yet
}

TEST_F(BackPaySheetTest, DepartmentBringsItsStaffInServiceWithEachMonthsOwnBases)
{
    // A draft row is no wage that was taxed.
    PayrollFixture::addWageRow(db(), 2005, 3, QStringLiteral("A2"), QStringLiteral("一部"), false,
                               {{QStringLiteral("应税工资"), M("999")}});
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch, kApril}));
    const auto added = m_sheet.add(BackPayStaff::department(QStringLiteral("0001")));
    ASSERT_TRUE(added.has_value());
    // The result counts the rows added.
    EXPECT_EQ(added->rows, 2); // A1 and A2; A3 has left
    EXPECT_EQ(sheetRows(), 2);
    EXPECT_EQ(m_sheet.pending(), kPayPeriod);

    // March from March's sheet, April from April's: never the other way round.
    EXPECT_EQ(amount("A1", "2005年3月应税工资"), M("2000"));
    EXPECT_EQ(amount("A1", "2005年4月应税工资"), M("2100"));
    EXPECT_EQ(amount("A1", "2005年3月减除费用"), M("1600"));
    // Nothing on the sheets of those months: nothing to build on.
    EXPECT_EQ(amount("A2", "2005年3月应税工资"), M("0"));
    EXPECT_EQ(amount("A2", "2005年4月减除费用"), M("0"));
    // Each added row is stamped with the pay period's year and month and the department name.
    EXPECT_EQ(count(db(), QStringLiteral("select count(*) from ReissueTemp where 年 = 2005 and "
                                         "月 = 5 and 部门 = '一部'")),
              2);
}

TEST_F(BackPaySheetTest, EarlierBackPayRaisesTheTaxableWage)
{
    // Earlier postings: 300 and 50 for A1's March and April from the April period, and 70 for A2's
    // March from the February period; only March is on this sheet.
    addPostedBackPay(db(), {2005, 4}, kMarch, QStringLiteral("A1"), M("300"));
    addPostedBackPay(db(), {2005, 4}, kApril, QStringLiteral("A1"), M("50"));
    addPostedBackPay(db(), {2005, 2}, kMarch, QStringLiteral("A2"), M("70"));
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch}));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::department(QStringLiteral("0001"))));
    // March's base is the posted wage plus the earlier back pay, 2000 + 300; the deduction is
    // unchanged.
    EXPECT_EQ(amount("A1", "2005年3月应税工资"), M("2300"));
    EXPECT_EQ(amount("A1", "2005年3月减除费用"), M("1600"));
    // Back pay for a month without a wage row still counts; the deduction stays 0.
    EXPECT_EQ(amount("A2", "2005年3月应税工资"), M("70"));
}

TEST_F(BackPaySheetTest, SecondBackPayForAMonthIsTaxedAboveTheFirst)
{
    // A1's March: 2000 taxed, deduction 1600. A first back pay of 300 cost 25.00 (the example);
    // once it is posted the next 300 start at 2300: (1000 x 10% - 25) - (700 x 10% - 25) = 30.
    addPostedBackPay(db(), {2005, 4}, kMarch, QStringLiteral("A1"), M("300"));
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch}));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::employee(QStringLiteral("A1"))));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A1"), kMarch, M("300")));
    const auto view = m_sheet.view();
    ASSERT_TRUE(view.has_value());
    ASSERT_EQ(view->rowCount(), 1);
    // The tax on the new 300 starts from 2300, not 2000.
    EXPECT_EQ(view->money(0, QStringLiteral("2005年3月应税工资补税")), M("30"));
}

TEST_F(BackPaySheetTest, CompanyLeavesOutTemporaryStaffButTheirDepartmentBringsThem)
{
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kApril}));
    // Department code 0000 stands for the whole company here, giving the same set of staff as
    // BackPayStaff::company().
    const auto company = m_sheet.add(BackPayStaff::department(QStringLiteral("0000")));
    ASSERT_TRUE(company.has_value());
    // A3 has left and T1 is temporary staff, so neither is added.
    EXPECT_EQ(company->rows, 3); // A1, A2, B1
    EXPECT_EQ(count(db(), QStringLiteral("select count(*) from ReissueTemp where 员工编号 = 'T1'")),
              0);
    // B1's April deduction is his own, 4000, taken from his 外方 wage row.
    EXPECT_EQ(amount("B1", "2005年4月减除费用"), M("4000"));

    const auto temps = m_sheet.add(BackPayStaff::department(QStringLiteral("9999")));
    ASSERT_TRUE(temps.has_value());
    // Naming the temporary department does bring T1.
    EXPECT_EQ(temps->rows, 1);
    // Adding the company again adds nobody twice.
    EXPECT_EQ(m_sheet.add(BackPayStaff::company())->rows, 0);
    EXPECT_EQ(sheetRows(), 4);
}

TEST_F(BackPaySheetTest, OneEmployeeGetsTheSameBasesAndIsOnlyFoundWhenThere)
{
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch, kApril}));
    // Departed staff can be added one by one.
    const auto one = m_sheet.add(BackPayStaff::employee(QStringLiteral("a3")));
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->rows, 1);
    EXPECT_EQ(one->empId, QStringLiteral("A3"));
    EXPECT_EQ(amount("A3", "2005年3月应税工资"), M("900"));
    EXPECT_EQ(amount("A3", "2005年3月减除费用"), M("800"));

    ASSERT_TRUE(m_sheet.add(BackPayStaff::employee(QStringLiteral("A1"))));
    // The bases are the same whether A1 is added by hand or with his department.
    const Money byHand = amount("A1", "2005年4月应税工资");
    ASSERT_TRUE(m_sheet.remove(QStringLiteral("A1")));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::department(QStringLiteral("0001"))));
    EXPECT_EQ(amount("A1", "2005年4月应税工资"), byHand);

    const auto again = m_sheet.add(BackPayStaff::employee(QStringLiteral("A1")));
    ASSERT_TRUE(again.has_value());
    // A repeat add succeeds but flags the employee as already on the sheet and adds no row.
    EXPECT_TRUE(again->alreadyOnSheet);
    EXPECT_EQ(again->rows, 0);

    // An unknown employee or department gives no result.
    EXPECT_FALSE(m_sheet.add(BackPayStaff::employee(QStringLiteral("ZZ"))).has_value());
    EXPECT_FALSE(m_sheet.add(BackPayStaff::department(QStringLiteral("0077"))).has_value());
}

TEST_F(BackPaySheetTest, WholeColumnChangesNeverGoBelowZero)
{
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch, kApril}));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::department(QStringLiteral("0001"))));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A1"), kMarch, M("100")));

    // Add applies to every row of that month: A1 100 + 50.5 = 150.5, A2 0 + 50.5 = 50.5.
    ASSERT_TRUE(m_sheet.changeColumn(kMarch, ColumnChange::Add, M("50.5")));
    EXPECT_EQ(amount("A1", "2005年3月补发工资"), M("150.5"));
    EXPECT_EQ(amount("A2", "2005年3月补发工资"), M("50.5"));
    // Subtract clamps each row at zero: A1 150.5 − 100 = 50.5, A2 50.5 − 100 gives 0.
    ASSERT_TRUE(m_sheet.changeColumn(kMarch, ColumnChange::Subtract, M("100")));
    EXPECT_EQ(amount("A1", "2005年3月补发工资"), M("50.5"));
    EXPECT_EQ(amount("A2", "2005年3月补发工资"), M("0"));
    // Set writes the same amount into every row, and only in April.
    ASSERT_TRUE(m_sheet.changeColumn(kApril, ColumnChange::Set, M("80")));
    EXPECT_EQ(amount("A2", "2005年4月补发工资"), M("80"));
    EXPECT_EQ(amount("A2", "2005年3月补发工资"), M("0")); // the other month untouched
}

TEST_F(BackPaySheetTest, TypedAmountsAreChecked)
{
    // Empty input reads as zero.
    EXPECT_EQ(m_sheet.readAmount(QStringLiteral("")), M("0"));
    // Surrounding spaces are trimmed; nine digits before the point are accepted.
    EXPECT_EQ(m_sheet.readAmount(QStringLiteral(" 123456789.99 ")), M("123456789.99"));
    // Ten digits before the point are refused with the too-large message.
    EXPECT_FALSE(m_sheet.readAmount(QStringLiteral("1234567890")).has_value());
    EXPECT_EQ(m_messages.lastText(), BackPayText::amountTooLarge());
    // A negative amount and a lone point are both refused.
    EXPECT_FALSE(m_sheet.readAmount(QStringLiteral("-5")).has_value());
    EXPECT_FALSE(m_sheet.readAmount(QStringLiteral(".")).has_value());
    // Cents, half away from zero, as the sheet shows them.
    EXPECT_EQ(m_sheet.readAmount(QStringLiteral("100.555")), M("100.56"));
    EXPECT_EQ(m_sheet.readAmount(QStringLiteral("100.554")), M("100.55"));
    EXPECT_EQ(m_sheet.readAmount(QStringLiteral("0.005")), M("0.01"));
    EXPECT_EQ(m_sheet.readAmount(QStringLiteral("0.0049")), M("0"));
}

TEST_F(BackPaySheetTest, RechoosingMonthsKeepsWhatStaysAndFillsWhatIsNew)
{
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch, kApril}));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::department(QStringLiteral("0001"))));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A1"), kMarch, M("111")));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A1"), kApril, M("222")));

    // Months are given May first but come back in date order.
    const auto months = m_sheet.syncMonths({kPayPeriod, kApril});
    ASSERT_TRUE(months.has_value());
    EXPECT_EQ(*months, BackPayMonths({kApril, kPayPeriod}));
    // Six fixed columns plus three each for April and May make 12; March's columns are dropped.
    EXPECT_EQ(db().columns(QStringLiteral("ReissueTemp")).size(), 12);
    EXPECT_FALSE(
        db().hasColumn(QStringLiteral("ReissueTemp"), QStringLiteral("2005年3月补发工资")));
    // April keeps its typed amount and its base.
    EXPECT_EQ(amount("A1", "2005年4月补发工资"), M("222"));
    EXPECT_EQ(amount("A1", "2005年4月应税工资"), M("2100"));
    // May is new: its base comes from A1's posted May wage, and its back pay starts at 0.
    EXPECT_EQ(amount("A1", "2005年5月应税工资"), M("2200"));
    EXPECT_EQ(amount("A1", "2005年5月补发工资"), M("0"));
    // The rows and the pending period survive the change of months.
    EXPECT_EQ(sheetRows(), 2);
    EXPECT_EQ(m_sheet.pending(), kPayPeriod);
}

TEST_F(BackPaySheetTest, ViewShowsTaxesAndTotalsByDepartmentAndCode)
{
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch, kApril}));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::company()));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A1"), kMarch, M("300")));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A1"), kApril, M("100")));
    const auto view = m_sheet.view();
    ASSERT_TRUE(view.has_value());
    // The company brings A1, A2 and B1.
    ASSERT_EQ(view->rowCount(), 3);
    // Departments in pinyin order: 二部 (er) before 一部 (yi), whatever their character codes
    // say; within one department by code.
    EXPECT_EQ(view->text(0, QStringLiteral("部门")), QStringLiteral("二部"));
    EXPECT_EQ(view->text(1, QStringLiteral("员工编号")), QStringLiteral("A1"));
    EXPECT_EQ(view->text(2, QStringLiteral("员工编号")), QStringLiteral("A2"));
    // March: the example, 25.00. April: 2100 taxed, 100 more: (600 x 10% - 25) - (500 x 5%)
    // = 35 - 25 = 10.00.
    EXPECT_EQ(view->money(1, QStringLiteral("2005年3月应税工资补税")), M("25"));
    EXPECT_EQ(view->money(1, QStringLiteral("2005年4月应税工资补税")), M("10"));
    EXPECT_EQ(view->money(1, QStringLiteral("合计补发工资")), M("400"));
    EXPECT_EQ(view->money(1, QStringLiteral("扣税")), M("35"));
    // Net back pay is the total less the tax: 400 − 35 = 365.
    EXPECT_EQ(view->money(1, QStringLiteral("实际补发")), M("365"));
    // A2 has no amounts, so his totals are zero.
    EXPECT_EQ(view->money(2, QStringLiteral("合计补发工资")), M("0"));

    // Shown: 部门, 姓名, 员工编号, the months' back pay, the three totals.
    QStringList shown;
    for (const BackPayGridColumn &c : view->columns()) {
        if (c.shown) {
            shown << c.name;
        }
    }
    EXPECT_EQ(shown, QStringList({"部门", "姓名", "员工编号", "2005年3月补发工资",
                                  "2005年4月补发工资", "合计补发工资", "扣税", "实际补发"}));
    // find returns a row index: an employee code matches (A2 is row 2), a part of a name matches
    // (赵 finds 赵六, row 0), and no match gives −1.
    EXPECT_EQ(view->find(QStringLiteral("A2")), 2);
    EXPECT_EQ(view->find(QStringLiteral("赵")), 0);
    EXPECT_EQ(view->find(QStringLiteral("X")), -1);
}

TEST_F(BackPaySheetTest, ExportWritesTheViewWithItsWorkedOutFigures)
{
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch, kApril}));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::company()));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A1"), kMarch, M("300")));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A1"), kApril, M("100")));
    RecordingFileOpener opener;
    // Returns the written file's path, or an empty path with a message when writing fails.
    const QString path = m_sheet.exportView(opener);
    ASSERT_FALSE(path.isEmpty()) << m_messages.lastText().toStdString();
    // The file is handed to the opener exactly once.
    EXPECT_EQ(opener.opened, QStringList({path}));

    // Read back with xlsx2csv (installed with the other dependencies).
    QProcess p;
    // Reading the workbook back needs the external xlsx2csv tool; waiting for it is limited to ten
    // seconds.
    p.start(QStringLiteral("xlsx2csv"), {path});
    ASSERT_TRUE(p.waitForFinished(10000)) << "xlsx2csv is needed to read the workbook back";
    ASSERT_EQ(p.exitCode(), 0);
    // Carriage returns are removed and empty lines skipped, so the comparison is by line.
    const QStringList lines =
        QString::fromUtf8(p.readAllStandardOutput()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
    // Every column of the sheet, the hidden ones too, then the worked-out ones; the rows in the
    // view's order. A1 as in the view above: 25.00 + 10.00 of tax on 400.00.
    EXPECT_EQ(lines,
              QStringList({"部门,姓名,员工类别,年,月,员工编号,2005年3月补发工资,2005年3月应税工资,"
                           "2005年3月减除费用,2005年4月补发工资,2005年4月应税工资,"
                           "2005年4月减除费用,2005年3月应税工资补税,2005年4月应税工资补税,"
                           "合计补发工资,扣税,实际补发",
                           "二部,赵六,外方,2005,5,B1,0.00,0.00,0.00,0.00,5000.00,4000.00,0.00,"
                           "0.00,0.00,0.00,0.00",
                           "一部,张三,中方,2005,5,A1,300.00,2000.00,1600.00,100.00,2100.00,"
                           "1600.00,25.00,10.00,400.00,35.00,365.00",
                           "一部,李四,中方,2005,5,A2,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
                           "0.00,0.00,0.00"}));
}

TEST_F(BackPaySheetTest, DiscardEmptiesTheSheet)
{
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch}));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::company()));
    // Discard removes every row, and with them the pending period.
    ASSERT_TRUE(m_sheet.discard());
    EXPECT_EQ(sheetRows(), 0);
    EXPECT_FALSE(m_sheet.pending().has_value());
}

TEST_F(BackPaySheetTest, AnEmployeeWithBackPayPendingOrPostedCannotBeDeleted)
{
    // 李四 (A2) has no wages and no ledger rows: only his back pay keeps him.
    EmployeeStore employees(db());
    ASSERT_TRUE(m_sheet.start(kPayPeriod, {kMarch}));
    ASSERT_TRUE(m_sheet.add(BackPayStaff::employee(QStringLiteral("A2"))));
    ASSERT_TRUE(m_sheet.setBackPay(QStringLiteral("A2"), kMarch, M("300")));
    m_messages.clear();
    // The lower-case code still finds A2; his pending back pay alone makes the delete refuse with
    // exactly one warning.
    EXPECT_EQ(DeleteEmp(employees, m_messages, QStringLiteral("a2")), EmpDeleteResult::InUse);
    EXPECT_EQ(m_messages.boxes(), (QList<ScriptedMessageService::Box>{
                                      {ScriptedMessageService::Kind::Warning, EmpText::InUse}}));
    // Once the sheet is discarded, nothing keeps A2 and the delete goes through.
    ASSERT_TRUE(m_sheet.discard());
    EXPECT_EQ(DeleteEmp(employees, m_messages, QStringLiteral("A2")), EmpDeleteResult::Deleted);

    // 钱七 (T1) only has back pay posted for an earlier period.
    addPostedBackPay(db(), {2005, 4}, kMarch, QStringLiteral("T1"), M("100"));
    // Back pay posted for an earlier period also blocks the delete, and T1's record stays.
    EXPECT_EQ(DeleteEmp(employees, m_messages, QStringLiteral("T1")), EmpDeleteResult::InUse);
    EXPECT_EQ(count(db(), QStringLiteral("select count(*) from Employee where EmpID = 'T1'")), 1);
}
