// Saving, editing and deleting other payments: the checks in their order, what lands in the
// ledger, and what must never change.

#include "../tax/TaxTestRates.h"
#include "OrgFixture.h"
#include "TestApp.h"

#include "base/MessageService.h"
#include "otherpay/OtherPayStore.h"
#include "otherpay/PaymentRules.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedMessageService::Kind;
using Box = ScriptedMessageService::Box;

// Each test starts from two departments, employee E1 with an address, and the full set of tax
// rates; the store, rates and message service are passed to the functions under test.
class PaymentRulesTest : public ::testing::Test
{
protected:
    // The address set here is what a saved payment copies into its Address column, as the first
    // test checks.
    void SetUp() override
    {
        OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
        OrgFixture::addDept(app.db(), QStringLiteral("0002"), QStringLiteral("销售部"));
        OrgFixture::addEmp(app.db(), QStringLiteral("E1"), QStringLiteral("张三"),
                           QStringLiteral("0001"));
        app.exec(QStringLiteral("update Employee set Address = '北京' where EmpID = 'E1'"));
        // ASSERT aborts SetUp on a failed load, so no test runs without rates.
        ASSERT_TRUE(LoadAllTaxRates(app.db(), rates, messages));
        // Loading may post messages; clearing them lets every test assert on an empty box list.
        messages.clear();
    }

    PaymentPerson e1()
    {
        // E1 is looked up through the store; exactly one match is expected, and its first entry
        // becomes the payee of new payments.
        const auto p = store.person(QStringLiteral("E1"));
        EXPECT_TRUE(p && p->size() == 1);
        return p->value(0);
    }

    // A payment of E1 in March 2005, with the clock at 2005-03-15.
    PaymentInput input(const char *type, const char *income, const char *deduction = "")
    {
        // The receipt number has spaces on both sides, so tests can see it stored trimmed as 字001;
        // the date lies inside March and before today.
        return {QString::fromUtf8(type), QString::fromUtf8(income), QString::fromUtf8(deduction),
                QDate(2005, 3, 10), QStringLiteral(" 字001 ")};
    }

    PaymentSaveResult add(const PaymentInput &in)
    {
        // An id of 0 asks for a new row for E1 in 2005/3; edits pass the row id and an empty
        // person instead.
        return SavePayment(store, rates, messages, PaymentTarget{2005, 3, 0, e1()}, in);
    }

    QVariantList stored(qint64 id, const char *columns)
    {
        // The column list is spliced into the SQL text while the id is bound; a missing row yields
        // an empty list after the expectation fails.
        const auto r = app.db().query(QStringLiteral("select %1 from TaxIncome where ID = ?")
                                          .arg(QString::fromLatin1(columns)),
                                      {id});
        EXPECT_TRUE(r && r->rowCount() == 1);
        return r && r->rowCount() == 1 ? r->row(0) : QVariantList();
    }

    Money storedMoney(qint64 id, const char *column)
    {
        return SqlResult::toMoney(stored(id, column).value(0));
    }

    TestApp app; // the clock says 2005-03-15 10:00
    // Built from app.db() after app exists, because members initialise in declaration order;
    // moving store above app would hand it an unconstructed database.
    OtherPayStore store{app.db()};
    TaxRates rates;
    ScriptedMessageService messages;
};

TEST_F(PaymentRulesTest, LabourRemunerationLandsWithTheRoutinesFigures)
{
    const PaymentSaveResult r = add(input("劳务报酬收入", "3000"));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(messages.boxes().isEmpty());
    // (3000 - 800) × 20% = 440; the taxable amount is Income - MinusFare although the income
    // field was never left (no computation ran before the save).
    EXPECT_EQ(stored(r.id, "TaxYear, TaxMonth, TaxType, EmpId, EmpName, EmpCardNo, EmpType, "
                           "DeptID, Address, TaxNumber, TaxDate"),
              (QVariantList{2005, 3, QStringLiteral("劳务报酬收入"), QStringLiteral("E1"),
                            QStringLiteral("张三"), QStringLiteral("11010119800101E1"),
                            QStringLiteral("中方"), QStringLiteral("0001"), QStringLiteral("北京"),
                            QStringLiteral("字001"), QStringLiteral("2005-03-10")}));
    // Both income columns hold the entered 3000; the deduction is 800 here, and TaxIncome is 3000
    // − 800 = 2200.
    EXPECT_EQ(storedMoney(r.id, "FactIncome"), M("3000"));
    EXPECT_EQ(storedMoney(r.id, "Income"), M("3000"));
    EXPECT_EQ(storedMoney(r.id, "MinusFare"), M("800"));
    EXPECT_EQ(storedMoney(r.id, "TaxIncome"), M("2200"));
    EXPECT_EQ(storedMoney(r.id, "TaxRate"), M("0.2"));
    EXPECT_EQ(storedMoney(r.id, "TakeOutMoney"), M("0"));
    EXPECT_EQ(storedMoney(r.id, "TaxMoney"), M("440"));
    // Columns that only other kinds of rows use must read back as an empty Money.
    for (const char *zero : {"ChinaIncome", "ForeignIncome", "ForeignExchange",
                             "ForeignToChinaIncome", "ReceiveTaxMoney", "OughtTaxMoney"}) {
        EXPECT_EQ(storedMoney(r.id, zero), Money()) << zero;
    }
}

