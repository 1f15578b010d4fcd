/*
 * Holds the fixed texts the wage import wizard shows. They are grouped by step: choosing the month
 * and file, the worksheet, the text file, pairing fields, and writing the result. The texts that
 * take values are inline functions. Each places a line number, a year and month, or a column name
 * into its message with QString::arg.
 */
#pragma once

#include <QString>

// The messages and fixed texts of the wage data import.
namespace ImportText {

inline const QString WizardTitle = QStringLiteral("数据导入向导");
// The target field that must be paired with a source field. PairEmpId is the message shown when it
// is not.
inline const QString EmpIdTarget = QStringLiteral("人员编号");

// The file and month.
inline const QString ChooseMonth = QStringLiteral("请选择起始导入数据年月！");
inline const QString ChooseFile = QStringLiteral("请选择需导入的数据文件！");
inline const QString ConfigReadFailed = QStringLiteral("打开配置文件出错！");
inline const QString ConfigMissing = QStringLiteral("配置文件不存在");
inline const QString Overwrite = QStringLiteral("该月工资数据已存在，是否覆盖？");
inline QString OnlyMonth(int year, int month)
{
    // The year and month are inserted as plain numbers, with no zero padding.
    return QStringLiteral("只能导入%1年%2月的数据").arg(year).arg(month);
}
inline const QString QueryFailed = QStringLiteral("查询数据库失败！");
inline const QString TextOpenFailed = QStringLiteral("打开文本数据出错，不能继续！");
inline const QString ExcelOpenFailed = QStringLiteral("打开Excel表格数据出错，不能继续！");

// The worksheet.
inline const QString ChooseSheet = QStringLiteral("请选择工作表！");
inline const QString SheetOpenFailed = QStringLiteral("不能打开Excel工作表,请重新进行！");
inline const QString NoRows = QStringLiteral("没有任何数据存在！");
// Why a workbook was refused (WorkbookLimits.h gives the bounds).
inline const QString WorkbookDamaged = QStringLiteral("工作簿已损坏，不能导入！");
// These texts state their bounds as literal words rather than reading the constants. If a limit
// changes, the wording here keeps the old figure until it is edited too.
inline const QString TooManyColumns = QStringLiteral("工作表中有超过XFD列的单元格，不能导入！");
inline const QString TooManyRows = QStringLiteral("工作表中有超过第1048576行的单元格，不能导入！");
inline const QString TooManyCells = QStringLiteral("工作表的数据区域超过500万个单元格，不能导入！");
inline const QString CellTooLong = QStringLiteral("工作簿中有超过32767个字符的文字，不能导入！");
inline const QString TooManyStrings = QStringLiteral("工作簿中的文字超过200万条，不能导入！");
inline const QString PartTooLarge = QStringLiteral("工作簿的内容超过了可导入的大小，不能导入！");
// The 64MB is likewise written out, not taken from the size limit the text reader checks.
inline const QString TextTooLarge = QStringLiteral("文本文件超过64MB，不能导入！");

// The text file.
inline const QString EnterSeparator = QStringLiteral("请输入文本数据的分隔符！");
inline const QString PastEndOfFile = QStringLiteral("需导入的数据已经超过文件尾！");
inline const QString CsvOpenFailed = QStringLiteral("不能打开文本数据文件,请重新进行！");
inline QString TooManyFields(int line)
{
    // Takes the line number as the caller counts it. The 100-field bound exists only in the
    // wording.
    return QStringLiteral("第%1行超过100个字段，不能导入！").arg(line);
}
inline QString WiderThanHeader(int line)
{
    return QStringLiteral("第%1行的字段比第一行多，不能导入！").arg(line);
}
inline const QString CopyFailed = QStringLiteral("不能复制导入数据,请重新进行！");
inline const QString CopyCaption = QStringLiteral("正在读取导入数据,请稍等...");
inline const QString CopyHint = QStringLiteral("正在读取导入数据");

// Pairing and the result.
inline const QString PairEmpId = QStringLiteral("必须指定和人员编号相对应的字段！");
inline QString NotAnAmount(int line, const QString &column, const QString &text)
{
    // arg(column, text) fills %2 and %3 in a single pass. A column name or cell text that contains
    // a %-sign is therefore not read again as a placeholder, as it would be with chained arg
    // calls.
    return QStringLiteral("第%1行“%2”列的“%3”不是有效的金额，不能导入！")
        .arg(line)
        .arg(column, text);
}
inline QString NoSuchColumn(const QString &name)
{
    return QStringLiteral("没有字段“%1”！").arg(name);
}
inline const QString ConfigExists = QStringLiteral("配置文件已存在，是否覆盖？");
inline const QString ConfigSaved = QStringLiteral("保存完毕！");
inline const QString ChooseConfig = QStringLiteral("请选择配置文件！");
inline const QString ConfigSaveFailed = QStringLiteral("保存配置文件出错！");

// "完成".
inline const QString AskSaveConfig = QStringLiteral("是否保存配置？");
// Shown when the file holds more than one row for the same employee.
inline const QString Duplicates = QStringLiteral("存在重复的人员数据,不能导入数据！");
inline const QString WriteFailed = QStringLiteral("数据无法提交！");
// A file none of whose rows names an employee: nothing is written, the draft stays.
inline const QString NoMatchingRows =
    QStringLiteral("导入文件中没有与员工编号相符的数据，没有导入任何数据！");
// Another program posted, generated or imported the month after the clerk chose it.
inline const QString MonthChangedMeanwhile =
    QStringLiteral("该月工资数据刚被其他程序更改，请重新导入！");
inline const QString WriteCaption = QStringLiteral("正在导入工资数据,请稍等...");
inline const QString WriteHint = QStringLiteral("正在导入工资数据");

} // namespace ImportText
