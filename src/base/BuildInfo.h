#pragma once

#include <QString>

// Facts the build writes down once (CMakeLists.txt: the project's version and the install
// layout), in a source file of its own that the build generates.

// "1.0": shown by --version and the About box, and the Debian package's version.
QString ProgramVersion();
// Where the installed program's shared files lie, seen from its executable's folder
// ("../share/corvane").
QString InstalledShareFromBin();