TEST_F(PaymentRulesTest, HighLabourContractAndOtherTypes)
{
    // 30000: deduction 6000, 24000 at 30% less 2000.
    const auto labour = add(input("劳务报酬收入", "30000"));
    // 24000 × 30% = 7200, less 2000 gives the 5200 stored.
    EXPECT_EQ(storedMoney(labour.id, "MinusFare"), M("6000"));
    EXPECT_EQ(storedMoney(labour.id, "TaxIncome"), M("24000"));
    EXPECT_EQ(storedMoney(labour.id, "TaxMoney"), M("5200"));

    // A contract whose deduction exceeds the income: taxable 0, no tax.
    const auto contract = add(input("承包经营收入", "50000", "60000"));
    ASSERT_TRUE(contract.ok());
    // The deduction is stored as entered even when larger than the income; only the taxable amount
    // stops at zero.
    EXPECT_EQ(storedMoney(contract.id, "MinusFare"), M("60000"));
    EXPECT_EQ(storedMoney(contract.id, "TaxIncome"), Money());
    EXPECT_EQ(storedMoney(contract.id, "TaxMoney"), Money());

    // 其他所得 on the interest rows: 20% of 1000.
    const auto other = add(input("其他所得", "1000"));
    // 其他所得 takes no deduction: 1000 × 20% = 200.
    EXPECT_EQ(storedMoney(other.id, "TaxRate"), M("0.2"));
    EXPECT_EQ(storedMoney(other.id, "TaxMoney"), M("200"));

    EXPECT_TRUE(messages.boxes().isEmpty());
}

TEST_F(PaymentRulesTest, APaymentWithoutAnIncomeTypeIsRefusedNotStoredUntaxed)
{
    // Counted before the loop so the last line proves none of the refused types added a row.
    const qint64 before = app.scalar(QStringLiteral("select count(*) from TaxIncome")).toLongLong();
    // Blank and whitespace-only types fail, and so do the wage and back-pay types, which this
    // screen may not create.
    for (const char *type : {"", "  ", "工资所得税", "补发工资"}) {
        messages.clear();
        const auto none = add(input(type, "700"));
        EXPECT_EQ(none.check.check, PaymentCheck::TypeMissing) << type;
        EXPECT_EQ(none.check.focus, PaymentField::TaxType) << type;
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请选择收入类型！")}) << type;
    }
    // Checked first: the type is the first thing the clerk chooses.
    PaymentInput early = input("", "x");
    // With an unreadable income and a date before the period as well, only the type error is
    // reported, so the type check runs first.
    early.taxDate = QDate(2004, 1, 1);
    EXPECT_EQ(CheckPaymentInput(messages, 2005, 3, early).check, PaymentCheck::TypeMissing);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxIncome")).toLongLong(), before);
}

TEST_F(PaymentRulesTest, TheTaxDateMustLieBetweenTheMonthsFirstDayAndToday)
{
    PaymentInput in = input("其他所得", "1000");
    // Messages are reset on each call so the box lists below belong to that date alone.
    const auto check = [&](QDate date) {
        in.taxDate = date;
        messages.clear();
        return CheckPaymentInput(messages, 2005, 3, in).check;
    };
    EXPECT_EQ(check(QDate(2005, 3, 1)), PaymentCheck::Ok);
    EXPECT_EQ(check(QDate(2005, 3, 15)), PaymentCheck::Ok); // today
    // The day before the month's first day fails with one error box; the 16th, a day after the
    // clock's today, with another.
    EXPECT_EQ(check(QDate(2005, 2, 28)), PaymentCheck::DateBeforePeriod);
    EXPECT_EQ(messages.boxes(),
              (QList<Box>{{Kind::Error, QStringLiteral("纳税日期不能小于选择日期！")}}));
    EXPECT_EQ(check(QDate(2005, 3, 16)), PaymentCheck::DateAfterToday);
    EXPECT_EQ(messages.boxes(),
              (QList<Box>{{Kind::Error, QStringLiteral("纳税日期不能大于系统日期！")}}));
    // A payment of an earlier month may be withheld later.
    in.taxDate = QDate(2005, 3, 2);
    messages.clear();
    // Period 2004/12 with a March date passes: the lower bound follows the chosen period, not the
    // date's month.
    EXPECT_EQ(CheckPaymentInput(messages, 2004, 12, in).check, PaymentCheck::Ok);
}

