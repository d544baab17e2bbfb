#pragma once

namespace toolkit {

// Qt's own words (file and print dialogs, the overwrite question, a text
// box's menu) in Italian, like the program's, whatever the regional
// settings say; numbers still follow those settings. Loads Qt's translation
// from the folder where Qt keeps its translations; false when it is not
// there, and Qt then speaks English.
bool speakItalian();

} // namespace toolkit
