#pragma once

#include "base/Money.h"

#include <QString>

#include <optional>

struct WithholdingFigures;

// The columns a sheet withheld the cumulative way shows after the delivered result columns,
// under these titles: 累计收入, 累计免税收入, 累计减除费用, 累计专项扣除, 累计专项附加扣除,
// 累计应纳税所得额, 预扣率, 速算扣除数, 累计应纳税额, 累计已预扣税额, 本期应预扣税额.
inline constexpr int kCumulativeColumnCount = 11;

QString CumulativeColumnTitle(int column);
// The figure of a row; nothing where a non-resident has no year's figures (he shows only rate,
// quick deduction and the month's tax).
std::optional<Money> CumulativeColumnValue(const WithholdingFigures &figures, int column);
// The totals row sums every column but the rate and the quick deduction.
bool IsCumulativeColumnSummed(int column);
