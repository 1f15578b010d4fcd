/*
 * Tests the deduction bases, the check of typed amounts and the print-title settings, each against
 * a TestApp database or its title.ini. LoadDeductionBases reads the TaxBase rows for 中方 and 外方 and
 * shows 800 and 4000 where a row is absent. It gives no value only when the table itself is gone.
 * SaveDeductionBases writes TaxBase and the wage TaxRate rows as one unit: a failure in any
 * statement leaves every row as before. CheckDeductionInput checks the Chinese amount before the
 * foreign one, and ReturnTitle puts the region before a form's name only when the title.ini flag
 * says so.
 */
#include "TaxTestRates.h"
#include "TestApp.h"

#include "base/Settings.h"
#include "tax/DeductionSettings.h"

#include <gtest/gtest.h>

namespace {

// Takes min over every TaxRate row of one EmpType; the save test pairs it with a count(distinct)
// check, so the minimum stands for all of those rows.
Money wageRateBase(TestApp &app, const char *empType)
{
    // An aggregate comes back as plain ten-thousandths.
    return SqlResult::toMoney(app.scalar(QStringLiteral("select min(BaseMoney) from TaxRate where "
                                                        "TaxType = '工资所得税' and EmpType = ?"),
                                         {QString::fromUtf8(empType)}));
}

TEST(DeductionBases, MissingRowsShowTheDefaults)
{
    TestApp app;
    // Stored ten-thousandths read back as yuan: 16000000 / 10000 = 1600. The untouched foreign row
    // still gives 4000.
    app.exec(QStringLiteral("update TaxBase set BaseMoney = 16000000 where EmpType = '中方'"));
    EXPECT_EQ(LoadDeductionBases(app.db())->chinese, M("1600"));
    EXPECT_EQ(LoadDeductionBases(app.db())->foreign, M("4000"));
    // With no rows at all the load still succeeds and yields the defaults, so an absent row is not
    // an error.
    app.exec(QStringLiteral("delete from TaxBase"));
    EXPECT_EQ(LoadDeductionBases(app.db())->chinese, M("800"));
    EXPECT_EQ(LoadDeductionBases(app.db())->foreign, M("4000"));
    app.exec(QStringLiteral("drop table TaxBase"));
    EXPECT_FALSE(LoadDeductionBases(app.db()).has_value());
}

TEST(DeductionBases, SavingReplacesTaxBaseAndEveryWageRateRow)
{
    TestApp app;
    // A stray row with BaseMoney 1 goes in first; the count of 2 after the save shows the rows are
    // replaced, not added to.
    app.exec(QStringLiteral("insert into TaxBase (TaxType, EmpType, BaseMoney) values ('工资所得税', '中方', 1)"));
    // 4800.5 checks that a fractional amount survives the round trip through both tables.
    ASSERT_EQ(SaveDeductionBases(app.db(), {M("1600"), M("4800.5")}), DeductionSave::Saved);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxBase where TaxType = '工资所得税'")).toInt(), 2);
    EXPECT_EQ(LoadDeductionBases(app.db())->chinese, M("1600"));
    EXPECT_EQ(LoadDeductionBases(app.db())->foreign, M("4800.5"));
    EXPECT_EQ(wageRateBase(app, "中方"), M("1600"));
    EXPECT_EQ(wageRateBase(app, "外方"), M("4800.5"));
    // One distinct value shows every foreign wage-rate row got the new base, not just the one
    // min() reports.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(distinct BaseMoney) from TaxRate where "
                                        "TaxType = '工资所得税' and EmpType = '外方'")).toInt(), 1);
    // The other sets keep their own bases.
    EXPECT_EQ(app.scalar(QStringLiteral("select BaseMoney from TaxRate where TaxType = '劳务报酬收入'"))
                  .value<Money>(),
              M("800"));
}

TEST(DeductionBases, AFailingStatementLeavesEverythingAsItWas)
{
    TestApp app;
    // The last statement of the save fails: the earlier ones must be undone too.
    app.refuseWrites(QStringLiteral("refuse"), QStringLiteral("update"), QStringLiteral("TaxRate"),
                     QStringLiteral("refused"), QStringLiteral("new.EmpType = '外方'"));
    // With the last update refused, the checks below expect 800, 4000 and two TaxBase rows, the
    // state before the save.
    EXPECT_EQ(SaveDeductionBases(app.db(), {M("1600"), M("4800")}), DeductionSave::Failed);
    EXPECT_EQ(LoadDeductionBases(app.db())->chinese, M("800"));
    EXPECT_EQ(LoadDeductionBases(app.db())->foreign, M("4000"));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxBase where TaxType = '工资所得税'")).toInt(), 2);
    // The 中方 TaxRate update ran before the refused one and is rolled back as well.
    EXPECT_EQ(wageRateBase(app, "中方"), M("800"));
}

