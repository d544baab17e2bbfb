#pragma once

#include <QString>
#include <QStringList>

namespace toolkit {

// The files of one kind last opened or saved, newest first, kept in the
// program's settings from one run to the next: each path once, at most a
// few of them.
class RecentFiles final {
public:
    explicit RecentFiles(QString key, int kept = 8);

    QStringList paths() const;
    // Puts a path first, dropping it from further down and the oldest beyond
    // the number kept.
    void add(const QString &path);

private:
    QString m_key;
    int m_kept;
};

} // namespace toolkit
