// The history and driver-information files: history.dat, history.xml and mameinfo.dat, each
// followed (after a NUL byte) by the set name and source file looked up. The look-ups go through
// an index built at load time; they must give what the scan from the top gives.

#include "fuzzsupport.h"

#include "core/database/gameinfo.h"
#include "core/media/driverinfofile.h"
#include "core/media/historyfile.h"
#include "core/media/infotext.h"

using namespace kestrune;

namespace {

bool sameEntry(const std::optional<HistoryFile::Entry> &a, const std::optional<HistoryFile::Entry> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->secondLine == b->secondLine && a->lines == b->lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [fileText, query] = fuzz::splitAtNul(fuzz::bytes(data, size));
    const auto [romname, sourcefile] = fuzz::splitAtNul(query);

    HistoryFile dat;
    dat.setDatText(std::string(fileText));
    FUZZ_CHECK(dat.findPosition(romname) == dat.scanPosition(romname));
    FUZZ_CHECK(sameEntry(dat.find(romname), dat.findByScan(romname)));

    HistoryFile xml;
    xml.setXmlText(fileText);
    FUZZ_CHECK(xml.findPosition(romname) == xml.scanPosition(romname));
    FUZZ_CHECK(sameEntry(xml.find(romname), xml.findByScan(romname)));

    DriverInfoFile driverInfo;
    driverInfo.setText(std::string(fileText));
    driverInfo.gameNotes(romname);
    driverInfo.driverNotes(sourcefile);

    Tgameinfo game;
    game.romname = std::string(romname);
    game.sourcefile = std::string(sourcefile);
    game.description = "Pac-Man";
    std::string link;
    InfoTextSources sources;
    sources.history = &dat;
    sources.driverInfo = &driverInfo;
    SplitInfoText(MakeInfoText(game, sources, link));
    std::string infoText;
    AppendHistoryEntry(infoText, link, dat, game);
    AppendHistoryEntry(infoText, link, xml, game);
    AppendGameInfoEntry(infoText, driverInfo, game);
    SplitInfoText(infoText);
    BuildDriverInfoText(game, driverInfo);
    LinkFromLinkLine(fileText.substr(0, fileText.find('\n')));
    return 0;
}
