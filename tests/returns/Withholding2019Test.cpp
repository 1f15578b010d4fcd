// 个人所得税扣缴申报表: the lines and 合计 of a small cumulative month as the rows give them and
// as the PDF's text reads back, the headings and page numbers of a month of three pages, the
// paper, and the months it refuses.

#include "LedgerFixture.h"
#include "TodaysLawMonth.h"

#include "returns/FormOutput.h"
#include "returns/Withholding2019Data.h"
#include "returns/Withholding2019Form.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Withholding2019;

// Checks the 2019 cumulative withholding return from ledger rows to PDF. `load` turns a month of
// the ledger into either a `FormTable` or a refusal text. `Withholding2019Form` lays that table
// under a `Withholding2019Heading` on A3 or shrunk onto A4, and `WriteFormPdf` draws it. The PDF's
// text is read back through `PdfRawText` and compared with every whitespace character removed, so
// line and cell breaks in the extracted text do not matter. The small month comes from
// `TodaysLawMonth` for 2026/3; the three-page month is posted here row by row.
const WithholdingAgent kAgent{QStringLiteral("北方机械有限公司"), QStringLiteral("110101"),
                              QStringLiteral("91110101MA01ABCD2X")};

// Removes every whitespace character, including the line breaks the PDF text extraction puts
// between cells. Both the read-back text and the expected strings go through it, so only the order
// of the characters is compared.
QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Zero-based row index; in the small month, rows 0 to 3 are people's lines and row 4 is 合计.
QStringList line(const FormTable &t, int row)
{
    return t.rowTexts(row);
}

// Builds the heading from `kAgent` and the period, then writes the month's form to `path` and
// returns that path. Failures are recorded with EXPECT because a gtest helper that returns a value
// cannot use the fatal ASSERT macros. The refusal text is printed when `load` gives no table.
QString writePdf(Database &db, ReturnPeriod period, const QString &path,
                 Withholding2019Form::Paper paper = Withholding2019Form::Paper::A3)
{
    EnsureGuiApplication();
    Rows rows = load(db, period);
    EXPECT_TRUE(rows.table.has_value()) << rows.refusal.toStdString();
    // The table is moved into the form; `rows` is not used afterwards.
    const Withholding2019Form form(Withholding2019Heading(kAgent, period), std::move(*rows.table),
                                   paper);
    EXPECT_TRUE(WriteFormPdf(form, path));
    return path;
}

