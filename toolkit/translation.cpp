/*
 * Installs Qt's Italian texts once; a failed attempt leaves the pointer null, so the next call
 * tries again.
 */
#include "toolkit/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace toolkit {

bool speakItalian()
{
    // One translator for the whole run, made once.
    static QTranslator *qtWords = nullptr;
    if (qtWords != nullptr)
        return true;
    // The application object must exist by now: it owns the translator and receives it.
    auto *loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(loaded)) {
        delete loaded;
        return false;
    }
    qtWords = loaded;
    return true;
}

} // namespace toolkit
