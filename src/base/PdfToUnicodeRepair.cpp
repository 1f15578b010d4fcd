/*
 * Pairs each recorded text run with the text object the PDF writer made for it, in page order, and
 * learns from each pair, per font object, which text each two-byte glyph code stands for. begin
 * must come first: it reads each page's list of content streams, which readPage checks page
 * numbers against. addPage or addPages then fill m_learnt. finish appends one ToUnicode stream per
 * learnt font, a new cross-reference section and a trailer. Any failure sets m_failed, after which
 * later adds and finish return false and nothing is written.
 */
#include "base/PdfToUnicodeRepair.h"

#include "base/PdfTextObjects.h"

#include <QIODevice>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <thread>

namespace {

constexpr int kEntriesPerBlock = 100; // the most a bfchar block may hold

// Four upper-case hex digits, zero-padded as the CMap's two-byte codes need: 0x3A gives 003A.
QByteArray hex4(quint16 code)
{
    return QByteArray::number(code, 16).rightJustified(4, '0').toUpper();
}

// Each UTF-16 unit in turn, so a code point outside the basic plane, being a surrogate pair, gives
// eight digits: U+1F600 gives D83DDE00.
QByteArray utf16Hex(const QString &text)
{
    QByteArray out;
    for (QChar c : text) {
        out += hex4(c.unicode());
    }
    return out;
}

// The code points of a text, each as its one or two UTF-16 units.
QStringList codePoints(const QString &text)
{
    QStringList points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate takes its low one along only when that follows; an unpaired surrogate
        // stands alone as a one-unit point.
        const qsizetype n =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        points.append(text.mid(i, n));
        i += n - 1;
    }
    return points;
}

// Writes a value back in PDF syntax for the new trailer. Strings go out as hex, so no byte needs
// escaping. Numbers keep up to twelve significant digits, so an offset like 123456789 stays a
// plain integer. References are written with generation 0.
QByteArray serialize(const PdfValue &v)
{
    switch (v.kind) {
    case PdfValue::Kind::Null:
        return "null";
    case PdfValue::Kind::Number:
        return QByteArray::number(v.number, 'g', 12);
    case PdfValue::Kind::Name:
        return '/' + v.bytes;
    case PdfValue::Kind::String:
        return '<' + v.bytes.toHex() + '>';
    case PdfValue::Kind::Keyword:
        return v.bytes;
    case PdfValue::Kind::Ref:
        return QByteArray::number(v.objectNumber) + " 0 R";
    case PdfValue::Kind::Array: {
        QByteArray out = "[";
        for (const PdfValue &item : v.items) {
            out += ' ' + serialize(item);
        }
        return out + " ]";
    }
    case PdfValue::Kind::Dict: {
        QByteArray out = "<<";
        for (const auto &[key, value] : v.entries) {
            out += " /" + key + ' ' + serialize(value);
        }
        return out + " >>";
    }
    }
    return "null";
}

} // namespace

PdfToUnicodeRepair::PdfToUnicodeRepair(QIODevice &pdf) : m_pdf(pdf), m_reader(pdf)
{
}

bool PdfToUnicodeRepair::begin()
{
    if (!m_reader.open()) {
        return false;
    }
    auto contents = m_reader.pageContents();
    if (!contents) {
        return false;
    }
    m_pageContents = std::move(*contents);
    return true;
}

// Example: "fi" shaped as one ligature glyph. Two code points do not match one glyph, so the
// layout is asked. f yields the ligature glyph at its place, giving texts [f]; i yields the same
// glyph at the same place, so it joins that cluster and texts becomes [fi], matching the count of
// 1.
std::optional<QStringList> PdfToUnicodeRepair::glyphTexts(const DrawnText &run, int glyphCount)
{
    const QStringList points = codePoints(run.text);
    if (points.size() == glyphCount) {
        return points;
    }
    // Clusters: consecutive characters that the shaper gives the same glyphs at the same places
    // (two equal figures side by side have the same glyph, but each its own place).
    QTextLayout layout(run.text, run.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        return std::nullopt;
    }
    // A width this large keeps the whole run on the one line, so no break splits its glyphs across
    // lines.
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    QStringList texts;
    QList<std::pair<quint32, QPointF>> previous;
    qsizetype at = 0;
    for (const QString &point : points) {
        QList<std::pair<quint32, QPointF>> glyphs;
        for (const QGlyphRun &r : layout.glyphRuns(int(at), int(point.size()))) {
            const QList<quint32> indexes = r.glyphIndexes();
            const QList<QPointF> positions = r.positions();
            for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g) {
                glyphs.append({indexes.at(g), positions.at(g)});
            }
        }
        at += point.size();
        if (!texts.isEmpty() && !glyphs.isEmpty() && glyphs == previous) {
            // One more character of the cluster the last glyphs stand for.
            texts[texts.size() - previous.size()] += point;
            continue;
        }
        texts.append(point);
        // A character shown by several glyphs names the first; each further glyph gets an empty
        // text, which learn skips.
        for (qsizetype i = 1; i < glyphs.size(); ++i) {
            texts.append(QString());
        }
        if (glyphs.isEmpty()) {
            // The loop above added nothing here, so this drops the point just appended; previous
            // becomes empty, so the next character cannot join it.
            texts.removeLast(); // a character drawn with no glyph
        }
        previous = glyphs;
    }
    if (texts.size() != glyphCount) {
        return std::nullopt;
    }
    return texts;
}

