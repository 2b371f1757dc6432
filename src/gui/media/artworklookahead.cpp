#include "gui/media/artworklookahead.h"

#include "core/media/artworklookup.h"
#include "gui/media/imagepane.h"

#include <algorithm>

namespace kestrune {

namespace {

// Two workers keep three rows ahead of a selection that moves every frame; more would only
// take cores from the rest of the machine.
constexpr int kWorkers = 2;

// The resampled part for the pane the request describes.
void resampleFor(const ArtworkLookahead::Request &request, ArtworkLookahead::Prepared &prepared)
{
    const DrawRect drawn =
        ImagePane::drawnRect(request.paneSize, prepared.picture.size(), request.stretch, request.zoom);
    prepared.full = QRect(drawn.left, drawn.top, drawn.width, drawn.height);
    prepared.visible = prepared.full.intersected(QRect(QPoint(0, 0), request.paneSize));
    prepared.kernel = request.kernel;
    if (!prepared.visible.isEmpty())
        prepared.scaled = ImagePane::resampled(prepared.picture, drawn, prepared.visible, request.kernel);
}

} // namespace

ArtworkLookahead::ArtworkLookahead()
{
    m_pool.setMaxThreadCount(kWorkers);
}

ArtworkLookahead::~ArtworkLookahead()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_pool.clear();
    m_pool.waitForDone();
}

ArtworkLookahead::Key ArtworkLookahead::keyOf(const Request &request)
{
    return {static_cast<int>(request.kind), request.fromArchive, request.source, request.romname, request.cloneof};
}

std::shared_ptr<ArtworkLookahead::Prepared> ArtworkLookahead::prepare(const Request &request, ArtworkArchives &archives)
{
    auto prepared = std::make_shared<Prepared>();
    if (request.fromArchive) {
        // The archive must be the one the pane reads: the same file, unchanged since the pane
        // opened it. The reader is opened again when it holds another state of the file.
        const FileStamp now = StampOf(request.source);
        if (!now.exists || now != request.archiveStamp)
            return nullptr;
        if (archives.path(request.kind) != request.source || archives.openedStamp(request.kind) != now)
            archives.open(request.kind, request.source.parent_path());
        if (archives.openedStamp(request.kind) != now)
            return nullptr;
        prepared->stamps.emplace_back(request.source, now);
        // The pane's rules: the game's entry, else the parent's; none gives the logo, one that
        // does not decode leaves the pane's picture and the parent's is not tried.
        if (!archives.extractPicture(request.kind, ArchiveCandidates(request.romname, request.cloneof))) {
            prepared->outcome = Prepared::Outcome::Placeholder;
        } else {
            const std::string &bytes = archives.buffer();
            const QImage image =
                ImagePane::decodePng(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
            if (image.isNull()) {
                prepared->outcome = Prepared::Outcome::KeepPrevious;
            } else {
                prepared->outcome = Prepared::Outcome::Picture;
                prepared->picture = ImagePane::paneFormat(image);
            }
        }
    } else {
        // The first candidate that loads; a missing file and one that does not decode pass on.
        prepared->outcome = Prepared::Outcome::Placeholder;
        for (const std::filesystem::path &file :
             FolderCandidates(request.kind, request.source, request.romname, request.cloneof)) {
            // Stamped before it is read: a file changed while it is read does not match later.
            prepared->stamps.emplace_back(file, StampOf(file));
            if (!prepared->stamps.back().second.exists)
                continue;
            const QImage image = ImagePane::decodePngFile(file);
            if (!image.isNull()) {
                prepared->outcome = Prepared::Outcome::Picture;
                prepared->picture = ImagePane::paneFormat(image);
                break;
            }
        }
    }
    if (prepared->outcome == Prepared::Outcome::Picture)
        resampleFor(request, *prepared);
    prepared->bytes = static_cast<std::size_t>(prepared->picture.sizeInBytes() + prepared->scaled.sizeInBytes());
    return prepared;
}

void ArtworkLookahead::want(const std::vector<Request> &requests)
{
    std::vector<Request> start;
    {
        std::lock_guard lock(m_mutex);
        m_wanted.clear();
        // The wanted ones move to the front in the order given, the most urgent first, so
        // that what is evicted is what was wanted longest ago.
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            const Key key = keyOf(*it);
            m_wanted.insert(key);
            const auto ready = std::find_if(m_ready.begin(), m_ready.end(), [&](const auto &e) { return e.first == key; });
            if (ready != m_ready.end())
                m_ready.splice(m_ready.begin(), m_ready, ready);
        }
        for (const Request &request : requests) {
            const Key key = keyOf(request);
            const bool ready = std::any_of(m_ready.begin(), m_ready.end(), [&](const auto &e) { return e.first == key; });
            if (!ready && m_queued.insert(key).second)
                start.push_back(request);
        }
    }
    int priority = static_cast<int>(start.size());
    for (const Request &request : start)
        m_pool.start([this, request] { run(request); }, priority--);
}

