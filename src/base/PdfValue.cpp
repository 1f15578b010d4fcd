/*
 * Parses PDF object syntax from a byte array, one value per call to next. The reader is chosen by
 * the first character: names, literal and hex strings, arrays, dictionaries, numbers and bare
 * keywords, with arrays and dictionaries calling next for their elements. A number is checked for
 * a following integer and R, which turn it into a reference. Any syntax error sets m_failed, which
 * then makes atEnd true and stops every loop, and m_depth bounds nesting.
 */
#include "base/PdfValue.h"

namespace {

// Arrays and dictionaries nest only a few levels in any real file; a deeper nesting is a fault,
// not a reason to exhaust the stack.
constexpr int kMaxDepth = 64;

// PDF's whitespace characters, NUL included.
bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

// Regular means neither whitespace nor delimiter; names, numbers and keywords run until the first
// character that is not.
bool isRegular(char c)
{
    return !isSpace(c) && !isDelimiter(c);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

// Searches entries in order, so with a duplicate key the first wins; a missing key gives nullptr.
const PdfValue *PdfValue::get(const QByteArray &key) const
{
    for (const auto &[k, v] : entries) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

PdfParser::PdfParser(const QByteArray &text, qsizetype from) : m_text(text), m_pos(from)
{
}

// A % starts a comment that is skipped up to, not past, the line end, which the next pass then
// skips as whitespace.
void PdfParser::skipSpace()
{
    while (m_pos < m_text.size()) {
        const char c = m_text.at(m_pos);
        if (c == '%') {
            while (m_pos < m_text.size() && m_text.at(m_pos) != '\n' && m_text.at(m_pos) != '\r') {
                ++m_pos;
            }
        } else if (isSpace(c)) {
            ++m_pos;
        } else {
            return;
        }
    }
}

// Also true once parsing has failed, so the array and dictionary loops stop at the first error.
bool PdfParser::atEnd()
{
    skipSpace();
    return m_failed || m_pos >= m_text.size();
}

// Steps over CR, LF or CR LF, whichever is there, and nothing else.
void PdfParser::skipStreamEol()
{
    if (m_pos < m_text.size() && m_text.at(m_pos) == '\r') {
        ++m_pos;
    }
    if (m_pos < m_text.size() && m_text.at(m_pos) == '\n') {
        ++m_pos;
    }
}

PdfValue PdfParser::next()
{
    if (atEnd()) {
        return {};
    }
    const char c = m_text.at(m_pos);
    if (c == '/') {
        return name();
    }
    if (c == '(') {
        return literalString();
    }
    if (c == '[') {
        return array();
    }
    if (c == '<') {
        return m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == '<' ? dictionary()
                                                                        : hexString();
    }
    // A sign or a dot can start a number too, as in -3 or .5.
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
        return maybeReference(number());
    }
    if (isRegular(c)) {
        return keyword();
    }
    // A closing bracket or brace where a value should start.
    m_failed = true;
    return {};
}

PdfValue PdfParser::number()
{
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && isRegular(m_text.at(m_pos))) {
        ++m_pos;
    }
    PdfValue v;
    bool ok = false;
    v.number = m_text.mid(start, m_pos - start).toDouble(&ok);
    if (!ok) {
        m_failed = true;
        return {};
    }
    v.kind = PdfValue::Kind::Number;
    return v;
}

// Example: for 12 0 R the parser ends after R with reference 12; for 12 0 obj the third token is
// not R, so it returns to just after 12 and yields the number. The generation is stepped over, not
// kept.
PdfValue PdfParser::maybeReference(PdfValue first)
{
    if (m_failed) {
        return {};
    }
    // Two integers and "R"; anything else leaves the parser where the first number ended.
    const qsizetype after = m_pos;
    skipSpace();
    qsizetype p = m_pos;
    while (p < m_text.size() && m_text.at(p) >= '0' && m_text.at(p) <= '9') {
        ++p;
    }
    // The second integer must be followed by whitespace, and R by a non-regular character, so 12
    // 0R and 12 0 Rx stay numbers.
    if (p > m_pos && p < m_text.size() && isSpace(m_text.at(p))) {
        qsizetype r = p;
        while (r < m_text.size() && isSpace(m_text.at(r))) {
            ++r;
        }
        if (r < m_text.size() && m_text.at(r) == 'R' &&
            (r + 1 == m_text.size() || !isRegular(m_text.at(r + 1)))) {
            PdfValue ref;
            ref.kind = PdfValue::Kind::Ref;
            ref.objectNumber = int(first.number);
            m_pos = r + 1;
            return ref;
        }
    }
    m_pos = after;
    return first;
}

PdfValue PdfParser::name()
{
    ++m_pos; // '/'
    PdfValue v;
    v.kind = PdfValue::Kind::Name;
    while (m_pos < m_text.size() && isRegular(m_text.at(m_pos))) {
        const char c = m_text.at(m_pos);
        // #xx gives one byte, so /A#20B reads as A B; a # not followed by two hex digits is kept
        // as it stands.
        if (c == '#' && m_pos + 2 < m_text.size() && hexDigit(m_text.at(m_pos + 1)) >= 0 &&
            hexDigit(m_text.at(m_pos + 2)) >= 0) {
            v.bytes.append(
                char(hexDigit(m_text.at(m_pos + 1)) * 16 + hexDigit(m_text.at(m_pos + 2))));
            m_pos += 3;
        } else {
            v.bytes.append(c);
            ++m_pos;
        }
    }
    return v;
}

PdfValue PdfParser::literalString()
{
    ++m_pos; // '('
    PdfValue v;
    v.kind = PdfValue::Kind::String;
    // Unescaped parentheses nest: (a(b)c) closes only at the last one, keeping the inner pair
    // among the bytes.
    int open = 1;
    while (m_pos < m_text.size()) {
        const char c = m_text.at(m_pos++);
        if (c == '\\') {
            if (m_pos >= m_text.size()) {
                break;
            }
            const char e = m_text.at(m_pos++);
            switch (e) {
            case 'n':
                v.bytes.append('\n');
                break;
            case 'r':
                v.bytes.append('\r');
                break;
            case 't':
                v.bytes.append('\t');
                break;
            case 'b':
                v.bytes.append('\b');
                break;
            case 'f':
                v.bytes.append('\f');
                break;
            // A backslash before a line end continues the line and adds nothing; CR LF counts as
            // one line end.
            case '\r':
                if (m_pos < m_text.size() && m_text.at(m_pos) == '\n') {
                    ++m_pos;
                }
                break;
            case '\n':
                break;
            default:
                // Up to three octal digits make one byte, masked to 8 bits: \101 gives 65 and \777
                // gives 255. Any other escaped character stands for itself, as \( for (.
                if (e >= '0' && e <= '7') {
                    int code = e - '0';
                    for (int i = 0; i < 2 && m_pos < m_text.size() && m_text.at(m_pos) >= '0' &&
                                    m_text.at(m_pos) <= '7';
                         ++i) {
                        code = code * 8 + (m_text.at(m_pos++) - '0');
                    }
                    v.bytes.append(char(code & 0xFF));
                } else {
                    v.bytes.append(e);
                }
            }
            continue;
        }
        if (c == '(') {
            ++open;
        } else if (c == ')' && --open == 0) {
            return v;
        }
        v.bytes.append(c);
    }
    m_failed = true; // no closing parenthesis
    return {};
}

PdfValue PdfParser::hexString()
{
    ++m_pos; // '<'
    PdfValue v;
    v.kind = PdfValue::Kind::String;
    int high = -1;
    while (m_pos < m_text.size()) {
        const char c = m_text.at(m_pos++);
        if (c == '>') {
            if (high >= 0) {
                v.bytes.append(char(high * 16)); // an odd last digit stands for d0
            }
            return v;
        }
        if (isSpace(c)) {
            continue;
        }
        const int d = hexDigit(c);
        // Any other character makes the string malformed.
        if (d < 0) {
            break;
        }
        if (high < 0) {
            high = d;
        } else {
            v.bytes.append(char(high * 16 + d));
            high = -1;
        }
    }
    m_failed = true;
    return {};
}

PdfValue PdfParser::array()
{
    ++m_pos; // '['
    // Depth counts before the contents are read, so the 65th nested array or dictionary fails.
    if (++m_depth > kMaxDepth) {
        m_failed = true;
        return {};
    }
    PdfValue v;
    v.kind = PdfValue::Kind::Array;
    for (;;) {
        if (atEnd()) {
            m_failed = true;
            return {};
        }
        if (m_text.at(m_pos) == ']') {
            ++m_pos;
            --m_depth;
            return v;
        }
        v.items.push_back(next());
        if (m_failed) {
            return {};
        }
    }
}

PdfValue PdfParser::dictionary()
{
    m_pos += 2; // '<<'
    if (++m_depth > kMaxDepth) {
        m_failed = true;
        return {};
    }
    PdfValue v;
    v.kind = PdfValue::Kind::Dict;
    for (;;) {
        if (atEnd()) {
            m_failed = true;
            return {};
        }
        // A single > is an error here; a dictionary ends only at >>.
        if (m_text.at(m_pos) == '>') {
            if (m_pos + 1 >= m_text.size() || m_text.at(m_pos + 1) != '>') {
                m_failed = true;
                return {};
            }
            m_pos += 2;
            --m_depth;
            return v;
        }
        PdfValue key = next();
        // Keys must be names; the value after one may be any value, another dictionary included.
        if (m_failed || !key.is(PdfValue::Kind::Name)) {
            m_failed = true;
            return {};
        }
        PdfValue value = next();
        if (m_failed) {
            return {};
        }
        v.entries.emplace_back(std::move(key.bytes), std::move(value));
    }
}

// Any run of regular characters that is neither number nor name, such as true, null or an
// operator, is kept as its bytes.
PdfValue PdfParser::keyword()
{
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && isRegular(m_text.at(m_pos))) {
        ++m_pos;
    }
    PdfValue v;
    v.kind = PdfValue::Kind::Keyword;
    v.bytes = m_text.mid(start, m_pos - start);
    return v;
}
