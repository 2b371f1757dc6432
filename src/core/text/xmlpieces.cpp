#include "core/text/xmlpieces.h"

#include "core/text/utf8fallback.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <string_view>

namespace kestrune {

namespace {

void ignoreXmlError(void *, xmlErrorPtr)
{
}

std::string faultText(xmlParserCtxtPtr parser)
{
    const xmlError *e = xmlCtxtGetLastError(parser);
    std::string message = e && e->message ? e->message : "Not well-formed";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message + " at line " + std::to_string(e ? e->line : 0);
}

} // namespace

bool ParseXmlPieces(xmlSAXHandler &sax, void *user, const std::function<bool(std::string &piece)> &nextPiece,
                    std::string *error)
{
    // The library sets its globals up once; files are read on several threads at once, so that
    // happens here, under the language's guard for statics, and not inside a reader.
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    sax.initialized = XML_SAX2_MAGIC;
    sax.serror = &ignoreXmlError;
    xmlParserCtxtPtr parser = xmlCreatePushParserCtxt(&sax, user, nullptr, 0, nullptr);
    if (!parser) {
        if (error)
            *error = "Out of memory";
        return false;
    }
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);

    Utf8Fallback fallback;
    std::string piece;
    std::string buffer;
    bool ok = true;
    for (;;) {
        const bool more = nextPiece(piece);
        std::string_view valid = fallback.feedView(piece, buffer);
        if (!more) {
            if (valid.data() != buffer.data())
                buffer.assign(valid);
            fallback.finish(buffer);
            valid = buffer;
        }
        const int code = xmlParseChunk(parser, valid.data(), static_cast<int>(valid.size()), more ? 0 : 1);
        if (code != 0 || !parser->wellFormed) {
            if (error)
                *error = faultText(parser);
            ok = false;
            break;
        }
        if (!more)
            break;
    }
    // A document type with declarations of its own makes the reader start a document for them,
    // which is ours to free.
    if (parser->myDoc) {
        xmlFreeDoc(parser->myDoc);
        parser->myDoc = nullptr;
    }
    xmlFreeParserCtxt(parser);
    return ok;
}

} // namespace kestrune
