/*
 * Draws the program's pictures with QPainter onto transparent square images, with no image files
 * behind them. ProgramIconImage makes an ARGB image of the requested size and scales the painter
 * so a 32-unit grid fills it. It then hands the painter to draw, which picks a picture by exact
 * name; any unmatched name falls through to the last branch. ProgramIcon collects several
 * renderings of one name into a QIcon, and ProgramIconNames lists every name draw distinguishes,
 * plus "app". The helpers page, coin, calculator and person set their own pen and brush, so
 * whatever draw paints after them must set its own again.
 */
#include "widgets/Icons.h"
#include "widgets/IconImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Everything is drawn on a 32×32 grid and scaled.
void page(QPainter &p, const QColor &lines)
{
    // The outline runs from (7,3) across to (21,3), then diagonally to (26,8), leaving a cut
    // corner before the right edge drops to the bottom at y 29.
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(21, 3);
    path.lineTo(26, 8);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(QPen(lines, 1.6));
    // Text lines fall at y 11, 15, 19 and 23; the next step, 27, would pass the limit of 25 and
    // stay off the page's lower margin.
    for (int y = 11; y <= 25; y += 4) {
        p.drawLine(10, y, 23, y);
    }
}

// A filled disc of radius r around c, with a darker rim and a still darker ¥ centred in the disc's
// bounding square.
void coin(QPainter &p, QPointF c, double r, const QColor &colour)
{
    p.setPen(QPen(colour.darker(150), 1.2));
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(colour.darker(180), 1.6));
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // The pixel size is in grid units, because the painter is already scaled, and it is truncated:
    // r 7.5 gives 10, r 6.5 gives 9.
    f.setPixelSize(int(r * 1.4));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("¥"));
}

// A rounded 20×28 body, a pale display strip, and a 3×3 grid of keys on a 5-unit pitch: keys start
// at x 9, 14 and 19, and the last ends at 22.5, inside the display's right edge at 23.
void calculator(QPainter &p, const QColor &body)
{
    p.setPen(QPen(body.darker(160), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
    p.setBrush(QColor(0xD8, 0xF0, 0xD0));
    p.drawRect(QRectF(9, 5, 14, 6));
    p.setBrush(Qt::white);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            p.drawRect(QRectF(9 + c * 5, 14 + r * 5, 3.5, 3.5));
        }
    }
}

// The head is a circle of radius 4.5 at `at`; the shoulders are a closed curve 16 wide, peaking 6
// below the head centre and ending 15 below it, so a head at y 12 reaches y 27.
void person(QPainter &p, QPointF at, const QColor &colour)
{
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawEllipse(at, 4.5, 4.5);
    QPainterPath body;
    body.moveTo(at.x() - 8, at.y() + 15);
    body.quadTo(at.x() - 8, at.y() + 6, at.x(), at.y() + 6);
    body.quadTo(at.x() + 8, at.y() + 6, at.x() + 8, at.y() + 15);
    body.closeSubpath();
    p.drawPath(body);
}

