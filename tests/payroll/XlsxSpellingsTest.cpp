// The XML of a workbook may be written in many ways that mean the same cells: a sheet reads
// the same whichever a program chose, and a part that is not well-formed is refused however
// late in the part the fault stands (after every cell was read).

#include "OneSheetWorkbookParts.h"
#include "payroll/ImportTexts.h"
#include "payroll/SourceWorkbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

namespace {


// The shared strings 编号, 金额 and "A&B", plainly written.
const QByteArray kStrings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" "
    "uniqueCount=\"3\"><si><t>编号</t></si><si><t>金额</t></si><si><t>A&amp;B</t></si></sst>";

// Row 1 the header from the shared strings, row 2 "A&B" and 1234.50, row 3 an inline 李四
// and 0.1, with a blank cell C2 that makes no column.
const QByteArray kPlainSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\"><v>1234.50</v></c>"
    "<c r=\"C2\"/></row>"
    "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>李四</t></is></c><c r=\"B3\" t=\"n\">"
    "<v>0.1</v></c></row></sheetData></worksheet>";

bool writeWorkbook(const QString &path, const QByteArray &sheet, const QByteArray &strings)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        return false;
    }
    const auto entry = [&](const char *name, const QByteArray &text) {
        const zip_fileinfo info{};
        return zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr,
                                     Z_DEFLATED, 6, 0) == ZIP_OK &&
               zipWriteInFileInZip(zip, text.constData(), unsigned(text.size())) == ZIP_OK &&
               zipCloseFileInZip(zip) == ZIP_OK;
    };
    const bool written = entry("xl/workbook.xml", kWorkbook) &&
                         entry("xl/_rels/workbook.xml.rels", kRels) &&
                         entry("xl/sharedStrings.xml", strings) &&
                         entry("xl/worksheets/sheet1.xml", sheet);
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

struct Read
{
    std::optional<ImportSourceTable> table;
    QString refusal;
};

Read readSheet(const QByteArray &sheet, const QByteArray &strings = kStrings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    Read read;
    if (!writeWorkbook(path, sheet, strings)) {
        read.refusal = QStringLiteral("not written");
        return read;
    }
    const auto book = OpenSourceWorkbook(path);
    if (!book) {
        read.refusal = QStringLiteral("not opened");
        return read;
    }
    read.table = book->readSheet(QStringLiteral("Sheet1"));
    if (!read.table) {
        read.refusal = SheetReadFailure(book.get());
    }
    return read;
}

void expectTheCells(const Read &read)
{
    ASSERT_TRUE(read.table) << read.refusal.toStdString();
    EXPECT_EQ(read.table->columns, QStringList({"编号", "金额"}));
    ASSERT_EQ(read.table->rows.size(), 2u);
    EXPECT_EQ(read.table->rows[0].line, 2);
    EXPECT_EQ(read.table->rows[0].cells, QStringList({"A&B", "1234.5"}));
    EXPECT_EQ(read.table->rows[1].line, 3);
    EXPECT_EQ(read.table->rows[1].cells, QStringList({"李四", "0.1"}));
}

TEST(XlsxSpellingsTest, ThePlainSpellingReadsAsTyped)
{
    expectTheCells(readSheet(kPlainSheet));
}

