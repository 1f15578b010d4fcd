/*
 * Turns a text file's bytes into a string, choosing the encoding by what decodes without error. A
 * UTF-8 or UTF-16 byte order mark decides the encoding outright. Otherwise strict UTF-8 is tried
 * first, then GB18030 once isGb18030 has accepted the byte structure. ReadSourceText refuses
 * oversized files before reading them. SplitTextLines cuts the decoded text into lines.
 */
#include "payroll/SourceText.h"

#include "base/CsvReader.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Returns nothing when the codec is unavailable or any sequence was invalid, so the caller can try
// another encoding or give up.
std::optional<QString> decodeStrictly(QStringDecoder &decoder, QByteArrayView bytes)
{
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Whether the bytes are well-formed GB18030 (and so GBK): ASCII, two-byte characters (lead
// 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE) and four-byte ones (lead, digit, lead, digit).
// Checked here rather than left to the decoder, which may substitute quietly.
bool isGb18030(QByteArrayView bytes)
{
    const auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    const auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // A high byte must be a lead byte followed by at least one more byte. A lead at the very
        // end of the data is a cut-off character.
        if (!lead(b) || i + 1 >= n) {
            return false;
        }
        const auto t = static_cast<unsigned char>(bytes[i + 1]);
        if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE)) {
            i += 2;
        } else if (digit(t) && i + 3 < n && lead(static_cast<unsigned char>(bytes[i + 2]))
                   && digit(static_cast<unsigned char>(bytes[i + 3]))) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<SourceText> DecodeSourceText(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        if (auto text = decodeStrictly(utf8, view.sliced(3))) {
            return SourceText{*text, SourceEncoding::Utf8};
        }
        // A file with a byte order mark is decoded that way or not at all. A bad sequence never
        // falls through to GB18030.
        return std::nullopt;
    }
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(view.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                         : QStringDecoder::Utf16BE);
        if (auto text = decodeStrictly(utf16, view.sliced(2))) {
            return SourceText{*text, SourceEncoding::Utf16};
        }
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // UTF-8 is tried first, so a file that is pure ASCII is reported as Utf8.
    if (auto text = decodeStrictly(utf8, view)) {
        return SourceText{*text, SourceEncoding::Utf8};
    }
    // GB18030 reads every GBK file byte for byte the same and knows the few characters GBK
    // lacks; it is also stricter about sequences that are no characters at all.
    QStringDecoder gbk("GB18030");
    if (!isGb18030(view)) {
        return std::nullopt;
    }
    if (auto text = decodeStrictly(gbk, view)) {
        return SourceText{*text, SourceEncoding::Gbk};
    }
    return std::nullopt;
}

QStringList SplitTextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines << text.mid(start, i - start).toString();
            // CR LF counts as one break, while a lone CR or LF each count as one. For example
            // "a\r\nb\rc\n" gives a, b, c. Empty lines between two breaks are kept as empty
            // strings.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // A last line with no break after it is kept. A break at the very end adds no empty line.
    if (start < n) {
        lines << text.mid(start).toString();
    }
    return lines;
}

std::optional<SourceText> ReadSourceText(const QString &path, bool *tooLarge)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The size is checked before readAll, so an oversized file is never loaded. tooLarge lets the
    // caller tell this refusal apart from an unreadable or undecodable file.
    if (file.size() > kMaxTextFileBytes) {
        if (tooLarge) {
            *tooLarge = true;
        }
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        return std::nullopt;
    }
    return DecodeSourceText(bytes);
}
