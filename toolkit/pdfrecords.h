#pragma once

#include <QByteArray>
#include <QString>

namespace toolkit {

// The XMP packet a PDF document carries for what it says of itself: its
// title, its description and the program that made it (dc:title,
// dc:description, dc:creator and xmp:CreatorTool); no description when it
// is empty.
QByteArray xmpPacket(const QString &title, const QString &description, const QString &software);

// The document with the description as the subject of its information
// dictionary: a document as Qt's writer makes it stays as it is, byte for
// byte, with an update after it (the dictionary again, with the subject, a
// cross-reference section and a trailer of its own); any other is written
// anew by qpdf, every stream copied as it was. Empty when the document
// cannot be read.
QByteArray withSubject(const QByteArray &pdf, const QString &subject);

} // namespace toolkit
