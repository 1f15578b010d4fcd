/*
 * Turns a subclass's band heights into page plans and draws pages from them. pageLayout and
 * pageHeight both derive from paperSize, orientation, margins and drawingScale. layOut passes
 * pageHeight and the other bands to LayOutPages. render replays one planned page under the scale:
 * header, rows, optional closing and footer.
 */
#include "returns/ReturnForm.h"

#include "returns/FormCanvas.h"

#include <QPageSize>
#include <QPainter>

QPageLayout ReturnForm::pageLayout() const
{
    // Margins are given in form millimetres, so they are scaled like the drawing.
    return QPageLayout(QPageSize(paperSize()), orientation(), margins() * drawingScale(),
                       QPageLayout::Millimeter);
}

double ReturnForm::pageHeight() const
{
    const QSizeF paper = QPageSize(paperSize()).size(QPageSize::Millimeter);
    // The shorter paper side is the page height in landscape, and the longer one in portrait.
    const double height = orientation() == QPageLayout::Landscape
                              ? qMin(paper.width(), paper.height())
                              : qMax(paper.width(), paper.height());
    const QMarginsF m = margins();
    // For example, A4 landscape at scale 1 with 5 mm top and bottom margins gives 210 − 10 = 200
    // mm.
    return height / drawingScale() - m.top() - m.bottom();
}

PageBands ReturnForm::bands() const
{
    return {pageHeight(), headerHeight(true), headerHeight(false),
            rowHeight(),  closingHeight(),    footerHeight()};
}

void ReturnForm::layOut()
{
    m_pages = LayOutPages(rowCount(), bands(), rowLimits());
}

void ReturnForm::render(QPainter &painter, int index) const
{
    // An out-of-range index draws nothing.
    if (index < 0 || index >= pageCount()) {
        return;
    }
    const PagePlan &page = m_pages.pages[size_t(index)];
    painter.save();
    painter.scale(drawingScale(), drawingScale());
    FormCanvas canvas(painter);
    const int pageNo = index + 1;
    drawHeader(canvas, pageNo);
    // Rows start below the header height of this page, where the first page may differ.
    double y = headerHeight(index == 0);
    for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
        drawRow(canvas, r, y);
        y += rowHeight();
    }
    if (page.closing) {
        drawClosing(canvas, y);
    }
    // The bottom is passed in form millimetres, since the painter is still scaled here.
    drawFooter(canvas, pageNo, pageHeight());
    painter.restore();
}

void ReturnForm::drawFooter(FormCanvas &, int, double) const
{
}
