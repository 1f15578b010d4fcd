#pragma once

#include "payroll/SourceWorkbook.h"

#include <QList>

// An Excel 2007+ workbook read straight from its zip archive: the sheet list from
// xl/workbook.xml and its relationships, the shared strings, and each worksheet's cells
// (shared strings, inline strings, numbers, the cached results of formulas).
class XlsxWorkbook final : public SourceWorkbook
{
public:
    // Nothing when the archive or its workbook part cannot be read.
    static std::unique_ptr<XlsxWorkbook> open(const QString &path);

    QStringList sheetNames() const override;
    std::optional<ImportSourceTable> readSheet(const QString &name) override;
    QString problem() const override { return m_problem; }

private:
    struct Sheet
    {
        QString name;
        QString part; // the sheet's file inside the archive
    };
    XlsxWorkbook() = default;
    // Each part is read first by the quick reader (XmlPartScanner), and again by
    // QXmlStreamReader when that declines it (the *Slowly functions): a part outside the
    // quick reader's subset of XML, or one that is refused, for the refusal's words.
    bool readSharedStrings();
    bool readSharedStringsSlowly();
    std::optional<ImportSourceTable> readSheetSlowly(const QString &part);
    // Records why reading stopped; nothing to return.
    std::nullopt_t fail(const QString &problem);

    QString m_path;
    QList<Sheet> m_sheets;
    QStringList m_sharedStrings;
    bool m_sharedStringsRead = false;
    QString m_problem;
};
