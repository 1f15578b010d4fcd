#pragma once

#include <QImage>
#include <QString>

// One of the program's pictures (widgets/Icons.h names them) at one size, drawn without a
// display: the build renders the installed program's icons with it.
QImage ProgramIconImage(const QString &name, int size);
