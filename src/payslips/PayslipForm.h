#pragma once

#include "payslips/PayslipData.h"
#include "returns/FormCanvas.h"
#include "returns/ReturnForm.h"

#include <QFont>
#include <QTransform>

#include <vector>

// The payslips of a month on A4 portrait paper, a strip per employee: the company, the month,
// his code, name and department on the strip's first line, then the set's columns in ruled
// pairs of lines (titles over amounts, ten to a line), a dashed line to cut along under every
// strip but the last. Every strip of a month is as high as the next, so a page holds as many
// whole strips as fit and none is ever split.
class PayslipForm final : public ReturnForm
{
public:
    explicit PayslipForm(PayslipSet set);

    QString jobTitle() const override;
    const PayslipSet &set() const { return m_set; }
    int stripsPerPage() const;

protected:
    QMarginsF margins() const override;
    QPageLayout::Orientation orientation() const override;
    int rowCount() const override;
    RowLimits rowLimits() const override;
    double headerHeight(bool firstPage) const override;
    double rowHeight() const override;
    double closingHeight() const override;
    void drawHeader(FormCanvas &canvas, int pageNo) const override;
    void drawRow(FormCanvas &canvas, int row, double y) const override;
    void drawClosing(FormCanvas &canvas, double y) const override;

private:
    int linePairs() const;
    // The titles are the same on every strip: each is fitted to its cell once.
    struct FittedTitle
    {
        QStringList lines;
        QFont font;
    };
    void fitTitles(FormCanvas &canvas) const;
    // What every strip draws alike, laid out once for the device it is drawn on: a hundred
    // thousand strips are drawn without shaping their captions again, and their amounts figure
    // by figure.
    struct StripTexts
    {
        int dpiX = 0;
        int dpiY = 0;
        QTransform transform;
        std::optional<LaidOutText> heading; // placed on a strip at the top of the page
        // Each title's lines so placed; a line that cannot be laid out beforehand is drawn as
        // text.
        std::vector<std::vector<std::optional<LaidOutText>>> titles;
        std::optional<FigureSetter> figures;
    };
    const StripTexts &stripTexts(FormCanvas &canvas) const;

    PayslipSet m_set;
    QFont m_font;
    QFont m_headingFont;
    QString m_heading;
    mutable std::vector<FittedTitle> m_titles;
    mutable std::optional<StripTexts> m_strip;
};
