#pragma once

// What a real GIF reader (Pillow, through tests/support/gifframes.py) finds
// in a file, and the frames asked for, written as frame-K.png in the folder.
// For the test programs built with the reader's definitions
// (MORVELTA_GIF_READER in tests/CMakeLists.txt).

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace testing_support {

inline std::optional<QJsonObject> readGif(const QString &path, const QString &folder, const QList<int> &frames)
{
    QStringList arguments{QStringLiteral(MORVELTA_GIFFRAMES), path, folder};
    for (int k : frames)
        arguments << QString::number(k);
    QProcess reader;
    reader.start(QStringLiteral(MORVELTA_PYTHON), arguments);
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "the GIF reader failed: " << reader.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

} // namespace testing_support