TEST(Withholding2019, TheLinesAndTheTotalOfASmallMonth)
{
    TodaysLawMonth m;
    const Rows rows = load(m.f.db(), {2026, 3});
    ASSERT_TRUE(rows.table.has_value()) << rows.refusal.toStdString();
    const FormTable &t = *rows.table;
    // The five counted rows include the 合计 line as the last one.
    ASSERT_EQ(t.dataRowCount(), 5);
    EXPECT_EQ(t.columns().size(), 41);
    // 序号 … 所得项目, the month (收入, 费用, 免税收入, 减除费用, the four funds, six others),
    // the year (收入额, 减除费用, 专项扣除, six kinds, 其他), 减按计税比例, 捐赠额, the tax
    // (应纳税所得额, 税率, 速算扣除数, 应纳税额, 减免税额, 已缴税额, 应补/退税额), 备注.
    const QStringList e1Wages{
        "1", "张三", "居民身份证", "11010519491231002X", "11010519491231002X", "否",
        "正常工资薪金所得", "30000.00", "", "0.00", "5000.00", "4500.00", "0.00", "0.00", "0.00",
        "", "", "", "", "", "0.00", "90000.00", "15000.00", "13500.00", "3000.00", "6000.00",
        "0.00", "0.00", "0.00", "0.00", "0.00", "", "", "52500.00", "10%", "2520.00", "2730.00",
        "", "1050.00", "1680.00", ""};
    // Cumulative wage tax, traced: 90,000 − 15,000 − 13,500 − 3,000 − 6,000 = 52,500 taxable;
    // 52,500 × 10% − 2,520 = 2,730; minus the 1,050 already paid leaves 1,680 to pay.
    EXPECT_EQ(line(t, 0), e1Wages);
    const QStringList e1Bonus{
        "2",  "张三", "居民身份证", "11010519491231002X", "11010519491231002X", "否",
        "全年一次性奖金收入", "36000.00", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
        "", "", "", "", "", "", "", "", "", "", "", "36000.00", "3%", "0.00", "1080.00", "",
        "", "1080.00", ""};
    // The bonus is taxed on its own: 36,000 × 3% with no quick deduction gives 1,080. The month
    // and cumulative cells stay empty rather than 0.00.
    EXPECT_EQ(line(t, 1), e1Bonus);
    const QStringList e2{"3", "John", "外国护照", "P1234567", "", "是", "正常工资薪金所得",
                         "20000.00", "", "0.00", "5000.00", "0.00", "0.00", "0.00", "0.00", "",
                         "", "", "", "", "0.00", "", "", "", "", "", "", "", "", "", "", "", "",
                         "15000.00", "20%", "1410.00", "1590.00", "", "", "1590.00", ""};
    // For a passport, the fifth cell is left empty where ID-card lines repeat the number. The
    // month-only figure is 20,000 − 5,000 = 15,000, and 15,000 × 20% − 1,410 gives 1,590.
    EXPECT_EQ(line(t, 2), e2);
    // E3 left before January: his card as posted, his type by its 18 characters.
    const QStringList e3{"4", "王五", "居民身份证", "110101198001010033", "110101198001010033",
                         "否", "劳务报酬所得", "5000.00", "1000.00", "", "", "", "", "", "", "",
                         "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                         "4000.00", "20%", "0.00", "800.00", "", "", "800.00", ""};
    // Service income: 5,000 less 1,000 of 费用 gives 4,000 taxable, and 20% of that gives 800.
    EXPECT_EQ(line(t, 3), e3);
    // 合计: 收入 30,000 + 36,000 + 20,000 + 5,000; 应纳税所得额 52,500 + 36,000 + 15,000 +
    // 4,000; 应纳税额 2,730 + 1,080 + 1,590 + 800; 应补 1,680 + 1,080 + 1,590 + 800. The rate
    // and the quick deduction are not summed.
    const QStringList total{
        "", "合计", "", "", "", "", "", "91000.00", "1000.00", "0.00", "10000.00", "4500.00",
        "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "90000.00",
        "15000.00", "13500.00", "3000.00", "6000.00", "0.00", "0.00", "0.00", "0.00", "0.00", "",
        "0.00", "107500.00", "", "", "6200.00", "0.00", "1050.00", "5150.00", ""};
    // In the total, empty amount columns sum to 0.00. The rate and the quick deduction stay blank,
    // and 减除费用 is 5,000 + 5,000.
    EXPECT_EQ(line(t, 4), total);
}

TEST(Withholding2019, ThePdfReadsBackAsTheLinesWereDrawn)
{
    TodaysLawMonth m;
    const QString path = writePdf(m.f.db(), {2026, 3}, m.f.app().dir() + QStringLiteral("r.pdf"));
    EXPECT_EQ(PdfPageCount(path), 1);
    const QString text = squeezed(PdfRawText(path));
    for (const char *expected :
         {"个人所得税扣缴申报表", "税款所属期：2026年03月01日至2026年03月31日",
          "扣缴义务人名称：北方机械有限公司",
          "扣缴义务人纳税人识别号（统一社会信用代码）：91110101MA01ABCD2X",
          "金额单位：人民币元（列至角分）", "本月（次）情况", "收入额计算", "累计情况",
          "累计专项附加扣除", "3岁以下婴幼儿照护", "税款计算", "应补/退税额",
          // E1's wages, cell after cell as drawn.
          "1张三居民身份证11010519491231002X11010519491231002X否正常工资薪金所得30000.000.00"
          "5000.004500.000.000.000.000.0090000.0015000.0013500.003000.006000.000.000.000.00"
          "0.000.0052500.0010%2520.002730.001050.001680.00",
          "2张三居民身份证11010519491231002X11010519491231002X否全年一次性奖金收入36000.00"
          "36000.003%0.001080.001080.00",
          "合计91000.001000.000.0010000.004500.00",
          "107500.006200.000.001050.005150.00",
          "谨声明：本扣缴申报表是根据国家税收法律法规及相关规定填报的，扣缴义务人对填报内容（附带资料）"
          "的真实性、可靠性、完整性负责。",
          "扣缴义务人（签章）：", "2026年04月10日", "经办人签字：", "经办人身份证件号码：",
          "代理机构签章：", "代理机构统一社会信用代码：", "受理人：", "受理税务机关（章）：",
          "受理日期：", "第1页共1页"}) {
        // Empty cells draw nothing, so a whole line reads back as its non-empty cells run
        // together, as in the bonus line above.
        EXPECT_TRUE(text.contains(squeezed(QString::fromUtf8(expected))))
            << expected << "\nin:\n" << text.toStdString();
    }
}

TEST(Withholding2019, AMonthOfThreePagesRepeatsItsHeadingsAndCountsItsPages)
{
    TestApp app;
    // 80 lines of interest, each 1,000 taxed 200: 36 lines a page, the 81st (合计) and the
    // closing block on the third.
    for (int i = 1; i <= 80; ++i) {
        LedgerRow r;
        r.year = 2026;
        r.month = 5;
        r.taxType = QStringLiteral("利息股息偶然所得");
        r.empId = QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
        r.empName = QStringLiteral("储户%1").arg(i);
        // The number is padded to five digits, which makes each card number 18 characters long.
        r.cardNo = QStringLiteral("1101051949123%1").arg(i, 5, 10, QLatin1Char('0'));
        r.income = "1000";
        r.taxIncome = "1000";
        r.rate = "0.2";
        r.taxMoney = "200";
        AddLedgerRow(app.db(), r);
    }
    const QString path = writePdf(app.db(), {2026, 5}, app.dir() + QStringLiteral("three.pdf"));
    ASSERT_EQ(PdfPageCount(path), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = squeezed(PdfRawText(path, page));
        for (const QString &expected :
             {QStringLiteral("个人所得税扣缴申报表"), QStringLiteral("税款所属期：2026年05月01日至2026年05月31日"),
              QStringLiteral("基本养老保险费"), QStringLiteral("累计专项附加扣除"),
              QStringLiteral("应补/退税额"), QStringLiteral("第%1页共3页").arg(page)}) {
            EXPECT_TRUE(text.contains(expected)) << page << expected.toStdString();
        }
        // The lines of the page and no other.
        const int first = (page - 1) * 36 + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("储户%1").arg(first))) << page;
        EXPECT_EQ(text.contains(QStringLiteral("合计")), page == 3) << page;
        EXPECT_EQ(text.contains(QStringLiteral("谨声明")), page == 3) << page;
    }
    // The totals are 80 × 1,000 = 80,000 of income and 80 × 200 = 16,000 of tax.
    EXPECT_TRUE(squeezed(PdfRawText(path, 3)).contains(QStringLiteral("合计80000.00")));
    EXPECT_TRUE(squeezed(PdfRawText(path, 3)).contains(QStringLiteral("16000.00")));
    EXPECT_FALSE(squeezed(PdfRawText(path, 2)).contains(QStringLiteral("储户73")));
}

