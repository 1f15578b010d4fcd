// 工资条 of the hand-worked month (TodaysLawMonth: March 2026), every amount read back from the
// PDF's text and from the workbook by other readers; the columns a month leaves out, the scope,
// whole strips on every page, and the command line.

#include "CliRunner.h"
#include "PdfReadBack.h"
#include "TodaysLawMonth.h"
#include "XlsxReadBack.h"

#include "payslips/PayslipData.h"
#include "payslips/PayslipForm.h"
#include "payslips/PayslipWorkbook.h"
#include "returns/FormOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kCompany = QStringLiteral("北方机械有限公司");

QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

PayslipSet march(TodaysLawMonth &m, PayslipRequest request = {2026, 3, {}, {}})
{
    PayslipLoad load = LoadPayslips(m.f.db(), m.f.rates(), kCompany, request);
    EXPECT_TRUE(load.set.has_value()) << load.refusal.toStdString();
    return load.set.value_or(PayslipSet{});
}

// E1's March: 基本工资 30,000 and a bonus of 36,000: 应发工资 66,000; 4,500 of pension; tax
// 1,680 on the wages and 1,080 on the bonus: 2,760; net 66,000 − 4,500 − 2,760 = 58,740. The
// year: income 90,000, declared 3 × (1,000 + 2,000) = 9,000, withheld before March 525 + 525.
const QStringList kColumns{"基本工资", "一次性奖金", "应发工资", "养老保险金", "纳税额",
                           "实发工资", "累计收入", "累计专项附加扣除", "累计已预扣税额"};
const QStringList kE1{"30000.00", "36000.00", "66000.00", "4500.00", "2760.00",
                      "58740.00", "90000.00", "9000.00",  "1050.00"};
// E2, a non-resident: 20,000 − 5,000 at 20% − 1,410 = 1,590; no year's figures.
const QStringList kE2{"20000.00", "0.00", "20000.00", "0.00", "1590.00", "18410.00"};

TEST(Payslips, TheColumnsOfTheMonthAndEachEmployeesFigures)
{
    TodaysLawMonth m;
    const PayslipSet set = march(m);
    // Items nobody was paid this month are left out; 一次性奖金 is in, as somebody got one.
    EXPECT_EQ(set.columns, kColumns);
    ASSERT_EQ(set.slips.size(), 2u);
    const Payslip &e1 = set.slips[0];
    EXPECT_EQ(e1.empId, QStringLiteral("E1"));
    EXPECT_EQ(e1.deptName, QStringLiteral("技术部"));
    QStringList figures;
    for (const auto &a : e1.amounts) {
        figures << (a ? a->toString() : QStringLiteral("-"));
    }
    EXPECT_EQ(figures, kE1);
    EXPECT_FALSE(set.slips[1].amounts[6].has_value());
}

