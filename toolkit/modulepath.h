#pragma once

#include <QString>

namespace toolkit {

// A module of the program at a fixed place relative to the executable
// itself, its links followed (/proc/self/exe): the way there is set by the
// build, the same from the build folder as once installed. Never a file in
// the working folder nor anywhere the environment could name. Empty when the
// executable cannot be found.
QString besideProgram(const QString &relative);

} // namespace toolkit
