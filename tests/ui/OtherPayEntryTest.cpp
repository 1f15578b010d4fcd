// The other-payment window: opening on a month, picking a person, the tax as the fields are
// left, and adding payments one after another.

#include "OtherPayFixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using Kind = ScriptedMessageService::Kind;
using Box = ScriptedMessageService::Box;
using Boxes = QList<Box>;

namespace {

// Finds the type by its text and picks its index. QVERIFY in this helper only returns from the
// helper; the failure is recorded and the calling test goes on.
void chooseType(OtherPayWindow &w, const char *type)
{
    const int i = w.typeBox()->findText(QString::fromUtf8(type));
    QVERIFY(i >= 0);
    w.typeBox()->setCurrentIndex(i);
}

// The five computed fields as one list: deduction, taxable amount, rate, quickEdit's value and
// tax. One comparison then checks a whole calculation.
QStringList figures(const OtherPayWindow &w)
{
    return {w.deductionEdit()->text(), w.taxableEdit()->text(), w.rateEdit()->text(),
            w.quickEdit()->text(), w.taxEdit()->text()};
}

bool enabled(const OtherPayWindow &w, const char *action)
{
    // Actions are looked up by object name, such as actAdd.
    return w.action(QString::fromLatin1(action))->isEnabled();
}

} // namespace

class OtherPayEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheMonthsOtherPayments()
    {
        OtherPayFixture f;
        // Five ledger lines are entered. Only the E1 line of type 其他所得 and E2's 劳务报酬收入 belong in
        // this window's list.
        f.ledger("劳务报酬收入", "E2", "0002", "3000");
        f.ledger("工资所得税", "E1", "0001", "5000");
        f.ledger("一次性奖金", "E1", "0001", "5000");
        f.ledger("补发工资", "E1", "0001", "5000");
        f.ledger("其他所得", "E1", "0001", "100");
        OtherPayWindow &w = f.open();
        // The tester watches the model for the rest of the case and reports any breach of the
        // item-model rules through QtTest.
        QAbstractItemModelTester tester(w.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(w.windowTitle(), QStringLiteral("其他支付"));
        QCOMPARE(w.model()->rowCount(), 2); // wages, bonus and back pay never show here
        QCOMPARE(w.model()->rowAt(0).empId, QStringLiteral("E1"));
        QCOMPARE(w.model()->rowAt(1).taxType, QStringLiteral("劳务报酬收入"));
        QCOMPARE(w.statusLabel()->text(), QStringLiteral("浏览其他支付记录"));
        QCOMPARE(w.dateEdit()->date(), QDate(2005, 3, 15));
        // Four income types are offered, starting with 承包经营收入.
        QCOMPARE(w.typeBox()->count(), 4);
        QCOMPARE(w.typeBox()->itemText(0), QStringLiteral("承包经营收入"));
        QCOMPARE(w.typeBox()->currentIndex(), -1); // nothing chosen at first
        QVERIFY(w.deductionEdit()->isReadOnly());
        QVERIFY(w.taxEdit()->isReadOnly());
        // The income field takes at most 18 characters and the receipt number 30.
        QCOMPARE(w.incomeEdit()->maxLength(), 18);
        QCOMPARE(w.receiptEdit()->maxLength(), 30);
        // From the fourth column on 70 pixels, wider only where the title would be cut off.
        QCOMPARE(w.list()->columnWidth(OtherPayListModel::DeptID), 70);
        // Every column from the fourth on is at least 70 pixels wide and at least as wide as its
        // header needs.
        for (int c = 3; c < OtherPayListModel::ColumnCount; ++c) {
            QVERIFY(w.list()->columnWidth(c) >= 70);
            QVERIFY(w.list()->columnWidth(c) >= w.list()->horizontalHeader()->sectionSizeHint(c));
        }
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("periodLabel"))->text().trimmed(),
                 QStringLiteral("所属期间：2005年3月"));
        QCOMPARE(w.action(QStringLiteral("actAdd"))->toolTip(),
                 QStringLiteral("增加指定人员的支付记录"));
        // Opening a month that has rows raises no box.
        QVERIFY(f.messages.boxes().isEmpty());
    }

    void anEmptyMonthSaysNothingAndAFailingListSaysSo()
    {
        OtherPayFixture f;
        // A month with no rows leaves the status label empty rather than saying browse.
        QVERIFY(f.open().statusLabel()->text().isEmpty());
        f.app.exec(QStringLiteral("drop table TaxIncome"));
        OtherPayWindow &w = f.open();
        // With TaxIncome dropped, a second window reports one Error box and shows an empty list.
        // The empty first window raised nothing.
        QCOMPARE(f.messages.boxes(), (Boxes{{Kind::Error, QStringLiteral("数据打开错误！")}}));
        QCOMPARE(w.model()->rowCount(), 0);
    }

    void pickingAPersonStartsAPaymentForHim()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.openAdding("E2");
        // Picking E2 fills the department, name and ID card from that employee's record.
        QCOMPARE(w.deptNameEdit()->text(), QStringLiteral("销售部"));
        QCOMPARE(w.empNameEdit()->text(), QStringLiteral("李四"));
        QCOMPARE(w.idCardEdit()->text(), QStringLiteral("11010119800101E2"));
        QCOMPARE(w.state(), OtherPayWindow::State::Add);
        QCOMPARE(w.statusLabel()->text(), QStringLiteral("增加其他支付记录"));
        QVERIFY(w.panel()->isEnabled());
        // While adding, add, edit and delete are all disabled and the entry panel is enabled.
        QVERIFY(!enabled(w, "actAdd") && !enabled(w, "actEdit") && !enabled(w, "actDelete"));
        QVERIFY(f.messages.boxes().isEmpty());
    }

    void aCancelledPickAsksForAPerson()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.open();
        w.pickPerson();
        // A pick that returns nobody leaves the window browsing with the name empty. Adding a
        // payment without a person gives the same prompt.
        QCOMPARE(f.messages.boxes(), (Boxes{{Kind::Info, QStringLiteral("请先选择人员！")}}));
        QCOMPARE(w.state(), OtherPayWindow::State::Browse);
        QVERIFY(w.empNameEdit()->text().isEmpty());
        f.messages.clear();
        w.addPayment();
        QCOMPARE(f.messages.lastText(), QStringLiteral("请先选择人员！"));
    }

    void leavingTheIncomeShowsTheTaxOfTheType()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.openAdding("E1", "劳务报酬收入");
        w.incomeEdit()->setText(QStringLiteral("3000"));
        w.leaveIncome();
        // (3000 - 800) × 20% = 440.
        QCOMPARE(w.incomeEdit()->text(), QStringLiteral("3000.00"));
        QCOMPARE(figures(w), (QStringList{"800.00", "2200.00", "0.2", "0", "440"}));

        // Above 20000: 30000 less 20% = 24000, at 30% less 2000 = 5200.
        w.incomeEdit()->setText(QStringLiteral("30000"));
        w.leaveIncome();
        QCOMPARE(figures(w), (QStringList{"6000.00", "24000.00", "0.3", "2000", "5200"}));

        // A new type clears the amounts.
        chooseType(w, "其他所得");
        QCOMPARE(figures(w), (QStringList{"", "", "", "", ""}));
        QVERIFY(w.incomeEdit()->text().isEmpty());
        w.incomeEdit()->setText(QStringLiteral("1000"));
        w.leaveIncome();
        // 其他所得 takes no deduction, so 1000 at 20% gives 200.
        QCOMPARE(figures(w), (QStringList{"0.00", "1000.00", "0.2", "0", "200"}));
    }

    void onlyAContractsDeductionIsTyped()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.openAdding("E1", "承包经营收入");
        // Only this type makes the deduction field editable.
        QVERIFY(!w.deductionEdit()->isReadOnly());
        w.incomeEdit()->setText(QStringLiteral("50000"));
        w.leaveIncome();
        w.deductionEdit()->setText(QStringLiteral("60000"));
        w.leaveDeduction();
        // A deduction of 60000 against an income of 50000 gives a taxable amount of 0.00 and a tax
        // of 0, not a negative figure.
        QCOMPARE(figures(w), (QStringList{"60000.00", "0.00", "0", "0", "0"}));
        chooseType(w, "劳务报酬收入");
        QVERIFY(w.deductionEdit()->isReadOnly());
    }

    void tooLargeAnAmountIsRefusedWhenTheFieldIsLeft()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.openAdding("E1", "劳务报酬收入");
        w.incomeEdit()->setText(QStringLiteral("1234567890"));
        w.leaveIncome();
        QCOMPARE(f.messages.boxes(), (Boxes{{Kind::Error, QStringLiteral("输入金额太大！")}}));
        // A ten-digit income is refused with one Error box. The text stays as typed and no tax is
        // shown.
        QCOMPARE(w.incomeEdit()->text(), QStringLiteral("1234567890"));
        QVERIFY(w.taxEdit()->text().isEmpty());
        w.incomeEdit()->setText(QStringLiteral("123456789.99"));
        w.leaveIncome();
        // 123456789.99 is accepted and stays as it is, and no second box appears.
        QCOMPARE(w.incomeEdit()->text(), QStringLiteral("123456789.99"));
        QCOMPARE(f.messages.boxes().size(), 1);
    }

    void savedPaymentsFollowOneAnotherForTheSamePerson()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.openAdding("E1", "劳务报酬收入");
        // Typed and saved without leaving the field: the save computes for itself.
        w.incomeEdit()->setText(QStringLiteral("3000"));
        w.receiptEdit()->setText(QStringLiteral("字001"));
        w.savePayment();
        QVERIFY(f.messages.boxes().isEmpty());
        // Amounts are stored as whole numbers at 10,000 per unit: a taxable 2200 is 22000000, a
        // deduction of 800 is 8000000 and a tax of 440 is 4400000. The TaxIncome column holds the
        // taxable amount, not the 3000 typed.
        QCOMPARE(f.count(QStringLiteral("TaxIncome = 22000000 and MinusFare = 8000000 and "
                                        "TaxMoney = 4400000 and TaxNumber = '字001' and "
                                        "DeptID = '0001' and TaxDate = '2005-03-15'")),
                 1);
        QCOMPARE(w.model()->rowCount(), 1);
        // After a save the window stays in Add for the same person with the same type. Only the
        // income is cleared, so the next payment can be typed straight away.
        QCOMPARE(w.state(), OtherPayWindow::State::Add);
        QCOMPARE(w.empNameEdit()->text(), QStringLiteral("张三"));
        QVERIFY(w.incomeEdit()->text().isEmpty());
        QCOMPARE(w.typeBox()->currentText(), QStringLiteral("劳务报酬收入"));

        w.incomeEdit()->setText(QStringLiteral("500"));
        w.savePayment();
        // The second save adds a row instead of replacing the first, so E1 now has two.
        QCOMPARE(f.count(QStringLiteral("EmpId = 'E1'")), 2);
        QCOMPARE(w.model()->rowCount(), 2);
    }

    void aRefusedOrFailedSaveKeepsTheInput()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.openAdding("E1", "劳务报酬收入");
        w.incomeEdit()->setText(QStringLiteral("3000"));
        w.dateEdit()->setDate(QDate(2005, 2, 28));
        w.savePayment();
        // The window's month is March 2005, so February 28 is refused as before the chosen period.
        QCOMPARE(f.messages.boxes(),
                 (Boxes{{Kind::Error, QStringLiteral("纳税日期不能小于选择日期！")}}));
        w.dateEdit()->setDate(QDate(2005, 3, 16));
        w.savePayment();
        // March 16 is after the fixture's system date of March 15. Neither refused save wrote a
        // row.
        QCOMPARE(f.messages.lastText(), QStringLiteral("纳税日期不能大于系统日期！"));
        QCOMPARE(f.count(), 0);

        f.messages.clear();
        w.dateEdit()->setDate(QDate(2005, 3, 1));
        f.app.exec(QStringLiteral("create trigger refuse before insert on TaxIncome "
                                  "begin select raise(abort, 'disk full'); end"));
        w.savePayment();
        // The aborted insert shows one Error box. The window stays in Add with the formatted
        // income and the computed tax of 440, and the list stays empty.
        QCOMPARE(f.messages.boxes(), (Boxes{{Kind::Error, QStringLiteral("保存失败！")}}));
        QCOMPARE(w.state(), OtherPayWindow::State::Add);
        QCOMPARE(w.incomeEdit()->text(), QStringLiteral("3000.00"));
        QCOMPARE(w.taxEdit()->text(), QStringLiteral("440"));
        QCOMPARE(w.model()->rowCount(), 0);
    }

    void aPaymentWithoutAnIncomeTypeIsRefusedAtTheTypeBox()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.openAdding("E1"); // no type chosen
        w.show();
        w.activateWindow();
        // Focus is only reported for an active window, so the window is shown and activated before
        // the focus is checked.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.incomeEdit()->setFocus();
        w.incomeEdit()->setText(QStringLiteral("700"));
        w.dateEdit()->setDate(QDate(2005, 3, 1));
        w.savePayment();
        QCOMPARE(f.messages.boxes(), (Boxes{{Kind::Info, QStringLiteral("请选择收入类型！")}}));
        QCOMPARE(f.count(), 0);
        QCOMPARE(w.state(), OtherPayWindow::State::Add);
        // The refusal moves focus from the income field to the type box.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.typeBox()));
    }

    void savingInBrowseStateDoesNothing()
    {
        OtherPayFixture f;
        OtherPayWindow &w = f.open();
        w.incomeEdit()->setText(QStringLiteral("3000"));
        // In Browse state saving writes nothing and shows no box.
        w.savePayment();
        QCOMPARE(f.count(), 0);
        QVERIFY(f.messages.boxes().isEmpty());
    }
};

QTEST_MAIN(OtherPayEntryTest)
#include "OtherPayEntryTest.moc"
