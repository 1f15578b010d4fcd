/*
 * Builds the March 2026 month that TodaysLawMonth describes, in a fixed order. First come the
 * employees, their identity and tax status written by direct SQL, and E1's declarations. January
 * and February are then paid in one call each, and March is generated, filled cell by cell and
 * posted. Last, E3's labour income is written straight into TaxIncome without any sheet.
 */
#include "TodaysLawMonth.h"

#include <gtest/gtest.h>

TodaysLawMonth::TodaysLawMonth()
{
    f.addEmployee(QStringLiteral("E1"), QStringLiteral("张三"));
    f.addEmployee(QStringLiteral("E2"), QStringLiteral("John"), QStringLiteral("外方"));
    f.addEmployee(QStringLiteral("E3"), QStringLiteral("王五"));
    f.app().exec(QStringLiteral("update Employee set IDCardNo = '11010519491231002X' where "
                                "EmpID = 'E1'"));
    f.app().exec(QStringLiteral("update Employee set IDCardNo = 'P1234567', TaxStatus = '非居民个人' "
                                "where EmpID = 'E2'"));
    // E3 gets no pay in any month, so his only income is the TaxIncome row inserted at the end.
    f.app().exec(QStringLiteral("update Employee set EmpState = 0 where EmpID = 'E3'"));
    f.declare(QStringLiteral("E1"), DeductionKind::ChildEducation, "1000", {2026, 1});
    f.declare(QStringLiteral("E1"), DeductionKind::ElderlyCare, "2000", {2026, 1});
    f.payMonth(1, {QStringLiteral("E1")}, "30000", "4500");
    f.payMonth(2, {QStringLiteral("E1")}, "30000", "4500");
    f.generate(3);
    // A failed step is recorded as a failure of the test that builds this, and setup carries on;
    // when posting fails, the last message text is printed with it.
    EXPECT_TRUE(f.set(3, QStringLiteral("E1"), QStringLiteral("基本工资"), "30000"));
    EXPECT_TRUE(f.set(3, QStringLiteral("E1"), QStringLiteral("养老保险金"), "4500"));
    EXPECT_TRUE(f.set(3, QStringLiteral("E1"), QStringLiteral("一次性奖金"), "36000"));
    // E2 is paid in March only, since January and February pay E1 alone.
    EXPECT_TRUE(f.set(3, QStringLiteral("E2"), QStringLiteral("基本工资"), "20000"));
    EXPECT_TRUE(f.post(3)) << f.messages().lastText().toStdString();
    f.app().exec(QStringLiteral(
        "insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, EmpCardNo, EmpType, "
        "DeptID, Income, MinusFare, TaxIncome, TaxRate, TakeOutMoney, TaxMoney) values (2026, 3, "
        "'劳务报酬收入', 'E3', '王五', '110101198001010033', '中方', '0001', 50000000, 10000000, "
        "40000000, 2000, 0, 8000000)"));
}
