/*
 * Drives the deduction settings dialog against a fresh test application and checks what it shows,
 * what it writes and what it refuses. Each test builds a new TestApp in init, loads every tax rate
 * set into m_rates and lets the dialog report through m_messages, which records message boxes
 * instead of showing them. Outcomes are read back three ways: from the TaxBase and TaxRate tables,
 * from the shared rate sets the running program computes with, and from the title section of
 * title.ini. Most tests click OK and then check which of these stores changed.
 */
#include "TestApp.h"
#include "tax/TaxTestRates.h"

#include "base/MessageService.h"
#include "base/Settings.h"
#include "db/SqlResult.h"
#include "tax/ui/DeductionSettingsDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using Kind = ScriptedMessageService::Kind;
using Box = ScriptedMessageService::Box;

// Each private slot is one test case; init and cleanup run around every one of them, so no test
// sees another's database or rates.
class TaxSettingsTest : public QObject
{
    Q_OBJECT

private:
    // Recreated by init before each test and dropped by cleanup; every helper below dereferences
    // it, so none may run outside a test slot.
    std::unique_ptr<TestApp> m_app;
    // The in-memory rate sets that the dialog updates after a successful save; the tests compare
    // them with the table to prove both moved together.
    TaxRates m_rates;
    // Records the kind and text of each box the dialog raises; tests clear it before any step
    // whose messages they count.
    ScriptedMessageService m_messages;

    // Returns -1 yuan when the query yields no value, so a missing row can never compare equal to
    // a stored zero.
    Money scalarMoney(const QString &sql)
    {
        const auto v = m_app->db().scalar(sql);
        return v ? SqlResult::toMoney(*v) : Money::fromYuan(-1);
    }
    // The employee type is pasted into the SQL text, so it must be one of the fixed literals used
    // here.
    Money taxBase(const char *empType)
    {
        return scalarMoney(QStringLiteral("select BaseMoney from TaxBase where EmpType = '%1'")
                               .arg(QString::fromUtf8(empType)));
    }
    // An absent key reads as an empty string; the tests use that to tell "never written" apart
    // from a written "0".
    QString titleIni(const char *key)
    {
        return ReadIniValue(QStringLiteral("title.ini"), QStringLiteral("title"),
                            QString::fromLatin1(key));
    }
    // Finds the button by its object name; if that name changes, the click receives a null widget.
    void clickOk(DeductionSettingsDialog &d)
    {
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        // Loading may report problems of its own; a throwaway service keeps them out of the
        // recorded messages.
        ScriptedMessageService quiet;
        QVERIFY(LoadAllTaxRates(m_app->db(), m_rates, quiet));
        // Clears m_messages, so every test starts from an empty record of boxes.
        m_messages.clear();
    }
    void cleanup() { m_app.reset(); }

