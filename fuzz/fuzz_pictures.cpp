// Artwork pictures as the panes decode them: a PNG, an MNG movie played frame by frame and an
// .ico file of several sizes (the first byte chooses which, the rest is the file). Whatever a
// picture claims, nothing beyond the program's limits is decoded.

#include "fuzzsupport.h"

#include "core/media/moviecheck.h"
#include "core/media/picturelimits.h"
#include "gui/frame/picturedecoding.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QMovie>

using namespace kestrune;

namespace {

bool withinLimits(const QImage &image)
{
    return image.width() <= kMaxPictureSide && image.height() <= kMaxPictureSide &&
           static_cast<long long>(image.width()) * image.height() <= kMaxPicturePixels;
}

void playMovie(const QByteArray &bytes)
{
    // As the movie pane plays a file: only once its headers pass.
    const std::filesystem::path file = fuzz::scratchFolder() / "movie.mng";
    fuzz::writeScratch(file, fuzz::bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
    if (!MngMovieAcceptable(file))
        return;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QMovie movie(&buffer, "mng");
    if (!movie.isValid())
        return;
    // The pane shows frames as they come; a handful shows what the decoder does with them.
    for (int frame = 0; frame < 8 && movie.jumpToNextFrame(); ++frame)
        FUZZ_CHECK(withinLimits(movie.currentImage()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The decoders warn about every broken file; millions of warnings would only fill the disk.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(*argc, *argv);
    ApplyPictureLimits();
    FUZZ_CHECK(QImageReader::allocationLimit() == kPictureMemoryMiB);
    // The image plugins are loaded once, at the first picture of each kind.
    QImageReader::supportedImageFormats();
    QMovie::supportedFormats();
    DecodePicture(QByteArray(), "png");
    DecodeIconImages(QByteArray());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        const QImage image = DecodePicture(bytes, "png");
        FUZZ_CHECK(image.isNull() || withinLimits(image));
        break;
    }
    case 1:
        playMovie(bytes);
        break;
    default:
        for (const QImage &image : DecodeIconImages(bytes))
            FUZZ_CHECK(!image.isNull() && withinLimits(image));
        break;
    }
    return 0;
}
