/*
 * Reads the list from the settings on each call and writes it back on add, so no copy is held in
 * the object.
 */
#include "toolkit/recentfiles.h"

#include "toolkit/settings.h"

#include <QFileInfo>

#include <utility>

namespace toolkit {

RecentFiles::RecentFiles(QString key, int kept) : m_key(std::move(key)), m_kept(kept) {}

QStringList RecentFiles::paths() const
{
    QStringList kept = Settings()->value(m_key).toStringList();
    kept.removeAll(QString());
    while (kept.size() > m_kept)
        kept.removeLast();
    return kept;
}

void RecentFiles::add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList kept = paths();
    // Adding b to a, b, c gives b, a, c: the old place goes first.
    kept.removeAll(absolute);
    kept.prepend(absolute);
    while (kept.size() > m_kept)
        kept.removeLast();
    Settings settings;
    settings->setValue(m_key, kept);
}

} // namespace toolkit
