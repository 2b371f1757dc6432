#pragma once

#include <libxml/parser.h>

#include <functional>
#include <string>

namespace kestrune {

// Feeds libxml2's push reader from a source of pieces: nextPiece fills its argument with the
// next piece and returns false with the last one. The bytes are made valid UTF-8 first (Latin-1
// for stray bytes), so the declaration's encoding is ignored; nothing is fetched from the
// network, and faults are reported here, never printed. sax holds the caller's handlers; user is
// handed to them. False on a fault, with the reader's message and line in error when given.
//
// libxml2 rather than expat: on the published history.xml its reader takes well under half the
// time, and streaming keeps a large list from being held as a tree.
bool ParseXmlPieces(xmlSAXHandler &sax, void *user, const std::function<bool(std::string &piece)> &nextPiece,
                    std::string *error);

} // namespace kestrune