// Names are compared exactly and case-sensitively; every unmatched string, the empty one included,
// draws the final picture.
void draw(QPainter &p, const QString &name)
{
    const QColor blue(0x2F, 0x6F, 0xC0), green(0x3A, 0x9A, 0x48), gold(0xF0, 0xC0, 0x30),
        red(0xC0, 0x30, 0x30), grey(0x80, 0x88, 0x90);
    if (name == u"wage") {
        page(p, blue);
        coin(p, {22, 22}, 7.5, gold);
    } else if (name == u"post") {
        p.setPen(QPen(QColor(0x70, 0x50, 0x20), 1.2));
        p.setBrush(QColor(0xE8, 0xC8, 0x88));
        p.drawRect(QRectF(4, 6, 24, 22));
        p.setBrush(QColor(0xB0, 0x40, 0x30));
        p.drawRect(QRectF(4, 6, 5, 22));
        p.setPen(QPen(green, 3));
        p.drawPolyline(QPolygonF({{12, 17}, {17, 22}, {26, 11}}));
    } else if (name == u"otherpay") {
        coin(p, {12, 13}, 8, gold);
        coin(p, {21, 20}, 8, QColor(0xE0, 0xA0, 0x40));
    } else if (name == u"report" || name == u"detail" || name == u"slip") {
        // Report, detail and slip share the page and differ only in colour, chosen by the same
        // nested conditional for the lines and for the strip.
        page(p, name == u"report" ? red : name == u"detail" ? green : blue);
        // The strip is 4 wide and starts at x 7, the page's left edge; it has no outline so it
        // covers that edge.
        p.setPen(Qt::NoPen);
        p.setBrush(name == u"report" ? red : name == u"detail" ? green : blue);
        p.drawRect(QRectF(7, 3, 4, 26));
    } else if (name == u"calculator") {
        calculator(p, QColor(0x70, 0x78, 0x88));
    } else if (name == u"taxcalc") {
        calculator(p, blue);
        coin(p, {24, 24}, 6.5, gold);
    } else if (name == u"exit") {
        p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1.2));
        p.setBrush(QColor(0xA0, 0x70, 0x40));
        p.drawRect(QRectF(5, 3, 15, 26));
        p.setBrush(gold);
        p.drawEllipse(QPointF(16, 17), 1.5, 1.5);
        // Round caps and joins keep the thick arrow shaft and its head from showing square
        // corners.
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(18, 16), QPointF(29, 16));
        p.drawPolyline(QPolygonF({{25, 11}, {29.5, 16}, {25, 21}}));
    } else if (name == u"users") {
        person(p, {11, 10}, QColor(0x60, 0x90, 0xD0));
        person(p, {21, 12}, green);
    } else if (name == u"password" || name == u"login") {
        p.setPen(QPen(QColor(0x90, 0x70, 0x10), 3));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree: 0 to 180×16 is the upper half of the 14×16
        // box, the shackle. Its ends sit at y 11, where the two legs start and run down into the
        // body at y 14.
        p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
        p.drawLine(QPointF(9, 11), QPointF(9, 15));
        p.drawLine(QPointF(23, 11), QPointF(23, 15));
        p.setPen(QPen(QColor(0x90, 0x70, 0x10), 1.2));
        p.setBrush(gold);
        p.drawRoundedRect(QRectF(5, 14, 22, 15), 2, 2);
        p.setBrush(QColor(0x50, 0x40, 0x10));
        p.drawEllipse(QPointF(16, 20.5), 2, 2);
        p.drawRect(QRectF(15.2, 21, 1.6, 4));
    } else if (name == u"items") {
        p.setPen(QPen(grey.darker(), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setPen(QPen(blue, 1.2));
        // Row lines at y 10, 15, 20 and 25; the first, at 10, also closes the header band below.
        for (int y = 10; y < 27; y += 5) {
            p.drawLine(3, y, 29, y);
        }
        p.drawLine(12, 5, 12, 27);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        // The band is inset by 0.6 on each side so the outline drawn with the 1.2-wide pen stays
        // visible around it.
        p.drawRect(QRectF(3.6, 5.6, 24.8, 4.4));
    } else if (name == u"dept") {
        p.setPen(QPen(grey.darker(), 1.5));
        p.drawLine(16, 9, 16, 15);
        p.drawLine(7, 15, 25, 15);
        p.drawLine(7, 15, 7, 20);
        p.drawLine(25, 15, 25, 20);
        p.setBrush(blue);
        p.drawRect(QRectF(11, 3, 10, 7));
        p.setBrush(green);
        p.drawRect(QRectF(2, 20, 10, 8));
        p.drawRect(QRectF(20, 20, 10, 8));
    } else if (name == u"corp") {
        p.setPen(QPen(QColor(0x50, 0x50, 0x60), 1.2));
        p.setBrush(QColor(0xC8, 0xD4, 0xE8));
        p.drawRect(QRectF(6, 4, 20, 25));
        p.setBrush(blue);
        for (int r = 0; r < 4; ++r) {
            p.drawRect(QRectF(9, 7 + r * 5, 4, 3));
            p.drawRect(QRectF(19, 7 + r * 5, 4, 3));
        }
        p.setBrush(QColor(0x60, 0x40, 0x20));
        p.drawRect(QRectF(14, 23, 4, 6));
    } else if (name == u"backup") {
        p.setPen(QPen(QColor(0x30, 0x40, 0x60), 1.2));
        p.setBrush(QColor(0x70, 0x90, 0xC0));
        // A cylinder: the top ellipse, a body running from the top ellipse's middle (3 + 7/2 =
        // 6.5) to the bottom ellipse's middle (19 + 7/2 = 22.5), then the bottom ellipse drawn
        // last so its front curve shows.
        p.drawEllipse(QRectF(5, 3, 18, 7));
        p.drawRect(QRectF(5, 6.5, 18, 16));
        p.drawEllipse(QRectF(5, 19, 18, 7));
        p.setPen(QPen(green, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The arc starts at 90° and sweeps −270°, clockwise through three quarters of the circle;
        // the polyline below puts an arrowhead near its start.
        p.drawArc(QRectF(16, 14, 13, 13), 90 * 16, -270 * 16);
        p.drawPolyline(QPolygonF({{19, 13}, {22.5, 14}, {21, 17.5}}));
    } else if (name == u"help" || name == u"about") {
        p.setPen(QPen(blue.darker(140), 1.2));
        p.setBrush(blue);
        // The text rectangle from 3 to 29 is the circle's bounding box, so the centred mark lands
        // in the middle of the disc.
        p.drawEllipse(QPointF(16, 16), 13, 13);
        QFont f(QStringLiteral("Noto Sans CJK SC"));
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter,
                   name == u"help" ? QStringLiteral("?") : QStringLiteral("i"));
    } else if (name == u"bank") {
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
        p.setBrush(QColor(0xD8, 0xD8, 0xD0));
        p.drawPolygon(QPolygonF({{3, 11}, {16, 3}, {29, 11}}));
        // Columns at x 6, 12, 18 and 24.
        for (int x = 6; x <= 24; x += 6) {
            p.drawRect(QRectF(x, 12, 3, 12));
        }
        p.drawRect(QRectF(3, 25, 26, 4));
    } else if (name == u"query") {
        page(p, grey);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.5));
        // An alpha of 200 lets the page lines show faintly through the lens.
        p.setBrush(QColor(0xD0, 0xE8, 0xFF, 200));
        p.drawEllipse(QPointF(18, 18), 6, 6);
        p.drawLine(QPointF(22.5, 22.5), QPointF(29, 29));
    } else if (name == u"setup") {
        p.setPen(QPen(grey.darker(), 1.2));
        p.setBrush(grey);
        QPainterPath gear;
        // There are eight teeth, one every 45°, each spanning radius 8 to 14 in a frame translated
        // to the centre and rotated. The save and restore return the painter to the unrotated grid
        // before the next tooth and before the disc, which covers the teeth's inner ends.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(16, 16);
            p.rotate(i * 45);
            p.drawRect(QRectF(-2.5, -14, 5, 6));
            p.restore();
        }
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 4, 4);
    } else { // app: the same picture as packaging/corvane.svg, the installed program's icon
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x80, 0x10, 0x20));
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The arc runs from 45° through 270°, leaving the right-hand quarter open.
        p.drawArc(QRectF(8.5, 8.5, 15, 15), 45 * 16, 270 * 16);
    }
}

} // namespace

