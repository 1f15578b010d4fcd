#include "payslips/PayslipForm.h"

#include "base/TextHelpers.h"
#include "returns/FormCanvas.h"

#include <QPainter>

#include <limits>

namespace {

// Millimetres and points.
constexpr double kWidth = 190;
constexpr int kPerLine = 10;
constexpr double kCell = kWidth / kPerLine;
constexpr double kNameLine = 6.5;
constexpr double kTitleRow = 6;
constexpr double kAmountRow = 5.5;
constexpr double kCutGap = 7;
constexpr double kSize = 8;
constexpr double kSmallest = 5.5;

QString amountText(const std::optional<Money> &m)
{
    return m ? FormatMoney(*m) : QString();
}

} // namespace

PayslipForm::PayslipForm(PayslipSet set)
    : m_set(std::move(set)), m_font(FormFont(kSize)), m_headingFont(FormFont(kSize + 1, true)),
      m_heading(m_set.company + QStringLiteral("  ") + m_set.periodText() + PayslipText::Title)
{
    layOut();
}

QString PayslipForm::jobTitle() const
{
    return m_set.company + u' ' + m_set.periodText() + PayslipText::Title;
}

QMarginsF PayslipForm::margins() const
{
    return {10, 10, 10, 10};
}

QPageLayout::Orientation PayslipForm::orientation() const
{
    return QPageLayout::Portrait;
}

int PayslipForm::linePairs() const
{
    return qMax(1, int((m_set.columns.size() + kPerLine - 1) / kPerLine));
}

int PayslipForm::rowCount() const
{
    return int(m_set.slips.size());
}

RowLimits PayslipForm::rowLimits() const
{
    constexpr int kAny = std::numeric_limits<int>::max();
    return {kAny, kAny};
}

double PayslipForm::headerHeight(bool) const
{
    return 0;
}

double PayslipForm::rowHeight() const
{
    return kNameLine + linePairs() * (kTitleRow + kAmountRow) + kCutGap;
}

double PayslipForm::closingHeight() const
{
    return 0;
}

int PayslipForm::stripsPerPage() const
{
    return qMax(1, int((pageHeight() + 1e-6) / rowHeight()));
}

void PayslipForm::drawHeader(FormCanvas &, int) const
{
}

void PayslipForm::drawClosing(FormCanvas &, double) const
{
}

void PayslipForm::fitTitles(FormCanvas &canvas) const
{
    if (!m_titles.empty()) {
        return;
    }
    const double inner = kCell - 1.6;
    for (const QString &title : m_set.columns) {
        FittedTitle fitted{{title}, FormFont(kSize)};
        // One line, somewhat smaller if need be; else two; a title is never cut.
        while (canvas.width(title, fitted.font) > inner && fitted.font.pointSizeF() > 6.5) {
            fitted.font.setPointSizeF(fitted.font.pointSizeF() - 0.5);
        }
        if (canvas.width(title, fitted.font) > inner) {
            const int half = int((title.size() + 1) / 2);
            fitted.lines = QStringList{title.left(half), title.mid(half)};
            while (canvas.width(fitted.lines.first(), fitted.font) > inner &&
                   fitted.font.pointSizeF() > kSmallest) {
                fitted.font.setPointSizeF(fitted.font.pointSizeF() - 0.5);
            }
        }
        m_titles.push_back(fitted);
    }
}

void PayslipForm::drawRow(FormCanvas &canvas, int row, double y) const
{
    fitTitles(canvas);
    // A hundred thousand strips make a long file: the fonts and the heading are made once.
    const Payslip &slip = m_set.slips[std::size_t(row)];
    const QFont &font = m_font;
    canvas.text(QRectF(0, y, kWidth, kNameLine), m_heading, Qt::AlignLeft | Qt::AlignVCenter,
                m_headingFont);
    canvas.text(QRectF(0, y, kWidth, kNameLine),
                QStringLiteral("工号：%1    姓名：%2    部门：%3")
                    .arg(slip.empId, slip.empName, slip.deptName),
                Qt::AlignRight | Qt::AlignVCenter, font);
    double top = y + kNameLine;
    const int columns = int(m_set.columns.size());
    for (int first = 0; first < columns; first += kPerLine) {
        const int count = qMin(kPerLine, columns - first);
        const double pairHeight = kTitleRow + kAmountRow;
        canvas.rect(QRectF(0, top, kCell * count, pairHeight));
        canvas.line(0, top + kTitleRow, kCell * count, top + kTitleRow);
        for (int i = 0; i < count; ++i) {
            const double x = kCell * i;
            if (i > 0) {
                canvas.line(x, top, x, top + pairHeight);
            }
            const FittedTitle &t = m_titles[std::size_t(first + i)];
            canvas.centredLines(QRectF(x, top, kCell, kTitleRow), t.lines, t.font);
            canvas.text(QRectF(x + 0.8, top + kTitleRow, kCell - 1.6, kAmountRow),
                        amountText(slip.amounts[std::size_t(first + i)]),
                        Qt::AlignRight | Qt::AlignVCenter, font);
        }
        top += pairHeight;
    }
    if (row + 1 < rowCount()) {
        // The line to cut along, in the middle of the gap under the strip.
        QPainter &painter = canvas.painter();
        const QPen solid = painter.pen();
        QPen dashed = solid;
        dashed.setStyle(Qt::DashLine);
        painter.setPen(dashed);
        const double cut = top + kCutGap / 2;
        canvas.line(0, cut, kWidth, cut);
        painter.setPen(solid);
    }
}
