#pragma once

#include "core/media/artworkarchives.h"
#include "core/media/filestamp.h"
#include "core/media/resampler.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QThreadPool>

#include <cstddef>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace kestrune {

// The pictures of the rows around the selection, made ready before they are asked for. For the
// picture tab shown, the rows next to the selected one (three ahead in the direction the
// selection moves, one behind, and the selected one itself) are looked up, extracted, decoded
// and resampled for their pane on worker threads, by the same rules as the pane's own look-up;
// a row change whose picture is ready only swaps it in.
//
// What is ready is kept in a small cache of at most kMaxBytes (the decoded pictures and their
// resampled parts counted together: some twenty screenshots of 640 × 480, or two large flyer
// scans), from which the pictures wanted longest ago go first. A prepared picture is handed out only while every file its look-up looked at (the
// archive, or each folder candidate tried) still has the stamp it had then, and an archive
// only while it is the one the pane's own look-up reads: anything else is looked up again on
// the spot, as without the look-ahead.
class ArtworkLookahead
{
public:
    static constexpr std::size_t kMaxBytes = 32u << 20;

    // One picture look-up as the pane would make it, with the pane's size and scaling.
    struct Request
    {
        ArtworkKind kind = ArtworkKind::Snap;
        // From the kind's archive (source: the archive file, opened with stamp archiveStamp)
        // or from its folder (source: the folder).
        bool fromArchive = false;
        std::filesystem::path source;
        FileStamp archiveStamp;
        std::string romname;
        std::string cloneof;
        QSize paneSize;
        bool stretch = true;
        double zoom = 1.0;
        ResampleKernel kernel = ResampleKernel::Lanczos;
    };

    // What the look-up decided, as the pane shows it.
    struct Prepared
    {
        enum class Outcome {
            Picture,      // picture, with its visible part resampled into scaled
            Placeholder,  // nothing found: the logo
            KeepPrevious, // an archive entry that does not decode: the pane keeps its picture
        };
        Outcome outcome = Outcome::Placeholder;
        QImage picture; // in the pane's layout
        QImage scaled;
        QRect full;
        QRect visible;
        ResampleKernel kernel = ResampleKernel::Lanczos;
        // The files whose state decided the outcome, with their stamps then.
        std::vector<std::pair<std::filesystem::path, FileStamp>> stamps;
        std::size_t bytes = 0;
    };

    ArtworkLookahead();
    ~ArtworkLookahead();
    ArtworkLookahead(const ArtworkLookahead &) = delete;
    ArtworkLookahead &operator=(const ArtworkLookahead &) = delete;

    // The look-ups wanted now, the most urgent first: what is neither ready nor being made is
    // queued, and queued work no longer wanted is dropped before it starts.
    void want(const std::vector<Request> &requests);
    // The prepared look-up for request when it is ready and still true; null otherwise.
    std::shared_ptr<const Prepared> take(const Request &request);

    // The look-up itself, on the calling thread; archives is the reader it extracts from (the
    // caller's own: libzip handles are not shared between threads). Null when the archive is
    // not the one the request names.
    static std::shared_ptr<Prepared> prepare(const Request &request, ArtworkArchives &archives);

    // For tests and benchmarks: the bytes held now and the most ever held; waits for the work
    // queued so far.
    std::size_t cachedBytes() const;
    std::size_t peakBytes() const;
    std::size_t cachedCount() const;
    void waitForIdle();

private:
    using Key = std::tuple<int, bool, std::filesystem::path, std::string, std::string>;
    static Key keyOf(const Request &request);
    void run(const Request &request);
    void insert(const Key &key, std::shared_ptr<Prepared> prepared);
    std::unique_ptr<ArtworkArchives> takeReader();
    void giveBack(std::unique_ptr<ArtworkArchives> reader);

    QThreadPool m_pool;
    mutable std::mutex m_mutex;
    // Ready look-ups, the most recently wanted or taken first.
    std::list<std::pair<Key, std::shared_ptr<const Prepared>>> m_ready;
    std::set<Key> m_wanted;
    std::set<Key> m_queued;
    std::size_t m_bytes = 0;
    std::size_t m_peak = 0;
    // The workers' own archive readers, one per worker at most.
    std::vector<std::unique_ptr<ArtworkArchives>> m_readers;
    bool m_closing = false;
};

} // namespace kestrune
