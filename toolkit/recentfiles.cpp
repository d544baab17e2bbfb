#include "toolkit/recentfiles.h"

#include "toolkit/settings.h"

#include <QFileInfo>

#include <utility>

namespace toolkit {

RecentFiles::RecentFiles(QString key, int kept) : m_key(std::move(key)), m_kept(kept) {}

QStringList RecentFiles::paths() const
{
    QStringList paths = Settings()->value(m_key).toStringList();
    paths.removeAll(QString());
    while (paths.size() > m_kept)
        paths.removeLast();
    return paths;
}

void RecentFiles::add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = this->paths();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > m_kept)
        paths.removeLast();
    Settings settings;
    settings->setValue(m_key, paths);
}

} // namespace toolkit