// Accepted amounts come back trimmed with two decimals, and an empty field passes as 0.00. Ten
// integer digits are too large; nine, as in 123456789.99, fit. A failed field and any after it
// keep their typed text. An earlier valid field is already reformatted, e.g. "800" becomes
// "800.00" when the foreign amount fails.
TEST(DeductionInput, ChecksChineseThenForeign)
{
    using F = DeductionInput::Failed;
    struct Case
    {
        const char *chinese, *foreign;
        F failed;
        const char *message, *chineseAfter, *foreignAfter;
    } cases[] = {
        {"1600", "4800.5", F::None, "", "1600.00", "4800.50"},
        {"", "", F::None, "", "0.00", "0.00"},
        {" 123456789.99 ", "0", F::None, "", "123456789.99", "0.00"},
        {"1234567890", "1234567890", F::Chinese, "输入金额太大！", "1234567890", "1234567890"},
        {"800", "1234567890.5", F::Foreign, "输入金额太大！", "800.00", "1234567890.5"},
        {".", "4000", F::Chinese, "“.”不是有效的金额！", ".", "4000"},
        {"800", ".", F::Foreign, "“.”不是有效的金额！", "800.00", "."},
    };
    for (const Case &c : cases) {
        const DeductionInput in = CheckDeductionInput(QString::fromUtf8(c.chinese),
                                                      QString::fromUtf8(c.foreign));
        EXPECT_EQ(in.failed, c.failed) << c.chinese << " / " << c.foreign;
        EXPECT_EQ(in.message, QString::fromUtf8(c.message)) << c.chinese;
        EXPECT_EQ(in.chineseText, QString::fromUtf8(c.chineseAfter)) << c.chinese;
        EXPECT_EQ(in.foreignText, QString::fromUtf8(c.foreignAfter)) << c.foreign;
    }
    // An empty foreign text does not stop the parsed Chinese amount from reaching bases.
    EXPECT_EQ(CheckDeductionInput(QStringLiteral("1600"), QString()).bases.chinese, M("1600"));
}

TEST(PrintTitle, TitleIniDecidesTheReturnHeading)
{
    TestApp app;
    const QString form = QStringLiteral("代扣代缴个人所得税报告表");
    // Before anything is written, the region is empty and not printed, so ReturnTitle gives the
    // form's name unchanged.
    EXPECT_EQ(ReadPrintTitleSettings().region, QString());
    EXPECT_FALSE(ReadPrintTitleSettings().printRegion);
    EXPECT_EQ(ReturnTitle(form), form);
    // The region goes under key top and the flag as "1" or "0" under bltop, both in section title.
    ASSERT_TRUE(WritePrintTitleSettings({QStringLiteral("上海市"), true}));
    EXPECT_EQ(ReadIniValue(QStringLiteral("title.ini"), QStringLiteral("title"), QStringLiteral("top")),
              QStringLiteral("上海市"));
    EXPECT_EQ(ReadIniValue(QStringLiteral("title.ini"), QStringLiteral("title"), QStringLiteral("bltop")),
              QStringLiteral("1"));
    EXPECT_EQ(ReturnTitle(form), QStringLiteral("上海市") + form);
    ASSERT_TRUE(WritePrintTitleSettings({QStringLiteral("上海市"), false}));
    EXPECT_EQ(ReadIniValue(QStringLiteral("title.ini"), QStringLiteral("title"), QStringLiteral("bltop")),
              QStringLiteral("0"));
    EXPECT_EQ(ReturnTitle(form), form);
    // Written directly, past WritePrintTitleSettings, to see how a value other than "1" or "0" is
    // read.
    ASSERT_TRUE(WriteIniString(QStringLiteral("title.ini"), QStringLiteral("title"), QStringLiteral("bltop"),
                               QStringLiteral("yes")));
    EXPECT_FALSE(ReadPrintTitleSettings().printRegion); // only "1" means print it
}

} // namespace
