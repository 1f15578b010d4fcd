// The PDF files the program writes read back as the characters drawn: pdftotext's own output,
// compared character for character.

#include "base/PdfFile.h"
#include "base/PdfFileReader.h"
#include "base/PdfToUnicodeRepair.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void ensureGui()
{
    if (QGuiApplication::instance()) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "test_base";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // fonts outlive every test
}

QString pdfToText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QFont face(const char *family, double size = 14)
{
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(size);
    return f;
}

// Lines of text, one under the other, on `pages` pages.
PdfPages linesOf(const QList<QPair<QFont, QString>> &lines, int pages = 1)
{
    PdfPages p;
    p.title = QStringLiteral("样张");
    p.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    p.count = pages;
    p.draw = [lines](QPainter &painter, int page) {
        int y = 400;
        for (const auto &[font, text] : lines) {
            painter.setFont(font);
            painter.drawText(QPointF(200, y), QStringLiteral("%1 ").arg(page + 1) + text);
            y += 400;
        }
    };
    return p;
}

class PdfFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureGui(); }
    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir m_dir;
};

TEST_F(PdfFileTest, IdeographsFiguresAndBlanksReadBackAsDrawn)
{
    const QFont cjk = face("Noto Serif CJK SC");
    const QString file = path("cjk.pdf");
    ASSERT_TRUE(WritePdfFile(file, linesOf({{cjk, QStringLiteral("个人所得税 工人 日 页")},
                                            {cjk, QStringLiteral("11010519491231002X")},
                                            {cjk, QStringLiteral("护照 P12345678 G1234567")},
                                            {cjk, QStringLiteral("2页/总页数3")}},
                                           2)));
    const QString text = pdfToText(file);
    for (const QString &line :
         {QStringLiteral("1 个人所得税 工人 日 页"), QStringLiteral("2 个人所得税 工人 日 页"),
          QStringLiteral("1 11010519491231002X"), QStringLiteral("1 护照 P12345678 G1234567"),
          QStringLiteral("2 2页/总页数3")}) {
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\nin:\n" << text.toStdString();
    }
    // No radical stands in for an ideograph, no tab for a blank.
    for (QChar c : text) {
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << text.toStdString();
        EXPECT_NE(c, QLatin1Char('\t'));
    }
}

TEST_F(PdfFileTest, TheFileIsTheOwnersOnlyAlsoWhenItReplacesAnother)
{
    const QFont cjk = face("Noto Serif CJK SC");
    const QString fresh = path("fresh.pdf");
    ASSERT_TRUE(WritePdfFile(fresh, linesOf({{cjk, QStringLiteral("工资")}})));
    constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EXPECT_EQ(QFile::permissions(fresh) & 0x7077, kOwnerOnly);
    // A file everybody could read before is written over the owner's only.
    const QString old = path("old.pdf");
    QFile previous(old);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.close();
    ASSERT_TRUE(QFile::setPermissions(old, kOwnerOnly | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther));
    ASSERT_TRUE(WritePdfFile(old, linesOf({{cjk, QStringLiteral("工资")}})));
    EXPECT_EQ(QFile::permissions(old) & 0x7077, kOwnerOnly);
}

TEST_F(PdfFileTest, ARadicalDrawnOnPurposeStaysARadical)
{
    // The map says what was drawn, not what a glyph "usually" stands for.
    const QString file = path("radical.pdf");
    ASSERT_TRUE(
        WritePdfFile(file, linesOf({{face("Noto Serif CJK SC"), QStringLiteral("部首⼈")}})));
    EXPECT_TRUE(pdfToText(file).contains(QStringLiteral("1 部首⼈")));
}

