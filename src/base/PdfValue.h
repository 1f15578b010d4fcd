#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

// One value of a PDF file's object syntax (ISO 32000-1, 7.3): what the program needs to read
// back the PDF files it writes itself.
struct PdfValue
{
    enum class Kind { Null, Number, Name, String, Array, Dict, Ref, Keyword };

    Kind kind = Kind::Null;
    double number = 0;
    // A name without its slash, a string's bytes (hex strings decoded), a keyword or operator.
    QByteArray bytes;
    int objectNumber = 0; // a reference "n 0 R"
    std::vector<PdfValue> items;
    std::vector<std::pair<QByteArray, PdfValue>> entries; // a dictionary, in the file's order

    bool is(Kind k) const { return kind == k; }
    bool isKeyword(const char *word) const { return kind == Kind::Keyword && bytes == word; }
    // A dictionary's entry; nullptr when there is none (or this is no dictionary).
    const PdfValue *get(const QByteArray &key) const;
};

// Reads values from PDF text: objects, dictionaries, and the operands and operators of a
// content stream. Never reads past the end of the text; a value it cannot make sense of stops
// it (`failed()`).
class PdfParser
{
public:
    explicit PdfParser(const QByteArray &text, qsizetype from = 0);

    // The next value, an operator counting as a keyword; Null at the end or after a fault.
    PdfValue next();
    bool atEnd();
    bool failed() const { return m_failed; }
    qsizetype position() const { return m_pos; }
    // Skips the white space after a "stream" keyword up to its data (CR LF or LF).
    void skipStreamEol();

private:
    void skipSpace();
    PdfValue number();
    PdfValue name();
    PdfValue literalString();
    PdfValue hexString();
    PdfValue array();
    PdfValue dictionary();
    PdfValue keyword();
    // After a number: "n g R" is a reference.
    PdfValue maybeReference(PdfValue first);

    const QByteArray &m_text;
    qsizetype m_pos;
    int m_depth = 0;
    bool m_failed = false;
};
