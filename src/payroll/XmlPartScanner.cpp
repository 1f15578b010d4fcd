/*
 * Checks and reads one XML part in a single pass, for a narrow subset of XML: no comments,
 * processing instructions other than the opening declaration, CDATA, DOCTYPE, character references
 * or non-ASCII names. The part is pulled from the device into a sliding buffer; the scanner skips
 * a byte-order mark, checks the declaration, then alternates between the text before each '<' and
 * the markup up to the next '>'. It reports local names, attributes and resolved text to the
 * handler's start, text and end callbacks. A stack of open qualified names matches end tags, and a
 * list of in-scope prefixes resolves them. Anything outside the subset, or any callback returning
 * false, stops the scan with false.
 */
#include "payroll/XmlPartScanner.h"

#include <QIODevice>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Deeper than any part a spreadsheet program writes; QXmlStreamReader decides about the rest.
constexpr int kMaxDepth = 256;
// More attributes on one element than any part has: the check for repeated ones is quadratic.
constexpr int kMaxAttributes = 64;
// The least free room more() keeps after the unread bytes before each read, so a tag or text run
// longer than one read makes the buffer grow.
constexpr qsizetype kChunk = 256 * 1024;

// Reserved namespace names; startTag refuses to bind any prefix, or the default namespace, to
// either of them.
constexpr QByteArrayView kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr QByteArrayView kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are ASCII only, and ':' is left out because name() splits off the prefix itself.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The length of the well-formed UTF-8 sequence at p (its first byte 0x80 or above) of a
// character XML allows, or 0. C1 controls, surrogates and U+FFFE/U+FFFF are declined with
// the malformed sequences.
int utf8Length(const unsigned char *p, const unsigned char *end)
{
    // True only for a byte inside the range that has the form 10xxxxxx.
    const auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    const unsigned char b = p[0];
    if (b >= 0xC2 && b <= 0xDF) {
        // Lead bytes 0x80 to 0xC1 fall through to 0, which covers overlong forms. C2 followed by
        // 80 to 9F is U+0080 to U+009F, so C2 85 gives 0.
        return cont(1) && !(b == 0xC2 && p[1] < 0xA0) ? 2 : 0;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        // E0 below A0 is overlong, ED above 9F is a surrogate, and EF BF BE or EF BF BF is U+FFFE
        // or U+FFFF.
        if (!cont(1) || !cont(2) || (b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F)
            || (b == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)) {
            return 0;
        }
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // F0 below 90 is overlong, and F4 above 8F lies past U+10FFFF.
        if (!cont(1) || !cont(2) || !cont(3) || (b == 0xF0 && p[1] < 0x90)
            || (b == 0xF4 && p[1] > 0x8F)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

class Scanner
{
public:
    Scanner(QIODevice &device, XmlPartScanner::Handler &handler)
        : m_device(device), m_handler(handler)
    {
    }

    bool run();

private:
    // Reads more of the part behind what is not yet taken; false at its end.
    bool more();
    bool declaration();
    bool text(const char *from, const char *to);
    bool markup(const char *from, const char *to); // between '<' and '>', both left out
    bool endTag(const char *p, const char *end);
    bool startTag(const char *p, const char *end);
    const char *name(const char *p, const char *end, QByteArrayView &qualified,
                     QByteArrayView &prefix);
    bool declared(QByteArrayView prefix) const;
    void closeElement();

    QIODevice &m_device;
    XmlPartScanner::Handler &m_handler;
    QByteArray m_buffer;
    qsizetype m_begin = 0; // the first byte not yet taken
    qsizetype m_end = 0;   // the end of what was read
    bool m_atEnd = false;

    bool m_rootSeen = false;
    std::string m_names;                   // the open elements' qualified names, one after another
    std::vector<std::size_t> m_nameStarts; // where each begins in m_names
    struct Prefix
    {
        std::string prefix;
        std::size_t depth;
    };
    std::vector<Prefix> m_prefixes; // declared by the open elements
    std::vector<XmlPartScanner::Attribute> m_attributes;
};

bool Scanner::more()
{
    if (m_atEnd) {
        return false;
    }
    if (m_begin > 0) {
        // Moves the unread bytes to the front, so the buffer holds only one unfinished run plus
        // free room. Any pointer into m_buffer taken before a call to more() is stale after it.
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, std::size_t(m_end - m_begin));
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_buffer.size() - m_end < kChunk) {
        m_buffer.resize(m_end + kChunk);
    }
    const qint64 n = m_device.read(m_buffer.data() + m_end, m_buffer.size() - m_end);
    // An error and the true end are treated alike: the part ends there.
    if (n <= 0) {
        m_atEnd = true;
        return false;
    }
    m_end += n;
    return true;
}

bool Scanner::run()
{
    // A read may return fewer bytes than asked for, so the loop keeps reading until the byte-order
    // mark can be compared.
    while (m_end - m_begin < 3 && more()) {
    }
    if (m_end - m_begin >= 3 && std::memcmp(m_buffer.constData() + m_begin, "\xEF\xBB\xBF", 3) == 0) {
        m_begin += 3;
    }
    while (m_end - m_begin < 6 && more()) {
    }
    // The blank after "<?xml" is required, so "<?xml-stylesheet" is not taken for the declaration;
    // startTag then declines it because '?' cannot start a name.
    if (m_end - m_begin >= 6 && std::memcmp(m_buffer.constData() + m_begin, "<?xml", 5) == 0
        && isBlank(m_buffer.at(m_begin + 5)) && !declaration()) {
        return false;
    }
    for (;;) {
        // Taken again on every pass because more() may have moved or reallocated the buffer.
        const char *data = m_buffer.constData();
        const char *from = data + m_begin;
        const char *to = data + m_end;
        // Text is handled only once the next tag is fully buffered, so an entity reference is
        // never split across two reads.
        const char *lt = static_cast<const char *>(std::memchr(from, '<', std::size_t(to - from)));
        if (!lt) {
            if (more()) {
                continue;
            }
            // The end of the part: what is left must be blanks after the root element.
            return m_rootSeen && m_nameStarts.empty() && text(from, to);
        }
        const char *gt =
            static_cast<const char *>(std::memchr(lt + 1, '>', std::size_t(to - lt - 1)));
        if (!gt) {
            if (more()) {
                continue;
            }
            return false; // cut short inside a tag
        }
        if (!text(from, lt) || !markup(lt + 1, gt)) {
            return false;
        }
        // Advances only after the callbacks succeed; the views given to the handler point into the
        // buffer and must not be kept.
        m_begin = gt + 1 - data;
    }
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the encoding and standalone
// optional, nothing else.
bool Scanner::declaration()
{
    const char *data = m_buffer.constData();
    const char *q = nullptr;
    // Reads until "?>" is buffered, then takes data again, since more() may have moved the buffer.
    for (;;) {
        data = m_buffer.constData();
        const QByteArrayView rest(data + m_begin, m_end - m_begin);
        const qsizetype at = rest.indexOf("?>");
        if (at >= 0) {
            q = data + m_begin + at;
            break;
        }
        if (!more()) {
            return false;
        }
    }
    // p starts just past "<?xml", and each pseudo-attribute that matches advances it.
    const char *p = data + m_begin + 5;
    const auto pseudoAttribute = [&](QByteArrayView name,
                                     std::initializer_list<QByteArrayView> values) {
        const char *s = p;
        while (s < q && isBlank(*s)) {
            ++s;
        }
        // A pseudo-attribute needs a blank before its name. On a mismatch p stays put, so the
        // optional ones may be missing but must keep this order. Example: version="1.0"
        // standalone="yes" fails the encoding check with p unchanged, then matches standalone.
        if (s == p || q - s < name.size() || QByteArrayView(s, name.size()) != name) {
            return false;
        }
        s += name.size();
        while (s < q && isBlank(*s)) {
            ++s;
        }
        if (s == q || *s != '=') {
            return false;
        }
        ++s;
        while (s < q && isBlank(*s)) {
            ++s;
        }
        if (s == q || (*s != '"' && *s != '\'')) {
            return false;
        }
        const char quote = *s++;
        const char *close = static_cast<const char *>(std::memchr(s, quote, std::size_t(q - s)));
        if (!close) {
            return false;
        }
        const QByteArrayView value(s, close - s);
        for (QByteArrayView v : values) {
            if (value == v) {
                p = close + 1;
                return true;
            }
        }
        return false;
    };
    if (!pseudoAttribute("version", {"1.0"})) {
        return false;
    }
    pseudoAttribute("encoding", {"UTF-8", "utf-8"});
    pseudoAttribute("standalone", {"yes", "no"});
    while (p < q && isBlank(*p)) {
        ++p;
    }
    if (p != q) {
        return false;
    }
    // m_begin moves past "?>".
    m_begin = q + 2 - data;
    return true;
}

// Character data between two tags: blanks outside the root element, anything well-formed
// inside it.
bool Scanner::text(const char *from, const char *to)
{
    // Outside the root element, which includes before it, only blanks may stand.
    if (m_nameStarts.empty()) {
        for (const char *p = from; p < to; ++p) {
            if (!isBlank(*p)) {
                return false;
            }
        }
        return true;
    }
    if (from == to) {
        return true;
    }
    const char *run = from;
    for (const char *p = from; p < to;) {
        const auto c = static_cast<unsigned char>(*p);
        // Printable ASCII other than '&' and '>' passes without further checks.
        if (c >= 0x20 && c < 0x80 && c != '&' && c != '>') {
            ++p;
            continue;
        }
        // Tab and newline are kept. A carriage return reaches the final branch and is declined
        // instead of being normalized.
        if (c == '\t' || c == '\n') {
            ++p;
        } else if (c >= 0x80) {
            const int n = utf8Length(reinterpret_cast<const unsigned char *>(p),
                                     reinterpret_cast<const unsigned char *>(to));
            if (n == 0) {
                return false;
            }
            p += n;
        } else if (c == '>') {
            // Looks back only within this text run.
            if (p - from >= 2 && p[-1] == ']' && p[-2] == ']') {
                return false; // "]]>" may not stand in text
            }
            ++p;
        } else if (c == '&') {
            const char *semicolon =
                static_cast<const char *>(std::memchr(p, ';', std::size_t(to - p)));
            if (!semicolon) {
                return false;
            }
            // Only the five predefined entities are resolved; character references such as "&#38;"
            // are declined.
            const QByteArrayView entity(p + 1, semicolon - p - 1);
            char resolved = 0;
            if (entity == "lt") {
                resolved = '<';
            } else if (entity == "gt") {
                resolved = '>';
            } else if (entity == "amp") {
                resolved = '&';
            } else if (entity == "quot") {
                resolved = '"';
            } else if (entity == "apos") {
                resolved = '\'';
            } else {
                return false;
            }
            // The handler gets text in pieces: the run before a reference, then the resolved
            // character. "a&amp;b" arrives as "a", "&", "b".
            if ((p > run && !m_handler.text(QByteArrayView(run, p - run)))
                || !m_handler.text(QByteArrayView(&resolved, 1))) {
                return false;
            }
            p = semicolon + 1;
            run = p;
        } else {
            return false; // other controls, carriage returns
        }
    }
    return run == to || m_handler.text(QByteArrayView(run, to - run));
}

bool Scanner::markup(const char *from, const char *to)
{
    // "<>" is declined.
    if (from == to) {
        return false;
    }
    if (*from == '/') {
        return endTag(from + 1, to);
    }
    return startTag(from, to); // '?' and '!' are no name: declined there
}

// A name of ASCII letters, digits and ".-_", with at most one prefix. Nothing when there is none.
const char *Scanner::name(const char *p, const char *end, QByteArrayView &qualified,
                          QByteArrayView &prefix)
{
    const char *start = p;
    if (p == end || !isNameStart(*p)) {
        return nullptr;
    }
    // Returns the position just past the name. For "x:row" the prefix is "x" and the qualified
    // name is "x:row".
    while (p < end && isNameChar(*p)) {
        ++p;
    }
    prefix = QByteArrayView();
    if (p < end && *p == ':') {
        prefix = QByteArrayView(start, p - start);
        ++p;
        if (p == end || !isNameStart(*p)) {
            return nullptr;
        }
        while (p < end && isNameChar(*p)) {
            ++p;
        }
        // A second colon is declined.
        if (p < end && *p == ':') {
            return nullptr;
        }
    }
    qualified = QByteArrayView(start, p - start);
    return p;
}

bool Scanner::declared(QByteArrayView prefix) const
{
    // Closed elements' prefixes are popped in closeElement, so every entry still here is in scope.
    for (auto it = m_prefixes.crbegin(); it != m_prefixes.crend(); ++it) {
        if (QByteArrayView(it->prefix) == prefix) {
            return true;
        }
    }
    return false;
}

bool Scanner::endTag(const char *p, const char *end)
{
    QByteArrayView qualified;
    QByteArrayView prefix;
    p = name(p, end, qualified, prefix);
    // An end tag with no element open is declined.
    if (!p || m_nameStarts.empty()) {
        return false;
    }
    while (p < end && isBlank(*p)) {
        ++p;
    }
    const std::size_t at = m_nameStarts.back();
    // Blanks may follow the name. The name must equal the innermost open qualified name, prefix
    // included.
    if (p != end || QByteArrayView(m_names.data() + at, qsizetype(m_names.size() - at)) != qualified) {
        return false;
    }
    closeElement();
    const QByteArrayView local = prefix.isNull() ? qualified : qualified.sliced(prefix.size() + 1);
    return m_handler.end(local);
}

void Scanner::closeElement()
{
    m_names.resize(m_nameStarts.back());
    m_nameStarts.pop_back();
    // An element at depth d records its prefixes with depth d; once it is popped, only d-1
    // elements remain open, so those prefixes are dropped.
    while (!m_prefixes.empty() && m_prefixes.back().depth > m_nameStarts.size()) {
        m_prefixes.pop_back();
    }
}

bool Scanner::startTag(const char *p, const char *end)
{
    QByteArrayView qualified;
    QByteArrayView prefix;
    p = name(p, end, qualified, prefix);
    // A second root element is declined, and so is nesting past kMaxDepth.
    if (!p || (m_nameStarts.empty() && m_rootSeen) || int(m_nameStarts.size()) >= kMaxDepth) {
        return false;
    }
    bool empty = false;
    if (end > p && end[-1] == '/') {
        empty = true;
        --end;
    }
    m_attributes.clear();
    // The depth this element will have once it is pushed; its xmlns declarations are recorded with
    // it.
    const std::size_t depth = m_nameStarts.size() + 1;
    while (p < end) {
        // After the name or a closing quote, a blank must come first, so a="1"b="2" is declined.
        if (!isBlank(*p)) {
            return false; // attributes are set apart by blanks
        }
        while (p < end && isBlank(*p)) {
            ++p;
        }
        if (p == end) {
            break;
        }
        QByteArrayView attribute;
        QByteArrayView attributePrefix;
        p = name(p, end, attribute, attributePrefix);
        if (!p) {
            return false;
        }
        while (p < end && isBlank(*p)) {
            ++p;
        }
        if (p == end || *p != '=') {
            return false;
        }
        ++p;
        while (p < end && isBlank(*p)) {
            ++p;
        }
        if (p == end || (*p != '"' && *p != '\'')) {
            return false;
        }
        const char quote = *p++;
        const char *valueStart = p;
        while (p < end && *p != quote) {
            const auto c = static_cast<unsigned char>(*p);
            if (c >= 0x80) {
                const int n = utf8Length(reinterpret_cast<const unsigned char *>(p),
                                         reinterpret_cast<const unsigned char *>(end));
                if (n == 0) {
                    return false;
                }
                p += n;
            } else if (c < 0x20 || c == '<' || c == '&') {
                return false;
            } else {
                ++p;
            }
        }
        if (p == end) {
            return false; // unterminated, or a '>' inside the value
        }
        const QByteArrayView value(valueStart, p - valueStart);
        ++p;
        if (int(m_attributes.size()) >= kMaxAttributes) {
            return false;
        }
        // Repeated qualified names are declined.
        for (const XmlPartScanner::Attribute &a : m_attributes) {
            if (a.name == attribute) {
                return false;
            }
        }
        if (attributePrefix == "xmlns") {
            // Drops "xmlns:" to leave the declared prefix. Any empty value is declined.
            const QByteArrayView declaredPrefix = attribute.sliced(6);
            if (value.isEmpty() || declaredPrefix == "xml" || declaredPrefix == "xmlns"
                || value == kXmlNamespace || value == kXmlnsNamespace) {
                return false;
            }
            m_prefixes.push_back({std::string(declaredPrefix.data(), std::size_t(declaredPrefix.size())), depth});
        } else if (attribute == "xmlns") {
            if (value == kXmlNamespace || value == kXmlnsNamespace) {
                return false;
            }
        }
        m_attributes.push_back({attribute, value});
    }
    // Prefixes resolve against the declarations of this element too. Two prefixed attributes
    // of one local name might name the same namespace: declined without looking.
    const auto undeclared = [&](QByteArrayView px) {
        // A null view means no prefix, and "xml" is always bound.
        return !px.isNull() && px != "xml" && !declared(px);
    };
    for (std::size_t i = 0; i < m_attributes.size(); ++i) {
        const QByteArrayView n = m_attributes[i].name;
        const qsizetype colon = n.indexOf(':');
        if (colon < 0) {
            continue;
        }
        const QByteArrayView px = n.first(colon);
        if (px == "xmlns") {
            continue;
        }
        if (undeclared(px)) {
            return false;
        }
        // Quadratic, but bounded by kMaxAttributes.
        for (std::size_t j = i + 1; j < m_attributes.size(); ++j) {
            const QByteArrayView o = m_attributes[j].name;
            const qsizetype oc = o.indexOf(':');
            if (oc >= 0 && o.sliced(oc + 1) == n.sliced(colon + 1)) {
                return false;
            }
        }
    }
    // The element's own prefix may be declared on this same tag, because m_prefixes was updated
    // above.
    if (!prefix.isNull() && (prefix == "xml" || prefix == "xmlns" || !declared(prefix))) {
        return false;
    }
    m_rootSeen = true;
    m_nameStarts.push_back(m_names.size());
    m_names.append(qualified.data(), std::size_t(qualified.size()));
    const QByteArrayView local = prefix.isNull() ? qualified : qualified.sliced(prefix.size() + 1);
    // Attributes keep their qualified names. The array is cleared at the next start tag, so it is
    // valid only during this call.
    if (!m_handler.start(local, m_attributes.data(), int(m_attributes.size()))) {
        return false;
    }
    // A self-closing tag gives start and end in a row, with nothing in between.
    if (empty) {
        closeElement();
        return m_handler.end(local);
    }
    return true;
}

} // namespace

bool XmlPartScanner::scan(QIODevice &device, Handler &handler)
{
    // False means the part was not accepted as a whole; the handler may already have received
    // callbacks for the part read before that point.
    return Scanner(device, handler).run();
}