TEST_F(PdfFileTest, LigaturesOfALatinFaceReadBackAsTheirLetters)
{
    // DejaVu Serif draws "fi" and "ffl" as one glyph each.
    const QString file = path("latin.pdf");
    ASSERT_TRUE(WritePdfFile(
        file, linesOf({{face("DejaVu Serif"), QStringLiteral("office shuffle final")},
                       {face("Noto Serif CJK SC", 10), QStringLiteral("混排 Office 2005年")}})));
    const QString text = pdfToText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("1 office shuffle final"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 混排 Office 2005年"))) << text.toStdString();
}

TEST_F(PdfFileTest, ThePagesAreDrawnOnceAndReadBackAsDrawn)
{
    // The text runs are taken as the pages are drawn on the writer: no second drawing that could
    // come out otherwise.
    PdfPages pages;
    pages.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    pages.count = 2;
    auto calls = std::make_shared<int>(0);
    pages.draw = [calls](QPainter &painter, int) {
        painter.setFont(face("Noto Serif CJK SC"));
        painter.drawText(QPointF(200, 400), QStringLiteral("第%1次 工人日").arg(++*calls));
    };
    const QString file = path("once.pdf");
    ASSERT_TRUE(WritePdfFile(file, pages));
    EXPECT_EQ(*calls, 2);
    const QString text = pdfToText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("第1次 工人日"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第2次 工人日"))) << text.toStdString();
}

TEST_F(PdfFileTest, AFileOfManyPagesIsReadOnTwoThreadsAndTheEarlierPagesNameAGlyphFirst)
{
    // Seventy pages: the later half is read on a second thread. The radical drawn on the first
    // page names the glyph it shares with 人 on the last, as in a file read on one thread; 工,
    // drawn only on the last page, reads back as itself.
    PdfPages pages;
    pages.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    pages.count = 70;
    pages.draw = [](QPainter &painter, int page) {
        painter.setFont(face("Noto Serif CJK SC"));
        const QString text = page == 0    ? QStringLiteral("部首⼈")
                             : page == 69 ? QStringLiteral("工人")
                                          : QStringLiteral("第%1页").arg(page + 1);
        painter.drawText(QPointF(200, 400), text);
    };
    const QString file = path("seventy.pdf");
    ASSERT_TRUE(WritePdfFile(file, pages));
    const QString text = pdfToText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("部首⼈"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第2页"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第69页"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("工⼈"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("⼯"))) << text.toStdString();
}

TEST_F(PdfFileTest, ADrawingThatChangesKeepsQtsOwnMapsAndTheFileStaysWhole)
{
    // A file Qt wrote itself (a printer's) is drawn again for its maps: drawn differently the
    // second time, the runs do not pair with the text objects, so the maps are left alone rather
    // than guessed.
    PdfPages pages;
    pages.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    pages.count = 1;
    auto calls = std::make_shared<int>(0);
    pages.draw = [calls](QPainter &painter, int) {
        painter.setFont(face("Noto Serif CJK SC"));
        painter.drawText(QPointF(200, 400),
                         ++*calls == 1 ? QStringLiteral("Total") : QStringLiteral("Total sum"));
    };
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(pages.layout);
    {
        QPainter painter(&writer);
        pages.draw(painter, 0);
    }
    const QByteArray written = buffer.data();
    EXPECT_FALSE(RepairPdfText(buffer, writer, pages));
    EXPECT_EQ(*calls, 2);
    EXPECT_EQ(buffer.data(), written); // no update appended
    const QString file = path("changing.pdf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(written);
    out.close();
    EXPECT_TRUE(pdfToText(file).contains(QStringLiteral("Total")));
}

TEST_F(PdfFileTest, TheRepairIsAnUpdateAppendedToQtsFile)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    const PdfPages pages = linesOf({{face("Noto Serif CJK SC"), QStringLiteral("人")}});
    QPdfWriter writer(&buffer);
    writer.setPageLayout(pages.layout);
    {
        QPainter painter(&writer);
        pages.draw(painter, 0);
    }
    const QByteArray written = buffer.data();
    ASSERT_TRUE(RepairPdfText(buffer, writer, pages));
    // Qt's bytes stay as they were; the new section points back to Qt's table.
    EXPECT_TRUE(buffer.data().startsWith(written));
    PdfFileReader reader(buffer);
    ASSERT_TRUE(reader.open());
    ASSERT_TRUE(reader.trailer().get("Prev"));
    EXPECT_EQ(qint64(reader.trailer().get("Prev")->number),
              QByteArray(written)
                  .mid(written.lastIndexOf("startxref") + 9)
                  .trimmed()
                  .split('\n')
                  .first()
                  .toLongLong());
    const auto contents = reader.pageContents();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->size(), 1);
}

TEST_F(PdfFileTest, AFileThatIsNoPdfIsRefusedWithoutAHang)
{
    for (const QByteArray &junk :
         {QByteArray(), QByteArray("%PDF-1.4\n"), QByteArray("startxref\n999999\n%%EOF"),
          QByteArray("xref\n0 99999999\ntrailer\n<< >>\nstartxref\n0\n%%EOF"),
          QByteArray(100000, '[') + "\nstartxref\n0\n%%EOF",
          QByteArray("1 0 obj\n<< /A (unterminated >>\nendobj\nxref\n0 2\n0000000000 65535 f \n"
                     "0000000000 00000 n \ntrailer\n<< /Root 1 0 R >>\nstartxref\n41\n%%EOF")}) {
        QBuffer buffer;
        buffer.setData(junk);
        buffer.open(QIODevice::ReadOnly);
        PdfFileReader reader(buffer);
        if (reader.open()) {
            EXPECT_FALSE(reader.pageContents()) << junk.left(60).toStdString();
        }
        PdfToUnicodeRepair repair(buffer);
        EXPECT_FALSE(repair.begin() && repair.addPage(0, {}) && repair.finish());
    }
}

TEST(PdfParser, ReadsTheObjectSyntax)
{
    const QByteArray text = "<< /Type /Font /W [0 [1000 500] ] /S (a\\(b\\)c\\101) /H <4E2A> "
                            "/R 12 0 R /N -0.5 /Name#20X 1 >> 3 4 Td";
    PdfParser parser(text);
    const PdfValue dict = parser.next();
    ASSERT_TRUE(dict.is(PdfValue::Kind::Dict));
    EXPECT_EQ(dict.get("Type")->bytes, "Font");
    EXPECT_EQ(dict.get("W")->items.at(1).items.at(1).number, 500);
    EXPECT_EQ(dict.get("S")->bytes, "a(b)cA");
    EXPECT_EQ(dict.get("H")->bytes, QByteArray::fromHex("4E2A"));
    EXPECT_EQ(dict.get("R")->objectNumber, 12);
    EXPECT_EQ(dict.get("N")->number, -0.5);
    EXPECT_TRUE(dict.get("Name X"));
    EXPECT_EQ(parser.next().number, 3); // numbers not followed by R stay numbers
    EXPECT_EQ(parser.next().number, 4);
    EXPECT_TRUE(parser.next().isKeyword("Td"));
    EXPECT_TRUE(parser.atEnd());
}

TEST(PdfParser, DeepNestingAndBrokenValuesFail)
{
    const QByteArray deep = QByteArray(1000, '[') + QByteArray(1000, ']');
    PdfParser nested(deep);
    nested.next();
    EXPECT_TRUE(nested.failed());
    for (const char *broken : {"<< /A 1", "(open", "<4E2", "<< 1 2 >>", "]"}) {
        PdfParser parser{QByteArray(broken)};
        parser.next();
        EXPECT_TRUE(parser.failed()) << broken;
    }
}

TEST(PdfToUnicode, TheMapNamesEachGlyphInBlocksOfAHundred)
{
    QMap<quint16, QString> texts;
    for (quint16 g = 1; g <= 150; ++g) {
        texts.insert(g, QString(QChar(0x4E00 + g)));
    }
    texts.insert(151, QStringLiteral("😀")); // outside the basic plane: two code units
    texts.insert(152, QStringLiteral("fi"));
    const QByteArray map = PdfToUnicodeRepair::toUnicodeCMap(texts);
    EXPECT_TRUE(map.contains("100 beginbfchar\n<0001> <4E01>\n"));
    EXPECT_TRUE(map.contains("52 beginbfchar\n<0065> <4E65>\n"));
    EXPECT_TRUE(map.contains("<0097> <D83DDE00>\n"));
    EXPECT_TRUE(map.contains("<0098> <00660069>\n"));
}

} // namespace

namespace {

// Returns hold every employee's income and tax: a PDF is its owner's alone, also where it
// replaces a file others could read.
TEST_F(PdfFileTest, AWrittenFileIsReadableByItsOwnerOnly)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString file = path("return.pdf");
    ASSERT_TRUE(
        WritePdfFile(file, linesOf({{face("Noto Serif CJK SC"), QStringLiteral("纳税额")}})));
    EXPECT_EQ(QFile::permissions(file) & 0x7077, ownerOnly);
    ASSERT_TRUE(
        QFile::setPermissions(file, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(WritePdfFile(file, linesOf({{face("Noto Serif CJK SC"), QStringLiteral("实发")}})));
    EXPECT_EQ(QFile::permissions(file) & 0x7077, ownerOnly);
}

} // namespace
