// history.xml, history.dat and mameinfo.dat read from a file in the history folder, as the start
// reads them, and history.xml streamed in small pieces: a piece may end inside a tag, an entity
// or a character of several bytes, and the reader must give what one piece gives. The first byte
// chooses the piece size; after a NUL byte comes the set name looked up.

#include "fuzzsupport.h"

#include "core/media/driverinfofile.h"
#include "core/media/historyfile.h"

using namespace kestrune;

namespace {

bool sameEntry(const std::optional<HistoryFile::Entry> &a, const std::optional<HistoryFile::Entry> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->secondLine.has_value() != b->secondLine.has_value() || (a->secondLine && *a->secondLine != *b->secondLine))
        return false;
    if (a->lines.size() != b->lines.size())
        return false;
    for (std::size_t i = 0; i < a->lines.size(); ++i)
        if (a->lines[i] != b->lines[i])
            return false;
    return true;
}

void checkSame(const HistoryFile &a, const HistoryFile &b, std::string_view romname)
{
    FUZZ_CHECK(a.format() == b.format());
    FUZZ_CHECK(a.entryCount() == b.entryCount());
    FUZZ_CHECK(a.findPosition(romname) == b.findPosition(romname));
    FUZZ_CHECK(sameEntry(a.find(romname), b.find(romname)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t pieceSize = 1 + data[0] % 16;
    const auto [fileText, romname] = fuzz::splitAtNul(fuzz::bytes(data + 1, size - 1));
    const std::filesystem::path folder = fuzz::scratchFolder() / "history";
    static const bool made = std::filesystem::create_directories(folder);
    (void)made;

    HistoryFile whole;
    const bool wellFormed = whole.setXmlText(fileText);
    HistoryFile pieces;
    FUZZ_CHECK(pieces.setXmlText(fileText, nullptr, pieceSize) == wellFormed);
    checkSame(whole, pieces, romname);

    fuzz::writeScratch(folder / "history.xml", fileText);
    HistoryFile fromXmlFile;
    FUZZ_CHECK(fromXmlFile.loadXml(folder / "history.xml") == wellFormed);
    checkSame(whole, fromXmlFile, romname);

    fuzz::writeScratch(folder / "history.dat", fileText);
    HistoryFile fromDatFile;
    FUZZ_CHECK(fromDatFile.loadDat(folder / "history.dat"));
    HistoryFile dat;
    dat.setDatText(std::string(fileText));
    checkSame(dat, fromDatFile, romname);

    // Both files there: the xml wins unless it holds no complete entry.
    HistoryFile fromFolder;
    FUZZ_CHECK(fromFolder.loadFromFolder(folder));
    checkSame(whole.entryCount() > 0 ? whole : dat, fromFolder, romname);

    fuzz::writeScratch(folder / "mameinfo.dat", fileText);
    DriverInfoFile info;
    FUZZ_CHECK(info.load(folder / "mameinfo.dat"));
    DriverInfoFile infoText;
    infoText.setText(std::string(fileText));
    FUZZ_CHECK(info.gameNotes(romname) == infoText.gameNotes(romname));
    FUZZ_CHECK(info.driverNotes(romname) == infoText.driverNotes(romname));
    return 0;
}
