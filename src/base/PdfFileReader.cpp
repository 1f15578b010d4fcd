/*
 * Finds the newest cross-reference section through the startxref number near the end of the file,
 * then follows each trailer's /Prev back, filling one table of object offsets in which the newest
 * entry for a number wins. Objects are parsed from their offset when asked for, and references
 * resolve through that same table. pageContents() walks the page tree and keeps the page
 * dictionaries it finds, and pageFonts() reads from that list, so the calls go open(), then
 * pageContents(), then pageFonts().
 */
#include "base/PdfFileReader.h"

#include <QIODevice>
#include <QtEndian>

namespace {

constexpr qint64 kTailBytes = 2048;  // where "startxref" is looked for
constexpr qint64 kFirstRead = 4096;  // an object's first read; doubled while it is cut off
constexpr int kMaxPageDepth = 32;    // page tree levels
constexpr int kMaxXrefSections = 64; // updates appended to one file

} // namespace

PdfFileReader::PdfFileReader(QIODevice &device) : m_device(device)
{
}

// Clamps the length to what is left of the file, so an offset equal to the size gives an empty
// array; a negative value, an offset past the end, a failed seek or a short read gives nothing.
std::optional<QByteArray> PdfFileReader::readAt(qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0 || offset > m_device.size() || !m_device.seek(offset)) {
        return std::nullopt;
    }
    QByteArray data = m_device.read(qMin(length, m_device.size() - offset));
    if (data.size() != qMin(length, m_device.size() - offset)) {
        return std::nullopt;
    }
    return data;
}

bool PdfFileReader::open()
{
    const qint64 size = m_device.size();
    const auto tail = readAt(qMax<qint64>(0, size - kTailBytes), kTailBytes);
    if (!tail) {
        return false;
    }
    // The last occurrence is taken, since each appended update ends with its own startxref.
    const qsizetype at = tail->lastIndexOf("startxref");
    if (at < 0) {
        return false;
    }
    // 9 is the length of "startxref"; the number after it is the offset of the newest section.
    PdfParser parser(*tail, at + 9);
    const PdfValue offset = parser.next();
    if (!offset.is(PdfValue::Kind::Number)) {
        return false;
    }
    m_startXref = qint64(offset.number);
    m_offsets.clear();
    m_trailer = {};
    qint64 section = m_startXref;
    // A trailer without a numeric /Prev ends the chain. More than 64 sections, a chain that loops
    // back on itself included, make open() fail instead of running on.
    for (int n = 0; section >= 0; ++n) {
        auto trailer = n < kMaxXrefSections ? readXrefSection(section) : std::nullopt;
        if (!trailer) {
            return false;
        }
        const PdfValue *prev = trailer->get("Prev");
        section = prev && prev->is(PdfValue::Kind::Number) ? qint64(prev->number) : -1;
        if (n == 0) {
            m_trailer = std::move(*trailer);
        }
    }
    return true;
}

std::optional<PdfValue> PdfFileReader::readXrefSection(qint64 offset)
{
    const auto text = readAt(offset, m_device.size() - offset);
    if (!text) {
        return std::nullopt;
    }
    PdfParser parser(*text);
    if (!parser.next().isKeyword("xref")) {
        return std::nullopt; // a cross-reference stream: not what this reader knows
    }
    for (;;) {
        const PdfValue first = parser.next();
        if (first.isKeyword("trailer")) {
            break;
        }
        const PdfValue count = parser.next();
        if (!first.is(PdfValue::Kind::Number) || !count.is(PdfValue::Kind::Number)) {
            return std::nullopt;
        }
        // A subsection "10 3" covers objects 10, 11 and 12; entries marked f are not recorded, so
        // an older section may still supply those numbers.
        for (int i = 0; i < int(count.number); ++i) {
            const PdfValue where = parser.next();
            parser.next(); // generation
            const PdfValue use = parser.next();
            if (!where.is(PdfValue::Kind::Number) || use.kind != PdfValue::Kind::Keyword) {
                return std::nullopt;
            }
            const int number = int(first.number) + i;
            // A newer section, read first, has the say.
            if (use.bytes == "n" && !m_offsets.contains(number)) {
                m_offsets.insert(number, qint64(where.number));
            }
        }
    }
    PdfValue trailer = parser.next();
    if (!trailer.is(PdfValue::Kind::Dict)) {
        return std::nullopt;
    }
    return trailer;
}

// The second value is -1 for an object closed by endobj, else the file offset of its first stream
// byte; the header must name this very object number.
std::optional<std::pair<PdfValue, qint64>> PdfFileReader::objectWithStream(int number)
{
    const auto found = m_offsets.constFind(number);
    if (found == m_offsets.cend()) {
        return std::nullopt;
    }
    const qint64 offset = *found;
    // A read that cuts the object short is retried at twice the length. Example: an object at
    // 10000 in a 50000-byte file is tried with 4096, 8192, 16384, 32768, then 65536 bytes (clamped
    // to the 40000 left); if that fails too, 10000 + 65536 passes the end and the loop stops.
    for (qint64 length = kFirstRead;; length *= 2) {
        const auto text = readAt(offset, length);
        if (!text) {
            return std::nullopt;
        }
        PdfParser parser(*text);
        const PdfValue num = parser.next();
        parser.next(); // generation
        const bool header = parser.next().isKeyword("obj") && num.is(PdfValue::Kind::Number) &&
                            int(num.number) == number;
        PdfValue value = parser.next();
        const PdfValue after = parser.next();
        if (header && !parser.failed() && after.isKeyword("endobj")) {
            return std::make_pair(std::move(value), qint64(-1));
        }
        if (header && !parser.failed() && after.isKeyword("stream")) {
            parser.skipStreamEol();
            return std::make_pair(std::move(value), offset + parser.position());
        }
        if (offset + length >= m_device.size()) {
            return std::nullopt; // the whole rest of the file did not make an object
        }
    }
}

