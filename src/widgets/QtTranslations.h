#pragma once

#include <QString>

// Qt's own Chinese texts for its stock dialogs and buttons (message boxes' 确定/取消/是/否, the
// file dialogs, the print preview's tool tips): the catalogue qtbase_zh_CN.qm, looked for in the
// program's translations/ folder, the installed share folder's, and Qt's own translations folder
// (Debian: qt6-translations-l10n). Installed once on the application; the file it loaded, or
// empty when none was found (Qt's English then stays).
QString InstallQtTranslations();
