#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// One text object (BT … ET) of a page's content: the font resource it shows its glyphs in and
// the glyph codes it shows, in order (two bytes a code: the Identity-H encoding of Qt's fonts).
struct PdfTextObject
{
    QByteArray font;
    QList<quint16> codes;
};

// The text objects of a content stream that show at least one glyph, in order. Operands and
// operators other than text are skipped without being converted, so a page of thousands of
// drawing operations is read quickly. Nothing when the content holds what this reader cannot
// step over (inline image data) or is malformed.
std::optional<QList<PdfTextObject>> ReadPdfTextObjects(const QByteArray &content);