TEST_F(PaymentRulesTest, AmountsAreCheckedInOrderAndGivenTwoDecimals)
{
    const auto check = [&](const char *income, const char *deduction) {
        messages.clear();
        // A contract type is used so that both amount fields are read.
        return CheckPaymentInput(messages, 2005, 3, input("承包经营收入", income, deduction));
    };
    // Nine integer digits pass, and both amounts come back with two decimals, 12.5 as 12.50.
    const PaymentCheckResult nine = check("123456789.99", "12.5");
    EXPECT_EQ(nine.check, PaymentCheck::Ok);
    EXPECT_EQ(nine.incomeText, QStringLiteral("123456789.99"));
    EXPECT_EQ(nine.deductionText, QStringLiteral("12.50"));

    // Ten integer digits fail on the income first; the equally long deduction is never reached.
    const PaymentCheckResult ten = check("1234567890", "1234567890");
    EXPECT_EQ(ten.check, PaymentCheck::IncomeTooLarge);
    EXPECT_EQ(ten.focus, PaymentField::Income);
    EXPECT_EQ(messages.boxes(), (QList<Box>{{Kind::Error, QStringLiteral("输入金额太大！")}}));

    // An empty income gets an info box rather than an error; zero counts as missing too.
    EXPECT_EQ(check("", "").check, PaymentCheck::IncomeMissing);
    EXPECT_EQ(messages.boxes(), (QList<Box>{{Kind::Info, QStringLiteral("请输入金额！")}}));
    const PaymentCheckResult zero = check("0", "1");
    EXPECT_EQ(zero.check, PaymentCheck::IncomeMissing);
    EXPECT_EQ(zero.incomeText, QStringLiteral("0.00")); // reformatted before the refusal
    EXPECT_EQ(check("-5", "").check, PaymentCheck::Ok); // negative amounts pass

    // With a valid income the deduction is checked next, and the income text is already
    // reformatted when it fails.
    const PaymentCheckResult deduction = check("100", "1234567890");
    EXPECT_EQ(deduction.check, PaymentCheck::DeductionTooLarge);
    EXPECT_EQ(deduction.focus, PaymentField::Deduction);
    EXPECT_EQ(deduction.incomeText, QStringLiteral("100.00"));

    // A lone dot is not a number; the message quotes the entered text.
    EXPECT_EQ(check(".", "").check, PaymentCheck::IncomeNotANumber);
    EXPECT_EQ(messages.lastText(), QStringLiteral("“.”不是有效的金额！"));

    PaymentInput longReceipt = input("其他所得", "1");
    // 31 characters, one over the 30 allowed.
    longReceipt.taxNumber = QString(31, u'号');
    messages.clear();
    EXPECT_EQ(CheckPaymentInput(messages, 2005, 3, longReceipt).check,
              PaymentCheck::TaxNumberTooLong);
    EXPECT_EQ(messages.lastText(), QStringLiteral("完税证字号不能超过30个字符！"));
}

TEST_F(PaymentRulesTest, ARefusedPaymentWritesNothing)
{
    PaymentInput in = input("其他所得", "1000");
    // The date lies before the period, so the check refuses and nothing may be inserted.
    in.taxDate = QDate(2005, 2, 1);
    EXPECT_FALSE(add(in).ok());
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxIncome")).toInt(), 0);
}

TEST_F(PaymentRulesTest, AnEditChangesAmountsTypeDateAndReceiptOnly)
{
    const auto r = add(input("劳务报酬收入", "3000"));
    ASSERT_TRUE(r.ok());
    // The employee moves and is renamed afterwards: the payment keeps what it was written with.
    app.exec(
        QStringLiteral("update Employee set EmpName = '张叁', DeptID = '0002' where EmpID = 'E1'"));

    // The edit changes type, amount, date and receipt; the name and department saved with the
    // payment stay 张三 and 0001.
    PaymentInput edit = input("利息股息偶然所得", "500");
    edit.taxDate = QDate(2005, 3, 1);
    edit.taxNumber = QStringLiteral("新号");
    // A nonzero id with an empty person: the edit targets the stored row and takes no payee from
    // the target.
    PaymentTarget target{2005, 3, r.id, {}};
    const auto e = SavePayment(store, rates, messages, target, edit);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.id, r.id);
    EXPECT_EQ(
        stored(r.id, "EmpId, EmpName, DeptID, TaxYear, TaxMonth, TaxType, TaxNumber, TaxDate"),
        (QVariantList{QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("0001"), 2005, 3,
                      QStringLiteral("利息股息偶然所得"), QStringLiteral("新号"),
                      QStringLiteral("2005-03-01")}));
    // 500 at 20%: 100, no deduction.
    EXPECT_EQ(storedMoney(r.id, "Income"), M("500"));
    // Both income fields follow the new 500, and the deduction drops to empty because this type
    // has none.
    EXPECT_EQ(storedMoney(r.id, "FactIncome"), M("500"));
    EXPECT_EQ(storedMoney(r.id, "MinusFare"), Money());
    EXPECT_EQ(storedMoney(r.id, "TaxIncome"), M("500"));
    EXPECT_EQ(storedMoney(r.id, "TaxMoney"), M("100"));
    // Still one row: the edit updated in place instead of inserting.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxIncome")).toInt(), 1);
}

