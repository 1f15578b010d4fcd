/*
 * Scans a page content stream once and returns, for each BT…ET block that showed text, the font
 * resource name and the glyph codes shown, read as big-endian byte pairs. The font is tracked as
 * graphics state, saved by q and restored by Q; string operands collect until the next operator
 * and join the current object only when that operator shows text. Inline image data, an unexpected
 * delimiter or a malformed string makes the whole scan give nothing.
 */
#include "base/PdfTextObjects.h"

#include <array>

namespace {

// What kind of character each byte is: a page of thousands of text objects is read byte by byte.
enum CharClass : unsigned char { Regular = 0, Space = 1, Delimiter = 2 };

// Bytes not listed stay Regular (0); NUL counts as space, and '%' as a delimiter, though skipSpace
// consumes comments before run() sees one.
constexpr std::array<unsigned char, 256> kClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {' ', '\n', '\r', '\t', '\f', '\0'}) {
        classes[c] = Space;
    }
    for (unsigned char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'}) {
        classes[c] = Delimiter;
    }
    return classes;
}();

bool isSpace(char c)
{
    return kClasses[uchar(c)] == Space;
}

bool isDelimiter(char c)
{
    return kClasses[uchar(c)] == Delimiter;
}

bool isRegular(char c)
{
    return kClasses[uchar(c)] == Regular;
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

class Scanner
{
public:
    explicit Scanner(const QByteArray &text) : m_p(text.constData()), m_end(m_p + text.size()) {}

    // Brackets are stepped over, so the strings of a TJ array pile up in m_shown for the TJ that
    // follows.
    std::optional<QList<PdfTextObject>> run()
    {
        while (skipSpace()) {
            const char c = *m_p;
            bool ok = true;
            if (c == '/') {
                // Kept for a following Tf; a '/' directly followed by a delimiter or space gives
                // an empty name.
                m_name = regular(m_p + 1);
            } else if (c == '<' && m_p + 1 < m_end && m_p[1] == '<') {
                m_p += 2; // a dictionary operand (marked content): its entries are skipped too
            } else if (c == '>' && m_p + 1 < m_end && m_p[1] == '>') {
                m_p += 2;
            } else if (c == '<') {
                ok = hexString();
            } else if (c == '(') {
                ok = literalString();
            } else if (c == '[') {
                ++m_p;
            } else if (c == ']') {
                ++m_p;
            } else if (isDelimiter(c)) {
                return std::nullopt;
            } else {
                ok = operatorOrNumber();
            }
            if (!ok) {
                return std::nullopt;
            }
        }
        return m_objects;
    }

private:
    bool skipSpace()
    {
        while (m_p < m_end) {
            if (*m_p == '%') {
                while (m_p < m_end && *m_p != '\n' && *m_p != '\r') {
                    ++m_p;
                }
            } else if (isSpace(*m_p)) {
                ++m_p;
            } else {
                return true;
            }
        }
        return false;
    }

    // Steps over a token of regular characters; its text.
    QByteArrayView regular(const char *from)
    {
        m_p = from;
        while (m_p < m_end && isRegular(*m_p)) {
            ++m_p;
        }
        return QByteArrayView(from, m_p - from);
    }

    // The first byte of a pair is the high one: 0x00 then 0x41 give code 0x0041. An odd byte waits
    // in m_high, even across strings, until the next operator.
    void addByte(uchar b)
    {
        if (m_high < 0) {
            m_high = b;
        } else {
            m_shown.append(quint16((m_high << 8) | b));
            m_high = -1;
        }
    }

    // Spaces between digits are allowed; an odd last digit is the high nibble of a byte with a
    // zero low nibble, so <4> gives 0x40.
    bool hexString()
    {
        ++m_p;
        int high = -1;
        while (m_p < m_end) {
            const char c = *m_p++;
            if (c == '>') {
                if (high >= 0) {
                    addByte(uchar(high << 4));
                }
                return true;
            }
            if (isSpace(c)) {
                continue;
            }
            const int d = hexDigit(c);
            if (d < 0) {
                return false;
            }
            if (high < 0) {
                high = d;
            } else {
                addByte(uchar(high << 4 | d));
                high = -1;
            }
        }
        return false;
    }

    // Balanced parentheses stay in the string: (a(b)c) gives five bytes. An octal escape takes up
    // to three digits, \101 giving 65; a backslash before a line end joins lines, and any other
    // escaped byte stands for itself.
    bool literalString()
    {
        ++m_p;
        int open = 1;
        while (m_p < m_end) {
            char c = *m_p++;
            if (c == '\\' && m_p < m_end) {
                const char e = *m_p++;
                if (e >= '0' && e <= '7') {
                    int code = e - '0';
                    for (int i = 0; i < 2 && m_p < m_end && *m_p >= '0' && *m_p <= '7'; ++i) {
                        code = code * 8 + (*m_p++ - '0');
                    }
                    addByte(uchar(code));
                } else if (e == 'n' || e == 'r' || e == 't' || e == 'b' || e == 'f') {
                    addByte(uchar(e == 'n'   ? '\n'
                                  : e == 'r' ? '\r'
                                  : e == 't' ? '\t'
                                  : e == 'b' ? '\b'
                                             : '\f'));
                } else if (e != '\n' && e != '\r') {
                    addByte(uchar(e));
                }
                continue;
            }
            if (c == '(') {
                ++open;
            } else if (c == ')' && --open == 0) {
                return true;
            }
            addByte(uchar(c));
        }
        return false;
    }

    bool operatorOrNumber()
    {
        const char first = *m_p;
        // Numbers return before m_shown is cleared, so kerning values in a TJ array and other
        // numeric operands keep the pending strings.
        if ((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.') {
            regular(m_p); // operands of no interest here
            return true;
        }
        const QByteArrayView op = regular(m_p);
        // The operators of interest, told apart character by character.
        switch (op.size()) {
        case 1:
            if (op.front() == 'q') {
                m_fontStack.append(m_font);
            } else if (op.front() == 'Q') {
                if (!m_fontStack.isEmpty()) {
                    m_font = m_fontStack.takeLast();
                }
            } else if (op.front() == '\'' || op.front() == '"') {
                show();
            }
            break;
        case 2: {
            const char a = op.at(0);
            const char b = op.at(1);
            if (a == 'T' && (b == 'j' || b == 'J')) {
                show();
            } else if (a == 'T' && b == 'f') {
                m_font = m_name;
                if (m_inText) {
                    m_currentFont = m_font;
                }
            } else if (a == 'B' && b == 'T') {
                m_inText = true;
                m_currentFont = m_font;
                m_current.clear();
            } else if (a == 'E' && b == 'T') {
                // Text objects that showed nothing are not returned.
                if (m_inText && !m_current.isEmpty()) {
                    m_objects.append({m_currentFont.toByteArray(), m_current});
                }
                m_inText = false;
            } else if (a == 'B' && b == 'I') {
                return false; // inline image data: binary that cannot be stepped over safely
            }
            break;
        }
        default:
            break;
        }
        // Every operator, known or not, ends its operands: strings it did not show are dropped
        // with any odd byte.
        m_shown.clear();
        m_high = -1;
        return true;
    }

    // Text shown outside BT…ET is dropped.
    void show()
    {
        if (m_inText) {
            m_current += m_shown;
        }
    }

    // Names are views of the content, which outlives the scan.
    const char *m_p;
    const char *m_end;
    QByteArrayView m_name;  // the last name operand
    QList<quint16> m_shown; // the glyph codes of the string operands since the last operator
    int m_high = -1;        // a string's odd byte, waiting for its pair
    QByteArrayView m_font;  // part of the graphics state: saved by q, restored by Q
    QList<QByteArrayView> m_fontStack;
    bool m_inText = false;
    QByteArrayView m_currentFont; // the text object's
    QList<quint16> m_current;     // its codes
    QList<PdfTextObject> m_objects;
};

} // namespace

std::optional<QList<PdfTextObject>> ReadPdfTextObjects(const QByteArray &content)
{
    return Scanner(content).run();
}
