/*
 * Prints payslips as strips on portrait pages, one strip per slip, with the columns wrapped ten to
 * a pair of title and amount rows. The form has no header or closing; rowHeight sets each strip's
 * height and stripsPerPage how many strips fit on a page. fitTitles sizes the title fonts once.
 * stripTexts caches the laid-out heading and titles for one resolution and transform, and drawRow
 * reuses that cache for every strip. drawRow collects glyph runs and flushes them before any text
 * it draws directly, so the order of painting is kept.
 */
#include "payslips/PayslipForm.h"

#include "base/TextHelpers.h"
#include "returns/FormCanvas.h"

#include <QPainter>

#include <limits>

namespace {

// Millimetres and points.
constexpr double kWidth = 190;
// Ten cells across the 190 mm width, each 19 mm wide.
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
    // The number of line pairs is the column count divided by ten, rounded up, and at least one:
    // 23 columns give 3 pairs, none give 1.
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
    // With two line pairs: 6.5 + 2 × (6 + 5.5) + 7 = 36.5 mm per strip.
    return kNameLine + linePairs() * (kTitleRow + kAmountRow) + kCutGap;
}

double PayslipForm::closingHeight() const
{
    return 0;
}

int PayslipForm::stripsPerPage() const
{
    // The small epsilon keeps a page that holds exactly n strips from rounding down to n − 1. With
    // a 277 mm page and 36.5 mm strips this gives 7, and it is never less than 1.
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
    // Titles are fitted once; later calls keep the measurements made on the first canvas.
    if (!m_titles.empty()) {
        return;
    }
    // Leaves 0.8 mm on each side of the 19 mm cell, giving 17.4 mm, the same inset as the amount
    // cell.
    const double inner = kCell - 1.6;
    for (const QString &title : m_set.columns) {
        FittedTitle fitted{{title}, FormFont(kSize)};
        // One line, somewhat smaller if need be; else two; a title is never cut.
        while (canvas.width(title, fitted.font) > inner && fitted.font.pointSizeF() > 6.5) {
            fitted.font.setPointSizeF(fitted.font.pointSizeF() - 0.5);
        }
        if (canvas.width(title, fitted.font) > inner) {
            // A five-character title splits into three and two characters. Only the first half,
            // which is never the shorter one, is then measured while shrinking down to kSmallest.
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

const PayslipForm::StripTexts &PayslipForm::stripTexts(FormCanvas &canvas) const
{
    fitTitles(canvas);
    QPaintDevice *device = canvas.device();
    const QTransform transform = canvas.painter().transform();
    // The cache is reused only while both DPIs and the painter's transform are unchanged; any
    // change lays out the heading and titles again.
    if (m_strip && m_strip->dpiX == device->logicalDpiX() &&
        m_strip->dpiY == device->logicalDpiY() && m_strip->transform == transform) {
        return *m_strip;
    }
    StripTexts laid;
    laid.dpiX = device->logicalDpiX();
    laid.dpiY = device->logicalDpiY();
    laid.transform = transform;
    laid.heading = canvas.layOut(QRectF(0, 0, kWidth, kNameLine), m_heading,
                                 Qt::AlignLeft | Qt::AlignVCenter, m_headingFont);
    // Each title's lines where `FormCanvas::centredLines` puts them in its cell.
    for (std::size_t j = 0; j < m_titles.size(); ++j) {
        const FittedTitle &t = m_titles[j];
        // Title j sits in line pair j / 10 and cell j % 10. For j = 13 that is the second pair,
        // with its top at 6.5 + 11.5 = 18 mm and its left edge at 57 mm.
        const double top = kNameLine + double(j / kPerLine) * (kTitleRow + kAmountRow);
        const QRectF cell(kCell * double(j % kPerLine), top, kCell, kTitleRow);
        const double step = canvas.lineHeight(t.font);
        // A title's lines are centred as a block in the title row.
        double y = cell.center().y() - step * double(t.lines.size()) / 2;
        std::vector<std::optional<LaidOutText>> lines;
        for (const QString &line : t.lines) {
            lines.push_back(canvas.layOut(QRectF(cell.x(), y, cell.width(), step), line,
                                          Qt::AlignCenter, t.font));
            y += step;
        }
        laid.titles.push_back(std::move(lines));
    }
    // The amounts share one layout helper for the body font.
    laid.figures.emplace(canvas, m_font);
    m_strip = std::move(laid);
    return *m_strip;
}

void PayslipForm::drawRow(FormCanvas &canvas, int row, double y) const
{
    const StripTexts &laid = stripTexts(canvas);
    // A hundred thousand strips make a long file: the fonts, the heading and the titles are laid
    // out once, and the texts of a line of cells are drawn as one run where their face allows.
    const Payslip &slip = m_set.slips[std::size_t(row)];
    QPainter &painter = canvas.painter();
    // Cached heading and titles are laid out at y = 0 and shifted to the strip by this
    // device-pixel offset. The name line and amounts are laid out at `y` itself and are added with
    // no offset.
    const QPointF strip(0, canvas.px(y));
    GlyphRuns runs;
    // A text that could not be laid out as a run is drawn directly instead.
    if (laid.heading) {
        runs.add(*laid.heading, strip);
    } else {
        canvas.text(QRectF(0, y, kWidth, kNameLine), m_heading, Qt::AlignLeft | Qt::AlignVCenter,
                    m_headingFont);
    }
    const QRectF nameLine(0, y, kWidth, kNameLine);
    const QString who = QStringLiteral("工号：%1    姓名：%2    部门：%3")
                            .arg(slip.empId, slip.empName, slip.deptName);
    if (const auto laidWho =
            canvas.layOut(nameLine, who, Qt::AlignRight | Qt::AlignVCenter, m_font)) {
        runs.add(*laidWho, QPointF());
    } else {
        // Flushing first keeps the runs gathered so far painting before this text.
        runs.flush(painter);
        canvas.text(nameLine, who, Qt::AlignRight | Qt::AlignVCenter, m_font);
    }
    double top = y + kNameLine;
    const int columns = int(m_set.columns.size());
    // Rules on whole device pixels, like the glyphs: shorter numbers in the file, no visible
    // shift.
    const auto px = [&canvas](double mm) { return double(qRound(canvas.px(mm))); };
    for (int first = 0; first < columns; first += kPerLine) {
        const int count = qMin(kPerLine, columns - first);
        const double pairHeight = kTitleRow + kAmountRow;
        // The line pair's frame, the rule under the titles and the lines between the cells.
        painter.drawRect(QRectF(QPointF(px(0), px(top)),
                                QPointF(px(kCell * count), px(top + pairHeight))));
        QList<QLineF> rules{{px(0), px(top + kTitleRow), px(kCell * count), px(top + kTitleRow)}};
        for (int i = 1; i < count; ++i) {
            rules.append({px(kCell * i), px(top), px(kCell * i), px(top + pairHeight)});
        }
        painter.drawLines(rules);
        for (int i = 0; i < count; ++i) {
            const double x = kCell * i;
            const std::size_t column = std::size_t(first + i);
            const FittedTitle &t = m_titles[column];
            const auto &lines = laid.titles[column];
            for (std::size_t l = 0; l < lines.size(); ++l) {
                if (lines[l]) {
                    runs.add(*lines[l], strip);
                } else {
                    // A title line of a fallback face: drawn as text, in its place in the order.
                    runs.flush(painter);
                    const double step = canvas.lineHeight(t.font);
                    // Uses the same centring as stripTexts, so a fallback line lands where a
                    // laid-out one would.
                    const double lineTop =
                        top + kTitleRow / 2 - step * double(lines.size()) / 2 + step * double(l);
                    canvas.text(QRectF(x, lineTop, kCell, step), t.lines[int(l)],
                                Qt::AlignCenter, t.font);
                }
            }
            const QRectF amountCell(x + 0.8, top + kTitleRow, kCell - 1.6, kAmountRow);
            const QString amount = amountText(slip.amounts[column]);
            // An empty amount, such as a non-resident's cumulative figure, leaves the cell blank.
            if (amount.isEmpty()) {
                continue;
            }
            if (const auto laidAmount = laid.figures->layOut(canvas, amountCell, amount,
                                                             Qt::AlignRight | Qt::AlignVCenter)) {
                runs.add(*laidAmount, QPointF());
            } else {
                runs.flush(painter);
                canvas.text(amountCell, amount, Qt::AlignRight | Qt::AlignVCenter, m_font);
            }
        }
        runs.flush(painter);
        top += pairHeight;
    }
    runs.flush(painter); // a month of no columns: the heading and the name line
    // No cut line follows the last slip of the set.
    if (row + 1 < rowCount()) {
        // The line to cut along, in the middle of the gap under the strip.
        const QPen solid = painter.pen();
        QPen dashed = solid;
        dashed.setStyle(Qt::DashLine);
        painter.setPen(dashed);
        const double cut = px(top + kCutGap / 2);
        painter.drawLine(QLineF(px(0), cut, px(kWidth), cut));
        painter.setPen(solid);
    }
}
