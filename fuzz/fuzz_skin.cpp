// The skin archive skin/skin.zip as a player downloads it: its credits line and the icons of the
// tool bar and the list read as the start reads them. An archive that cannot be read replaces
// nothing and says why; one that can replaces at most the images there are.

#include "fuzzsupport.h"

#include "gui/shell/skin.h"

#include <QGuiApplication>

using namespace kestrune;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The decoders warn about every broken file; millions of warnings would only fill the disk.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(*argc, *argv);
    // The icon plugin is loaded once, by the first skin.
    ReadSkin(QString::fromStdString((fuzz::scratchFolder() / "none.zip").string()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path path = fuzz::scratchFolder() / "skin.zip";
    fuzz::writeScratch(path, fuzz::bytes(data, size));
    const SkinImages skin = ReadSkin(QString::fromStdString(path.string()));
    FUZZ_CHECK(skin.replacedCount() <= 2 + 2 * SkinImages::kToolbarImages);
    if (!skin.error.isEmpty())
        FUZZ_CHECK(skin.replacedCount() == 0 && skin.credits.isEmpty());
    FUZZ_CHECK(!skin.credits.contains(QLatin1Char('\n')));
    for (const auto &icon : skin.large)
        FUZZ_CHECK(!icon || !icon->isNull());
    return 0;
}
