#pragma once

#include "base/PdfValue.h"

#include <QHash>

#include <optional>

class QIODevice;

// Reads the objects of a PDF file with a classic cross-reference table, one at a time, from a
// device it may seek in: what Qt's PDF writer produces. Objects are read when asked for, so a
// file of thousands of pages is never held in memory as a whole. Every answer is empty when the
// file is not of that kind or is damaged.
class PdfFileReader
{
public:
    explicit PdfFileReader(QIODevice &device);

    // Reads the trailer and the cross-reference table (the newest section and the ones before
    // it). False when there are none to read.
    bool open();

    const PdfValue &trailer() const { return m_trailer; }
    // Where the newest cross-reference section starts (an update names it as /Prev).
    qint64 startXref() const { return m_startXref; }

    std::optional<PdfValue> object(int number);
    // `value` itself, or the object it refers to.
    std::optional<PdfValue> resolve(const PdfValue &value);
    // The data of a stream object, decompressed when it is Flate-encoded.
    std::optional<QByteArray> streamData(int number);
    // The content streams of each page, in page order.
    std::optional<QList<QList<int>>> pageContents();
    // The fonts a page names in its resources: name → font object.
    std::optional<QHash<QByteArray, int>> pageFonts(int pageIndex);

private:
    // Reads one cross-reference section into the offsets; its trailer.
    std::optional<PdfValue> readXrefSection(qint64 offset);
    std::optional<QByteArray> readAt(qint64 offset, qint64 length);
    // The object's dictionary (or value) and where its stream data starts, if it has one.
    std::optional<std::pair<PdfValue, qint64>> objectWithStream(int number);
    bool collectPages(const PdfValue &node, int depth);

    QIODevice &m_device;
    PdfValue m_trailer;
    qint64 m_startXref = -1;
    QHash<int, qint64> m_offsets;
    QList<PdfValue> m_pages;
};
