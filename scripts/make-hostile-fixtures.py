#!/usr/bin/env python3
"""Writes the small hostile import files of tests/fixtures/hostile/ (the bombs are made by
the test itself). Run from the repository's root; the output is committed, so the tests never
need Python. The same seed gives the same files."""
import os
import random
import zipfile

OUT = 'tests/fixtures/hostile'
SAMPLE_XLSX = 'tests/fixtures/import/wages.xlsx'
SAMPLE_XLS = 'tests/fixtures/import/wages.xls'

WORKBOOK = ('<?xml version="1.0" encoding="UTF-8"?>'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
RELS = ('<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/worksheet" Target="%s"/></Relationships>')
SHEET = ('<?xml version="1.0" encoding="UTF-8"?>'
         '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
         '<sheetData>%s</sheetData></worksheet>')
HEADER = '<row r="1"><c r="A1" t="inlineStr"><is><t>编号</t></is></c></row>'


def xlsx(name, rows, target='worksheets/sheet1.xml', shared=None):
    with zipfile.ZipFile(os.path.join(OUT, name), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('xl/workbook.xml', WORKBOOK)
        z.writestr('xl/_rels/workbook.xml.rels', RELS % target)
        z.writestr('xl/worksheets/sheet1.xml', SHEET % (HEADER + rows))
        if shared is not None:
            z.writestr('xl/sharedStrings.xml', shared)


def flipped(source, pattern, candidates, keep, rnd):
    """Byte-flipped copies of `source`: `candidates` of them are made in turn, those whose
    number is in `keep` are written."""
    original = open(source, 'rb').read()
    for i in range(candidates):
        data = bytearray(original)
        for _ in range(1 + i % 4):
            data[rnd.randrange(len(data))] ^= 1 << rnd.randrange(8)
        if i in keep:
            open(os.path.join(OUT, pattern % i), 'wb').write(bytes(data))


def text(name, data):
    open(os.path.join(OUT, name), 'wb').write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Cells and rows beyond what a sheet can hold, and numbers that overflow.
    xlsx('column-zzzzzz.xlsx', '<row r="2"><c r="ZZZZZZ2"><v>1</v></c></row>')
    xlsx('column-xfe.xlsx', '<row r="2"><c r="XFE2"><v>1</v></c></row>')
    xlsx('column-overflow.xlsx', '<row r="2"><c r="ZZZZZZZZZZZZZZZZ2"><v>1</v></c></row>')
    xlsx('row-beyond-limit.xlsx', '<row r="1048577"><c r="A1048577"><v>1</v></c></row>')
    xlsx('row-overflow.xlsx', '<row r="99999999999"><c r="A2"><v>1</v></c></row>')
    xlsx('row-negative.xlsx', '<row r="-5"><c r="A2"><v>1</v></c></row>')
    xlsx('shared-index-huge.xlsx', '<row r="2"><c r="A2" t="s"><v>99999999999</v></c></row>',
         shared='<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                '<si><t>a</t></si></sst>')
    xlsx('shared-index-negative.xlsx', '<row r="2"><c r="A2" t="s"><v>-1</v></c></row>',
         shared='<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                '<si><t>a</t></si></sst>')
    xlsx('broken-xml.xlsx', '<row r="2"><c r="A2"><v>1</v></row>')
    xlsx('deep-nesting.xlsx', '<row r="2">' + '<x>' * 5000 + '</x>' * 5000 + '</row>')
    xlsx('entity-expansion.xlsx', '<row r="2"><c r="A2" t="inlineStr"><is><t>&lol;</t></is></c></row>')
    xlsx('target-outside.xlsx', '', target='../../../../etc/passwd')
    xlsx('target-missing.xlsx', '', target='worksheets/none.xml')
    with zipfile.ZipFile(os.path.join(OUT, 'doctype-entities.xlsx'), 'w') as z:
        z.writestr('xl/workbook.xml', WORKBOOK)
        z.writestr('xl/_rels/workbook.xml.rels', RELS % 'worksheets/sheet1.xml')
        lol = '<!DOCTYPE w [<!ENTITY a "aaaaaaaaaa">' + ''.join(
            '<!ENTITY %s "%s">' % (chr(98 + i), ('&%s;' % chr(97 + i)) * 10) for i in range(9)) + ']>'
        z.writestr('xl/worksheets/sheet1.xml', '<?xml version="1.0"?>' + lol +
                   '<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&j;</t></is>'
                   '</c></row></sheetData></worksheet>')
    # Archives that are not quite archives.
    sample = open(SAMPLE_XLSX, 'rb').read()
    text('truncated.xlsx', sample[:len(sample) // 2])
    text('zip-header-only.xlsx', b'PK\x03\x04' + b'\0' * 26)
    text('zip-garbage.xlsx', b'PK\x03\x04' + bytes(random.Random(7).randrange(256) for _ in range(2000)))
    text('empty.xlsx', b'')
    # Byte-flipped copies of a real workbook of each kind: the first few, and those that made
    # the reader without bounds loop for ever on an entry whose inflation failed.
    loopers = {2, 7, 34, 52, 65, 82, 86, 91, 99, 101, 112, 113}
    flipped(SAMPLE_XLSX, 'flipped-%03d.xlsx', 120, set(range(10)) | loopers, random.Random(424242))
    flipped(SAMPLE_XLS, 'flipped-%03d.xls', 8, set(range(8)), random.Random(20051))
    # Text that no reader should trust.
    text('invalid-utf8.csv', b'\xbf\xbf\xff\xfe,\xc0\x80\n\xed\xa0\x80,1\n')
    text('nul-bytes.csv', b'\xe7\xbc\x96\xe5\x8f\xb7,a\x00b\nE001,\x00\x00\x00\n')
    text('utf16-odd.txt', b'\xff\xfe\x16\x7f\x77')
    text('bom-only.csv', b'\xef\xbb\xbf')
    text('wide-line.csv', ('编号,' + ','.join('c%d' % i for i in range(300)) + '\nE001' + ',1' * 300 + '\n').encode())
    text('open-quote.csv', '编号,工资\nE001,"1000\nE002,2000\n'.encode())
    text('lines-only.csv', b'\n' * 5000)
    text('control-chars.csv', '编号,工资\n\x1b[31mE001\x07,1\u202e\n'.encode())


if __name__ == '__main__':
    main()