TEST(XlsxSpellingsTest, PrefixesQuotesBlanksAndMarksMeanTheSameCells)
{
    // A byte order mark; prefixed elements and attributes of declared namespaces (the reader
    // goes by local names); single quotes and blanks inside tags; an empty <c/>; a formula
    // before its cached value; rows and cells without references; a phonetic guide.
    const QByteArray sheet =
        "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n"
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" "
        "mc:Ignorable=\"x14ac\">\n  <x:sheetData>\n"
        "    <x:row r='1' x14ac:dyDescent=\"0.25\" >\t<x:c t = 's' ><x:v>0</x:v></x:c>"
        "<x:c t=\"s\"><x:v>1</x:v></x:c ></x:row>\n"
        "    <x:row><x:c r=\"A2\" t=\"s\" s=\"3\"><x:v>2</x:v></x:c><x:c r=\"B2\">"
        "<x:f>1234+0.5</x:f><x:v>1234.5</x:v></x:c><x:c r=\"C2\" s=\"1\"/></x:row>\n"
        "    <x:row r=\"3\"><x:c r=\"A3\" t=\"inlineStr\"><x:is><x:r><x:t>李</x:t></x:r>"
        "<x:r><x:t>四</x:t></x:r><x:rPh sb=\"0\" eb=\"1\"><x:t>LI SI</x:t></x:rPh></x:is></x:c>"
        "<x:c r=\"B3\"><x:v>1E-1</x:v></x:c></x:row>\n"
        "  </x:sheetData>\n  <x:pageMargins left=\"0.7\" right=\"0.7\"/>\n</x:worksheet>\n";
    expectTheCells(readSheet(sheet));
}

TEST(XlsxSpellingsTest, CommentsCdataReferencesAndLineBreaksMeanTheSameCells)
{
    // What only a full XML reader knows: a comment (here after all the cells), CDATA, a
    // character reference (&#26446; is 李), carriage returns between the rows, a processing
    // instruction.
    const QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<?editor keep?><sheetData>\r\n"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>\r\n"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\"><v><![CDATA[1234.50]]></v>"
        "</c></row>\r\n"
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>&#26446;四</t></is></c><c r=\"B3\">"
        "<v>0.1</v></c></row>\r\n</sheetData><!-- 保存于三月 --></worksheet>";
    expectTheCells(readSheet(sheet));
    // The same in the shared strings.
    const QByteArray strings =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><!-- 表头 -->"
        "<si><t>&#x7F16;号</t></si><si><t><![CDATA[金额]]></t></si><si><t>A&#38;B</t></si>"
        "</sst>";
    expectTheCells(readSheet(kPlainSheet, strings));
}

TEST(XlsxSpellingsTest, APartThatIsNotWellFormedIsRefusedWhereverTheFaultStands)
{
    const QString damaged = ImportText::SheetOpenFailed + u'\n' + ImportText::WorkbookDamaged;
    const auto spoilt = [](const char *from, const char *to) {
        QByteArray sheet = kPlainSheet;
        const qsizetype at = sheet.lastIndexOf(from);
        return at < 0 ? QByteArray() : sheet.replace(at, qsizetype(qstrlen(from)), to);
    };
    const QByteArray faults[] = {
        // The end tags do not match, after the last cell.
        spoilt("</worksheet>", "</worksheets>"),
        // A second root element.
        spoilt("</worksheet>", "</worksheet><worksheet/>"),
        // An attribute given twice, in the last cell.
        spoilt("<c r=\"B3\" t=\"n\">", "<c r=\"B3\" t=\"n\" r=\"B3\">"),
        // A prefix that no element declares.
        spoilt("<row r=\"3\">", "<row r=\"3\" y:ht=\"15\">"),
        // A '<' in the text of a value.
        spoilt("<v>0.1</v>", "<v>0<1</v>"),
        // The part ends inside the root element.
        spoilt("</sheetData></worksheet>", "</sheetData>"),
    };
    for (const QByteArray &sheet : faults) {
        ASSERT_FALSE(sheet.isEmpty());
        const Read read = readSheet(sheet);
        EXPECT_FALSE(read.table) << sheet.toStdString();
        EXPECT_EQ(read.refusal, damaged) << sheet.toStdString();
    }
    // A shared strings part with its fault after the last string spoils every sheet.
    QByteArray strings = kStrings;
    strings.replace("</sst>", "</sst><sst/>");
    EXPECT_EQ(readSheet(kPlainSheet, strings).refusal, damaged);
}

} // namespace
