// The deductions changing under a draft sheet: the sheet's rows were computed with the old
// ones, and posting taxes the stored taxable pay afresh with whatever the rate sets say.

#include "OrgFixture.h"
#include "TestApp.h"

#include "base/MessageService.h"
#include "base/Progress.h"
#include "payroll/WageGeneration.h"
#include "payroll/WagePosting.h"
#include "payroll/WageSheet.h"
#include "tax/DeductionSettings.h"
#include "tax/TaxRates.h"

#include <gtest/gtest.h>

namespace {

Money M(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

TEST(DeductionChange, IsRefusedWhileADraftExistsSoTheLedgerAgreesWithTheSheet)
{
    TestApp app;
    Database &db = app.db();
    OrgFixture::addDept(db, QStringLiteral("0001"), QStringLiteral("一部"));
    OrgFixture::addEmp(db, QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("0001"));
    ScriptedMessageService messages;
    TaxRates rates;
    ASSERT_TRUE(LoadAllTaxRates(db, rates, messages));
    CountingProgress progress;
    ASSERT_EQ(GenerateWageSheet(db, rates, messages, 2005, 3, {1, false}, false, progress), 1);

    WageSheet sheet(db, rates);
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    const WageSheetLayout &layout = sheet.layout();
    ASSERT_TRUE(sheet.setAmount(0, layout.indexOf(QStringLiteral("基本工资")), M("3000")));
    // 3000 less the delivered 800: 2200 at 15% less 125 = 205.00, paid out 2795.00.
    EXPECT_EQ(sheet.row(0).amount(layout.column(WageResult::Tax)), M("205"));
    EXPECT_EQ(sheet.row(0).amount(layout.column(WageResult::Net)), M("2795"));

    EXPECT_EQ(SaveDeductionBases(db, {M("1600"), M("4800")}), DeductionSave::DraftPending);
    EXPECT_EQ(LoadDeductionBases(db)->chinese, M("800"));
    // Saving what is stored (the dialog's OK for its print setting) still passes.
    EXPECT_EQ(SaveDeductionBases(db, {M("800"), M("4000")}), DeductionSave::Saved);

    ASSERT_TRUE(ReloadWageTaxRates(db, rates, messages));
    ASSERT_TRUE(
        PostWageSheet(db, rates, messages, QStringLiteral("2005-04-05"), 2005, 3, 1, progress));
    EXPECT_EQ(app.scalar(QStringLiteral("select TaxMoney from TaxIncome where EmpId = 'E1'"))
                  .value<Money>(),
              M("205"));
    EXPECT_EQ(app.scalar(QStringLiteral("select MinusFare from TaxIncome where EmpId = 'E1'"))
                  .value<Money>(),
              M("800"));

    // Once the month is posted the new deductions may come, for the next sheet.
    EXPECT_EQ(SaveDeductionBases(db, {M("1600"), M("4800")}), DeductionSave::Saved);
    EXPECT_EQ(LoadDeductionBases(db)->chinese, M("1600"));
}

} // namespace
