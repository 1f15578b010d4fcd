#pragma once

#include <QByteArrayView>

class QIODevice;

// A quick reader for the XML of a workbook's parts as spreadsheet programs write them: UTF-8,
// elements, attributes and text, nothing else. It takes a strict subset of XML, and anything
// outside it ends the scan: a declaration of another encoding or version, a comment, a
// processing instruction, CDATA, a document type, a character reference, an entity other
// than the five predefined ones, a carriage return or a reference in an attribute value, a
// name that is not plain ASCII, a '>' inside an attribute value, text whose UTF-8 does not
// decode cleanly, and every fault of well-formedness or namespaces (an undeclared prefix, an
// attribute given twice). The caller then reads the part again with QXmlStreamReader, which
// knows all of XML and says what is wrong; whatever the scanner delivered until then is to be
// thrown away. The scanner never decides that a part is damaged: it only declines.
//
// For a part it takes whole, it delivers the events QXmlStreamReader would: an element's
// start and end (an empty element's too), with its local name (the prefix left off, as the
// namespace-aware reader names it), and the character data inside the root element, the five
// entities resolved. Text arrives in pieces that the handler joins.
class XmlPartScanner
{
public:
    struct Attribute
    {
        QByteArrayView name;  // as written, prefix included
        QByteArrayView value; // as written: no references, no line breaks or tabs in it
    };

    class Handler
    {
    public:
        virtual ~Handler() = default;
        // False stops the scan (scan() then returns false).
        virtual bool start(QByteArrayView localName, const Attribute *attributes, int count) = 0;
        virtual bool end(QByteArrayView localName) = 0;
        virtual bool text(QByteArrayView utf8) = 0;
    };

    // Reads `device` to its end. True when the whole part was taken and delivered; false
    // when the scanner declined or the handler stopped. A device that stops early reads as a
    // part cut short (false), and one that reports its failures otherwise (ZipEntryDevice) is
    // asked by the caller.
    static bool scan(QIODevice &device, Handler &handler);
};
