#pragma once

#include "returns/FormTable.h"
#include "returns/ReturnForm.h"
#include "returns/ReturnHeading.h"

#include <QFont>
#include <QRectF>
#include <QStringList>

#include <vector>

// 个人所得税扣缴申报表 on paper, A3 landscape (or the same page shrunk onto A4 landscape): on
// every page the title, 税款所属期, the agent's name and 纳税人识别号, the unit, and the 41
// columns under their headings (three levels: 本月（次）情况 › 专项扣除 › 基本养老保险费); the
// lines 6 mm high; after the 合计 line the declaration with the agent's seal and the date, and
// the boxes of the person who filled it in and of the tax office; "第k页 共N页" at the foot of
// every page.
class Withholding2019Form final : public ReturnForm
{
public:
    enum class Paper { A3, A4Shrunk };

    Withholding2019Form(ReturnHeading heading, FormTable rows, Paper paper = Paper::A3);

    QString jobTitle() const override;
    const ReturnHeading &heading() const { return m_heading; }
    // The widths of the columns (millimetres of the A3 form), and their sum.
    static const std::vector<double> &columnWidths();
    static double tableWidth();

    // A heading cell laid out once: the same on every page.
    struct HeadingCell
    {
        QRectF rect; // from the top of the headings
        QStringList lines;
        QFont font;
    };

protected:
    QMarginsF margins() const override;
    QPageSize::PageSizeId paperSize() const override;
    double drawingScale() const override;
    int rowCount() const override;
    RowLimits rowLimits() const override;
    double headerHeight(bool firstPage) const override;
    double rowHeight() const override;
    double closingHeight() const override;
    double footerHeight() const override;
    void drawHeader(FormCanvas &canvas, int pageNo) const override;
    void drawRow(FormCanvas &canvas, int row, double y) const override;
    void drawClosing(FormCanvas &canvas, double y) const override;
    void drawFooter(FormCanvas &canvas, int pageNo, double bottom) const override;

private:
    void drawColumnHeadings(FormCanvas &canvas, double y) const;
    void layOutHeadings(FormCanvas &canvas) const;

    ReturnHeading m_heading;
    FormTable m_rows;
    Paper m_paper;
    // Fitted once, drawn on every page.
    mutable std::vector<HeadingCell> m_headingCells;
};

// The heading of the return: its title, the agent with his 纳税人识别号, today's date and the
// month.
ReturnHeading Withholding2019Heading(const WithholdingAgent &agent, ReturnPeriod period);
