// The workbook for the tax office's withholding client, read back by another reader: its sheets
// and headings in order, the month's figures, back pay in the month's income, an ID number that
// ends in X kept as text; the command line and the refusals.

#include "CliRunner.h"
#include "LedgerFixture.h"
#include "TodaysLawMonth.h"
#include "XlsxReadBack.h"

#include "returns/EFilingWorkbook.h"
#include "tax/CumulativeLedger.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QStringList kWageHeadings{
    "工号", "*姓名", "*证件类型", "*证件号码", "*本期收入", "本期免税收入", "基本养老保险费",
    "基本医疗保险费", "失业保险费", "住房公积金", "累计子女教育", "累计继续教育",
    "累计住房贷款利息", "累计住房租金", "累计赡养老人", "累计3岁以下婴幼儿照护",
    "累计个人养老金", "企业(职业)年金", "商业健康保险", "税延养老保险", "其他",
    "准予扣除的捐赠额", "减免税额", "备注"};
const QStringList kBonusHeadings{"工号", "*姓名", "*证件类型", "*证件号码", "*全年一次性奖金额",
                                 "免税收入", "其他", "准予扣除的捐赠额", "减免税额", "备注"};

TEST(EFiling, TheMonthsSheetsAsTheClientReadsThem)
{
    TodaysLawMonth m;
    const QString path = m.f.app().dir() + QStringLiteral("扣缴申报.xlsx");
    ASSERT_EQ(EFiling::writeWorkbook(m.f.db(), {2026, 3}, path), QString());
    EXPECT_EQ(XlsxSheetNames(path),
              (QStringList{QStringLiteral("正常工资薪金所得"), QStringLiteral("全年一次性奖金收入")}));
    const XlsxSheet wages = ReadXlsxSheet(path, QStringLiteral("正常工资薪金所得"));
    ASSERT_TRUE(wages.ok) << wages.error.toStdString();
    ASSERT_EQ(wages.rows.size(), 3);
    EXPECT_EQ(wages.rows[0], kWageHeadings);
    // E1: 30,000 with 4,500 of pension; the year's 子女教育 3 × 1,000 and 赡养老人 3 × 2,000.
    EXPECT_EQ(wages.rows[1],
              (QStringList{"E1", "张三", "居民身份证", "11010519491231002X", "30000.00", "0.00",
                           "4500.00", "0.00", "0.00", "0.00", "3000.00", "0.00", "0.00", "0.00",
                           "6000.00", "0.00", "0.00", "", "", "", "0.00"}));
    EXPECT_EQ(wages.rows[2],
              (QStringList{"E2", "John", "外国护照", "P1234567", "20000.00", "0.00", "0.00",
                           "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                           "0.00", "", "", "", "0.00", "", "", "非居民个人"}));
    const XlsxSheet bonus = ReadXlsxSheet(path, QStringLiteral("全年一次性奖金收入"));
    ASSERT_TRUE(bonus.ok) << bonus.error.toStdString();
    ASSERT_EQ(bonus.rows.size(), 2);
    EXPECT_EQ(bonus.rows[0], kBonusHeadings);
    EXPECT_EQ(bonus.rows[1],
              (QStringList{"E1", "张三", "居民身份证", "11010519491231002X", "36000.00"}));
    // The card number is a text cell: never a number a spreadsheet would show as 1.1E+17.
    const QString xml = XlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("11010519491231002X")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<v>11010519491231002")));
    EXPECT_EQ(QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(EFiling, BackPayOfTheMonthIsPartOfItsIncomeAndAMonthWithoutBonusHasOneSheet)
{
    TodaysLawMonth m;
    // Back pay of 2,000 paid to E1 in March, as its posting leaves it: the ledger row and the
    // figures beside it (the period's income is the back pay).
    LedgerRow backPay;
    backPay.year = 2026;
    backPay.month = 3;
    backPay.taxType = QStringLiteral("补发工资");
    backPay.empId = QStringLiteral("E1");
    backPay.empName = QStringLiteral("张三");
    backPay.cardNo = QStringLiteral("11010519491231002X");
    backPay.income = "2000";
    backPay.taxMoney = "200";
    AddLedgerRow(m.f.db(), backPay);
    WithholdingFigures figures;
    figures.period.income = M("2000");
    ASSERT_TRUE(CumulativeLedger(m.f.db()).insert(
        {m.f.db().lastInsertId(), 2026, 3, QStringLiteral("E1"), figures}));
    const QString path = m.f.app().dir() + QStringLiteral("b.xlsx");
    ASSERT_EQ(EFiling::writeWorkbook(m.f.db(), {2026, 3}, path), QString());
    const XlsxSheet wages = ReadXlsxSheet(path, QStringLiteral("正常工资薪金所得"));
    ASSERT_EQ(wages.rows.size(), 3);
    EXPECT_EQ(wages.rows[1].value(4), QStringLiteral("32000.00"));
    EXPECT_EQ(wages.rows[1].value(23), QStringLiteral("含补发工资"));

    // February has no bonus: the wages' sheet alone.
    const QString february = m.f.app().dir() + QStringLiteral("f.xlsx");
    ASSERT_EQ(EFiling::writeWorkbook(m.f.db(), {2026, 2}, february), QString());
    EXPECT_EQ(XlsxSheetNames(february), QStringList{QStringLiteral("正常工资薪金所得")});
}

TEST(EFiling, TheCommandWritesTheWorkbookAndRefusesMonthsWithoutCumulativeWages)
{
    TodaysLawMonth m;
    const auto cli = [&](const QStringList &args) {
        return CliRunner().db(m.f.app().dbPath()).trimErr().run(args);
    };
    const QString path = m.f.app().dir() + QStringLiteral("cli.xlsx");
    CliRun r = cli({"report", "efile", "2026", "3", "--xlsx", path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ReadXlsxSheet(path, QStringLiteral("全年一次性奖金收入")).rows.size(), 2);
    r = cli({"report", "efile", "2026", "7", "--xlsx", path});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("没有任何数据存在！"));
    EXPECT_EQ(cli({"report", "efile", "2026", "3"}).code, 2);

    TestApp monthly;
    LedgerRow wages;
    wages.year = 2026;
    wages.month = 3;
    wages.empId = QStringLiteral("E1");
    AddLedgerRow(monthly.db(), wages);
    EXPECT_EQ(EFiling::writeWorkbook(monthly.db(), {2026, 3}, monthly.dir() + QStringLiteral("x.xlsx")),
              QStringLiteral("2026年3月的工资是按月计税过账的，不能导出扣缴申报数据！"));
}

} // namespace