// Codes and texts are paired by position. The flag vector, one flag per possible code, is sized on
// first use and left as it is on later calls. An empty text leaves its code for another run to
// name.
void PdfToUnicodeRepair::learn(Learnt &learnt, int fontObject, const QList<quint16> &codes,
                               const QStringList &texts)
{
    QMap<quint16, QString> &map = learnt.texts[fontObject];
    std::vector<bool> &named = learnt.named[fontObject];
    named.resize(0x10000);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // A glyph drawn for two different texts (a radical and its ideograph, both printed) can
        // name only one: the first stays.
        if (!texts.at(i).isEmpty() && !named[codes.at(i)]) {
            map.insert(codes.at(i), texts.at(i));
            named[codes.at(i)] = true;
        }
    }
}

// Counts must agree unit for unit, and text holding any surrogate is refused, since one half of a
// pair is no character by itself; codes already named keep their first text, as in learn.
bool PdfToUnicodeRepair::learnOneToOne(Learnt &learnt, int fontObject,
                                       const QList<quint16> &codes, const QString &text)
{
    // The common case, a glyph for each character of the basic plane, read without making a
    // string of each character first.
    if (codes.size() != text.size() ||
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
        return false;
    }
    QMap<quint16, QString> &map = learnt.texts[fontObject];
    std::vector<bool> &named = learnt.named[fontObject];
    named.resize(0x10000);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (!named[codes.at(i)]) {
            named[codes.at(i)] = true;
            map.insert(codes.at(i), QString(text.at(i)));
        }
    }
    return true;
}

bool PdfToUnicodeRepair::addPage(int page, const QList<DrawnText> &runs)
{
    DrawnTextLog log;
    log.addPage(runs);
    return addPage(page, log, 0);
}