    void opensOnTheDeductionsFromTaxBase()
    {
        // A stored 16000000 is expected to show as 1600.00 in the edit box, which is the scale the
        // dialog reads TaxBase at.
        m_app->exec(QStringLiteral("update TaxBase set BaseMoney = 16000000 where EmpType = '中方'"));
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        QCOMPARE(d.windowTitle(), QStringLiteral("扣除费用设置"));
        QCOMPARE(d.pages()->currentIndex(), 0);
        QCOMPARE(d.heading()->text(), QStringLiteral("工资扣除费用设置"));
        QCOMPARE(d.chineseEdit()->text(), QStringLiteral("1600.00"));
        QCOMPARE(d.foreignEdit()->text(), QStringLiteral("4000.00"));
        QCOMPARE(d.chineseEdit()->maxLength(), 12);
        QCOMPARE(d.regionEdit()->maxLength(), 30);
        // Counts the labels for the two employee types; exactly two must exist and both must be
        // painted blue.
        int blue = 0;
        for (QLabel *label : d.findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("中方") || label->text() == QStringLiteral("外方")) {
                QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
                ++blue;
            }
        }
        QCOMPARE(blue, 2);
        // title.ini is missing: no region, not printed.
        QCOMPARE(d.regionEdit()->text(), QString());
        QVERIFY(!d.printRegionBox()->isChecked());
        QVERIFY(!d.regionPanel()->isEnabled());
        // Runs only when the screenshot variable is set; it saves an image of both pages and
        // asserts nothing.
        if (qEnvironmentVariableIsSet("CORVANE_SCREENSHOTS")) {
            d.show();
            d.grab().save(qEnvironmentVariable("CORVANE_SCREENSHOTS") + QStringLiteral("/settings1.png"));
            d.pages()->setCurrentIndex(1);
            d.printRegionBox()->setChecked(true);
            d.regionEdit()->setText(QStringLiteral("上海市浦东新区"));
            d.grab().save(qEnvironmentVariable("CORVANE_SCREENSHOTS") + QStringLiteral("/settings2.png"));
        }
    }

    // With the table empty, the dialog falls back to 800.00 for the Chinese box and 4000.00 for
    // the foreign box.
    void withoutTaxBaseRowsShowsTheDefaults()
    {
        m_app->exec(QStringLiteral("delete from TaxBase"));
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        QCOMPARE(d.chineseEdit()->text(), QStringLiteral("800.00"));
        QCOMPARE(d.foreignEdit()->text(), QStringLiteral("4000.00"));
    }

    // With bltop set to "1", the region box starts checked and the panel starts enabled. Each
    // click on the box then flips the panel's enabled state.
    void printPageFollowsTitleIni()
    {
        QVERIFY(WriteIniString(QStringLiteral("title.ini"), QStringLiteral("title"), QStringLiteral("top"), QStringLiteral("北京市")));
        QVERIFY(WriteIniString(QStringLiteral("title.ini"), QStringLiteral("title"), QStringLiteral("bltop"), QStringLiteral("1")));
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        QCOMPARE(d.regionEdit()->text(), QStringLiteral("北京市"));
        QVERIFY(d.printRegionBox()->isChecked());
        QVERIFY(d.regionPanel()->isEnabled());
        d.pages()->setCurrentIndex(1);
        QCOMPARE(d.heading()->text(), QStringLiteral("打印设置"));
        d.printRegionBox()->click();
        QVERIFY(!d.regionPanel()->isEnabled());
        d.printRegionBox()->click();
        QVERIFY(d.regionPanel()->isEnabled());
    }

    // 123456789.99 is accepted here, while 1234567890 is refused in
    // tooLargeAnAmountIsRefusedInOrder.
    void savingStoresBothAndReloadsTheWageSets()
    {
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        d.show();
        d.chineseEdit()->clear(); // an empty box stores 0.00
        d.foreignEdit()->setText(QStringLiteral("123456789.99"));
        d.printRegionBox()->setChecked(true);
        d.regionEdit()->setText(QStringLiteral("上海市"));
        clickOk(d);
        // A clean save raises no box at all, and the dialog hides itself with Accepted.
        QCOMPARE(m_messages.texts(), QStringList());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(d.chineseEdit()->text(), QStringLiteral("0.00"));
        QCOMPARE(taxBase("中方"), Money());
        QCOMPARE(taxBase("外方"), M("123456789.99"));
        // Counts the wage-tax rows, so there must be exactly two, one per employee type.
        // Money::fromRaw(2) matches the bare count that scalarMoney reads back.
        QCOMPARE(scalarMoney(QStringLiteral("select count(*) from TaxBase where TaxType = '工资所得税'")), Money::fromRaw(2));
        // The maximum being zero means every Chinese wage-rate row took the new deduction, not
        // just one of them.
        QCOMPARE(scalarMoney(QStringLiteral("select max(BaseMoney) from TaxRate where TaxType = '工资所得税' and EmpType = '中方'")),
                 Money());
        // The minimum being the new value means no foreign wage-rate row kept its old deduction.
        QCOMPARE(scalarMoney(QStringLiteral("select min(BaseMoney) from TaxRate where TaxType = '工资所得税' and EmpType = '外方'")),
                 M("123456789.99"));
        // The same run computes with the new deductions; the other sets are untouched.
        QCOMPARE(m_rates.wage().baseMoney(), Money());
        QCOMPARE(m_rates.foreign().baseMoney(), M("123456789.99"));
        // With the deduction now 0, 500 is taxed whole in the 5% band: 500 × 5% = 25.
        QCOMPARE(CalcWageTaxDetail(m_rates.wage(), M("500"))->TaxMoney, M("25"));
        // The service set keeps its 800, because saving touches only the two wage sets.
        QCOMPARE(m_rates.service().baseMoney(), M("800"));
        QCOMPARE(titleIni("top"), QStringLiteral("上海市"));
        QCOMPARE(titleIni("bltop"), QStringLiteral("1"));
    }

    // A wage row in the draft state blocks any change of deduction. The print setting is written
    // even when the deductions are refused.
    void aDraftSheetRefusesNewDeductionsButTakesThePrintSetting()
    {
        m_app->exec(QStringLiteral("insert into Wage (WageYear, WageMonth, WageTimes, EmpId, "
                                   "DeptName, WageState) values (2005, 3, 1, 'E1', '一部', '草稿中')"));
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        d.show();
        d.pages()->setCurrentIndex(1);
        d.chineseEdit()->setText(QStringLiteral("1600"));
        d.printRegionBox()->setChecked(true);
        d.regionEdit()->setText(QStringLiteral("上海市"));
        clickOk(d);
        QCOMPARE(m_messages.boxes(),
                 (QList<Box>{{Kind::Warning, QStringLiteral("已有草稿中的工资数据，不能修改扣除费用！"
                                                            "请先过账或清除草稿数据。")}}));
        // After the warning, the dialog stays open and jumps back to the deductions page, with the
        // typed amount reformatted to 1600.00.
        QVERIFY(d.isVisible());
        QCOMPARE(d.pages()->currentIndex(), 0);
        QCOMPARE(d.chineseEdit()->text(), QStringLiteral("1600.00"));
        QCOMPARE(taxBase("中方"), M("800"));
        QCOMPARE(m_rates.wage().baseMoney(), M("800"));
        QCOMPARE(titleIni("top"), QStringLiteral("上海市"));

        // The deductions as they are: the print setting alone is saved and the dialog closes.
        m_messages.clear();
        // Setting the box back to the stored 800 means no deduction changes, so the draft no
        // longer blocks the save.
        d.chineseEdit()->setText(QStringLiteral("800"));
        d.regionEdit()->setText(QStringLiteral("北京市"));
        clickOk(d);
        QCOMPARE(m_messages.texts(), QStringList());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(titleIni("top"), QStringLiteral("北京市"));
    }

    // The Chinese box is checked before the foreign one. Whichever box fails gets the focus, and
    // nothing is written, not even the print setting, since bltop stays unset.
    void tooLargeAnAmountIsRefusedInOrder()
    {
        for (bool chineseTooLarge : {true, false}) {
            m_messages.clear();
            DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.pages()->setCurrentIndex(1);
            // In the false case, 900 passes and is reformatted to 900.00 before the foreign box
            // fails.
            d.chineseEdit()->setText(chineseTooLarge ? QStringLiteral("1234567890") : QStringLiteral("900"));
            d.foreignEdit()->setText(QStringLiteral("1234567890"));
            clickOk(d);
            QCOMPARE(m_messages.boxes(), (QList<Box>{{Kind::Error, QStringLiteral("输入金额太大！")}}));
            QVERIFY(d.isVisible());
            QCOMPARE(d.pages()->currentIndex(), 0);
            QVERIFY((chineseTooLarge ? d.chineseEdit() : d.foreignEdit())->hasFocus());
            // The Chinese box passed before the foreign one failed.
            QCOMPARE(d.chineseEdit()->text(),
                     chineseTooLarge ? QStringLiteral("1234567890") : QStringLiteral("900.00"));
            QCOMPARE(taxBase("中方"), M("800"));
            QCOMPARE(taxBase("外方"), M("4000"));
            QCOMPARE(titleIni("bltop"), QString());
        }
    }

    // A lone "." is refused before any write, so neither the foreign deduction nor bltop changes.
    void aLonePointStopsTheSaveBeforeAnything()
    {
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        d.show();
        d.foreignEdit()->setText(QStringLiteral("."));
        clickOk(d);
        QCOMPARE(m_messages.boxes(), (QList<Box>{{Kind::Error, QStringLiteral("“.”不是有效的金额！")}}));
        QVERIFY(d.isVisible());
        QCOMPARE(taxBase("外方"), M("4000"));
        QCOMPARE(titleIni("bltop"), QString());
    }

    // The trigger aborts only the foreign rate update. The test expects the earlier TaxBase and
    // Chinese-rate writes to be undone with it.
    void aFailedSaveSaysSoAndKeepsTheDialogOpen()
    {
        // The last statement fails after TaxBase was already rewritten.
        m_app->exec(QStringLiteral("create trigger refuse before update on TaxRate when new.EmpType = '外方' "
                                   "begin select raise(abort, 'refused'); end"));
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        d.show();
        d.chineseEdit()->setText(QStringLiteral("1600"));
        d.foreignEdit()->setText(QStringLiteral("4800"));
        clickOk(d);
        QCOMPARE(m_messages.boxes(), (QList<Box>{{Kind::Error, QStringLiteral("保存失败！")}}));
        // A failed save keeps the dialog open and keeps the reformatted amounts, so the clerk can
        // retry.
        QVERIFY(d.isVisible());
        QCOMPARE(d.chineseEdit()->text(), QStringLiteral("1600.00"));
        QCOMPARE(d.foreignEdit()->text(), QStringLiteral("4800.00"));
        QCOMPARE(taxBase("中方"), M("800"));
        QCOMPARE(taxBase("外方"), M("4000"));
        QCOMPARE(scalarMoney(QStringLiteral("select max(BaseMoney) from TaxRate where TaxType = '工资所得税' and EmpType = '中方'")),
                 M("800"));
        // The in-memory wage set stays at 800, so the rates are only updated after the database
        // has committed.
        QCOMPARE(m_rates.wage().baseMoney(), M("800"));
        // The print setting does not depend on the deductions and is kept.
        QCOMPARE(titleIni("bltop"), QStringLiteral("0"));
    }

    // Cancel writes nothing anywhere and raises no box, even though the edits and the check box
    // were changed first.
    void cancelSavesNothing()
    {
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        d.show();
        d.chineseEdit()->setText(QStringLiteral("1600"));
        d.printRegionBox()->setChecked(true);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(taxBase("中方"), M("800"));
        QCOMPARE(titleIni("bltop"), QString());
        QCOMPARE(m_messages.texts(), QStringList());
    }

    // Typing "12.3.4x" yields "12.34": the second point and the letter are refused, and the digits
    // around them are kept.
    void amountBoxesTakeDigitsAndOnePoint()
    {
        DeductionSettingsDialog d(m_app->db(), m_rates, m_messages);
        d.chineseEdit()->clear();
        QTest::keyClicks(d.chineseEdit(), QStringLiteral("12.3.4x"));
        QCOMPARE(d.chineseEdit()->text(), QStringLiteral("12.34"));
    }
};

// Creates the QApplication that the widget tests need and runs every slot of TaxSettingsTest.
QTEST_MAIN(TaxSettingsTest)
#include "TaxSettingsTest.moc"
