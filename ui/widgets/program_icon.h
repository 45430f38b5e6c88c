#pragma once
// The program's own icon (a record and a note), drawn from the SVG built into the program.
#include <QIcon>

// The icon in the sizes the window system asks for; null only when the picture is missing.
QIcon ProgramIcon();
