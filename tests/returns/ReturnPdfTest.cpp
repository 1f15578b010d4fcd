/*
 * Builds return forms the way the program does (LoadReturnRows, MakeReturnHeading or
 * BlankReturnHeading, then MakeReturnForm) and writes them with WriteFormPdf. The results are read
 * back either through pdftotext or by recording each run of text the painter draws. It checks the
 * region prefix read from title.ini, including a file saved in GB18030, a long region shrunk to
 * fit the page width, the printed labels, figures and page numbers of both forms, blank forms, a
 * write that fails, and that every form's text comes back exactly as printed.
 */
#include "LedgerFixture.h"
#include "TestApp.h"

#include "base/PdfTextRecorder.h"
#include "returns/FormOutput.h"
#include "returns/ReturnBuilder.h"
#include "returns/ReturnTexts.h"
#include "tax/DeductionSettings.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QStringEncoder>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The agent's name and number printed in filled headings. Tests look for "110000123" in the
// output.
const WithholdingAgent kAgent{QStringLiteral("北京某某有限公司"), QStringLiteral("110000123")};

// pdftotext spaces the words of a line as it likes: texts are compared without blanks.
QString squeezed(QString text)
{
    // Removes line breaks as well as blanks, so a phrase that pdftotext splits across lines still
    // matches.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

bool holds(const QString &pdfText, const char *expected)
{
    return squeezed(pdfText).contains(squeezed(QString::fromUtf8(expected)));
}

// Every call writes the same form.pdf, replacing the previous one. A blank form ignores both the
// period and the ledger.
QString writePdf(TestApp &app, ReturnKind kind, ReturnPeriod period, bool blank = false)
{
    EnsureGuiApplication();
    const QString title = ReturnFormTitle(kind);
    std::unique_ptr<ReturnForm> form;
    if (blank) {
        form = MakeReturnForm(kind, BlankReturnHeading(title));
    } else {
        auto rows = LoadReturnRows(app.db(), kind, period, false);
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(rows);
        form = MakeReturnForm(kind, MakeReturnHeading(title, kAgent, period), std::move(rows));
    }
    const QString path = app.dir() + QStringLiteral("form.pdf");
    EXPECT_TRUE(WriteFormPdf(*form, path));
    return path;
}

TEST(ReturnTitle, TheRegionPrintsOnlyWhenAskedForAndGiven)
{
    TestApp app;
    const QString form = ReturnText::withholdingTitle();
    // A fresh TestApp directory has no title.ini, so the title is printed without a region.
    EXPECT_EQ(MakeReturnHeading(form, kAgent).title, form); // no title.ini
    ASSERT_TRUE(WritePrintTitleSettings({QStringLiteral("上海市"), true}));
    EXPECT_EQ(MakeReturnHeading(form, kAgent).title, QStringLiteral("上海市") + form);
    EXPECT_EQ(BlankReturnHeading(form).title, QStringLiteral("上海市") + form);
    ASSERT_TRUE(WritePrintTitleSettings({QStringLiteral("上海市"), false}));
    EXPECT_EQ(MakeReturnHeading(form, kAgent).title, form);
    // An empty region prints nothing, even when printing is asked for.
    ASSERT_TRUE(WritePrintTitleSettings({QString(), true}));
    EXPECT_EQ(MakeReturnHeading(form, kAgent).title, form);
}

TEST(ReturnTitle, AnEarlierInstallationsGbkTitleIniReadsAsWritten)
{
    TestApp app;
    QFile file(app.dir() + QStringLiteral("title.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringEncoder gbk("GB18030");
    // The file is written in GB18030 with CRLF line ends, and bltop=1 must read back as
    // printRegion true.
    file.write(gbk.encode(QStringLiteral("[title]\r\ntop=上海市浦东新区\r\nbltop=1\r\n")));
    file.close();
    const PrintTitleSettings read = ReadPrintTitleSettings();
    EXPECT_EQ(read.region, QStringLiteral("上海市浦东新区"));
    EXPECT_TRUE(read.printRegion);
    EXPECT_EQ(ReturnTitle(ReturnText::withholdingTitle()),
              QStringLiteral("上海市浦东新区") + ReturnText::withholdingTitle());
    // Saved again by this program, it reads the same.
    ASSERT_TRUE(WritePrintTitleSettings(read));
    EXPECT_EQ(ReadPrintTitleSettings().region, QStringLiteral("上海市浦东新区"));
}

TEST(ReturnTitle, ARegionTooLongForTheLineIsShrunkToFit)
{
    TestApp app;
    EnsureGuiApplication();
    const QString region = QStringLiteral("内蒙古自治区呼和浩特市赛罕区地方税务局第一税务所管辖范围之内");
    ASSERT_EQ(region.size(), 30);
    ASSERT_TRUE(WritePrintTitleSettings({region, true}));
    for (ReturnKind kind : {ReturnKind::Withholding, ReturnKind::PaymentDetail}) {
        const QString title = ReturnTitle(ReturnFormTitle(kind));
        const auto form = MakeReturnForm(kind, BlankReturnHeading(ReturnFormTitle(kind)));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter writer(&sink);
        writer.setResolution(600);
        writer.setPageLayout(form->pageLayout());
        // The recorder keeps each drawn text run together with its font, so the heading's size and
        // width can be checked without parsing the PDF.
        PdfTextRecorder recorder(writer);
        QPainter painter(&recorder);
        form->render(painter, 0);
        painter.end();
        const QList<DrawnText> runs = recorder.takeRuns();
        const auto heading = std::find_if(runs.begin(), runs.end(), [&](const DrawnText &r) {
            return r.text.contains(ReturnFormTitle(kind));
        });
        ASSERT_NE(heading, runs.end());
        EXPECT_EQ(heading->text, title); // whole, on one line, not elided
        EXPECT_LT(heading->font.pointSizeF(), 20);
        // Converts the advance from device dots to millimetres. At 600 dpi that is 600 / 25.4,
        // about 23.6 dots per mm.
        const double widthMm = QFontMetricsF(heading->font, &writer).horizontalAdvance(title) /
                               (writer.logicalDpiX() / 25.4);
        EXPECT_LE(widthMm, form->pageLayout().paintRect(QPageLayout::Millimeter).width());
    }
}

TEST(ReturnPdf, TheWithholdingReportPrintsItsRowsHeadingsAndPageNumbers)
{
    TestApp app; // today is 2005-03-15
    ASSERT_TRUE(WritePrintTitleSettings({QStringLiteral("北京市"), true}));
    // Two September rows of 1000.00 income and 100.00 tax, so the total line shows 2000.00 and
    // 200.00.
    AddTaxedRows(app.db(), 3); // two rows of 1000.00 with 100.00 tax
    const QString path = writePdf(app, ReturnKind::Withholding, {2005, 9});
    // One data row still gives two pages. The footer check below expects "2页/总页数2".
    EXPECT_EQ(PdfPageCount(path), 2);
    const QString text = PdfText(path);
    for (const char *expected : {"北京市代扣代缴个人所得税报告表",
                                 "扣缴义务人名称：北京某某有限公司",
                                 "扣缴义务人编号：110000123",
                                 "填表日期：2005-03-15",
                                 "金额单位：元",
                                 "纳税人编码",
                                 "工作单位及地址",
                                 "已扣缴税额",
                                 "2000.00",
                                 "200.00",
                                 "1000.00",
                                 "100.00",
                                 " 10%",
                                 "2005-9",
                                 "职员1",
                                 "110100000001",
                                 "1页/总页数2",
                                 "2页/总页数2",
                                 "扣缴义务人申明",
                                 "申明人签字：",
                                 "扣缴单位（或个人）盖章：",
                                 "以下由税务机关填写",
                                 "主管税务机关盖章",
                                 "主管税务官员签字",
                                 "填表说明：",
                                 "(7)声明人：填写扣缴义务人单位负责人或财务负责人姓名。"}) {
        EXPECT_TRUE(holds(text, expected)) << expected;
    }
    // The agent's lines are on the first page only.
    EXPECT_EQ(text.count(QStringLiteral("扣缴义务人名称")), 1);
    // The fill date is printed on both pages, while the agent's name appears only once.
    EXPECT_EQ(squeezed(text).count(QStringLiteral("填表日期：2005-03-15")), 2);
}

TEST(ReturnPdf, ThePaymentDetailPrintsTheMonthAndTheNotes)
{
    TestApp app;
    AddTaxedRows(app.db(), 3);
    const QString path = writePdf(app, ReturnKind::PaymentDetail, {2005, 9});
    // The payment detail fits the same rows on a single page.
    EXPECT_EQ(PdfPageCount(path), 1);
    const QString text = PdfText(path);
    for (const char *expected :
         {"支付个人收入及代扣税金明细表", "单位名称：(盖章)", "扣缴义务人编号：110000123",
          "2005年9月", "金额：元(人民币)", "收 入 项 目", "税 金 明 细", "2000.00", "200.00",
          "制表日期:  2005-03-15", "说明:一、\"收入项目\"栏填写金额,3=4+5+6+7+8.",
          "五、\"支付时间\"填写支付个人收入的所属月份.", "1页/总页数1"}) {
        EXPECT_TRUE(holds(text, expected)) << expected;
    }
}

TEST(ReturnPdf, BlankFormsCarryTheLabelsAlone)
{
    TestApp app;
    AddTaxedRows(app.db(), 3);
    // An empty period with blank set: no figures, no agent name and no page numbers, even though
    // the ledger has rows.
    QString path = writePdf(app, ReturnKind::Withholding, {}, true);
    EXPECT_EQ(PdfPageCount(path), 1);
    QString text = PdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("扣缴义务人名称：")));
    EXPECT_FALSE(text.contains(QStringLiteral("北京某某有限公司")));
    EXPECT_FALSE(text.contains(QStringLiteral("总页数")));
    EXPECT_FALSE(text.contains(QStringLiteral("1000.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("填表说明：")));

    path = writePdf(app, ReturnKind::PaymentDetail, {}, true);
    EXPECT_EQ(PdfPageCount(path), 1);
    text = PdfText(path);
    for (const char *expected : {"单位名称", "(盖章)：", "扣缴义务人编码：", "所属时期：",
                                 "金额：元(人民币)", "备     注", "制表日期:"}) {
        EXPECT_TRUE(holds(text, expected)) << expected;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("总页数")));
    EXPECT_FALSE(text.contains(QStringLiteral("2005-03-15")));
}

TEST(ReturnPdf, AFileThatCannotBeWrittenFailsAndLeavesNothing)
{
    TestApp app;
    EnsureGuiApplication();
    const auto form =
        MakeReturnForm(ReturnKind::Withholding, BlankReturnHeading(ReturnText::withholdingTitle()));
    // The directory does not exist, so the write fails. No partial file may be left at the path.
    const QString path = app.dir() + QStringLiteral("missing/form.pdf");
    EXPECT_FALSE(WriteFormPdf(*form, path));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace

namespace {

// Raw pdftotext output, character for character: the ideographs that share a glyph with a
// radical, the figures of a run holding letters (an ID number ending in X, a passport number).
TEST(ReturnPdf, EveryFormReadsBackExactlyAsPrinted)
{
    TestApp app;
    LedgerRow id;
    id.empId = QStringLiteral("E1");
    // 人 and 工 are among the ideographs that share a glyph with a radical. They must come back as
    // ideographs.
    id.empName = QStringLiteral("王人工");
    id.cardNo = QStringLiteral("11010519491231002X");
    id.income = id.taxIncome = "5000";
    id.rate = "0.15";
    id.taxMoney = "625";
    AddLedgerRow(app.db(), id);
    // A copy of the same figures under a passport number and the foreign type, so each statement
    // lists one person.
    LedgerRow passport = id;
    passport.empId = QStringLiteral("E2");
    passport.empName = QStringLiteral("John Griffith");
    passport.cardNo = QStringLiteral("G12345678");
    passport.empType = QStringLiteral("外方");
    AddLedgerRow(app.db(), passport);

    struct Case
    {
        ReturnKind kind;
        bool foreign;
        const char *title;
        const char *person;
        const char *footer;
    };
    for (const Case &c :
         {Case{ReturnKind::Withholding, false, "代扣代缴个人所得税报告表", "11010519491231002X",
               "2页/总页数2"},
          Case{ReturnKind::PaymentDetail, false, "支付个人收入及代扣税金明细表",
               "11010519491231002X", "1页/总页数1"},
          Case{ReturnKind::Withholding, true, "代扣代缴个人所得税报告表", "G12345678",
               "2页/总页数2"},
          Case{ReturnKind::PaymentDetail, true, "支付个人收入及代扣税金明细表", "G12345678",
               "1页/总页数1"}}) {
        EnsureGuiApplication();
        auto rows = LoadReturnRows(app.db(), c.kind, {2005, 9}, c.foreign);
        ASSERT_TRUE(rows);
        const auto form = MakeReturnForm(
            c.kind, MakeReturnHeading(ReturnFormTitle(c.kind), kAgent, {2005, 9}), std::move(rows));
        const QString path = app.dir() + QStringLiteral("exact.pdf");
        ASSERT_TRUE(WriteFormPdf(*form, path));
        const QString text = PdfText(path);
        // "625.00" is the tax of each row, and "2005-03-15" is TestApp's date printed as the fill
        // date.
        for (const char *expected : {c.title, "个人", c.person, "1页/总页数", c.footer, "110000123",
                                     "2005-03-15", "625.00"}) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
                << expected << " in:\n" << text.toStdString();
        }
        EXPECT_TRUE(text.contains(c.foreign ? QStringLiteral("John Griffith")
                                            : QStringLiteral("王人工")));
        for (QChar ch : text) {
            // This range covers the CJK Radicals Supplement and Kangxi Radicals blocks. Any
            // character from it means an ideograph was extracted as its radical.
            EXPECT_FALSE(ch.unicode() >= 0x2E80 && ch.unicode() <= 0x2FDF)
                << "a radical stands for an ideograph in:\n" << text.toStdString();
        }
    }
    // Blank forms of both kinds must also give back their title and the agent label as text.
    for (ReturnKind kind : {ReturnKind::Withholding, ReturnKind::PaymentDetail}) {
        const QString path = writePdf(app, kind, {}, true);
        const QString text = PdfText(path);
        EXPECT_TRUE(text.contains(ReturnFormTitle(kind))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("扣缴义务人"))) << text.toStdString();
    }
}

} // namespace
