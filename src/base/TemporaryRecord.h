#pragma once

#include <QString>
#include <QStringList>

// The list of the temporary files this program has made and not yet put in place or removed:
// .corvane.temporaries in the application folder (hidden: it is the program's, not the
// clerk's, and exists only once a temporary has been made). A temporary is written into the
// list before it is created and struck off once it has been renamed over its target or
// removed, so that the clean-up after a crash (FileReplacement::RemoveLeftovers) removes only
// files the list names, never a file of the clerk's that merely looks like one. Every program
// sharing the application folder edits the list under an exclusive lock on it, and only by
// appending a line, so that a program killed in the middle cannot lose the others' lines.
namespace TemporaryRecord {

QString listPath();
// False when the list cannot be written (a folder the user may not write): the temporary is
// then never removed by a clean-up, only by the run that made it.
bool add(const QString &path);
void strike(const QString &path);
QStringList entries();

} // namespace TemporaryRecord
