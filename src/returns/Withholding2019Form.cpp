/*
 * Lays out and draws the 2019 withholding return on paper. Fixed millimetre heights and the column
 * widths feed the ReturnForm overrides that report the header, line, closing and footer heights,
 * and the draw methods paint each part at the y they are given. The heading cells are fitted once
 * into m_headingCells on the first drawHeader call and are then reused on every page, shifted to
 * the header's y. Cells are read from the FormTable by Withholding2019::Column index, so the
 * widths, headings() and the enum must agree in order and count. The A4 variant keeps the A3
 * geometry and only reports a smaller paper size and drawing scale.
 */
#include "returns/Withholding2019Form.h"

#include "base/AppEnv.h"
#include "returns/FormCanvas.h"
#include "returns/Withholding2019Data.h"

#include <QPainter>

#include <limits>

namespace {

using namespace Withholding2019;

// Heights and sizes, millimetres and points of the A3 form.
constexpr double kTitle = 11;
constexpr double kInfoLine = 5.5;
constexpr double kGroupRow = 6;
constexpr double kSubgroupRow = 6;
constexpr double kNameRow = 17;
constexpr double kRow = 6;
constexpr double kFooter = 7;
constexpr double kDeclaration = 9;
constexpr double kSeal = 9;
constexpr double kBoxLine = 6.5;
constexpr double kBoxGap = 2;
constexpr double kCellSize = 6;
constexpr double kHeadingSize = 6.5;
constexpr double kInfoSize = 8.5;
constexpr double kTitleSize = 18;
// Figures are set condensed so that nine of them fit a column of ten millimetres.
constexpr int kFigureStretch = 80;
// The A3 page drawn onto A4: 297 mm for 420.
constexpr double kA4Scale = 297.0 / 420.0;

// The three heading rows stacked, 6 + 6 + 17 = 29 mm; a column with no group spans all of it.
double headingHeight()
{
    return kGroupRow + kSubgroupRow + kNameRow;
}

// The cell font at 80% stretch, used for amounts, the rate and ID numbers.
QFont figureFont()
{
    QFont f = FormFont(kCellSize);
    f.setStretch(kFigureStretch);
    return f;
}

// A heading's words broken between characters into the lines the cell is wide enough for.
QStringList wrapped(FormCanvas &canvas, const QString &text, double width, const QFont &font)
{
    // Greedy wrapping: a character starts a new line only when adding it to a non-empty line would
    // pass the width, so a character wider than the cell still gets a line of its own instead of
    // being dropped. Empty text gives no lines.
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        if (!line.isEmpty() && canvas.width(line + c, font) > width) {
            lines << line;
            line.clear();
        }
        line += c;
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

Withholding2019Form::HeadingCell fitHeading(FormCanvas &canvas, const QRectF &cell,
                                            const QString &text)
{
    // Starts at 6.5 pt and steps down by 0.5 pt, rewrapping each time to the cell's width less 1.2
    // mm, until the lines fit its height less 0.6 mm. The 4.5 pt floor ends the loop after at most
    // five sizes (6.5, 6.0, 5.5, 5.0, 4.5), so text that never fits keeps the smallest size and
    // may overflow.
    QFont font = FormFont(kHeadingSize);
    // Smaller until the lines fit the cell's height.
    for (;;) {
        const QStringList lines = wrapped(canvas, text, cell.width() - 1.2, font);
        if (canvas.lineHeight(font) * double(lines.size()) <= cell.height() - 0.6 ||
            font.pointSizeF() <= 4.5) {
            return {cell, lines, font};
        }
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
}

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy年MM月dd日"));
}

} // namespace

Withholding2019Form::Withholding2019Form(ReturnHeading heading, FormTable rows, Paper paper)
    : m_heading(std::move(heading)), m_rows(std::move(rows)), m_paper(paper)
{
    // Runs last, once the heading, rows and paper are stored, since the sizes the overrides report
    // depend on them.
    layOut();
}

// 41 widths, one per Column from SerialNo to Remark; drawRow and layOutHeadings index this vector
// by column.
const std::vector<double> &Withholding2019Form::columnWidths()
{
    // In the order of Withholding2019::Column.
    static const std::vector<double> widths{
        6,    13,   13.5, 19.5, 19.5, 6.5, 13.5,            // 序号 … 所得项目
        11.5, 9,    9,                                       // 收入额计算
        8.5,                                                 // 减除费用
        8.5,  8.5,  8.5,  8.5,                               // 专项扣除
        7.5,  7.5,  7.5,  7.5,  7.5,  8,                    // 其他扣除
        12,   9.5,  10.5,                                    // 累计收入额 … 累计专项扣除
        9,    9,    9,    9,    9,    9,                     // 累计专项附加扣除
        9,                                                   // 累计其他扣除
        7,    8,                                             // 减按计税比例, 捐赠额
        12,   7,    9.5,  11,   8.5,  11,  10.5,             // 税款计算
        9,                                                   // 备注
    };
    return widths;
}

double Withholding2019Form::tableWidth()
{
    // The 41 widths sum to 397.5 mm, within the 404 mm that A3 landscape leaves between the 8 mm
    // margins.
    double w = 0;
    for (double c : columnWidths()) {
        w += c;
    }
    return w;
}

QString Withholding2019Form::jobTitle() const
{
    return Title;
}

QMarginsF Withholding2019Form::margins() const
{
    return {8, 8, 8, 8};
}

QPageSize::PageSizeId Withholding2019Form::paperSize() const
{
    // A4Shrunk swaps only the sheet; the drawing is still in A3 millimetres and drawingScale
    // shrinks it.
    return m_paper == Paper::A3 ? QPageSize::A3 : QPageSize::A4;
}

double Withholding2019Form::drawingScale() const
{
    // 297 / 420 ≈ 0.707, the ratio of the long sides of A4 and A3, so the A3 page maps onto the A4
    // sheet.
    return m_paper == Paper::A3 ? 1.0 : kA4Scale;
}

int Withholding2019Form::rowCount() const
{
    return m_rows.rowCount();
}

RowLimits Withholding2019Form::rowLimits() const
{
    // As many lines as fit.
    constexpr int kAny = std::numeric_limits<int>::max();
    // No count of lines per page is imposed; the page height alone decides how many fit.
    return {kAny, kAny};
}

double Withholding2019Form::headerHeight(bool) const
{
    // The same on every page: 11 + 3 × 5.5 + 29 = 56.5 mm; drawHeader draws the same parts
    // whatever the page number.
    return kTitle + 3 * kInfoLine + headingHeight();
}

double Withholding2019Form::rowHeight() const
{
    return kRow;
}

double Withholding2019Form::closingHeight() const
{
    // 9 + 9 + 2 + 4 × 6.5 = 46 mm: declaration, seal line, gap and the four-line boxes drawn by
    // drawClosing.
    return kDeclaration + kSeal + kBoxGap + 4 * kBoxLine;
}

double Withholding2019Form::footerHeight() const
{
    return kFooter;
}

void Withholding2019Form::drawHeader(FormCanvas &canvas, int) const
{
    const double width = tableWidth();
    canvas.text(QRectF(0, 0, width, kTitle), m_heading.title, Qt::AlignCenter,
                FormFont(kTitleSize, true));
    const QFont font = FormFont(kInfoSize);
    double y = kTitle;
    const ReturnPeriod p = m_heading.period;
    // The last day is found as the first of the next month minus one day, which follows month
    // lengths and leap years.
    const QDate first(p.year, p.month, 1);
    canvas.text(QRectF(0, y, width, kInfoLine),
                QStringLiteral("税款所属期：%1至%2")
                    .arg(dayText(first), dayText(first.addMonths(1).addDays(-1))),
                Qt::AlignCenter, font);
    y += kInfoLine;
    canvas.text(QRectF(0, y, width, kInfoLine),
                QStringLiteral("扣缴义务人名称：") + m_heading.agent.name,
                Qt::AlignLeft | Qt::AlignVCenter, font);
    y += kInfoLine;
    canvas.text(QRectF(0, y, width, kInfoLine),
                QStringLiteral("扣缴义务人纳税人识别号（统一社会信用代码）：") +
                    m_heading.agent.taxNumber,
                Qt::AlignLeft | Qt::AlignVCenter, font);
    // Drawn in the same rect as the agent's number, right-aligned, so the two share one line and y
    // is advanced only once.
    canvas.text(QRectF(0, y, width, kInfoLine), QStringLiteral("金额单位：人民币元（列至角分）"),
                Qt::AlignRight | Qt::AlignVCenter, font);
    y += kInfoLine;
    // The headings start 11 + 3 × 5.5 = 27.5 mm below the top of the header.
    drawColumnHeadings(canvas, y);
}

void Withholding2019Form::drawColumnHeadings(FormCanvas &canvas, double y) const
{
    // Fitting needs the canvas to measure text, so it happens on the first draw rather than in the
    // constructor; m_headingCells is mutable for this. The stored rects start at the top of the
    // headings and are translated to y.
    if (m_headingCells.empty()) {
        layOutHeadings(canvas);
    }
    for (const HeadingCell &cell : m_headingCells) {
        const QRectF r = cell.rect.translated(0, y);
        canvas.rect(r);
        canvas.centredLines(r, cell.lines, cell.font);
    }
}

void Withholding2019Form::layOutHeadings(FormCanvas &canvas) const
{
    const std::vector<ColumnHeading> &h = headings();
    const std::vector<double> &w = columnWidths();
    const int n = int(h.size());
    // Running sums: x[c] is the left edge of column c and x[n] the table's full width.
    std::vector<double> x(std::size_t(n) + 1, 0);
    for (int c = 0; c < n; ++c) {
        x[std::size_t(c) + 1] = x[std::size_t(c)] + w[std::size_t(c)];
    }
    const auto add = [&](int from, int to, double top, double height, const QString &text) {
        const QRectF cell(x[std::size_t(from)], top, x[std::size_t(to)] - x[std::size_t(from)],
                          height);
        m_headingCells.push_back(fitHeading(canvas, cell, text));
    };
    const double all = headingHeight();
    // Walks the columns in runs of equal labels. A column with no group gets one cell spanning all
    // three rows; a run sharing a group gets one cell across the top row. Inside it, a column with
    // no subgroup spans the lower two rows (6 + 17 = 23 mm), and a run sharing a subgroup gets one
    // subgroup cell, each of its columns a name cell in the bottom 17 mm. Only adjacent equal
    // labels merge.
    for (int c = 0; c < n;) {
        const ColumnHeading &first = h[std::size_t(c)];
        if (first.group.isEmpty()) {
            add(c, c + 1, 0, all, first.name);
            ++c;
            continue;
        }
        int end = c;
        while (end < n && h[std::size_t(end)].group == first.group) {
            ++end;
        }
        add(c, end, 0, kGroupRow, first.group);
        for (int k = c; k < end;) {
            const ColumnHeading &sub = h[std::size_t(k)];
            if (sub.subgroup.isEmpty()) {
                add(k, k + 1, kGroupRow, all - kGroupRow, sub.name);
                ++k;
                continue;
            }
            int last = k;
            while (last < end && h[std::size_t(last)].subgroup == sub.subgroup) {
                ++last;
            }
            add(k, last, kGroupRow, kSubgroupRow, sub.subgroup);
            for (int j = k; j < last; ++j) {
                add(j, j + 1, kGroupRow + kSubgroupRow, kNameRow, h[std::size_t(j)].name);
            }
            k = last;
        }
        c = end;
    }
}

void Withholding2019Form::drawRow(FormCanvas &canvas, int row, double y) const
{
    const std::vector<ColumnHeading> &h = headings();
    const std::vector<double> &w = columnWidths();
    const QFont words = FormFont(kCellSize);
    const QFont figures = figureFont();
    canvas.rect(QRectF(0, y, tableWidth(), kRow));
    double x = 0;
    // The outer rect gives the left edge, so vertical rules are drawn only at the left of the
    // second and later columns.
    for (int c = 0; c < ColumnCount; ++c) {
        if (x > 0) {
            canvas.line(x, y, x, y + kRow);
        }
        const QRectF cell(x, y, w[std::size_t(c)], kRow);
        const QStringView text = m_rows.cell(row, c);
        if (!text.isEmpty()) {
            // The rate is set like an amount, right-aligned in the condensed font, whatever its
            // heading's amount flag says.
            const bool amount = h[std::size_t(c)].amount || c == Rate;
            // ID numbers are figures too: 18 of them fit their column only condensed.
            const bool figure = amount || c == IdNumber || c == TaxpayerId;
            const Qt::Alignment align =
                amount ? Qt::AlignRight : (c == SerialNo || c == NonResident ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft);
            // Empty cells are skipped, leaving only the grid.
            canvas.cellText(cell, text.toString(), align, figure ? figures : words);
        }
        x += w[std::size_t(c)];
    }
}

void Withholding2019Form::drawClosing(FormCanvas &canvas, double y) const
{
    const double width = tableWidth();
    const QFont font = FormFont(kInfoSize);
    canvas.text(QRectF(0, y, width, kDeclaration),
                QStringLiteral("谨声明：本扣缴申报表是根据国家税收法律法规及相关规定填报的，"
                               "扣缴义务人对填报内容（附带资料）的真实性、可靠性、完整性负责。"),
                Qt::AlignLeft | Qt::AlignVCenter, font);
    y += kDeclaration;
    // The run of spaces leaves room for the seal before the date; the rect ends 10 mm short of the
    // table's right edge.
    canvas.text(QRectF(0, y, width - 10, kSeal),
                QStringLiteral("扣缴义务人（签章）：                              ") +
                    dayText(m_heading.filledOn),
                Qt::AlignRight | Qt::AlignVCenter, font);
    y += kSeal + kBoxGap;
    // The box of who filled the form in (left) beside the tax office's (right).
    const double half = width / 2;
    canvas.rect(QRectF(0, y, half, 4 * kBoxLine));
    canvas.rect(QRectF(half, y, width - half, 4 * kBoxLine));
    const QStringList left{QStringLiteral("经办人签字："), QStringLiteral("经办人身份证件号码："),
                           QStringLiteral("代理机构签章："),
                           QStringLiteral("代理机构统一社会信用代码：")};
    const QStringList right{QStringLiteral("受理人："), QStringLiteral("受理税务机关（章）："),
                            QStringLiteral("受理日期：        年    月    日")};
    for (int i = 0; i < left.size(); ++i) {
        canvas.text(QRectF(3, y + kBoxLine * i, half - 6, kBoxLine), left.at(i),
                    Qt::AlignLeft | Qt::AlignVCenter, font);
    }
    for (int i = 0; i < right.size(); ++i) {
        canvas.text(QRectF(half + 3, y + kBoxLine * i, width - half - 6, kBoxLine), right.at(i),
                    Qt::AlignLeft | Qt::AlignVCenter, font);
    }
}

void Withholding2019Form::drawFooter(FormCanvas &canvas, int pageNo, double bottom) const
{
    // N comes from the base class's countedPages.
    canvas.text(QRectF(0, bottom - kFooter, tableWidth(), kFooter),
                QStringLiteral("第%1页 共%2页").arg(pageNo).arg(countedPages()), Qt::AlignCenter,
                FormFont(kInfoSize));
}

ReturnHeading Withholding2019Heading(const WithholdingAgent &agent, ReturnPeriod period)
{
    // The heading's date is today's, printed by drawClosing after the seal.
    return {Title, agent, Today(), period};
}
