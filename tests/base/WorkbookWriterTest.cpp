// Workbooks as another reader sees them: every sheet under its name, amounts as numbers shown
// with two decimals, an ID number as the text it is, and the file its owner's only.

#include "XlsxReadBack.h"

#include "base/Money.h"
#include "base/WorkbookWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The written workbook must have exactly these permissions once expectTwoSheets masks off the
// other bits.
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes the workbook that both tests read back: a first sheet named in the constructor, then a
// second sheet. Options go straight to the writer, so the same content can be compared across its
// modes.
void writeTwoSheets(const QString &path, WorkbookWriter::Options options)
{
    WorkbookWriter w(path, QStringLiteral("正常工资薪金所得"), options);
    ASSERT_TRUE(w.isOpen());
    w.setColumnWidths({8, 10, 20});
    w.writeHeader({QStringLiteral("工号"), QStringLiteral("*证件号码"), QStringLiteral("*本期收入")});
    // 12345.5 is expected back as 12345.50, the amount shown with two decimals.
    w.writeRow({QStringLiteral("E1"), QStringLiteral("11010519491231002X"),
                QVariant::fromValue(*Money::parse(u"12345.5"))});
    // A default Money must read back as 0.00, not as an empty cell.
    w.writeRow({QStringLiteral("E2"), QStringLiteral("110105194912310021"),
                QVariant::fromValue(Money())});
    w.writeRow({});
    // A null QVariant leaves the cell empty, and the reader reports it as an empty string.
    w.writeRow({QStringLiteral("E3"), QVariant(), QVariant::fromValue(*Money::parse(u"0.05"))});
    ASSERT_TRUE(w.addSheet(QStringLiteral("全年一次性奖金收入")));
    w.writeRow({QStringLiteral("工号"), QStringLiteral("*全年一次性奖金额")});
    w.writeRow({QStringLiteral("E1"), QVariant::fromValue(Money::fromYuan(36000))});
    // A second sheet with a name already taken is refused, and the writer still closes normally
    // afterwards.
    EXPECT_FALSE(w.addSheet(QStringLiteral("全年一次性奖金收入"))); // a name taken
    ASSERT_TRUE(w.close());
}

void expectTwoSheets(const QString &path)
{
    EXPECT_EQ(XlsxSheetNames(path),
              (QStringList{QStringLiteral("正常工资薪金所得"), QStringLiteral("全年一次性奖金收入")}));
    const XlsxSheet wages = ReadXlsxSheet(path, QStringLiteral("正常工资薪金所得"));
    ASSERT_TRUE(wages.ok) << wages.error.toStdString();
    const QList<QStringList> expected{
        {QStringLiteral("工号"), QStringLiteral("*证件号码"), QStringLiteral("*本期收入")},
        {QStringLiteral("E1"), QStringLiteral("11010519491231002X"), QStringLiteral("12345.50")},
        {QStringLiteral("E2"), QStringLiteral("110105194912310021"), QStringLiteral("0.00")},
        {},
        {QStringLiteral("E3"), QString(), QStringLiteral("0.05")}};
    EXPECT_EQ(wages.rows, expected);
    const XlsxSheet bonus = ReadXlsxSheet(path, QStringLiteral("全年一次性奖金收入"));
    ASSERT_TRUE(bonus.ok) << bonus.error.toStdString();
    // Row 0 is the header, so row 1 holds E1's bonus.
    EXPECT_EQ(bonus.rows.value(1), (QStringList{QStringLiteral("E1"), QStringLiteral("36000.00")}));
    // The ID number is a text cell, never a number that a reader would show as 1.1E+17.
    const QString xml = XlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // This is checked in the raw sheet XML, where a numeric cell would carry the bare digits as
    // its value.
    EXPECT_FALSE(xml.contains(QStringLiteral("<v>110105194912310021</v>"))) << xml.toStdString();
    EXPECT_EQ(QFile::permissions(path) & 0x7077, kOwnerOnly);
}

TEST(WorkbookWriter, SheetsAmountsAndTextsReadBackByAnotherReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.xlsx"));
    writeTwoSheets(path, {});
    expectTwoSheets(path);
}

TEST(WorkbookWriter, AStreamedWorkbookReadsTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("streamed.xlsx"));
    // A file others could read is replaced by one they cannot.
    QFile old(path);
    // The group- and other-readable file must exist before writing, so the owner-only check in
    // expectTwoSheets proves the replacement narrowed the permissions.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    writeTwoSheets(path, {true});
    expectTwoSheets(path);
}

TEST(WorkbookWriter, AFolderThatCannotBeWrittenGivesNoWorkbook)
{
    QTemporaryDir dir;
    // The parent folders do not exist and are not created, so the writer never opens; writeRow on
    // it must be harmless, and close reports failure.
    WorkbookWriter w(dir.filePath(QStringLiteral("missing/folder/x.xlsx")), QStringLiteral("表"));
    EXPECT_FALSE(w.isOpen());
    w.writeRow({QStringLiteral("x")});
    EXPECT_FALSE(w.close());
}

} // namespace