TEST(Payslips, ThePdfReadsBackEveryAmountOfTheStrip)
{
    EnsureGuiApplication();
    TodaysLawMonth m;
    const QString path = m.f.app().dir() + QStringLiteral("slips.pdf");
    ASSERT_TRUE(WriteFormPdf(PayslipForm(march(m)), path));
    EXPECT_EQ(PdfPageSize(path), QStringLiteral("210 x 297"));
    const QString text = squeezed(PdfRawText(path));
    QString e1 = QStringLiteral("北方机械有限公司2026年3月工资条工号：E1姓名：张三部门：技术部");
    for (int i = 0; i < kColumns.size(); ++i) {
        e1 += kColumns[i] + kE1[i];
    }
    EXPECT_TRUE(text.contains(e1)) << e1.toStdString() << "\nin:\n" << text.toStdString();
    QString e2 = QStringLiteral("工号：E2姓名：John部门：技术部");
    for (int i = 0; i < kE2.size(); ++i) {
        e2 += kColumns[i] + kE2[i];
    }
    e2 += kColumns[6] + kColumns[7] + kColumns[8];
    EXPECT_TRUE(text.contains(e2)) << e2.toStdString() << "\nin:\n" << text.toStdString();
    EXPECT_EQ(QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(Payslips, TheWorkbookRepeatsTheTitlesAboveEachEmployee)
{
    TodaysLawMonth m;
    const QString path = m.f.app().dir() + QStringLiteral("slips.xlsx");
    ASSERT_TRUE(WritePayslipWorkbook(march(m), path));
    const XlsxSheet sheet = ReadXlsxSheet(path, QStringLiteral("2026年3月工资条"));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    const QStringList titles = QStringList{"工号", "姓名", "部门"} + kColumns;
    const QList<QStringList> expected{
        {QStringLiteral("北方机械有限公司 2026年3月工资条")},
        titles,
        QStringList{"E1", "张三", "技术部"} + kE1,
        {},
        titles,
        QStringList{"E2", "John", "技术部"} + kE2,
    };
    EXPECT_EQ(sheet.rows.mid(0, 6), expected);
    // The amounts are numbers, formatted to two decimals.
    const QString xml = XlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<v>58740</v>"))) << xml.left(2000).toStdString();
}

TEST(Payslips, OneDepartmentOrOneEmployeeAndWhatIsRefused)
{
    TodaysLawMonth m;
    EXPECT_EQ(march(m, {2026, 3, QStringLiteral("0001"), {}}).slips.size(), 2u);
    const PayslipSet one = march(m, {2026, 3, {}, QStringLiteral("e2")});
    ASSERT_EQ(one.slips.size(), 1u);
    EXPECT_EQ(one.slips[0].empName, QStringLiteral("John"));
    // The columns are the month's, whoever is printed.
    EXPECT_EQ(one.columns, kColumns);
    const auto refusal = [&](PayslipRequest r) {
        return LoadPayslips(m.f.db(), m.f.rates(), kCompany, r).refusal;
    };
    EXPECT_EQ(refusal({2026, 3, QStringLiteral("0099"), {}}), QStringLiteral("没有这个部门！"));
    EXPECT_EQ(refusal({2026, 3, {}, QStringLiteral("E3")}),
              QStringLiteral("本月工资表中没有这个员工！"));
    EXPECT_EQ(refusal({2026, 5, {}, {}}), QStringLiteral("2026年5月无工资数据！"));
}

TEST(Payslips, EveryPageHoldsWholeStripsOnly)
{
    EnsureGuiApplication();
    PayslipSet set;
    set.company = kCompany;
    set.year = 2026;
    set.month = 3;
    set.columns = QStringList{"基本工资", "应发工资", "纳税额", "实发工资"};
    for (int i = 1; i <= 25; ++i) {
        set.slips.push_back({QStringLiteral("E%1").arg(i), QStringLiteral("职员%1").arg(i),
                             QStringLiteral("技术部"),
                             {Money::fromYuan(i), Money::fromYuan(i), Money(), Money::fromYuan(i)}});
    }
    const PayslipForm form(set);
    // 297 − 20 of margins; a strip of one pair of lines 6.5 + 6 + 5.5 + 7 = 25 mm: 11 a page.
    EXPECT_EQ(form.stripsPerPage(), 11);
    const QString path = QDir::temp().filePath(QStringLiteral("corvane-strips-%1.pdf")
                                                   .arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(WriteFormPdf(form, path));
    ASSERT_EQ(PdfPageCount(path), 3);
    int seen = 0;
    for (int page = 1; page <= 3; ++page) {
        const QString text = squeezed(PdfRawText(path, page));
        const int strips = int(text.count(QStringLiteral("工号：")));
        EXPECT_EQ(strips, page < 3 ? 11 : 3) << page;
        // Each strip whole: its titles and its net pay on the same page as its name.
        EXPECT_EQ(int(text.count(QStringLiteral("实发工资"))), strips) << page;
        seen += strips;
    }
    EXPECT_EQ(seen, 25);
    QFile::remove(path);
}

TEST(Payslips, TheCommandWritesEitherFile)
{
    TodaysLawMonth m;
    const auto cli = [&](const QStringList &args) {
        return CliRunner().db(m.f.app().dbPath()).trimErr().run(args);
    };
    const QString xlsx = m.f.app().dir() + QStringLiteral("cli.xlsx");
    CliRun r = cli({"report", "payslips", "2026", "3", "--xlsx", xlsx, "--emp", "E1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const XlsxSheet sheet = ReadXlsxSheet(xlsx, QStringLiteral("2026年3月工资条"));
    EXPECT_EQ(sheet.rows.value(2), (QStringList{"E1", "张三", "技术部"} + kE1));
    EXPECT_EQ(sheet.rows.size(), 3);
    const QString pdf = m.f.app().dir() + QStringLiteral("cli.pdf");
    r = cli({"report", "payslips", "2026", "3", "--pdf", pdf, "--dept", "0001"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(squeezed(PdfRawText(pdf)).contains(QStringLiteral("实发工资58740.00")));
    r = cli({"report", "payslips", "2026", "3", "--pdf", pdf, "--xlsx", xlsx});
    EXPECT_EQ(r.code, 2);
    r = cli({"report", "payslips", "2026", "3", "--pdf", pdf, "--emp", "E9"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("本月工资表中没有这个员工！"));
}

} // namespace

TEST(Payslips, EveryStripReadsBackLineForLineAsPrinted)
{
    // The strips' captions are laid out once and their amounts set figure by figure, a line of
    // cells drawn as one run: the text still reads back, in raw order and unsqueezed, as each
    // strip prints it. Every figure, the point and the sign appear; a title too long for its
    // cell prints on two lines; an ideograph beyond the basic plane is one glyph of two units.
    EnsureGuiApplication();
    PayslipSet set;
    set.company = kCompany;
    set.year = 2026;
    set.month = 3;
    set.columns = QStringList{"基本工资", "病假扣款", "累计专项附加扣除", "实发工资"};
    set.slips.push_back({QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("技术部"),
                         {Money::fromYuan(12345), Money::fromYuan(-67), std::nullopt,
                          Money::fromYuan(98765) + Money::fromCents(40)}});
    set.slips.push_back({QStringLiteral("A-0089"), QStringLiteral("吉𠮷"),
                         QStringLiteral("财务部"),
                         {Money::fromYuan(0), Money::fromYuan(-1) + Money::fromCents(-1), std::nullopt,
                          Money::fromRaw(1)}});
    const QString path = QDir::temp().filePath(QStringLiteral("corvane-lines-%1.pdf")
                                                   .arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(WriteFormPdf(PayslipForm(set), path));
    const QString expected = QStringLiteral(
        "北方机械有限公司 2026年3月工资条 工号：E1 姓名：张三 部门：技术部\n"
        "基本工资\n12345.00\n病假扣款\n-67.00\n累计专项\n附加扣除\n实发工资\n98765.40\n"
        "北方机械有限公司 2026年3月工资条 工号：A-0089 姓名：吉𠮷 部门：财务部\n"
        "基本工资\n0.00\n病假扣款\n-1.01\n累计专项\n附加扣除\n实发工资\n0.00\n");
    const QString text = PdfRawText(path).remove(QChar(u'\f'));
    EXPECT_EQ(text, expected);
    QFile::remove(path);
}
