#pragma once

#include <QString>

class FileOpener;
class MessageService;

// Opens a file the program has just written (a workbook) with the program the desktop has for
// it. When none opens it, the file is still there: the clerk is told where it was saved and may
// open its folder instead. False when neither was opened.
bool OpenExportedFile(const QString &path, FileOpener &opener, MessageService &messages);

// The question asked then.
QString SavedButNotOpenedMessage(const QString &path);
