#include "db/Collations.h"

#include "base/CodeFold.h"

#include <sqlite3.h>

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

bool isAscii(const unsigned char *bytes, int n)
{
    for (int i = 0; i < n; ++i) {
        if (bytes[i] >= 0x80) {
            return false;
        }
    }
    return true;
}

int lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

int foldCompare(void *, int n1, const void *p1, int n2, const void *p2)
{
    const auto *a = static_cast<const unsigned char *>(p1);
    const auto *b = static_cast<const unsigned char *>(p2);
    if (isAscii(a, n1) && isAscii(b, n2)) {
        const int n = n1 < n2 ? n1 : n2;
        for (int i = 0; i < n; ++i) {
            const int d = lowerAscii(a[i]) - lowerAscii(b[i]);
            if (d != 0) {
                return d;
            }
        }
        return n1 - n2;
    }
    return CompareFolded(QString::fromUtf8(static_cast<const char *>(p1), n1),
                         QString::fromUtf8(static_cast<const char *>(p2), n2));
}

void foldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray folded =
        FoldCode(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// UTF-8 to UTF-16 without touching the heap for the short texts that names are.
using Utf16Buffer = QVarLengthArray<QChar, 128>;

QStringView decode(const void *bytes, int n, Utf16Buffer &buffer)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    buffer.resize(decoder.requiredSpace(n));
    QChar *end =
        decoder.appendToBuffer(buffer.data(), QByteArrayView(static_cast<const char *>(bytes), n));
    return QStringView(buffer.data(), end - buffer.data());
}

// The collator, and what it answered for pairs of names it was asked about: sorting a sheet
// compares the same few hundred department names with each other again and again, and each
// answer costs the collator far more than finding it again.
class Pinyin
{
public:
    int compare(int n1, const void *p1, int n2, const void *p2)
    {
        m_key.assign(reinterpret_cast<const char *>(&n1), sizeof n1);
        m_key.append(static_cast<const char *>(p1), std::size_t(n1));
        m_key.append(static_cast<const char *>(p2), std::size_t(n2));
        const auto known = m_answers.find(m_key);
        if (known != m_answers.end()) {
            return known->second;
        }
        Utf16Buffer left;
        Utf16Buffer right;
        int c = m_collator.compare(decode(p1, n1, left), decode(p2, n2, right));
        if (c == 0) {
            const int common = std::memcmp(p1, p2, size_t(n1 < n2 ? n1 : n2));
            c = common != 0 ? common : n1 - n2;
        }
        if (m_answers.size() >= kKept) {
            m_answers.clear(); // a sort of many distinct names: those of the next sort matter
        }
        m_answers.emplace(m_key, c);
        return c;
    }

private:
    // Two hundred departments make 40,000 ordered pairs.
    static constexpr std::size_t kKept = 65536;
    QCollator m_collator{QLocale(QLocale::Chinese, QLocale::China)};
    std::string m_key; // the first name's length, then both names
    std::unordered_map<std::string, int> m_answers;
};

int pinyinCompare(void *pinyin, int n1, const void *p1, int n2, const void *p2)
{
    // Sorting a sheet compares a department's name with itself far more often than with
    // another's; the same bytes are the same name without asking the collator.
    if (n1 == n2 && std::memcmp(p1, p2, size_t(n1)) == 0) {
        return 0;
    }
    return static_cast<Pinyin *>(pinyin)->compare(n1, p1, n2, p2);
}

void destroyPinyin(void *pinyin)
{
    delete static_cast<Pinyin *>(pinyin);
}

} // namespace

bool RegisterCollations(sqlite3 *db)
{
    auto *pinyin = new Pinyin;
    if (sqlite3_create_collation_v2(db, "PINYIN", SQLITE_UTF8, pinyin, pinyinCompare,
                                    destroyPinyin) != SQLITE_OK) {
        // The engine does not take the collator when the registration fails.
        delete pinyin;
        return false;
    }
    return sqlite3_create_collation_v2(db, "FOLD", SQLITE_UTF8, nullptr, foldCompare, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function(db, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   foldFunction, nullptr, nullptr) == SQLITE_OK;
}
