// corvane-render-icon: writes the program's icon as PNG files for the hicolor theme of an
// installed program, from the same drawing the windows use.
//
//     corvane-render-icon OUTDIR SIZE...   writes OUTDIR/<size>x<size>/apps/corvane.png

#include "widgets/IconImage.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("usage: corvane-render-icon OUTDIR SIZE...\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size < 8) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        const QString dir = out + QStringLiteral("/%1x%1/apps").arg(size);
        if (!QDir().mkpath(dir) || !ProgramIconImage(QStringLiteral("app"), size)
                                        .save(dir + QStringLiteral("/corvane.png"))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
