// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PictureFiles.h"

#include "app/AtomicFileWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <string>
#include <string_view>

namespace winnow::gui {

// Writes picture bytes to a file through AtomicFileWriter, and encodes images as PNG in memory
// before handing them to that same path. On failure both functions return false with errorText
// set, and on success they leave errorText untouched.
bool writePictureFile(const QString &path, const QByteArray &bytes, QString &errorText) {
    std::string error;
    if (AtomicFileWriter::write(
            path.toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &error))
        return true;
    errorText = QString::fromStdString(error);
    return false;
}

bool writePngFile(const QImage &picture, const QString &path, QString &errorText) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An image that cannot be encoded, such as a null one, stops here before the file is touched.
    if (!picture.save(&buffer, "PNG")) {
        errorText = QCoreApplication::translate("GraphWidget", "The picture could not be encoded.");
        return false;
    }
    return writePictureFile(path, bytes, errorText);
}

} // namespace winnow::gui
