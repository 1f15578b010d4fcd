#pragma once

#include <QString>
#include <QStringList>

// 证件类型: the kind of document an employee's ID number (IDCardNo) belongs to, as the
// withholding return and the tax office's client name it. Until the clerk chooses one it
// follows from the number: an 18-character mainland number (17 digits, then a digit or X) is
// a 居民身份证, anything else a 外国护照 (the one other document the delivered staff types
// carried). Foreigners may hold a permanent residence card, people from Hong Kong, Macao and
// Taiwan their permits, so the type is the employee's own field.
namespace IdTypeText {
inline const QString ResidentCard = QStringLiteral("居民身份证");
inline const QString ForeignPassport = QStringLiteral("外国护照");
inline const QString Unknown = QStringLiteral("证件类型只能是：");
} // namespace IdTypeText

// The types the employee dialog and `corvane-cli emp id-type` offer, in that order.
const QStringList &IdTypeNames();
bool IsIdTypeName(const QString &text);
// 17 digits and a digit or X (either case), nothing else: the number of a 居民身份证.
bool IsMainlandIdNumber(const QString &number);
QString DefaultIdType(const QString &idNumber);
// The type an employee has: the stored one, else the default of his number.
QString IdTypeOf(const QString &stored, const QString &idNumber);