// Filling with transparent first matters because a new QImage's pixels are not initialised. The
// scale maps the 32-unit grid onto the image: size 48 gives a factor of 1.5.
QImage ProgramIconImage(const QString &name, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p, name);
    return image;
}

QStringList ProgramIconNames()
{
    return {QStringLiteral("wage"),   QStringLiteral("post"),     QStringLiteral("otherpay"),
            QStringLiteral("report"), QStringLiteral("detail"),   QStringLiteral("calculator"),
            QStringLiteral("taxcalc"), QStringLiteral("exit"),    QStringLiteral("users"),
            QStringLiteral("password"), QStringLiteral("items"),  QStringLiteral("dept"),
            QStringLiteral("corp"),   QStringLiteral("backup"),   QStringLiteral("help"),
            QStringLiteral("about"),  QStringLiteral("slip"),     QStringLiteral("bank"),
            QStringLiteral("query"),  QStringLiteral("setup"),    QStringLiteral("login"),
            QStringLiteral("app")};
}

QIcon ProgramIcon(const QString &name)
{
    QIcon icon;
    // Each size is painted separately rather than scaled from one image, so a QIcon asked for one
    // of these sizes gets a rendering made at that size.
    for (int size : {16, 22, 32, 48}) {
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(name, size)));
    }
    return icon;
}
