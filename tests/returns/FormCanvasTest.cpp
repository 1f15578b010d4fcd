// Text laid out beforehand lands where the painter's own layout puts it: amounts set figure by
// figure (the face's kerning of each pair included) and captions laid out once.

#include "PdfReadBack.h"

#include "returns/FormCanvas.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

class FormCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        m_sink.open(QIODevice::WriteOnly);
        m_writer.setResolution(600);
        m_painter.begin(&m_writer);
    }
    void TearDown() override { m_painter.end(); }

    QBuffer m_sink;
    QPdfWriter m_writer{&m_sink};
    QPainter m_painter;
};

TEST_F(FormCanvasTest, AmountsSetFigureByFigureLandWhereTheShaperPutsThem)
{
    FormCanvas canvas(m_painter);
    const QFont font = FormFont(8);
    const FigureSetter figures(canvas, font);
    const QRectF cell(20.8, 40, 17.4, 5.5);
    // Every figure, the separators and the sign, side by side in many orders, kerned pairs among
    // them ("," before "-" stands closer than before a figure in the CJK serif face).
    for (const QString &amount :
         {QStringLiteral("0.00"), QStringLiteral("-67.00"), QStringLiteral("98765.40"),
          QStringLiteral("1,234,567.89"), QStringLiteral("11111.11"), QStringLiteral("-0.01"),
          QStringLiteral("9,-8.7/6"), QStringLiteral("2026/03"), QStringLiteral("12元")}) {
        for (Qt::Alignment align : {Qt::AlignRight | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                                    Qt::Alignment(Qt::AlignCenter)}) {
            const auto set = figures.layOut(canvas, cell, amount, align);
            const auto shaped = canvas.layOut(cell, amount, align, font);
            ASSERT_TRUE(set && shaped) << amount.toStdString();
            EXPECT_EQ(set->glyphs.glyphIndexes(), shaped->glyphs.glyphIndexes())
                << amount.toStdString();
            EXPECT_EQ(set->glyphs.positions(), shaped->glyphs.positions()) << amount.toStdString();
            EXPECT_EQ(set->text.text, amount);
        }
    }
    EXPECT_FALSE(figures.layOut(canvas, cell, QString(), Qt::AlignRight));
}

// The box of the dark pixels of an image.
QRect inked(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(FormCanvas, ALaidOutLineIsDrawnWhereDrawTextDrawsIt)
{
    // At 600 dots an inch, a caption drawn by the painter and the same caption laid out once and
    // drawn as glyphs ink the same pixels, to a pixel, in every alignment.
    EnsureGuiApplication();
    const auto image = [] {
        QImage i(900, 300, QImage::Format_RGB32);
        i.setDotsPerMeterX(23622); // 600 dpi
        i.setDotsPerMeterY(23622);
        i.fill(Qt::white);
        return i;
    };
    const QFont font = FormFont(8);
    const QRectF cell(2, 2, 30, 8);
    for (Qt::Alignment align : {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                Qt::Alignment(Qt::AlignCenter)}) {
        for (const QString &text : {QStringLiteral("累计已预扣税额"), QStringLiteral("E000123 张三")}) {
            QImage drawn = image();
            QImage laidOut = image();
            {
                QPainter painter(&drawn);
                FormCanvas(painter).text(cell, text, align, font);
            }
            {
                QPainter painter(&laidOut);
                FormCanvas canvas(painter);
                const auto laid = canvas.layOut(cell, text, align, font);
                ASSERT_TRUE(laid) << text.toStdString();
                EXPECT_EQ(laid->text.text, text);
                canvas.draw(*laid);
            }
            const QRect a = inked(drawn);
            const QRect b = inked(laidOut);
            ASSERT_FALSE(a.isEmpty());
            EXPECT_LE(qAbs(a.left() - b.left()), 1) << text.toStdString() << int(align);
            EXPECT_LE(qAbs(a.right() - b.right()), 1) << text.toStdString() << int(align);
            EXPECT_LE(qAbs(a.top() - b.top()), 1) << text.toStdString() << int(align);
            EXPECT_LE(qAbs(a.bottom() - b.bottom()), 1) << text.toStdString() << int(align);
        }
    }
}

} // namespace
