/*
 * Converts the taxpayer status to and from its stored Chinese names and finds the status an
 * employee has. Parsing trims the text and accepts only the two exact names. TaxStatusOf falls
 * back to the default of the employee type when the stored text is neither name.
 */
#include "tax/TaxStatus.h"

#include "tax/TaxTexts.h"

QString TaxStatusName(TaxStatus status)
{
    return status == TaxStatus::Resident ? QStringLiteral("居民个人")
                                         : QStringLiteral("非居民个人");
}

const QStringList &TaxStatusNames()
{
    // Built once, on the first call, with Resident first.
    static const QStringList names{TaxStatusName(TaxStatus::Resident),
                                   TaxStatusName(TaxStatus::NonResident)};
    return names;
}

std::optional<TaxStatus> ParseTaxStatus(const QString &text)
{
    const QString t = text.trimmed();
    if (t == TaxStatusName(TaxStatus::Resident)) {
        return TaxStatus::Resident;
    }
    if (t == TaxStatusName(TaxStatus::NonResident)) {
        return TaxStatus::NonResident;
    }
    return std::nullopt;
}

TaxStatus DefaultTaxStatus(const QString &empType)
{
    return empType.trimmed() == TaxText::chinese() ? TaxStatus::Resident : TaxStatus::NonResident;
}

TaxStatus TaxStatusOf(const QString &stored, const QString &empType)
{
    return ParseTaxStatus(stored).value_or(DefaultTaxStatus(empType));
}