// Once m_failed is set every later page is refused too, so finish never writes maps learnt from
// only some of the pages.
bool PdfToUnicodeRepair::addPage(int page, const DrawnTextLog &log, int logPage)
{
    if (m_failed || !readPage(m_reader, m_learnt, page, log, logPage)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool PdfToUnicodeRepair::addPages(const DrawnTextLog &log, QIODevice *second)
{
    const int pages = log.pageCount();
    if (m_failed || pages != pageCount()) {
        m_failed = true;
        return false;
    }
    constexpr int kWorthASecondThread = 64;
    // Example: 200 pages with a second device split at 100, pages 0 to 99 read here and 100 to 199
    // on the worker; with 63 pages, or no second device, all are read here. The worker has its own
    // reader and Learnt and only reads the shared members.
    const int split = second && pages >= kWorthASecondThread ? pages / 2 : pages;
    Learnt later;
    bool laterOk = true;
    std::thread worker;
    if (split < pages) {
        worker = std::thread([&] {
            PdfFileReader reader(*second);
            // The page tree is read by this reader too: the pages' fonts come from it.
            laterOk = reader.open() && reader.pageContents() == m_pageContents;
            for (int page = split; laterOk && page < pages; ++page) {
                laterOk = readPage(reader, later, page, log, page);
            }
        });
    }
    bool ok = true;
    for (int page = 0; ok && page < split; ++page) {
        ok = readPage(m_reader, m_learnt, page, log, page);
    }
    // The worker is joined before any return below, since a std::thread destroyed while still
    // joinable ends the program.
    if (worker.joinable()) {
        worker.join();
    }
    if (!ok || !laterOk) {
        m_failed = true;
        return false;
    }
    // The later pages name only the glyphs the earlier ones left unnamed.
    for (auto font = later.texts.cbegin(); font != later.texts.cend(); ++font) {
        QMap<quint16, QString> &map = m_learnt.texts[font.key()];
        std::vector<bool> &named = m_learnt.named[font.key()];
        named.resize(0x10000);
        for (auto it = font->cbegin(); it != font->cend(); ++it) {
            if (!named[it.key()]) {
                named[it.key()] = true;
                map.insert(it.key(), it.value());
            }
        }
    }
    return true;
}

// Joins the page's content streams, reads their text objects and pairs the i-th object with the
// i-th run, so the two must match in number and order. Each object's font resource name is looked
// up among the page's fonts for the font object number that keys everything learnt.
bool PdfToUnicodeRepair::readPage(PdfFileReader &reader, Learnt &learnt, int page,
                                  const DrawnTextLog &log, int logPage) const
{
    if (page < 0 || page >= m_pageContents.size() || logPage < 0 ||
        logPage >= log.pageCount()) {
        return false;
    }
    QByteArray content;
    for (int stream : m_pageContents.at(page)) {
        const auto data = reader.streamData(stream);
        if (!data) {
            return false;
        }
        content += *data;
        // A newline between streams keeps the last token of one from running into the first of the
        // next.
        content += '\n';
    }
    const auto objects = ReadPdfTextObjects(content);
    const auto fonts = reader.pageFonts(page);
    const QList<int> &runs = log.page(logPage);
    if (!objects || !fonts || objects->size() != runs.size()) {
        return false;
    }
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const PdfTextObject &object = objects->at(i);
        const auto font = fonts->constFind(object.font);
        if (font == fonts->cend()) {
            return false;
        }
        // The same text in the same font is the same glyphs: read once (a run drawn once, a
        // strip's own, is not kept for a second time).
        const std::pair<int, int> key{*font, runs.at(i)};
        const auto learned = learnt.runs.constFind(key);
        // A cached run is skipped only when this object shows the same codes; otherwise it is
        // learnt again, and the cache entry is replaced below.
        if (learned != learnt.runs.cend() && *learned == object.codes) {
            continue;
        }
        const DrawnText &run = log.run(runs.at(i));
        if (!learnOneToOne(learnt, *font, object.codes, run.text)) {
            const auto texts = glyphTexts(run, int(object.codes.size()));
            if (!texts) {
                return false;
            }
            learn(learnt, *font, object.codes, *texts);
        }
        // Only runs the log counts more than once are cached, since a run drawn once is never
        // looked up again.
        if (log.uses(runs.at(i)) > 1) {
            learnt.runs.insert(key, object.codes);
        }
    }
    return true;
}

// Entries go out in code order, in blocks of at most 100: 250 codes make blocks of 100, 100 and
// 50. An empty map gives a CMap with no entries at all.
QByteArray PdfToUnicodeRepair::toUnicodeCMap(const QMap<quint16, QString> &texts)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    auto it = texts.cbegin();
    while (it != texts.cend()) {
        const qsizetype n = qMin<qsizetype>(kEntriesPerBlock, std::distance(it, texts.cend()));
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype i = 0; i < n; ++i, ++it) {
            out += '<' + hex4(it.key()) + "> <" + utf16Hex(it.value()) + ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

// Every learnt font must be a Type0 font in Identity-H whose ToUnicode is an indirect reference;
// otherwise nothing is written. Each new map takes that referenced object number, generation 0,
// and the new section points those numbers at the appended streams, while the earlier streams stay
// in the file.
bool PdfToUnicodeRepair::finish()
{
    if (m_failed) {
        return false;
    }
    // The maps to replace: each font's own, which only a Type0 font with two-byte codes has.
    QMap<int, QByteArray> maps;
    for (auto it = m_learnt.texts.cbegin(); it != m_learnt.texts.cend(); ++it) {
        const auto font = m_reader.object(it.key());
        const PdfValue *subtype = font ? font->get("Subtype") : nullptr;
        const PdfValue *encoding = font ? font->get("Encoding") : nullptr;
        const PdfValue *toUnicode = font ? font->get("ToUnicode") : nullptr;
        if (!subtype || subtype->bytes != "Type0" || !encoding || encoding->bytes != "Identity-H" ||
            !toUnicode || !toUnicode->is(PdfValue::Kind::Ref)) {
            return false;
        }
        maps.insert(toUnicode->objectNumber, toUnicodeCMap(it.value()));
    }
    if (maps.isEmpty()) {
        return true; // no text: nothing to name
    }
    const PdfValue &trailer = m_reader.trailer();
    PdfValue newTrailer;
    newTrailer.kind = PdfValue::Kind::Dict;
    // Size is copied unchanged, as only existing object numbers are reused; Prev links this
    // section back to the previous one.
    for (const char *key : {"Size", "Root", "Info", "ID"}) {
        if (const PdfValue *v = trailer.get(key)) {
            newTrailer.entries.emplace_back(key, *v);
        }
    }
    PdfValue prev;
    prev.kind = PdfValue::Kind::Number;
    prev.number = double(m_reader.startXref());
    newTrailer.entries.emplace_back("Prev", prev);

    qint64 offset = m_pdf.size();
    if (!m_pdf.seek(offset)) {
        return false;
    }
    QByteArray update = "\n";
    QByteArray xref = "xref\n";
    for (auto it = maps.cbegin(); it != maps.cend(); ++it) {
        // Each object's offset is taken before it is appended; the leading newline puts the first
        // object at offset + 1.
        const qint64 at = offset + update.size();
        update += QByteArray::number(it.key()) + " 0 obj\n<< /Length " +
                  QByteArray::number(it.value().size()) + " >>\nstream\n" + it.value() +
                  "\nendstream\nendobj\n";
        // One subsection per object: its number and a count of 1, then a 20-byte entry of a
        // 10-digit offset, generation 00000 and n.
        xref += QByteArray::number(it.key()) + " 1\n" +
                QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    }
    const qint64 xrefAt = offset + update.size();
    update += xref + "trailer\n" + serialize(newTrailer) + "\nstartxref\n" +
              QByteArray::number(xrefAt) + "\n%%EOF\n";
    // True only when every byte of the update was written.
    return m_pdf.write(update) == update.size();
}
