#pragma once

#include <QString>
#include <QStringList>

// The desktop's calculator: the first of the known programs (GNOME, KDE, MATE, the GTK and Qt
// ones, xcalc) found on PATH.
QStringList KnownCalculators();
// Full path of the calculator to start; empty when none is installed.
QString FindCalculator();
// Starts it detached; false when none is installed or it could not start.
bool StartCalculator();
// What the clerk is told when no calculator could be started.
QString CalculatorMissingMessage();