void ArtworkLookahead::run(const Request &request)
{
    const Key key = keyOf(request);
    {
        std::lock_guard lock(m_mutex);
        // Queued for a row the selection has since left behind.
        if (m_closing || !m_wanted.count(key)) {
            m_queued.erase(key);
            return;
        }
    }
    std::unique_ptr<ArtworkArchives> reader = request.fromArchive ? takeReader() : nullptr;
    std::shared_ptr<Prepared> prepared;
    if (request.fromArchive)
        prepared = prepare(request, *reader);
    else {
        ArtworkArchives none;
        prepared = prepare(request, none);
    }
    if (reader)
        giveBack(std::move(reader));
    std::lock_guard lock(m_mutex);
    m_queued.erase(key);
    if (prepared && !m_closing)
        insert(key, std::move(prepared));
}

void ArtworkLookahead::insert(const Key &key, std::shared_ptr<Prepared> prepared)
{
    // A picture bigger than the whole cache is left to the pane's own look-up.
    if (prepared->bytes > kMaxBytes)
        return;
    const auto old = std::find_if(m_ready.begin(), m_ready.end(), [&](const auto &e) { return e.first == key; });
    if (old != m_ready.end()) {
        m_bytes -= old->second->bytes;
        m_ready.erase(old);
    }
    while (!m_ready.empty() && m_bytes + prepared->bytes > kMaxBytes) {
        m_bytes -= m_ready.back().second->bytes;
        m_ready.pop_back();
    }
    m_bytes += prepared->bytes;
    m_peak = std::max(m_peak, m_bytes);
    // Behind the wanted ones that are ready already, ahead of the rest.
    auto at = m_ready.begin();
    while (at != m_ready.end() && m_wanted.count(at->first))
        ++at;
    m_ready.emplace(at, key, std::move(prepared));
}

std::shared_ptr<const ArtworkLookahead::Prepared> ArtworkLookahead::take(const Request &request)
{
    const Key key = keyOf(request);
    std::shared_ptr<const Prepared> prepared;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_ready.begin(), m_ready.end(), [&](const auto &e) { return e.first == key; });
        if (it == m_ready.end())
            return nullptr;
        prepared = it->second;
        m_ready.splice(m_ready.begin(), m_ready, it);
    }
    // Every file the look-up looked at must be as it was; the archive also as the pane opened it.
    bool current = !request.fromArchive || (!prepared->stamps.empty() && prepared->stamps.front().second == request.archiveStamp);
    for (const auto &[file, stamp] : prepared->stamps) {
        if (!current)
            break;
        current = StampOf(file) == stamp;
    }
    if (current)
        return prepared;
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_ready.begin(), m_ready.end(), [&](const auto &e) { return e.first == key; });
    if (it != m_ready.end() && it->second == prepared) {
        m_bytes -= prepared->bytes;
        m_ready.erase(it);
    }
    return nullptr;
}

std::unique_ptr<ArtworkArchives> ArtworkLookahead::takeReader()
{
    std::lock_guard lock(m_mutex);
    if (m_readers.empty())
        return std::make_unique<ArtworkArchives>();
    std::unique_ptr<ArtworkArchives> reader = std::move(m_readers.back());
    m_readers.pop_back();
    return reader;
}

void ArtworkLookahead::giveBack(std::unique_ptr<ArtworkArchives> reader)
{
    std::lock_guard lock(m_mutex);
    m_readers.push_back(std::move(reader));
}

std::size_t ArtworkLookahead::cachedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

std::size_t ArtworkLookahead::peakBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_peak;
}

std::size_t ArtworkLookahead::cachedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_ready.size();
}

void ArtworkLookahead::waitForIdle()
{
    m_pool.waitForDone();
}

} // namespace kestrune
