#pragma once

#include <QtGlobal>

// What an imported workbook may hold. A wage sheet of 100,000 employees with fifty columns
// fits well inside every bound; a file beyond one is refused with the bound's message (the
// texts are in ImportTexts.h) before it can take the program's memory or time: no workbook
// may make the import run past 30 seconds or a gigabyte.
namespace WorkbookLimit {

// A sheet's own bounds, as Excel has them: columns A to XFD, rows 1 to 1,048,576.
inline constexpr int kColumns = 16384;
inline constexpr int kRows = 1048576;
// The used range, rows × columns, that becomes the import's table (each cell costs memory,
// filled or not).
inline constexpr qint64 kTableCells = 5000000;
// Characters in one cell, as Excel allows.
inline constexpr int kCellText = 32767;
// Entries of the shared string table of an .xlsx.
inline constexpr int kSharedStrings = 2000000;
// Inflated bytes of the parts of an .xlsx: a worksheet, the shared strings, any other part.
inline constexpr qint64 kSheetPartBytes = qint64(256) << 20;
inline constexpr qint64 kStringsPartBytes = qint64(64) << 20;
inline constexpr qint64 kOtherPartBytes = qint64(8) << 20;
// Bytes of XML without a '<' in between: longer text than any cell may hold, escaped.
inline constexpr qint64 kTextRun = qint64(1) << 20;
// Tags of a worksheet: five million cells of four to six tags each, and their rows.
inline constexpr qint64 kSheetTags = 32000000;

} // namespace WorkbookLimit
