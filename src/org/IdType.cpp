/*
 * Lists the ID document types and derives an employee's type from the stored value, or from the
 * shape of the ID number when that value is blank.
 */
#include "org/IdType.h"

const QStringList &IdTypeNames()
{
    static const QStringList names{IdTypeText::ResidentCard,
                                   QStringLiteral("中国护照"),
                                   QStringLiteral("港澳居民来往内地通行证"),
                                   QStringLiteral("台湾居民来往大陆通行证"),
                                   QStringLiteral("港澳居民居住证"),
                                   QStringLiteral("台湾居民居住证"),
                                   IdTypeText::ForeignPassport,
                                   QStringLiteral("外国人永久居留身份证")};
    return names;
}

bool IsIdTypeName(const QString &text)
{
    return IdTypeNames().contains(text);
}

// Only ASCII digits count: 17 digits followed by x gives true, while a 15-digit number gives
// false.
bool IsMainlandIdNumber(const QString &number)
{
    if (number.size() != 18) {
        return false;
    }
    for (int i = 0; i < 17; ++i) {
        const char16_t c = number.at(i).unicode();
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    const char16_t last = number.at(17).unicode();
    return (last >= u'0' && last <= u'9') || last == u'X' || last == u'x';
}

QString DefaultIdType(const QString &idNumber)
{
    // Trims first, so spaces around a mainland number still give a resident card.
    return IsMainlandIdNumber(idNumber.trimmed()) ? IdTypeText::ResidentCard
                                                  : IdTypeText::ForeignPassport;
}

QString IdTypeOf(const QString &stored, const QString &idNumber)
{
    // A blank or whitespace stored type falls back to the number's default.
    const QString type = stored.trimmed();
    return type.isEmpty() ? DefaultIdType(idNumber) : type;
}