TEST(Withholding2019, PrintsOnA3OrShrunkOntoA4)
{
    TodaysLawMonth m;
    const QString a3 = writePdf(m.f.db(), {2026, 3}, m.f.app().dir() + QStringLiteral("a3.pdf"));
    // A3 landscape is 420 × 297 mm, and A4 landscape is 297 × 210 mm.
    EXPECT_EQ(PdfPageSize(a3), QStringLiteral("420 x 297"));
    const QString a4 = writePdf(m.f.db(), {2026, 3}, m.f.app().dir() + QStringLiteral("a4.pdf"),
                                Withholding2019Form::Paper::A4Shrunk);
    EXPECT_EQ(PdfPageSize(a4), QStringLiteral("297 x 210"));
    EXPECT_EQ(PdfPageCount(a4), 1);
    // Shrinking scales the same drawing onto the smaller page: the page count and the text stay
    // identical.
    EXPECT_EQ(squeezed(PdfRawText(a4)), squeezed(PdfRawText(a3)));
}

TEST(Withholding2019, MonthsItCannotBeMadeOf)
{
    TestApp app;
    // An empty month is refused with a message instead of producing a table.
    EXPECT_EQ(load(app.db(), {2026, 3}).refusal, QStringLiteral("没有任何数据存在！"));
    // Wages posted the delivered way carry no cumulative figures.
    LedgerRow wages;
    wages.year = 2026;
    wages.month = 3;
    wages.empId = QStringLiteral("E1");
    AddLedgerRow(app.db(), wages);
    // Wages posted without cumulative figures are refused, and the refusal names the month and
    // points to the other return form.
    EXPECT_EQ(load(app.db(), {2026, 3}).refusal,
              QStringLiteral("2026年3月的工资是按月计税过账的，请使用《扣缴个人所得税报告表》！"));
}

} // namespace
