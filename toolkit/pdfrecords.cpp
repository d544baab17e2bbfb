/*
 * Writes the XMP metadata of a PDF and puts a subject into the information dictionary of a
 * finished one. The subject takes one of two routes: first an update found by text search and
 * appended after the document, then, when that gives nothing, a rewrite through qpdf, loaded at
 * that moment. Both routes work on the whole document in memory and give back a new one, or an
 * empty array when the subject could not be written.
 */
#include "toolkit/pdfrecords.h"

#include <QXmlStreamWriter>

#include <QLibrary>

#include <qpdf/qpdf-c.h>

#include <utility>

namespace toolkit {

namespace {

// One language-alternative text, as XMP writes a title or a description.
void writeAlternative(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    xml.writeStartElement(QStringLiteral("rdf:Alt"));
    xml.writeStartElement(QStringLiteral("rdf:li"));
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
    // Characters special to XML are escaped here, so a title holding an ampersand or an angle
    // bracket keeps the packet well formed.
    xml.writeCharacters(text);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QByteArray xmpPacket(const QString &title, const QString &description, const QString &software)
{
    QByteArray packet;
    QXmlStreamWriter xml(&packet);
    xml.setAutoFormatting(true);
    xml.writeProcessingInstruction(QStringLiteral("xpacket"),
                                   QStringLiteral("begin='' id='W5M0MpCehiHzreSzNTczkc9d'"));
    xml.writeStartElement(QStringLiteral("x:xmpmeta"));
    // Prefixes are plain text in the element names, so each is declared on an element that
    // encloses, or is, the place of its first use.
    xml.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
    xml.writeStartElement(QStringLiteral("rdf:RDF"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"), QStringLiteral("rdf"));
    xml.writeStartElement(QStringLiteral("rdf:Description"));
    xml.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
    xml.writeNamespace(QStringLiteral("http://ns.adobe.com/xap/1.0/"), QStringLiteral("xmp"));
    xml.writeAttribute(QStringLiteral("rdf:about"), QString());
    // The title is written even when empty; the description is left out when it has no text.
    writeAlternative(xml, QStringLiteral("dc:title"), title);
    if (!description.isEmpty())
        writeAlternative(xml, QStringLiteral("dc:description"), description);
    xml.writeStartElement(QStringLiteral("dc:creator"));
    xml.writeStartElement(QStringLiteral("rdf:Seq"));
    xml.writeTextElement(QStringLiteral("rdf:li"), software);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("xmp:CreatorTool"), software);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end='w'"));
    return packet;
}

namespace {

// qpdf's C interface, loaded only for a document that is not as Qt's writer
// makes it: linked into the program, qpdf and what it needs (gnutls,
// libjpeg) would be loaded at every start, some 7 ms and 4 MB of an export
// of one tracing to PNG or SVG (bench/export.sh); loaded for every PDF, some
// 10 ms and 4 MB of one.
struct Qpdf {
    // The types are read from the header's declarations without using the functions, so the calls
    // are checked by the compiler while nothing has to be linked.
    decltype(&qpdf_init) init = nullptr;
    decltype(&qpdf_cleanup) cleanup = nullptr;
    decltype(&qpdf_silence_errors) silenceErrors = nullptr;
    decltype(&qpdf_set_suppress_warnings) suppressWarnings = nullptr;
    decltype(&qpdf_has_error) hasError = nullptr;
    decltype(&qpdf_read_memory) readMemory = nullptr;
    decltype(&qpdf_get_trailer) trailer = nullptr;
    decltype(&qpdf_oh_get_key) getKey = nullptr;
    decltype(&qpdf_oh_is_dictionary) isDictionary = nullptr;
    decltype(&qpdf_oh_new_dictionary) newDictionary = nullptr;
    decltype(&qpdf_make_indirect_object) makeIndirect = nullptr;
    decltype(&qpdf_oh_new_unicode_string) newUnicodeString = nullptr;
    decltype(&qpdf_oh_replace_key) replaceKey = nullptr;
    decltype(&qpdf_set_decode_level) setDecodeLevel = nullptr;
    decltype(&qpdf_set_compress_streams) setCompressStreams = nullptr;
    decltype(&qpdf_init_write_memory) initWriteMemory = nullptr;
    decltype(&qpdf_write) write = nullptr;
    decltype(&qpdf_get_buffer_length) bufferLength = nullptr;
    decltype(&qpdf_get_buffer) buffer = nullptr;
    // True when the library and every function above were found; until then some pointers may be
    // null and none may be called.
    bool loaded = false;
};

template <typename Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    // The cast checks nothing: the name must be that of the function whose declaration gave the
    // pointer its type.
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

const Qpdf &qpdf()
{
    // Run at the first call and kept, so a failed load is remembered too and not tried again.
    static const Qpdf loaded = [] {
        Qpdf q;
        QLibrary library(QStringLiteral(MORVELTA_QPDF_LIBRARY));
        // Kept for the rest of the run, as a linked library would be.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        // The chain stops at the first function not found, leaving the later pointers null and the
        // flag false.
        q.loaded = library.load() && resolve(library, "qpdf_init", q.init)
                   && resolve(library, "qpdf_cleanup", q.cleanup)
                   && resolve(library, "qpdf_silence_errors", q.silenceErrors)
                   && resolve(library, "qpdf_set_suppress_warnings", q.suppressWarnings)
                   && resolve(library, "qpdf_has_error", q.hasError)
                   && resolve(library, "qpdf_read_memory", q.readMemory)
                   && resolve(library, "qpdf_get_trailer", q.trailer)
                   && resolve(library, "qpdf_oh_get_key", q.getKey)
                   && resolve(library, "qpdf_oh_is_dictionary", q.isDictionary)
                   && resolve(library, "qpdf_oh_new_dictionary", q.newDictionary)
                   && resolve(library, "qpdf_make_indirect_object", q.makeIndirect)
                   && resolve(library, "qpdf_oh_new_unicode_string", q.newUnicodeString)
                   && resolve(library, "qpdf_oh_replace_key", q.replaceKey)
                   && resolve(library, "qpdf_set_decode_level", q.setDecodeLevel)
                   && resolve(library, "qpdf_set_compress_streams", q.setCompressStreams)
                   && resolve(library, "qpdf_init_write_memory", q.initWriteMemory)
                   && resolve(library, "qpdf_write", q.write)
                   && resolve(library, "qpdf_get_buffer_length", q.bufferLength)
                   && resolve(library, "qpdf_get_buffer", q.buffer);
        return q;
    }();
    return loaded;
}

} // namespace

namespace {

// A text string of a PDF's dictionary, UTF-16 with its byte order mark, in hex.
QByteArray textString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

// The number after a key of a dictionary's text ("/Size 17"), or its
// reference's two ("/Info 3 0 R"), from the first place the key is followed
// by them; empty when it is nowhere.
QList<QByteArray> valueOf(const QByteArray &dictionary, QByteArrayView key, bool reference)
{
    const qsizetype size = dictionary.size();
    // A key's text may also be the start of a longer name, as /Size is of /SizeLimit; no space
    // follows it there, so the search goes on one byte further.
    for (qsizetype at = dictionary.indexOf(key); at >= 0; at = dictionary.indexOf(key, at + 1)) {
        qsizetype p = at + key.size();
        // Fresh for each place, so numbers read before a failed match are not kept.
        QList<QByteArray> values;
        // Moves p past the bytes that fit and tells whether there was at least one; the helpers
        // below share p, so their order in the condition is the order in the text.
        const auto skip = [&](auto take) {
            const qsizetype start = p;
            while (p < size && take(dictionary[p]))
                ++p;
            return p > start;
        };
        const auto spaces = [&] { return skip([](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }); };
        const auto number = [&] {
            const qsizetype start = p;
            if (!skip([](char c) { return c >= '0' && c <= '9'; }))
                return false;
            values << dictionary.mid(start, p - start);
            return true;
        };
        // For "/Info 3 0 R" this collects 3 and 0 and then requires the R; for "/Size 17" it stops
        // after 17.
        if (spaces() && number()
            && (!reference || (spaces() && number() && spaces() && p < size && dictionary[p] == 'R')))
            return values;
    }
    return {};
}

// Where the cross-reference table that starts at this offset puts an object,
// or -1.
qsizetype objectOffset(const QByteArray &pdf, qsizetype table, long long number)
{
    // A document whose cross-references are kept in a stream has no such word here and is left to
    // qpdf.
    if (!pdf.mid(table, 4).startsWith("xref"))
        return -1;
    // With no line end found this is 0, which the loop's condition turns away.
    qsizetype at = pdf.indexOf('\n', table) + 1;
    while (at > 0 && at < pdf.size() && !pdf.mid(at, 7).startsWith("trailer")) {
        const qsizetype end = pdf.indexOf('\n', at);
        // A section opens with its first object number and its count of entries, such as "0 18".
        const QList<QByteArray> range = pdf.mid(at, end - at).trimmed().split(' ');
        bool first = false;
        bool count = false;
        const long long start = range.value(0).toLongLong(&first);
        const long long entries = range.value(1).toLongLong(&count);
        if (end < 0 || range.size() != 2 || !first || !count)
            return -1;
        at = end + 1;
        if (number >= start && number < start + entries) {
            // Entries are 20 bytes each, so in a section starting at 0, object 3 is 60 bytes in.
            // Ten digits of offset come first and the letter is at position 17: n for an object in
            // use, anything else giving -1.
            const QByteArray entry = pdf.mid(at + (number - start) * 20, 20);
            bool read = false;
            const qsizetype offset = entry.left(10).toLongLong(&read);
            return read && entry.mid(17, 1) == "n" ? offset : -1;
        }
        // The object is not in this section; the next one begins right after its entries.
        at += entries * 20;
    }
    return -1;
}

// The document with an update after it, as a PDF may carry: the information
// dictionary again, with the subject, under the same number, and a
// cross-reference section and a trailer for it. What Qt wrote stays as it is,
// byte for byte; empty when the document is not as Qt's writer makes it.
QByteArray withSubjectAppended(const QByteArray &pdf, const QString &subject)
{
    // Searched from the end, so that the latest trailer is found when the document already carries
    // updates.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailer = startxref < 0 ? -1 : pdf.lastIndexOf("trailer", startxref);
    // The final line end matters because the new object is appended directly after it.
    if (trailer < 0 || !pdf.endsWith('\n'))
        return {};
    const QByteArray dictionary = pdf.mid(trailer, startxref - trailer);
    bool read = false;
    // Skips the nine letters of startxref and reads the line after it: the offset of the current
    // table, which the new trailer names as its previous one.
    const qsizetype previous = pdf.mid(startxref + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&read);
    const QList<QByteArray> info = valueOf(dictionary, "/Info", true);
    const QList<QByteArray> root = valueOf(dictionary, "/Root", true);
    const QList<QByteArray> size = valueOf(dictionary, "/Size", false);
    if (!read || info.size() != 2 || root.size() != 2 || size.size() != 1)
        return {};
    const qsizetype object = objectOffset(pdf, previous, info[0].toLongLong());
    const QByteArray opening = info[0] + ' ' + info[1] + " obj";
    // The object found must open with the same number and generation as the reference, such as "3
    // 0 obj", or the offset is not trusted.
    if (object < 0 || !pdf.mid(object, opening.size()).startsWith(opening))
        return {};
    const qsizetype close = pdf.indexOf("endobj", object);
    const QByteArray body = close < 0 ? QByteArray() : pdf.mid(object + opening.size(), close - object - opening.size()).trimmed();
    // The subject is inserted before the closing brackets, so the object has to be a plain
    // dictionary from end to end.
    if (!body.startsWith("<<") || !body.endsWith(">>"))
        return {};

    QByteArray update = pdf;
    // Offsets count from the start of the document, so the old length is where the new object
    // begins; it has to be taken before anything is appended.
    const qsizetype updated = update.size();
    // The last two bytes, the closing brackets, are cut off and written again after the new entry.
    update += opening + '\n' + body.chopped(2) + "/Subject " + textString(subject) + "\n>>\nendobj\n";
    const qsizetype table = update.size();
    // One section for one object. Its entry must come to exactly 20 bytes: an offset of 5234 gives
    // "0000005234", a space, five digits of generation, then a space, n, a space and a line end.
    update += "xref\n" + info[0] + " 1\n" + QByteArray::number(updated).rightJustified(10, '0') + ' ' +
              info[1].rightJustified(5, '0') + " n \n";
    // The size stays as it was because the update reuses an object number and adds none. The root
    // is repeated since readers start from this trailer, and the previous offset leads them to the
    // objects it does not list.
    update += "trailer\n<<\n/Size " + size[0] + "\n/Info " + info[0] + ' ' + info[1] + " R\n/Root " + root[0] + ' ' +
              root[1] + " R\n/Prev " + QByteArray::number(previous) + "\n>>\nstartxref\n" +
              QByteArray::number(table) + "\n%%EOF\n";
    return update;
}

} // namespace

QByteArray withSubject(const QByteArray &pdf, const QString &subject)
{
    QByteArray appended = withSubjectAppended(pdf, subject);
    if (!appended.isEmpty())
        return appended;
    const Qpdf &q = qpdf();
    if (!q.loaded)
        return {};
    // From here on there is no early return, so the cleanup at the end is reached on failure as
    // well.
    qpdf_data document = q.init();
    q.silenceErrors(document);
    q.suppressWarnings(document, QPDF_TRUE);
    QByteArray written;
    // The result is a set of flags; testing the error bit alone lets a document through that was
    // read with warnings.
    if ((q.readMemory(document, "drawing.pdf", pdf.constData(), static_cast<unsigned long long>(pdf.size()), "")
         & QPDF_ERRORS)
        == 0) {
        const qpdf_oh trailer = q.trailer(document);
        qpdf_oh info = q.getKey(document, trailer, "/Info");
        // Without an information dictionary a new one is made and hung on the trailer as an object
        // of its own; an existing one is changed in place and keeps its other entries.
        if (q.isDictionary(document, info) == QPDF_FALSE) {
            info = q.makeIndirect(document, q.newDictionary(document));
            q.replaceKey(document, trailer, "/Info", info);
        }
        q.replaceKey(document, info, "/Subject", q.newUnicodeString(document, subject.toUtf8().constData()));
        // The writer's settings follow its start: every stream as Qt wrote
        // it, nothing decoded, nothing compressed again.
        const bool started = q.hasError(document) == QPDF_FALSE && (q.initWriteMemory(document) & QPDF_ERRORS) == 0;
        if (started) {
            q.setDecodeLevel(document, qpdf_dl_none);
            q.setCompressStreams(document, QPDF_FALSE);
        }
        // On a failed write the result stays empty, which is what the caller gets as failure. The
        // buffer belongs to the document, so its bytes are copied, by their stated length, before
        // the cleanup.
        if (started && (q.write(document) & QPDF_ERRORS) == 0)
            written = QByteArray(reinterpret_cast<const char *>(q.buffer(document)),
                                 static_cast<qsizetype>(q.bufferLength(document)));
    }
    q.cleanup(&document);
    return written;
}

} // namespace toolkit