TEST_F(PaymentRulesTest, AFailedWriteIsReportedNotPassedOff)
{
    // Inserts into TaxIncome are refused from here on, so the save fails only after its figures
    // are worked out.
    app.refuseWrites(QStringLiteral("refuse"), QStringLiteral("insert"),
                     QStringLiteral("TaxIncome"), QStringLiteral("disk full"));
    const auto r = add(input("其他所得", "1000"));
    EXPECT_EQ(r.check.check, PaymentCheck::SaveFailed);
    EXPECT_EQ(messages.boxes(), (QList<Box>{{Kind::Error, QStringLiteral("保存失败！")}}));
    // The figures are there for the panel, which keeps the input.
    EXPECT_EQ(r.figures.tax, M("200"));

    // An edit of a payment that someone else deleted meanwhile is no success either.
    messages.clear();
    // Id 4711 names no row, so the update touches nothing and must still come back as a failed
    // save.
    const auto gone = SavePayment(store, rates, messages, PaymentTarget{2005, 3, 4711, {}},
                                  input("其他所得", "1000"));
    EXPECT_EQ(gone.check.check, PaymentCheck::SaveFailed);
    EXPECT_EQ(messages.lastText(), QStringLiteral("保存失败！"));
}

TEST_F(PaymentRulesTest, NoPaymentWithoutItsRateSet)
{
    // An empty contract rate set stops a contract payment before any write, with the rate error as
    // the last message.
    rates.setRates(TaxRates::Kind::Contract, RateSet());
    const auto r = add(input("承包经营收入", "8000"));
    EXPECT_EQ(r.check.check, PaymentCheck::RatesMissing);
    EXPECT_EQ(messages.lastText(), QStringLiteral("获取税前承包经营收入税率错误！"));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxIncome")).toInt(), 0);
}

TEST_F(PaymentRulesTest, WageBonusAndBackPayRowsCannotBeEditedOrDeletedHere)
{
    // These rows are inserted with plain SQL, since this screen cannot create them.
    for (const char *type : {"工资所得税", "一次性奖金", "补发工资"}) {
        app.exec(QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, DeptID, "
                                "Income) values (2005, 3, ?, 'E1', '0001', 100000000)"),
                 {QString::fromUtf8(type)});
        const qint64 id = app.db().lastInsertId();
        // The store does not list them, which keeps them out of this screen's reach.
        EXPECT_TRUE(store.byId(id)->isEmpty()) << type;
        EXPECT_EQ(SavePayment(store, rates, messages, PaymentTarget{2005, 3, id, {}},
                              input("其他所得", "1"))
                      .check.check,
                  PaymentCheck::SaveFailed);
        // DeletePayment returns true for such an id, yet the row remains, as its unchanged Income
        // shows on the next line.
        EXPECT_TRUE(DeletePayment(store, messages, id));
        EXPECT_EQ(storedMoney(id, "Income"), M("10000")) << type;
    }
}

TEST_F(PaymentRulesTest, DeleteRemovesThePayment)
{
    const auto r = add(input("其他所得", "1000"));
    // A successful delete removes the row and posts no message.
    ASSERT_TRUE(DeletePayment(store, messages, r.id));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxIncome")).toInt(), 0);
    EXPECT_TRUE(messages.boxes().isEmpty());

    const auto kept = add(input("其他所得", "1000"));
    // Deletes on TaxIncome are refused now, so the second delete returns false and shows an error
    // box.
    app.refuseWrites(QStringLiteral("keep"), QStringLiteral("delete"), QStringLiteral("TaxIncome"),
                     QStringLiteral("locked"));
    EXPECT_FALSE(DeletePayment(store, messages, kept.id));
    EXPECT_EQ(messages.boxes(), (QList<Box>{{Kind::Error, QStringLiteral("无法删除！")}}));
}

} // namespace
