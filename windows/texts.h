#pragma once

#include "document/texts.h"

#include <QString>

namespace windows {

// The program's words, written once in the document layer, which the command
// line shares.
namespace text = document::text;

// Shows a text in the program's message box and waits until the user closes it.
void tell(const QString &text);

} // namespace windows