std::optional<PdfValue> PdfFileReader::object(int number)
{
    auto found = objectWithStream(number);
    if (!found) {
        return std::nullopt;
    }
    return std::move(found->first);
}

// Only a reference is looked up; any other value, a direct dictionary included, is returned as it
// is.
std::optional<PdfValue> PdfFileReader::resolve(const PdfValue &value)
{
    if (value.is(PdfValue::Kind::Ref)) {
        return object(value.objectNumber);
    }
    return value;
}

std::optional<QByteArray> PdfFileReader::streamData(int number)
{
    const auto found = objectWithStream(number);
    if (!found || found->second < 0) {
        return std::nullopt;
    }
    const PdfValue &dict = found->first;
    // The length may itself be an indirect object, hence the resolve.
    const PdfValue *lengthEntry = dict.get("Length");
    const auto length = lengthEntry ? resolve(*lengthEntry) : std::nullopt;
    if (!length || !length->is(PdfValue::Kind::Number)) {
        return std::nullopt;
    }
    auto data = readAt(found->second, qint64(length->number));
    if (!data || data->size() != qint64(length->number)) {
        return std::nullopt;
    }
    // The only filter decoded is a single FlateDecode, given as a name or a one-element array; any
    // other filter or chain gives nothing.
    const PdfValue *filter = dict.get("Filter");
    if (!filter) {
        return data;
    }
    const bool flate = (filter->is(PdfValue::Kind::Name) && filter->bytes == "FlateDecode") ||
                       (filter->is(PdfValue::Kind::Array) && filter->items.size() == 1 &&
                        filter->items.front().is(PdfValue::Kind::Name) &&
                        filter->items.front().bytes == "FlateDecode");
    if (!flate) {
        return std::nullopt;
    }
    // qUncompress reads zlib data behind a size hint; it grows its buffer past the hint.
    QByteArray hinted(4, '\0');
    // The hint is four times the compressed size, capped at 1 GiB: 1000 compressed bytes give a
    // hint of 4000.
    qToBigEndian<quint32>(quint32(qMin<qint64>(qint64(data->size()) * 4, 1 << 30)), hinted.data());
    hinted.append(*data);
    QByteArray plain = qUncompress(hinted);
    // Empty output from non-empty data is taken as a failure; empty data passes through.
    if (plain.isEmpty() && !data->isEmpty()) {
        return std::nullopt;
    }
    return plain;
}

// Depth first, so pages come out in document order: a node whose Type is Page is a leaf, any other
// needs a Kids array. One unresolvable kid, a node without Kids, or more than 32 levels fails the
// whole walk.
bool PdfFileReader::collectPages(const PdfValue &node, int depth)
{
    if (depth > kMaxPageDepth) {
        return false;
    }
    const PdfValue *type = node.get("Type");
    if (type && type->bytes == "Page") {
        m_pages.append(node);
        return true;
    }
    const PdfValue *kids = node.get("Kids");
    if (!kids || !kids->is(PdfValue::Kind::Array)) {
        return false;
    }
    for (const PdfValue &kid : kids->items) {
        const auto child = resolve(kid);
        if (!child || !collectPages(*child, depth + 1)) {
            return false;
        }
    }
    return true;
}

// A page without Contents, or with Contents neither a reference nor an array, gets an empty list;
// an array holding anything but references fails the whole answer.
std::optional<QList<QList<int>>> PdfFileReader::pageContents()
{
    const PdfValue *root = m_trailer.get("Root");
    const auto catalog = root ? resolve(*root) : std::nullopt;
    const PdfValue *pagesRef = catalog ? catalog->get("Pages") : nullptr;
    const auto pages = pagesRef ? resolve(*pagesRef) : std::nullopt;
    m_pages.clear();
    if (!pages || !collectPages(*pages, 0)) {
        return std::nullopt;
    }
    QList<QList<int>> contents;
    for (const PdfValue &page : std::as_const(m_pages)) {
        QList<int> streams;
        const PdfValue *c = page.get("Contents");
        if (c && c->is(PdfValue::Kind::Ref)) {
            streams.append(c->objectNumber);
        } else if (c && c->is(PdfValue::Kind::Array)) {
            for (const PdfValue &item : c->items) {
                if (!item.is(PdfValue::Kind::Ref)) {
                    return std::nullopt;
                }
                streams.append(item.objectNumber);
            }
        }
        contents.append(streams);
    }
    return contents;
}

// Needs m_pages from pageContents(). A page without Resources gives nothing, one without Font an
// empty map; fonts written inline instead of as references are left out.
std::optional<QHash<QByteArray, int>> PdfFileReader::pageFonts(int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= m_pages.size()) {
        return std::nullopt;
    }
    const PdfValue *resourcesRef = m_pages.at(pageIndex).get("Resources");
    const auto resources = resourcesRef ? resolve(*resourcesRef) : std::nullopt;
    if (!resources) {
        return std::nullopt;
    }
    QHash<QByteArray, int> fonts;
    const PdfValue *fontRef = resources->get("Font");
    if (!fontRef) {
        return fonts; // a page without text
    }
    const auto fontDict = resolve(*fontRef);
    if (!fontDict || !fontDict->is(PdfValue::Kind::Dict)) {
        return std::nullopt;
    }
    for (const auto &[name, ref] : fontDict->entries) {
        if (ref.is(PdfValue::Kind::Ref)) {
            fonts.insert(name, ref.objectNumber);
        }
    }
    return fonts;
}
