#pragma once

#include "base/PdfFileReader.h"
#include "base/PdfTextRecorder.h"

#include <QHash>
#include <QMap>

#include <vector>

class QIODevice;

// Gives a PDF file written by Qt's PDF writer the character maps of what was drawn.
//
// Qt names each glyph of an embedded font by the lowest code point the font maps to it: an
// ideograph whose glyph a Kangxi radical shares comes out as the radical (人 as ⼈, 页 as ⻚),
// a blank as a tab, and a glyph reached only through the font's substitutions (the figures of a
// run that also holds Latin letters, in the CJK faces) has no name at all, so text extraction,
// search and copy lose it. This class takes the text runs that were drawn, page by page (as a
// `PdfTextRecorder` kept them while the pages were drawn), pairs each with the text object Qt
// wrote for it, and appends to the file, as an incremental update, new /ToUnicode maps built from
// those pairs. The pages and everything else of the file stay byte for byte as Qt wrote them.
//
// When the runs and the file's text objects do not pair up one for one, nothing is appended and
// the file keeps Qt's own maps.
class PdfToUnicodeRepair
{
public:
    explicit PdfToUnicodeRepair(QIODevice &pdf);

    // Reads the file's structure; false when it is not a file this class can read.
    bool begin();
    int pageCount() const { return int(m_pageContents.size()); }
    // The runs drawn on page `page` (0-based), in the order they were drawn.
    bool addPage(int page, const QList<DrawnText> &runs);
    // The same, the runs being page `logPage` of the log. A run the log holds once is read
    // once per font, however often it was drawn.
    bool addPage(int page, const DrawnTextLog &log, int logPage);
    // Every page, page i's runs being the log's page i. Given a second device open on the same
    // file, the later half of the pages is read on a second thread meanwhile (what the earlier
    // pages name a glyph still comes first).
    bool addPages(const DrawnTextLog &log, QIODevice *second = nullptr);
    // Appends the new maps; false when nothing could be written.
    bool finish();

    // Each glyph's text, for a run shown with `glyphCount` glyphs: one code point each when the
    // counts agree, otherwise by the run's clusters as Qt's shaper forms them (a ligature's
    // first glyph carries all its characters, the others none). Nothing when they do not fit.
    static std::optional<QStringList> glyphTexts(const DrawnText &run, int glyphCount);
    // A ToUnicode CMap of these glyph codes.
    static QByteArray toUnicodeCMap(const QMap<quint16, QString> &texts);

private:
    // What the pages read so far name each glyph.
    struct Learnt
    {
        QHash<int, QMap<quint16, QString>> texts; // font object → glyph code → text
        QHash<int, std::vector<bool>> named;      // font object → the codes `texts` holds
        // Font object and run number → the glyph codes read for it.
        QHash<std::pair<int, int>, QList<quint16>> runs;
    };
    bool readPage(PdfFileReader &reader, Learnt &learnt, int page, const DrawnTextLog &log,
                  int logPage) const;
    static void learn(Learnt &learnt, int fontObject, const QList<quint16> &codes,
                      const QStringList &texts);
    // Learns a run of one glyph a character; false, learning nothing, for any other.
    static bool learnOneToOne(Learnt &learnt, int fontObject, const QList<quint16> &codes,
                              const QString &text);

    QIODevice &m_pdf;
    PdfFileReader m_reader;
    QList<QList<int>> m_pageContents;
    Learnt m_learnt;
    bool m_failed = false;
};
