/*
 * Loads the printing module on the first call and hands out its function table from then on.
 */
#include "toolkit/printing.h"

#include "toolkit/modulepath.h"

#include <QFile>

#include <dlfcn.h>

namespace toolkit {

const PrintingModule *printing()
{
    // Runs once, so a failed load stays null for good; the library is never closed, which keeps
    // the table's pointers valid.
    static const PrintingModule *const module = []() -> const PrintingModule * {
        const QString path = besideProgram(QStringLiteral(MORVELTA_PRINT_MODULE));
        if (path.isEmpty())
            return nullptr;
        void *library = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        using Entry = const PrintingModule *(*)();
        auto *entry = reinterpret_cast<Entry>(dlsym(library, kPrintingEntry));
        return entry != nullptr ? entry() : nullptr;
    }();
    return module;
}

} // namespace toolkit
