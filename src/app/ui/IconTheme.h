#pragma once
// The pictures of the tool buttons: the desktop's icon theme where it has the picture, the program's own
// icons for every name it lacks, and the program's own theme when the desktop names none.
#include <QString>

// The name of the program's own icon theme (in the program's resources).
constexpr char OwnIconTheme[] = "valdor";

// Sets the theme and the fallback theme, and the program's window icon.
void UseIconTheme();
