/*
 * Shows messages in the toolkit's box under the program's title.
 */
#include "windows/texts.h"

#include "toolkit/messagebox.h"

namespace windows {

void tell(const QString &text)
{
    toolkit::message(text::kProgramTitle, text);
}

} // namespace windows
