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
    xml.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
    xml.writeStartElement(QStringLiteral("rdf:RDF"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"), QStringLiteral("rdf"));
    xml.writeStartElement(QStringLiteral("rdf:Description"));
    xml.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
    xml.writeNamespace(QStringLiteral("http://ns.adobe.com/xap/1.0/"), QStringLiteral("xmp"));
    xml.writeAttribute(QStringLiteral("rdf:about"), QString());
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

// qpdf's C interface, loaded when a PDF first needs a subject: linked into
// the program, qpdf and what it needs (gnutls, libjpeg) would be loaded at
// every start, some 7 ms and 4 MB of an export of one tracing to PNG or SVG
// (bench/export.sh).
struct Qpdf {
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
    bool loaded = false;
};

template <typename Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

const Qpdf &qpdf()
{
    static const Qpdf loaded = [] {
        Qpdf q;
        QLibrary library(QStringLiteral(MORVELTA_QPDF_LIBRARY));
        // Kept for the rest of the run, as a linked library would be.
        library.setLoadHints(QLibrary::PreventUnloadHint);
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

QByteArray withSubject(const QByteArray &pdf, const QString &subject)
{
    const Qpdf &q = qpdf();
    if (!q.loaded)
        return {};
    qpdf_data document = q.init();
    q.silenceErrors(document);
    q.suppressWarnings(document, QPDF_TRUE);
    QByteArray written;
    if ((q.readMemory(document, "drawing.pdf", pdf.constData(), static_cast<unsigned long long>(pdf.size()), "")
         & QPDF_ERRORS)
        == 0) {
        const qpdf_oh trailer = q.trailer(document);
        qpdf_oh info = q.getKey(document, trailer, "/Info");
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
        if (started && (q.write(document) & QPDF_ERRORS) == 0)
            written = QByteArray(reinterpret_cast<const char *>(q.buffer(document)),
                                 static_cast<qsizetype>(q.bufferLength(document)));
    }
    q.cleanup(&document);
    return written;
}

} // namespace toolkit
