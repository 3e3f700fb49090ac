#pragma once
// Shows a file in the desktop's file manager with the file selected. Asks
// the file manager over the session bus (org.freedesktop.FileManager1
// ShowItems); where none answers, opens the folder that holds the file.
#include <QString>

namespace FileReveal {

// `path` is a file or a folder; a folder is shown selected in its parent.
void show(const QString& path);

}
