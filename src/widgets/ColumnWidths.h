#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;

// How wide a grid's column must be to show its title and the texts it typically holds whole,
// in the grid's own fonts: at least `least` pixels.
int ColumnWidthFor(const QAbstractItemView &grid, const QString &title, const QStringList &samples,
                   int least = 0);

// What a name column must show whole: a three-character name and a western one.
const QStringList &NameSamples();
// What a date column must show whole.
const QStringList &DateSamples();
