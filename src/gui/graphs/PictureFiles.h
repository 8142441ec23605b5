// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace winnow::gui {

// Writes a chart's saved picture through the project's writer, as every file is: a failed
// write keeps the old file, and a device or a FIFO is written in place rather than replaced.
// On failure errorText says why.
bool writePictureFile(const QString &path, const QByteArray &bytes, QString &errorText);

// Encodes the picture as PNG and writes it as writePictureFile does.
bool writePngFile(const QImage &picture, const QString &path, QString &errorText);

} // namespace winnow::gui
