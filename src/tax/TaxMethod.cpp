/*
 * Maps TaxMethod to and from the display names used by the settings page and by stored data.
 * ParseTaxMethod trims the text and also accepts the short cumulative name.
 */
#include "tax/TaxMethod.h"

QString TaxMethodName(TaxMethod method)
{
    return method == TaxMethod::Cumulative ? QStringLiteral("累计预扣法（2019年起）")
                                           : QStringLiteral("按月计税");
}

const QStringList &TaxMethodNames()
{
    // Built once, with Monthly first to match the order of the settings page.
    static const QStringList names{TaxMethodName(TaxMethod::Monthly),
                                   TaxMethodName(TaxMethod::Cumulative)};
    return names;
}

std::optional<TaxMethod> ParseTaxMethod(const QString &text)
{
    const QString t = text.trimmed();
    if (t == TaxMethodName(TaxMethod::Monthly)) {
        return TaxMethod::Monthly;
    }
    if (t == TaxMethodName(TaxMethod::Cumulative) || t == QStringLiteral("累计预扣法")) {
        return TaxMethod::Cumulative;
    }
    return std::nullopt;
}
